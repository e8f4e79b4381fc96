#pragma once
// The stylus state machine behind the taskbar's subclass procedure. It sees
// presses and releases in taskbar client coordinates, the hold timer firing
// and the rotation notification, reads the action codes through its host, and
// answers each event with what the subclass procedure must do.
#include <cstdint>

#include "base/Geometry.h"
#include "base/ShellContract.h"
#include "tapwatch/core/TaskSwitcherLaunch.h"

// Registry values, under the task switcher's key.
constexpr wchar_t VALUE_TAP[] = L"Tab";
constexpr wchar_t VALUE_TAP_AND_HOLD[] = L"Tab and Hold";
constexpr wchar_t VALUE_DRAG_OUT[] = L"Gesture";

constexpr int HOLD_TIMER_ID = 11123;
constexpr int HOLD_TIMER_MS = 200;

// What the gesture logic needs from the system: the registry values and a look
// at the foreground window (for the "-c" protection only).
class IGestureHost {
public:
    virtual ~IGestureHost() = default;
    // False when the value is missing or unreadable; code is then untouched.
    virtual bool ReadActionCode(const wchar_t* valueName, std::uint32_t& code) = 0;
    virtual void WriteActionCode(const wchar_t* valueName, std::uint32_t code) = 0;
    virtual ForegroundInfo Foreground() = 0;
};

enum class HoldTimerChange { Keep, Start, Stop };

// Carried out in this order: timer, posted release, program start, passing on.
struct HookResponse {
    HoldTimerChange holdTimer = HoldTimerChange::Keep;
    bool postReleaseAtOrigin = false; // post WM_LBUTTONUP (0, 0) to the taskbar
    bool startSwitcher = false;       // start "\Flipdeck.Exe" with argument
    SwitcherArgument argument = SwitcherArgument::None;
    bool passOn = false; // hand the message to the taskbar's procedure; else answer 0
};

// How a press reached the taskbar. Automation and accessibility tools post
// the button messages; the physical button then says nothing of the gesture.
enum class PressSource { Input, Posted };

class GestureMachine {
public:
    GestureMachine(IGestureHost& host, int scale, int screenWidth);

    HookResponse OnButtonDown(Point point, PressSource source = PressSource::Input);
    HookResponse OnButtonUp(Point point);
    HookResponse OnHoldTimer();
    // Only SETTINGCHANGE_RESET moves the hot area; the scale stays as at start-up.
    HookResponse OnSettingChange(std::uint32_t flag, int screenWidth);
    // Desktop screens announce a new size this way rather than by the reset flag.
    HookResponse OnDisplayChange(int screenWidth);

    const Rect& HotArea() const { return m_hotArea; }
    int Scale() const { return m_scale; }
    bool Pressed() const { return m_pressed; }
    bool HoldFired() const { return m_holdFired; }
    bool HoldLaunched() const { return m_holdLaunched; }
    // A window that takes the foreground during a press (the panel a hold
    // opened) also takes its release; for a press from input, the lifted
    // button then ends the gesture. A posted press has its posted release.
    bool WatchesRelease() const { return m_pressed && m_pressFromInput; }

private:
    void PerformGestureAction(const wchar_t* valueName, HookResponse& response);
    bool LaunchTaskSwitcher(std::uint32_t code, HookResponse& response);

    IGestureHost& m_host;
    int m_scale;
    Rect m_hotArea;
    bool m_pressed = false;
    bool m_holdFired = false;
    bool m_holdLaunched = false;
    bool m_pressFromInput = false;
};
