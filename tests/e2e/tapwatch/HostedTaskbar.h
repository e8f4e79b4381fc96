#pragma once
// A taskbar of the driver's own: a window of class "HHTaskBar" across the top
// of the screen, on the driver's main thread. Tapwatch finds and hooks it as it
// does the shell's, and the test decides when that thread handles its messages,
// so what arrives while the hook is inside a call can be arranged.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tapwatch_e2e {

class HostedTaskbar {
public:
    HostedTaskbar();
    ~HostedTaskbar();
    HostedTaskbar(const HostedTaskbar&) = delete;
    HostedTaskbar& operator=(const HostedTaskbar&) = delete;

    // A new window in place of the current one, in this same process.
    bool Create();
    void Destroy();
    HWND Window() const { return m_hwnd; }

    // Handles this thread's messages until the condition holds or the time is up.
    static bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
    // Handles what is queued now, and what that queues in turn, then returns.
    static void PumpQueued();
    // Waits, handling nothing, until another thread has sent this one a message.
    static bool WaitForSentMessage(DWORD timeoutMs = 10000);

    // Button messages that reached the window's own procedure, written as the
    // stand-in shell logs them ("LBUTTONDOWN 1 x y").
    std::vector<std::string> Buttons() const;
    void ClearButtons();
    // A procedure other than the window's own sits in front of it.
    bool Subclassed() const;
    // The mark a copy of the hook keeps on the taskbar it holds.
    bool Marked() const;
    // Control commands that reached this thread (wParam: HOOK_REHOOK...).
    int CommandsSeen(WPARAM command) const;

private:
    HWND m_hwnd = nullptr;
    HHOOK m_commandCounter = nullptr;
};

} // namespace tapwatch_e2e
