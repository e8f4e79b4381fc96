#pragma once
// The options program as its drivers run it: started on a clean exception list
// and settings key, its controls found by their ids, its questions by their text.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "fdoption/core/ExceptFile.h"
#include "fdoption/win32/OptionsIds.h"

namespace options {

using e2e::FLIPDECK_KEY;
constexpr wchar_t PROGRAM[] = L"FD Option.exe";
constexpr DWORD WAIT_MS = 10000;

using Bytes = std::vector<std::uint8_t>;

inline std::wstring ExceptPath()
{
    return e2e::ProgramPath(L"Except.data");
}

// Bytes as another program leaves them in a file, damaged ones included.
inline bool WriteBytes(const std::wstring& path, const Bytes& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

inline Bytes ReadExceptBytes()
{
    const std::vector<unsigned char> bytes = e2e::ReadBytes(ExceptPath());
    return Bytes(bytes.begin(), bytes.end());
}

inline bool WriteExceptList(const std::vector<ExceptionEntry>& entries)
{
    std::vector<e2e::ExceptionRecord> records;
    for (const ExceptionEntry& e : entries)
        records.push_back(e2e::ExceptionRecord{e.title, e.hide, e.minimise, e.keep});
    return e2e::WriteExceptionList(records);
}

inline std::vector<ExceptionEntry> ReadExceptList()
{
    return DecodeExceptFile(ReadExceptBytes()).entries;
}

inline std::string Describe(const std::vector<ExceptionEntry>& entries)
{
    std::string text = std::to_string(entries.size()) + " records:";
    for (const ExceptionEntry& e : entries)
        text += " [" + e2e::Narrow(e.title) + " " + std::to_string(e.hide) + std::to_string(e.minimise) +
                std::to_string(e.keep) + "]";
    return text;
}

inline POINT Centre(HWND control)
{
    return e2e::CentreOf(e2e::WindowRect(control));
}

inline std::wstring MessageBoxText(HWND box)
{
    return e2e::ControlText(GetDlgItem(box, 0xFFFF));
}

inline int CountOptionWindows()
{
    int count = 0;
    EnumWindows(
        [](HWND hwnd, LPARAM counter) {
            if (e2e::WindowClass(hwnd) == OPTIONS_WINDOW_CLASS)
                ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class OptionsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        e2e::KillProcessesNamed(PROGRAM);
        e2e::ResetSuiteRegistry();
        RemoveExceptFile();
    }
    void TearDown() override
    {
        m_program.Kill();
        e2e::KillProcessesNamed(PROGRAM);
        RemoveExceptFile();
        e2e::ResetSuiteRegistry();
    }

    static void RemoveExceptFile()
    {
        SetFileAttributesW(ExceptPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(ExceptPath().c_str());
        DeleteFileW((ExceptPath() + L".new").c_str());
    }

    // The window, once it shows; null when it does not.
    HWND Start()
    {
        if (!m_program.Start(e2e::ProgramPath(PROGRAM)))
            return nullptr;
        m_window = e2e::WaitForWindow(OPTIONS_WINDOW_CLASS, L"FD Option", WAIT_MS);
        if (!m_window || !e2e::WaitUntil([&] { return IsWindowVisible(m_window) != FALSE; }, WAIT_MS))
            return nullptr;
        m_program.WaitIdle(WAIT_MS);
        return m_window;
    }
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    // A message box or question the program shows over its window; null when none comes.
    HWND WaitForMessageBox() const { return e2e::WaitForOtherWindow(m_program.Id(), m_window, WAIT_MS); }
    // For a failure report: the text of a message box the program shows, if any.
    std::string ShownMessage() const
    {
        for (HWND w : e2e::WindowsOfProcess(m_program.Id())) {
            if (e2e::WindowClass(w) == L"#32770")
                return " message: " + e2e::Narrow(MessageBoxText(w));
        }
        return "";
    }
    int ListCount() const { return static_cast<int>(SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETCOUNT, 0, 0)); }
    std::wstring ListLine(int index) const
    {
        wchar_t text[600] = {};
        if (SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETTEXTLEN, index, 0) < 600)
            SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }
    HWND Focus() const
    {
        GUITHREADINFO info{sizeof(info)};
        return GetGUIThreadInfo(GetWindowThreadProcessId(m_window, nullptr), &info) ? info.hwndFocus : nullptr;
    }
    // A real tap on a control, then the wait until it has let the stylus go.
    bool TapItem(HWND control) const
    {
        // A tap lands on whatever is on top there: the window may still be coming
        // forward over what a test before left behind.
        const POINT at = Centre(control);
        if (!e2e::WaitUntil([&] { return WindowFromPoint(at) == control; }, WAIT_MS) || !e2e::RealTap(at))
            return false;
        const DWORD thread = GetWindowThreadProcessId(control, nullptr);
        return e2e::WaitUntil([&] {
            GUITHREADINFO info{sizeof(info)};
            return GetGUIThreadInfo(thread, &info) && info.hwndCapture == nullptr;
        });
    }

    e2e::Process m_program;
    HWND m_window = nullptr;
};

}  // namespace options
