/*
 * Puts window and process questions to Win32 and hands back plain ids, strings and flags, so that
 * callers need no Windows types. A WindowId is the window handle in integer form, with 0 for no
 * window. Nothing is remembered about a window between calls, and it can close between any two of
 * them, so an earlier answer may no longer hold.
 */
#pragma once
// The task rules' window system on Win32: the real window manager and process
// queries.
#include <memory>

#include "flipdeck/core/WindowSystem.h"

class Win32WindowSystem : public WindowSystem {
public:
    void EnumTopLevelWindows(const std::function<bool(WindowId)>& visit) override;
    WindowId OwnMainWindow() override;
    bool IsWindow(WindowId window) override;
    bool IsWindowVisible(WindowId window) override;
    bool IsWindowCloaked(WindowId window) override;
    bool IsWindowMinimized(WindowId window) override;
    WindowId GetWindowOwner(WindowId window) override;
    // An empty string can mean a failed query as well as an empty title; longer titles are cut to
    // TASK_TEXT_CHARS.
    std::wstring GetWindowTitle(WindowId window) override;
    std::wstring GetWindowClass(WindowId window) override;
    std::uint32_t GetWindowExStyle(WindowId window) override;
    ProcessId GetWindowProcessId(WindowId window) override;
    std::wstring GetProcessModulePath(ProcessId processId) override;
    void PostWindowMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void MinimizeWindow(WindowId window) override;
    void RestoreWindow(WindowId window) override;
    WindowId GetForegroundWindow() override;
    void SetForegroundWindow(WindowId window) override;
    void SetFocus(WindowId window) override;
    WindowId FindTodayWindow() override;
    void SendMediaPlayerQuitKeys() override;
    std::wstring ProgramFolder() override;
    bool FileHeldByAnother(const std::wstring& path) override;
    void Pause(unsigned milliseconds) override;
};

std::unique_ptr<WindowSystem> CreateWin32WindowSystem();
