#pragma once
// The screen scale factor: 2 on VGA screens (480 or 640 pixels high), else 1.
// Every pixel size of the suite is a base value times this factor.

constexpr int ScaleForScreenHeight(int screenHeight)
{
    return screenHeight == 480 || screenHeight == 640 ? 2 : 1;
}
