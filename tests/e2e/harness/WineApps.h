#pragma once
// Wine's own programs as a person's applications: notepad, regedit and
// winemine, each with its main window.
#include <windows.h>

#include <string>

#include "e2e.h"

namespace e2e {

const wchar_t* const WINE_PROGRAMS[] = {L"notepad.exe", L"regedit.exe", L"winemine.exe"};
constexpr int WINE_PROGRAM_COUNT = 3;

// One of Wine's programs with its main window.
struct WineApp {
    Process process;
    HWND window = nullptr;

    bool Start(const wchar_t* name)
    {
        const std::wstring path = SystemProgram(name);
        if (path.empty() || !process.Start(path))
            return false;
        return WaitUntil([&] {
            for (HWND hwnd : WindowsOfProcess(process.Id())) {
                if (::GetWindow(hwnd, GW_OWNER) == nullptr &&
                    (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
                    window = hwnd;
                    return true;
                }
            }
            return false;
        }, 15000);
    }
    // A window of the program other than its main one: a question it asks.
    HWND Question() const
    {
        for (HWND hwnd : WindowsOfProcess(process.Id()))
            if (hwnd != window && WindowClass(hwnd) == L"#32770")
                return hwnd;
        return nullptr;
    }
    // Notepad's page.
    std::string EditText() const
    {
        HWND edit = ::FindWindowExW(window, nullptr, L"Edit", nullptr);
        return edit ? Narrow(ControlText(edit)) : std::string();
    }
};

}  // namespace e2e
