#pragma once
// The hot corner of the taskbar, in taskbar client coordinates (the taskbar
// spans the top of the screen, so these are also screen coordinates).
#include "base/Geometry.h"
#include "base/ScreenScale.h"

constexpr int HOT_AREA_BASE_SIZE = 26;

// The square of 26 x scale pixels in the top-right corner of a screen this wide.
Rect ComputeHotArea(int screenWidth, int scale);
