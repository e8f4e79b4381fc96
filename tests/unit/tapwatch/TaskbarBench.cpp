/*
 * Plays the taskbar and the registry for a GestureMachine on a simulated clock. Press, Release and
 * the timer loop in Wait hand an event to the machine and pass its response to Apply, which sets
 * the timer, counts posted releases and fills the logs. Release and Wait then send the posted
 * releases back through the machine, so they are logged after the event that caused them.
 */
#include "TaskbarBench.h"

#include "tapwatch/core/HotArea.h"

namespace {
std::string Describe(const char* message, Point point)
{
    return std::string(message) + " " + std::to_string(point.x) + "," + std::to_string(point.y);
}
} // namespace

TaskbarBench::TaskbarBench(int screenWidth, int screenHeight)
    : machine(*this, ScaleForScreenHeight(screenHeight), screenWidth)
{
    foreground.title = L"Notes";
    foreground.className = L"TestAppWindow";
}

bool TaskbarBench::ReadActionCode(const wchar_t* valueName, std::uint32_t& code)
{
    auto it = registry.find(valueName);
    if (it == registry.end())
        return false;
    code = it->second;
    return true;
}

void TaskbarBench::WriteActionCode(const wchar_t* valueName, std::uint32_t code)
{
    registry[valueName] = code;
    writes.emplace_back(valueName, code);
}

void TaskbarBench::Press(Point point)
{
    Apply(machine.OnButtonDown(point), "down", point);
}

void TaskbarBench::Release(Point point)
{
    Apply(machine.OnButtonUp(point), "up", point);
    DeliverPosted();
}

// The clock stops at each due time before moving on. With a press at 0, Wait(199) fires nothing,
// and a following Wait(101) sets the clock to 200, fires, then ends at 300.
void TaskbarBench::Wait(int milliseconds)
{
    const int until = m_nowMs + milliseconds;
    while (m_holdDueMs && *m_holdDueMs <= until) {
        m_nowMs = *m_holdDueMs;
        m_holdDueMs.reset(); // a fired SetTimer repeats unless killed; the machine kills it
        const HookResponse response = machine.OnHoldTimer();
        // Without a stop the timer comes due again 200 ms later, possibly within this same wait.
        if (response.holdTimer != HoldTimerChange::Stop)
            m_holdDueMs = m_nowMs + HOLD_TIMER_MS;
        Apply(response, "timer", Point{});
        DeliverPosted();
    }
    m_nowMs = until;
}

void TaskbarBench::Gesture(Point press, int heldMs, Point release)
{
    Press(press);
    Wait(heldMs);
    Release(release);
}

void TaskbarBench::Apply(const HookResponse& response, const char* message, Point point)
{
    if (response.holdTimer == HoldTimerChange::Start)
        m_holdDueMs = m_nowMs + HOLD_TIMER_MS;
    else if (response.holdTimer == HoldTimerChange::Stop)
        m_holdDueMs.reset();
    if (response.postReleaseAtOrigin)
        ++m_postedReleases;
    if (response.startSwitcher) {
        const wchar_t* text = ArgumentText(response.argument);
        started.push_back(text ? std::string(text, text + std::wstring(text).size()) : std::string());
        startedAtMs.push_back(m_nowMs);
    }
    if (response.passOn)
        taskbarSaw.push_back(Describe(message, point));
}

void TaskbarBench::DeliverPosted()
{
    // Posted messages arrive after the current one has been handled.
    while (m_postedReleases > 0) {
        // Counted down before the call, because the response may post another release, which this
        // loop then delivers too.
        --m_postedReleases;
        Apply(machine.OnButtonUp(Point{0, 0}), "up", Point{0, 0});
    }
}
