#pragma once
// What the stand-in shell's two windows show: the taskbar with its Start text,
// clock and corner, and the Today screen with the date and its summary lines.
// Each paint goes to a back buffer and reaches the window in one blit.
#include <windows.h>

void PaintTaskbar(HWND taskbar, int scale);
void PaintToday(HWND today, int scale);
