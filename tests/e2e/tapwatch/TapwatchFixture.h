#pragma once
// What the Tapwatch drivers share: private copies of Tapwatch beside a
// recorder named as the task switcher, the stand-in shell with its log, and
// the points of the taskbar's corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e.h"
#include "tapwatch/win32/HookChannel.h"

namespace tapwatch_e2e {

using e2e::FLIPDECK_KEY;

inline std::string Line(const char* message, POINT p)
{
    return std::string(message) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}
inline std::string Down(POINT p) { return Line("LBUTTONDOWN 1", p); }
inline std::string DoubleDown(POINT p) { return Line("LBUTTONDBLCLK 1", p); }
inline std::string Up(POINT p) { return Line("LBUTTONUP 0", p); }
const std::string POSTED_UP = "LBUTTONUP 0 0 0";

// Copies of Tapwatch and its DLL in a folder of their own, beside a recorder
// named as the task switcher.
class PrivateFolder {
public:
    bool Create(const std::wstring& name);
    std::wstring Path(const wchar_t* file) const { return m_folder + file; }
    std::vector<std::string> Starts() const { return e2e::ReadLines(Path(L"switcher.log")); }
    bool WaitForStarts(size_t count, DWORD timeoutMs = 5000) const;

private:
    std::wstring m_folder;
};

DWORD ProcessIdNamed(const wchar_t* exeName);

// Ends whatever Tapwatch or task switcher an earlier test left running.
void EndLeftoverProcesses();
// The taskbar's corner, where a tap or a hold is a gesture.
POINT CornerPoint();
// Writes a value under Flipdeck's key.
void PutFlipdeck(const wchar_t* name, DWORD code);
// Alt+F4 to the running Tapwatch's window, as its accelerator table maps it;
// false when no such window is there.
bool PostExitKeys();
// Tapwatch writes "OldProc" once the DLL holds the taskbar; clear it first.
bool WaitHooked(DWORD timeoutMs = 15000);
// The hook keeps a mark on the taskbar while it holds it.
bool WaitUnhooked(HWND taskbar, DWORD timeoutMs = 5000);

class TapwatchFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts Tapwatch on a fresh registry and waits until the taskbar is subclassed.
    void StartTapwatch(const std::wstring& exe = e2e::ProgramPath(L"Tapwatch.exe"));
    // Starts another Tapwatch (the registry as it is) and waits for its hook.
    void StartTapwatchProcess(e2e::Process& process, const std::wstring& exe);
    // Ends Tapwatch with Alt+F4 as its accelerator table maps it.
    bool StopTapwatch(DWORD* code = nullptr);
    void StartFront(const e2e::TestWindow& window);

    // Button messages that reached the taskbar's own procedure. A tap at the
    // far left is queued behind everything the gesture posted, so once it
    // shows, nothing of the gesture is still on its way. Real input asks for a
    // real tap as the marker: the two kinds of input do not queue together.
    std::vector<std::string> TaskbarButtons(bool realMarker = false);

    e2e::Shell m_shell;
    e2e::TestApp m_apps;
    e2e::Process m_tapwatch;
    int m_s = 1;
    POINT m_corner{};
    POINT m_outside{};
    POINT m_start{};
};

} // namespace tapwatch_e2e
