#pragma once
// The window-manager and process operations the task rules need. The Win32
// build answers them from the system; the unit tests from a fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An opaque top-level window handle; 0 is no window.
using WindowId = std::uintptr_t;
using ProcessId = std::uint32_t;

// The few message values the closing rules post, as the window manager numbers them.
constexpr std::uint32_t MSG_ACTIVATE = 0x0006;
constexpr std::uint32_t MSG_CLOSE = 0x0010;
constexpr std::uint32_t MSG_COMMAND = 0x0111;
constexpr std::uintptr_t ACTIVATE_INACTIVE = 0;
constexpr std::uintptr_t COMMAND_OK = 1;

// The extended-style bit of a caption with an OK button.
constexpr std::uint32_t EXSTYLE_CAPTION_OK_BUTTON = 0x80000000u;

// Window texts and class names are read with room for 64 units (63 characters).
constexpr std::size_t TASK_TEXT_CHARS = 63;
constexpr std::size_t MODULE_PATH_CHARS = 259;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Calls visit for every top-level window, front to back, while it returns true.
    virtual void EnumTopLevelWindows(const std::function<bool(WindowId)>& visit) = 0;
    // The task switcher's own main window, or 0 while it has none.
    virtual WindowId OwnMainWindow() = 0;
    virtual bool IsWindow(WindowId window) = 0;
    // Of a top-level window, as the enumeration gives them.
    virtual bool IsWindowVisible(WindowId window) = 0;
    // Visible to the window manager but kept off the screen by the desktop.
    virtual bool IsWindowCloaked(WindowId window) = 0;
    virtual bool IsWindowMinimized(WindowId window) = 0;
    // The window that owns this one, or 0 for an unowned window.
    virtual WindowId GetWindowOwner(WindowId window) = 0;
    // Texts are cut to TASK_TEXT_CHARS; an unreadable one is empty.
    virtual std::wstring GetWindowTitle(WindowId window) = 0;
    virtual std::wstring GetWindowClass(WindowId window) = 0;
    virtual std::uint32_t GetWindowExStyle(WindowId window) = 0;
    virtual ProcessId GetWindowProcessId(WindowId window) = 0;
    // Full executable path of the process; empty when it cannot be read.
    virtual std::wstring GetProcessModulePath(ProcessId processId) = 0;

    // Posting to a window that no longer exists fails silently.
    virtual void PostWindowMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void MinimizeWindow(WindowId window) = 0;
    // Brings a minimised window back to its size without waiting for its owner.
    virtual void RestoreWindow(WindowId window) = 0;
    virtual WindowId GetForegroundWindow() = 0;
    virtual void SetForegroundWindow(WindowId window) = 0;
    virtual void SetFocus(WindowId window) = 0;
    // The Today screen: the window of class "DesktopExplorerWindow", or 0.
    virtual WindowId FindTodayWindow() = 0;
    // Media players quit on Ctrl+Q: after 100 ms the keystroke is synthesised.
    virtual void SendMediaPlayerQuitKeys() = 0;

    // The running program's folder ending with a separator, or empty when unknown.
    virtual std::wstring ProgramFolder() = 0;
    // Asked after an open of path failed: true when the failure may pass by itself,
    // as when another program holds the file for a moment; false when the file is
    // missing or unreadable for good.
    virtual bool FileHeldByAnother(const std::wstring& path) = 0;
    virtual void Pause(unsigned milliseconds) = 0;
};
