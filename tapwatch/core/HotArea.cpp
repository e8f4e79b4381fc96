#include "tapwatch/core/HotArea.h"

int ScaleForScreenHeight(int screenHeight)
{
    return (screenHeight == 480 || screenHeight == 640) ? 2 : 1;
}

Rect ComputeHotArea(int screenWidth, int scale)
{
    const int size = HOT_AREA_BASE_SIZE * scale;
    return Rect{screenWidth - size, 0, screenWidth, size};
}
