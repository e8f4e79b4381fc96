#include "fdoption/core/ExceptStore.h"

namespace {

// Runs step until it succeeds, retrying only while its failure may pass by itself.
template <typename Step>
bool TryWhileBusy(IExceptFiles& files, Step step)
{
    return ::TryWhileBusy(step, [&] { return files.LastFailureMayPass(); },
                          [&](unsigned milliseconds) { files.Pause(milliseconds); }, EXCEPT_RETRY_TOTAL_MS);
}

}  // namespace

ExceptLoad LoadExceptFile(IExceptFiles& files, const std::wstring& path)
{
    ExceptLoad load;
    std::vector<std::uint8_t> bytes;
    IExceptFiles::ReadResult result = IExceptFiles::ReadResult::Failed;
    TryWhileBusy(files, [&] {
        result = files.ReadAll(path, EXCEPT_MAX_FILE_BYTES, bytes);
        return result != IExceptFiles::ReadResult::Failed;
    });
    switch (result) {
    case IExceptFiles::ReadResult::NotFound:
        return load;
    case IExceptFiles::ReadResult::Failed:
        load.state = ExceptLoadState::Unreadable;
        load.warning = L"Except.data could not be read (" + files.LastErrorText() +
                       L"). Its records are not shown, and a save leaves the file as it is unless you change the list.";
        return load;
    case IExceptFiles::ReadResult::TooLarge: {
        load.state = ExceptLoadState::Read;
        load.entries = DecodeExceptFile(bytes).entries;
        load.warning = L"Except.data is larger than an exception list can be; only its first " +
                       std::to_wstring(load.entries.size()) +
                       L" records were read. Saving a changed list will replace it.";
        return load;
    }
    case IExceptFiles::ReadResult::Ok:
        break;
    }
    load.state = ExceptLoadState::Read;
    DecodedExceptFile decoded = DecodeExceptFile(bytes);
    // Described while the decoded file still holds its records: the text counts them.
    if (decoded.damage != ExceptDamage::None)
        load.warning = DescribeDamage(decoded) + L" Saving a changed list will replace it with the list shown.";
    load.entries = std::move(decoded.entries);
    return load;
}

std::wstring ExceptTempPath(const std::wstring& path)
{
    return path + L".new";
}

ExceptSave SaveExceptFile(IExceptFiles& files, const std::wstring& path, const std::vector<ExceptionEntry>& entries)
{
    ExceptSave save;
    const std::wstring temp = ExceptTempPath(path);
    const std::vector<std::uint8_t> bytes = EncodeExceptFile(entries);
    if (!TryWhileBusy(files, [&] { return files.WriteAll(temp, bytes); })) {
        save.error = L"Except.data could not be written (" + files.LastErrorText() + L").";
        files.Remove(temp);
        return save;
    }
    // A reader of the list (the task switcher opens it at every start) blocks a
    // replace while it holds the file: wait for it rather than fail.
    if (!TryWhileBusy(files, [&] { return files.Replace(temp, path); })) {
        save.error = L"Except.data could not be replaced (" + files.LastErrorText() + L").";
        files.Remove(temp);
        return save;
    }
    save.ok = true;
    return save;
}

ExceptLoad ExceptDocument::Load()
{
    ExceptLoad load = LoadExceptFile(m_files, m_path);
    m_baseKnown = load.state != ExceptLoadState::Unreadable;
    m_base = load.entries;
    return load;
}

ExceptDiskCheck ExceptDocument::Check()
{
    ExceptDiskCheck check;
    ExceptLoad now = LoadExceptFile(m_files, m_path);
    if (now.state == ExceptLoadState::Unreadable) {
        check.state = ExceptDiskState::Unreadable;
        check.error = L"Except.data could not be read to see whether another program changed it (" +
                      m_files.LastErrorText() + L").";
        return check;
    }
    // Whatever an unread file held is news; otherwise only a change of the records counts.
    const bool changed = m_baseKnown ? now.entries != m_base : !now.entries.empty();
    if (changed) {
        check.state = ExceptDiskState::Changed;
        check.entries = std::move(now.entries);
    }
    return check;
}

ExceptSave ExceptDocument::Save(const std::vector<ExceptionEntry>& entries)
{
    ExceptSave save = SaveExceptFile(m_files, m_path, entries);
    if (save.ok) {
        // As the file holds them: a title too long for its field is cut there.
        m_base = DecodeExceptFile(EncodeExceptFile(entries)).entries;
        m_baseKnown = true;
    }
    return save;
}
