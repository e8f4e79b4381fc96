#pragma once
// Every wait of the drivers polls a condition against a deadline; nothing
// sleeps blindly.
#include <windows.h>

#include <functional>

namespace e2e {

// Polls every 10 ms until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

// The condition holds at every poll for the whole time: "stays so for ms".
// False at the first poll where it does not.
bool HoldsFor(const std::function<bool()>& condition, DWORD ms);

// Waits until the condition has held for steadyMs in a row: what a person
// would see as settled.
bool WaitUntilSteady(const std::function<bool()>& condition, DWORD steadyMs = 500, DWORD timeoutMs = 5000);

// For a driver whose own thread owns windows or hooks: handles this thread's
// messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

// Handles what is queued on this thread now, and what that queues in turn,
// then returns.
void PumpQueued();

}  // namespace e2e
