#pragma once
// Input as the stylus and keys give it, in screen coordinates. Two ways:
// SendInput from inside Wine, and real X input from the display's input agent
// (xinput-agent.sh runs xdotool on the Wine virtual desktop), so capture,
// double-clicks and the window manager's activation are what a stylus gets.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace e2e {

// SendInput: reaches what the X server would not (a press held by the driver).
void MoveTo(POINT pt);
void Press(POINT pt);
void Release(POINT pt);
void Tap(POINT pt);
void KeyPress(WORD vk);

// Real X input, in virtual screen coordinates. Each call returns when the X
// server has the events; false when the agent is missing (RealInputAvailable)
// or xdotool failed.
bool RealInputAvailable();
// For a driver's set-up: ASSERT_TRUE(e2e::RealInputReady()) fails, saying why,
// when the driver runs without the agent.
testing::AssertionResult RealInputReady();
// What the agent complained of, for the message of a gesture that failed.
std::string RealInputLog();
bool RealMoveTo(POINT pt);
bool RealPress(POINT pt);
bool RealRelease(POINT pt);
bool RealTap(POINT pt);
// Two taps 80 ms apart, inside the double-click time.
bool RealDoubleTap(POINT pt);
// A tap, then a press that stays down gapMs later, in one request: the agent's
// own delay falls before the tap, not into the gap.
bool RealTapThenPress(POINT pt, DWORD gapMs);
bool RealHold(POINT pt, DWORD ms);
// Press at from, move there in steps (20 ms apart), release at to.
bool RealDrag(POINT from, POINT to, int steps = 8);
// xdotool key names, e.g. "Escape", "Down", "Return", "alt+F4".
bool RealKey(const std::string& keys);
bool RealType(const std::string& text);

}  // namespace e2e
