#pragma once
// Turns a rasterised source picture into what an archive stores: opaque
// pixels, and for masked pictures the colour flattened over white plus the
// alpha bytes.
#include <string>
#include <vector>

#include "Manifest.h"
#include "Pixels.h"

struct PreparedPicture {
    RgbaPicture pixels;         // alpha 255 everywhere
    std::vector<uint8_t> mask;  // masked sets: width x height alpha bytes, rows top-down
};

// Colour F at opacity a flattened over the background colour M, per channel.
inline uint8_t FlattenChannel(int f, int a, int m)
{
    return uint8_t((f * a + m * (255 - a)) / 255);
}

// Sprite pixels at or above this opacity are art; below it they take the key.
const int KEY_OPACITY_THRESHOLD = 128;

// Checks the source against its manifest entry at the scale and prepares it. The error
// names sourcePath.
bool PreparePicture(const PictureSet& set, const PictureEntry& entry, int scale, const RgbaPicture& source,
                    const std::string& sourcePath, PreparedPicture& prepared, std::string& error);
