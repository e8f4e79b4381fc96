/*
 * Polling loops that test their condition before they look at the clock, so even a timeout of 0
 * tests once. Elapsed time is an unsigned difference of tick counts, which stays right when the
 * counter wraps. WaitUntilSteady is a stateful condition run by WaitUntil, and PumpUntil calls
 * PumpQueued before each test.
 */
#include "Waits.h"

namespace e2e {

namespace {

constexpr DWORD POLL_MS = 10;

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return condition();
        ::Sleep(POLL_MS);
    }
}

bool HoldsFor(const std::function<bool()>& condition, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (!condition())
            return false;
        if (::GetTickCount() - start >= ms)
            return true;
        ::Sleep(POLL_MS);
    }
}

bool WaitUntilSteady(const std::function<bool()>& condition, DWORD steadyMs, DWORD timeoutMs)
{
    // 0 means the condition is not holding. With steadyMs 500, a condition true from tick 1000,
    // false at 1300 and true again from 1310 succeeds at about 1810.
    DWORD since = 0;
    return WaitUntil([&] {
        if (!condition())
            since = 0;
        else if (since == 0)
            since = ::GetTickCount();
        return since != 0 && ::GetTickCount() - since >= steadyMs;
    }, timeoutMs);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpQueued();
        if (condition())
            return true;
        // Returns early when a message arrives, so messages are not held up for the whole
        // interval.
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, POLL_MS, QS_ALLINPUT);
    }
}

void PumpQueued()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace e2e
