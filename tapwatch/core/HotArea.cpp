/*
 * Places the hot square: a screen 480 wide at scale 2 gives x from 428 to 480 and y from 0 to 52.
 */
#include "tapwatch/core/HotArea.h"

Rect ComputeHotArea(int screenWidth, int scale)
{
    const int size = HOT_AREA_BASE_SIZE * scale;
    return Rect{screenWidth - size, 0, screenWidth, size};
}
