#pragma once
// RGBA pictures in memory and their PNG form.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Straight (not premultiplied) RGBA, rows top-down, 4 bytes per pixel.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Any PNG, expanded to 8-bit RGBA. False with a message on failure.
bool ReadPng(const std::string& path, RgbaPicture& picture, std::string& error);

// An opaque 8-bit RGB PNG stream (no gamma chunk: the kit applies file gamma).
std::vector<uint8_t> EncodeRgbPng(const RgbaPicture& picture);
// An 8-bit RGBA PNG stream, for previews.
std::vector<uint8_t> EncodeRgbaPng(const RgbaPicture& picture);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool ParseRgb(const std::string& text, Rgb& color);
