// Input through SendInput, from inside Wine.
#include "Input.h"

#include "Screen.h"

namespace e2e {

namespace {

void SendMouse(POINT pt, DWORD flags)
{
    SIZE screen = ScreenSize();
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Normalised absolute coordinates: 0..65535 across the screen, centre of the pixel.
    input.mi.dx = static_cast<LONG>((pt.x * 65536LL + 32768) / screen.cx);
    // On a screen 480 high, y = 240 gives (240 * 65536 + 32768) / 480 = 32836. The LL suffix keeps
    // the product in 64 bits.
    input.mi.dy = static_cast<LONG>((pt.y * 65536LL + 32768) / screen.cy);
    // The move flag goes with every event, so a press or release also carries its own position.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(input));
}

}  // namespace

void MoveTo(POINT pt)
{
    SendMouse(pt, 0);
}

void Press(POINT pt)
{
    SendMouse(pt, MOUSEEVENTF_LEFTDOWN);
}

void Release(POINT pt)
{
    SendMouse(pt, MOUSEEVENTF_LEFTUP);
}

void Tap(POINT pt)
{
    MoveTo(pt);
    Press(pt);
    Release(pt);
}

void KeyPress(WORD vk)
{
    INPUT inputs[2]{};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = vk;
    // The release must name the same key as the press.
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

}  // namespace e2e
