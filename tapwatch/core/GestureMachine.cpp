/*
 * Turns taskbar presses, releases and the hold timer into HookResponse values for the caller to
 * carry out. A press in the hot area starts the timer. A release there before it fires performs
 * the tap action, and a release elsewhere the drag-out action. If the timer fires first, the hold
 * action runs, and a release in the hot area then only finishes the hold, in a way that depends on
 * whether it launched the switcher.
 */
#include "tapwatch/core/GestureMachine.h"

#include "tapwatch/core/HotArea.h"

GestureMachine::GestureMachine(IGestureHost& host, int scale, int screenWidth)
    : m_host(host), m_scale(scale), m_hotArea(ComputeHotArea(screenWidth, scale))
{
}

HookResponse GestureMachine::OnButtonDown(Point point, PressSource source)
{
    HookResponse response;
    response.passOn = true;
    if (!m_hotArea.Contains(point))
        return response;

    m_pressed = true;
    m_pressFromInput = source == PressSource::Input;
    response.holdTimer = HoldTimerChange::Start;
    // A hold whose release never came back: this press only ends it.
    if (m_holdFired) {
        // m_holdFired stays set, so the release in the hot area is taken as the hold's end and not
        // as a tap.
        m_pressed = false;
        response.passOn = false;
    }
    return response;
}

HookResponse GestureMachine::OnButtonUp(Point point)
{
    HookResponse response;
    response.holdTimer = HoldTimerChange::Stop;

    if (m_hotArea.Contains(point)) {
        const bool endsHold = m_holdFired;
        m_holdFired = false;
        m_pressed = false;
        if (!endsHold) {
            PerformGestureAction(VALUE_TAP, response);
        } else if (!m_holdLaunched) {
            // The hold started nothing, so the taskbar gets the real release.
            response.passOn = true;
        } else {
            // The taskbar must finish its own press without acting on the corner.
            m_holdLaunched = false;
            response.postReleaseAtOrigin = true;
        }
        return response;
    }

    // The gesture did not begin in the hot area, so its release belongs to the taskbar.
    if (!m_pressed) {
        response.passOn = true;
        return response;
    }
    m_pressed = false;
    m_holdFired = false;
    PerformGestureAction(VALUE_DRAG_OUT, response);
    return response;
}

HookResponse GestureMachine::OnHoldTimer()
{
    HookResponse response;
    std::uint32_t code = 0;
    // A missing or unreadable value is replaced by ACTION_OPEN and stored, so later holds find it.
    if (!m_host.ReadActionCode(VALUE_TAP_AND_HOLD, code)) {
        code = ACTION_OPEN;
        m_host.WriteActionCode(VALUE_TAP_AND_HOLD, code);
    }
    // A window timer repeats until it is stopped; the hold must act once per press.
    response.holdTimer = HoldTimerChange::Stop;
    m_holdFired = true;
    m_holdLaunched = LaunchTaskSwitcher(code, response);
    return response;
}

HookResponse GestureMachine::OnSettingChange(std::uint32_t flag, int screenWidth)
{
    if (flag == SETTINGCHANGE_RESET)
        m_hotArea = ComputeHotArea(screenWidth, m_scale);
    HookResponse response;
    response.passOn = true;
    return response;
}

HookResponse GestureMachine::OnDisplayChange(int screenWidth)
{
    return OnSettingChange(SETTINGCHANGE_RESET, screenWidth);
}

void GestureMachine::PerformGestureAction(const wchar_t* valueName, HookResponse& response)
{
    std::uint32_t code = 0;
    // The result can be ignored: on failure code is untouched and stays 0.
    m_host.ReadActionCode(valueName, code);
    if (code == ACTION_NONE) {
        response.passOn = true;
        return;
    }
    response.postReleaseAtOrigin = true;
    // When nothing is launched, for an unknown code or a protected foreground window, the real
    // release goes on to the taskbar as well.
    response.passOn = !LaunchTaskSwitcher(code, response);
}

bool GestureMachine::LaunchTaskSwitcher(std::uint32_t code, HookResponse& response)
{
    SwitcherArgument argument = SwitcherArgument::None;
    if (!ArgumentForCode(code, argument))
        return false;
    // Only Close depends on the foreground window, so the host is not asked for it otherwise.
    if (argument == SwitcherArgument::Close && IsProtectedForeground(m_host.Foreground()))
        return false;
    // Filled in only after both checks, so a refusal leaves the response unchanged.
    response.startSwitcher = true;
    response.argument = argument;
    return true;
}
