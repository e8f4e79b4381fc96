#include "fdoption/core/ExceptStore.h"

ExceptLoad LoadExceptFile(IExceptFiles& files, const std::wstring& path)
{
    ExceptLoad load;
    std::vector<std::uint8_t> bytes;
    switch (files.ReadAll(path, EXCEPT_MAX_FILE_BYTES, bytes)) {
    case IExceptFiles::ReadResult::NotFound:
        return load;
    case IExceptFiles::ReadResult::Failed:
        load.warning = L"Except.data could not be read (" + files.LastErrorText() +
                       L"). Saving will replace it with the list shown.";
        return load;
    case IExceptFiles::ReadResult::TooLarge: {
        DecodedExceptFile decoded = DecodeExceptFile(bytes);
        load.entries = std::move(decoded.entries);
        load.warning = L"Except.data is larger than an exception list can be; only its first " +
                       std::to_wstring(load.entries.size()) + L" records were read. Saving will replace it.";
        return load;
    }
    case IExceptFiles::ReadResult::Ok:
        break;
    }
    DecodedExceptFile decoded = DecodeExceptFile(bytes);
    load.entries = std::move(decoded.entries);
    if (decoded.damage != ExceptDamage::None)
        load.warning = DescribeDamage(decoded) + L" Saving will replace it with the list shown.";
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
    if (!files.WriteAll(temp, EncodeExceptFile(entries))) {
        save.error = L"Except.data could not be written (" + files.LastErrorText() + L").";
        files.Remove(temp);
        return save;
    }
    if (!files.Replace(temp, path)) {
        save.error = L"Except.data could not be replaced (" + files.LastErrorText() + L").";
        files.Remove(temp);
        return save;
    }
    save.ok = true;
    return save;
}
