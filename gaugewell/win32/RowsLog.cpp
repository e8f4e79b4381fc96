/*
 * Writes the model's view, selection and rows as UTF-8 text to the file an environment variable
 * names, and warnings to a second file beside it. The variable is read again on each call, and
 * without it both functions return having written nothing.
 */
#include "gaugewell/win32/RowsLog.h"

#include <windows.h>

#include <cstdio>

#include "base/win32/Handles.h"

namespace {

const wchar_t ROWS_LOG_VARIABLE[] = L"GAUGEWELL_ROWS_LOG";
// Room left in a path for the suffixes of the partial file and the warning.
constexpr DWORD SUFFIX_ROOM = 16;

std::wstring LogPath()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetEnvironmentVariableW(ROWS_LOG_VARIABLE, path, MAX_PATH);
    // Unset gives 0. A value too long for the buffer returns the size it needs, at least MAX_PATH,
    // so the same test refuses it; the longest path accepted has 243 characters.
    if (length == 0 || length >= MAX_PATH - SUFFIX_ROOM)
        return std::wstring();
    return path;
}

std::string Utf8(const std::wstring& text)
{
    // The length is passed explicitly, so no terminator is counted, and empty text gives 0 and an
    // empty result.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], size, nullptr,
                              nullptr);
    return result;
}

bool WriteWhole(const std::wstring& path, const std::string& text)
{
    KernelHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    // A short write counts as a failure, which keeps WriteRowsLog from moving a cut file into
    // place.
    return ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

} // namespace

void WriteRowsLog(const CProcessListModel& model, bool samplerPaused)
{
    const std::wstring path = LogPath();
    if (path.empty())
        return;
    std::string text = "VIEW ";
    text += model.CpuView() ? "cpu" : "mem";
    text += " SELECTED " + std::to_string(model.SelectedIndex()) + " TOP " + std::to_string(model.TopRow()) +
            " MERGES " + std::to_string(model.Merges()) + " PAUSED " + (samplerPaused ? "1" : "0") + "\n";
    ProcessRecord record;
    // Runs until the model refuses an index. Process 42 with share 1.5 and memory 2048 ends up as
    // "ROW 42 a.exe 1.50 2048".
    for (int i = 0; model.CopyRowRecord(i, record); ++i) {
        char values[64];
        std::snprintf(values, sizeof(values), " %.2f %.0f\n", record.cpuShare, record.memory);
        text += "ROW " + std::to_string(record.processId) + " " + Utf8(record.exeFile) + values;
    }
    // Written aside and moved over the old file, so that a reader never sees half of it.
    const std::wstring partial = path + L".part";
    // WriteWhole has closed its handle by now; the file was opened without sharing, so the move
    // could not succeed earlier.
    if (WriteWhole(partial, text))
        ::MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void WriteWarningLog(const std::wstring& text)
{
    const std::wstring path = LogPath();
    if (!path.empty())
        WriteWhole(path + L".warning", Utf8(text) + "\n");
}
