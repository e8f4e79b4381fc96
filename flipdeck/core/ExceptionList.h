#pragma once
// "Except.data": the user's list of applications to hide, keep or only minimise,
// written by the options program and read here afresh for every use.
#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

class WindowSystem;

struct ExceptionRecord {
    std::wstring title;  // matches a task whose title is exactly this
    bool hide = false;
    bool minimise = false;
    bool keep = false;

    bool HasAnyFlag() const { return hide || minimise || keep; }
};

// File layout: a signed 32-bit count, then that many fixed-size records.
constexpr std::size_t EXCEPTION_COUNT_SIZE = 4;
constexpr std::size_t EXCEPTION_TITLE_UNITS = 260;
constexpr std::size_t EXCEPTION_RECORD_SIZE = EXCEPTION_TITLE_UNITS * 2 + 3 * 4;  // 532
constexpr const wchar_t* EXCEPTION_FILE_NAME = L"Except.data";

// Only complete records count; the count is trusted no further than the data goes.
std::vector<ExceptionRecord> ReadExceptionRecords(std::istream& in);
// One try at the file: a missing or unreadable file gives no records.
std::vector<ExceptionRecord> ReadExceptionFile(const std::filesystem::path& file);
// False, leaving records as they are, when the file cannot be opened.
bool TryReadExceptionFile(const std::filesystem::path& file, std::vector<ExceptionRecord>& records);
// How long a list another program holds for a moment is waited for.
constexpr unsigned EXCEPTION_RETRY_TOTAL_MS = 1000;
// "Except.data" in the program folder. A file another program holds is waited
// for up to EXCEPTION_RETRY_TOTAL_MS; a missing or unreadable one gives no records at once.
std::vector<ExceptionRecord> LoadExceptionList(WindowSystem& windows);
