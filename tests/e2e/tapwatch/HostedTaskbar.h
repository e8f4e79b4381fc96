#pragma once
// A taskbar of the driver's own: a window of class "HHTaskBar" across the top
// of the screen, on the driver's main thread. Tapwatch finds and hooks it as it
// does the shell's, and the test decides when that thread handles its messages,
// so what arrives while the hook is inside a call can be arranged.
#include <windows.h>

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

    // Waits, handling nothing, until another thread has sent this one a message.
    static bool WaitForSentMessage(DWORD timeoutMs = 10000);

    // Button messages that reached the window's own procedure, written as the
    // stand-in shell logs them ("LBUTTONDOWN 1 x y").
    std::vector<std::string> Buttons() const;
    // A procedure other than the window's own sits in front of it.
    bool Subclassed() const;
    // The mark a copy of the hook keeps on the taskbar it holds.
    bool Marked() const;
    // Re-hook commands that reached this thread: the re-hook timer has run.
    int RehooksSeen() const;

private:
    void ClearButtons();

    HWND m_hwnd = nullptr;
    HHOOK m_rehookCounter = nullptr;
};

} // namespace tapwatch_e2e
