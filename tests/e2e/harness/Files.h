#pragma once
// Folders and files of a run: the program folder, the driver's own folder, a
// scratch folder, text and byte files, the exception list beside the programs.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The program folder (SUITE_DIR), ending with a backslash.
std::wstring SuiteDir();
// The folder of the running driver, ending with a backslash.
std::wstring DriverDir();
// SuiteDir() + name.
std::wstring ProgramPath(const std::wstring& name);
// A fresh path in the driver's scratch folder (%TEMP%\suite-e2e); the file does not exist.
std::wstring ScratchPath(const std::wstring& name);
// The folder part of a path, ending with its separator; empty when there is none.
std::wstring FolderOf(const std::wstring& path);
// The user's Documents folder, created when missing; empty when the system has none.
std::wstring DocumentsFolder();

std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);

// Text files written by the stand-ins, read while they may still write.
std::vector<std::string> ReadLines(const std::wstring& path);
bool WaitForLine(const std::wstring& path, const std::string& line, DWORD timeoutMs = 5000);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);
// The whole file; empty when it cannot be read.
std::vector<unsigned char> ReadBytes(const std::wstring& path);

// One record of Except.data as the task switcher reads it.
struct ExceptionRecord {
    std::wstring title;
    bool hide = false;
    bool minimise = false;
    bool keep = false;
};
// Writes Except.data beside the programs: a count, then 532-byte records
// {title[260] UTF-16, hide, minimise, keep}. Written here byte by byte, apart
// from the programs' own code, so a test sees what their readers make of it.
bool WriteExceptionList(const std::vector<ExceptionRecord>& records);

}  // namespace e2e
