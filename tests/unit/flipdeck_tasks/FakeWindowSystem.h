/*
 * Stands in for the real window system, so that task rules can be tested without a desktop. Tests
 * fill the public fields directly; queries answer from them, and actions mostly just append a line
 * to the log. Lookups by id go through Find, which treats destroyed windows as missing and uses
 * the optional index once it is built. Actions do not change the stored state: a restored window
 * stays minimised and the foreground id stays as the test set it.
 */
#pragma once
// A window manager in memory: windows front to back, processes, and a log of
// everything the task rules do to them.
#include "flipdeck/core/WindowSystem.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// The defaults describe an ordinary visible window without an owner, so most tests give just id,
// title and class.
struct FakeWindow {
    WindowId id = 0;
    std::wstring title;
    std::wstring className;
    // Windows share this process unless a test sets another.
    ProcessId processId = 100;
    std::uint32_t exStyle = 0;
    bool visible = true;
    bool cloaked = false;
    bool minimized = false;
    WindowId owner = 0;
};

class FakeWindowSystem : public WindowSystem {
public:
    std::vector<FakeWindow> windows;  // front to back
    std::map<ProcessId, std::wstring> modulePaths;
    // Counts lookups, including those that find no path, so a test can tell how often the path was
    // asked for.
    int modulePathQueries = 0;
    WindowId ownWindow = 0;
    WindowId foreground = 0;
    WindowId today = 0;
    std::wstring programFolder;
    // Answers FileHeldByAnother; unset, every failed open is final.
    std::function<bool(const std::wstring&)> heldByAnother;
    unsigned pausedMs = 0;
    // A window whose id is here has been destroyed after it was enumerated.
    std::vector<WindowId> destroyed;
    // "post <id> <message> <wParam> <lParam>", "minimize <id>", "restore <id>", "foreground <id>",
    // "focus <id>", "keys".
    std::vector<std::string> log;

    // The returned reference is good only until windows changes again, because growing the vector
    // can move its elements.
    FakeWindow& Add(WindowId id, std::wstring title, std::wstring className)
    {
        windows.push_back(FakeWindow{id, std::move(title), std::move(className)});
        return windows.back();
    }

    // Looks windows up by id in constant time; call after the last change to windows.
    void Index()
    {
        // The index holds pointers into windows, which dangle once the vector reallocates. With
        // duplicate ids the last window wins here, while the plain scan in Find returns the first.
        index.clear();
        for (const FakeWindow& w : windows)
            index[w.id] = &w;
    }

    // Stops as soon as visit returns false. Destroyed windows are still visited, which lets a test
    // have a window vanish between enumeration and use. The visitor must not add or remove
    // windows.
    void EnumTopLevelWindows(const std::function<bool(WindowId)>& visit) override
    {
        for (const FakeWindow& w : windows)
            if (!visit(w.id))
                return;
    }
    WindowId OwnMainWindow() override { return ownWindow; }
    bool IsWindow(WindowId id) override { return Find(id) != nullptr; }
    bool IsWindowVisible(WindowId id) override { return Find(id) && Find(id)->visible; }
    bool IsWindowCloaked(WindowId id) override { return Find(id) && Find(id)->cloaked; }
    bool IsWindowMinimized(WindowId id) override { return Find(id) && Find(id)->minimized; }
    // Zero stands for no owner and is also the answer for a missing window, so a walk up the
    // owners ends in both cases.
    WindowId GetWindowOwner(WindowId id) override { return Find(id) ? Find(id)->owner : 0; }
    std::wstring GetWindowTitle(WindowId id) override { return Find(id) ? Find(id)->title : L""; }
    std::wstring GetWindowClass(WindowId id) override { return Find(id) ? Find(id)->className : L""; }
    std::uint32_t GetWindowExStyle(WindowId id) override { return Find(id) ? Find(id)->exStyle : 0; }
    ProcessId GetWindowProcessId(WindowId id) override { return Find(id) ? Find(id)->processId : 0; }
    std::wstring GetProcessModulePath(ProcessId processId) override
    {
        ++modulePathQueries;
        const auto it = modulePaths.find(processId);
        return it == modulePaths.end() ? L"" : it->second;
    }
    void PostWindowMessage(WindowId id, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        // A post to a missing window leaves no trace, whereas the minimise, restore, foreground
        // and focus calls below log without checking the id.
        if (IsWindow(id))
            log.push_back("post " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(wParam) +
                          " " + std::to_string(lParam));
    }
    void MinimizeWindow(WindowId id) override { log.push_back("minimize " + std::to_string(id)); }
    void RestoreWindow(WindowId id) override { log.push_back("restore " + std::to_string(id)); }
    WindowId GetForegroundWindow() override { return foreground; }
    void SetForegroundWindow(WindowId id) override { log.push_back("foreground " + std::to_string(id)); }
    void SetFocus(WindowId id) override { log.push_back("focus " + std::to_string(id)); }
    WindowId FindTodayWindow() override { return today; }
    void SendMediaPlayerQuitKeys() override { log.push_back("keys"); }
    std::wstring ProgramFolder() override { return programFolder; }
    // The first test guards against calling an empty std::function, which would throw.
    bool FileHeldByAnother(const std::wstring& path) override { return heldByAnother && heldByAnother(path); }
    // Returns at once and only adds up the time, so retry loops run without delay.
    void Pause(unsigned milliseconds) override { pausedMs += milliseconds; }

private:
    std::unordered_map<WindowId, const FakeWindow*> index;
    const FakeWindow* Find(WindowId id) const
    {
        // Checked before the index, so a window can be marked destroyed after Index() without
        // rebuilding it.
        for (WindowId gone : destroyed)
            if (gone == id)
                return nullptr;
        // An empty index means Index() was not called, or had no windows, and the list is scanned
        // instead. Once it is filled, a window added later is not found until Index() runs again.
        if (!index.empty()) {
            const auto it = index.find(id);
            return it == index.end() ? nullptr : it->second;
        }
        for (const FakeWindow& w : windows)
            if (w.id == id)
                return &w;
        return nullptr;
    }
};
