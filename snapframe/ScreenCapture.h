#pragma once
// The screen's pixels as top-down rows of red, green, blue bytes.
#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * 3 bytes per row, no padding
};

// False when the screen cannot be read.
bool CaptureScreen(RgbImage& image);
// One rectangle of the screen, in one blit; false when it is empty or cannot be read.
bool CaptureScreenArea(int left, int top, int width, int height, RgbImage& image);
