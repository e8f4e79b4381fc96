/*
 * Decodes PNG streams into CPixelImage and checks both the pixels and the layout of the buffer
 * behind them. Most tests describe a picture as a PngShape or a list of pixels, let the fixtures
 * turn it into PNG bytes, and pass those to Decode; a few call Create or SetRgbPixels directly.
 * GetPixel counts rows from the top, while Bits holds them bottom up in BGR order, so the two
 * kinds of check use different offsets. Damaged, cut and oversized streams must fail without
 * harming the picture an image already has.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "kit/core/MemoryStream.h"
#include "kit/core/PixelImage.h"

namespace {

using fixtures::Bytes;
using fixtures::PngShape;

// The bytes are taken by value, so a caller can pass a temporary and the buffer still lives as
// long as the stream reading from it.
bool Decode(CPixelImage& image, Bytes bytes)
{
    CMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    return image.LoadPng(stream);
}

// Grey has one sample per pixel, so the sample count is the width. Samples are given at the file's
// depth, for example 0 to 3 for two bits.
PngShape Grey(int bitDepth, std::vector<unsigned> samples)
{
    PngShape shape;
    shape.width = static_cast<int>(samples.size());
    shape.bitDepth = bitDepth;
    shape.colorType = PNG_COLOR_TYPE_GRAY;
    shape.samples = std::move(samples);
    return shape;
}

// Three entries do not fit a one-bit index, so the palette1 case cuts the list to two.
std::vector<png_color> ThreeColours()
{
    return {{255, 0, 0}, {0, 128, 0}, {10, 20, 30}};
}

// The samples are palette indexes: 2, 0, 1, 0 decodes to the third, first, second and first
// colour.
PngShape Palette(int bitDepth)
{
    PngShape shape;
    shape.width = 4;
    shape.bitDepth = bitDepth;
    shape.colorType = PNG_COLOR_TYPE_PALETTE;
    shape.palette = ThreeColours();
    shape.samples = {2, 0, 1, 0};
    return shape;
}

struct DecodeCase {
    std::string name;
    PngShape shape;
    std::vector<Color> expected;  // the first row, left to right
};

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    const auto grey = [](int v) { return MakeColor(v, v, v); };
    // Shallow greys are stretched to the full range: one bit gives 0 or 255, two bits count in
    // steps of 85 and four bits in steps of 17, so sample 5 becomes 85.
    cases.push_back({"grey1", Grey(1, {0, 1, 1, 0, 1}), {grey(0), grey(255), grey(255), grey(0), grey(255)}});
    cases.push_back({"grey2", Grey(2, {0, 1, 2, 3}), {grey(0), grey(85), grey(170), grey(255)}});
    cases.push_back({"grey4", Grey(4, {0, 5, 15}), {grey(0), grey(85), grey(255)}});
    cases.push_back({"grey8", Grey(8, {0, 77, 255}), {grey(0), grey(77), grey(255)}});
    // Most significant byte, not rounded: 0x12FF gives 0x12.
    cases.push_back({"grey16", Grey(16, {0x12FF, 0xFF00, 0x0080}), {grey(0x12), grey(0xFF), grey(0)}});
    // These must match the entries of ThreeColours, in the same order.
    const Color red = MakeColor(255, 0, 0), green = MakeColor(0, 128, 0), blue = MakeColor(10, 20, 30);
    cases.push_back({"palette1", [] { PngShape s = Palette(1); s.palette.resize(2); s.samples = {1, 0, 0, 1}; return s; }(),
                     {green, red, red, green}});
    cases.push_back({"palette2", Palette(2), {blue, red, green, red}});
    cases.push_back({"palette4", Palette(4), {blue, red, green, red}});
    cases.push_back({"palette8", Palette(8), {blue, red, green, red}});
    {
        PngShape s;
        s.width = 2;
        // RGB takes three samples per pixel, so six samples make a picture 2 wide.
        s.samples = {255, 0, 0, 1, 2, 3};
        cases.push_back({"rgb8", s, {red, MakeColor(1, 2, 3)}});
        s.bitDepth = 16;
        // Just the upper byte of a sample survives: 0x0180 becomes 0x01 and 0x7FFF becomes 0x7F.
        s.samples = {0xAB01, 0xCDFF, 0x0180, 0xFFFF, 0, 0x7FFF};
        cases.push_back({"rgb16", s, {MakeColor(0xAB, 0xCD, 0x01), MakeColor(0xFF, 0, 0x7F)}});
    }
    // A file gamma equal to 1/2.2 cancels against the screen's 2.2.
    {
        PngShape s = Grey(8, {0, 128, 255});
        s.gamma = 1 / 2.2;
        cases.push_back({"grey8_gamma_neutral", s, {grey(0), grey(128), grey(255)}});
    }
    return cases;
}

TEST(PngDecode, EveryDepthAndColourTypeDecodesToRgb)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        CPixelImage image;
        // A failed ASSERT leaves the whole test, so later cases do not run; the trace above names
        // the case that stopped it.
        ASSERT_TRUE(Decode(image, fixtures::WritePng(c.shape)));
        ASSERT_EQ(image.Width(), c.shape.width);
        ASSERT_EQ(image.Height(), c.shape.height);
        for (size_t x = 0; x < c.expected.size(); ++x)
            EXPECT_EQ(image.GetPixel(static_cast<int>(x), 0), c.expected[x]) << "pixel " << x;
    }
}

TEST(PngDecode, LinearFileGammaIsCorrectedForTheScreen)
{
    PngShape shape = Grey(8, {0, 128, 255});
    // With file gamma 1.0 the exponent is 1 / 2.2: 128 / 255 is about 0.502, raised to that power
    // about 0.731, and times 255 about 186.
    shape.gamma = 1.0;
    CPixelImage image;
    ASSERT_TRUE(Decode(image, fixtures::WritePng(shape)));
    const int expected = static_cast<int>(std::lround(255 * std::pow(128 / 255.0, 1 / 2.2)));  // 186
    // The middle value may differ by one through rounding. Black and white are fixed points of the
    // curve, so they are compared exactly.
    EXPECT_NEAR(ColorRed(image.GetPixel(1, 0)), expected, 1);
    EXPECT_EQ(image.GetPixel(0, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(image.GetPixel(2, 0), MakeColor(255, 255, 255));
}

TEST(PngDecode, BufferIsBottomUpBgrWithRowsOfStrideTimesThree)
{
    // 5 wide: stride 8, rows 24 bytes apart. Top-left is pure red.
    std::vector<std::uint32_t> pixels(5 * 3, 0x000000);
    pixels[0] = 0xFF0000;
    pixels[4] = 0x0000FF;        // top-right blue
    pixels[2 * 5] = 0x00FF00;    // bottom-left green
    CPixelImage image;
    ASSERT_TRUE(Decode(image, fixtures::WriteRgbPng(5, 3, pixels)));
    EXPECT_EQ(image.Stride(), 8);
    EXPECT_EQ(image.RowBytes(), 24);
    const std::uint8_t* bits = image.Bits();
    // The top row lies last in the buffer, at offset 2 * 24 = 48, and red is stored as 00 00 FF
    // because blue comes first.
    const std::uint8_t lastRowStart[3] = {0x00, 0x00, 0xFF};
    EXPECT_EQ(std::memcmp(bits + 2 * 24, lastRowStart, 3), 0);
    const std::uint8_t topRight[3] = {0xFF, 0x00, 0x00};
    // The fifth pixel starts 12 bytes into the row, at offset 60. It ends at byte 15 of the row,
    // and the other 9 bytes are padding.
    EXPECT_EQ(std::memcmp(bits + 2 * 24 + 4 * 3, topRight, 3), 0);
    const std::uint8_t bottomLeft[3] = {0x00, 0xFF, 0x00};
    EXPECT_EQ(std::memcmp(bits, bottomLeft, 3), 0);
}

TEST(PngDecode, StrideRoundsWidthUpToAMultipleOfFour)
{
    // Pairs of width and expected stride, both in pixels: 5 rounds up to 8, while 4 and 8 stay as
    // they are.
    const int widths[][2] = {{1, 4}, {4, 4}, {5, 8}, {7, 8}, {8, 8}, {9, 12}};
    for (const auto& w : widths) {
        CPixelImage image;
        image.Create(w[0], 2);
        EXPECT_EQ(image.Stride(), w[1]) << w[0];
        // Four pixels of 3 bytes make 12, so a stride that is a multiple of four gives rows that
        // are a multiple of 12 bytes.
        EXPECT_EQ(image.RowBytes() % 12, 0);
    }
}

TEST(PngDecode, InterlacedPictureDecodesLikeAPlainOne)
{
    // PNG interlacing works in tiles of 8 x 8, so a side of 9 reaches one pixel into the next tile
    // both ways.
    std::vector<std::uint32_t> pixels(9 * 9);
    // Each pixel gets its own value, so a misplaced one shows. The largest, 80 * 0x030507 =
    // 15831600, still fits 24 bits, which is why p >> 16 below needs no mask.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 0x030507);
    PngShape shape;
    shape.width = shape.height = 9;
    shape.interlaced = true;
    for (std::uint32_t p : pixels)
        shape.samples.insert(shape.samples.end(), {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
    CPixelImage image;
    ASSERT_TRUE(Decode(image, fixtures::WritePng(shape)));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const std::uint32_t p = pixels[y * 9 + x];
            ASSERT_EQ(image.GetPixel(x, y), MakeColor(p >> 16, (p >> 8) & 0xFF, p & 0xFF)) << x << "," << y;
        }
}

// Alpha in the PNG data (colour types with alpha, tRNS) is composited over
// white, so the pixel buffer keeps 3 bytes per pixel.
TEST(PngDecode, AlphaAndTransparencyAreCompositedOverWhite)
{
    const Color white = MakeColor(255, 255, 255);
    {
        PngShape s;
        s.width = 3;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        // Red, green, blue, alpha for three pixels: opaque red, fully transparent black, and black
        // at alpha 128. The last lets 255 - 128 = 127 of the white through.
        s.samples = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128};
        CPixelImage image;
        ASSERT_TRUE(Decode(image, fixtures::WritePng(s)));
        EXPECT_EQ(image.GetPixel(0, 0), MakeColor(255, 0, 0));
        EXPECT_EQ(image.GetPixel(1, 0), white);
        EXPECT_EQ(image.GetPixel(2, 0), MakeColor(127, 127, 127));
    }
    {
        PngShape s;
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // Pairs of grey and alpha: the first pixel is fully transparent and turns white, the
        // second is opaque and keeps its 100.
        s.samples = {0, 0, 100, 255};
        CPixelImage image;
        ASSERT_TRUE(Decode(image, fixtures::WritePng(s)));
        EXPECT_EQ(image.GetPixel(0, 0), white);
        EXPECT_EQ(image.GetPixel(1, 0), MakeColor(100, 100, 100));
    }
    {
        // The indexes are 2, 0, 1, 0, so it is pixel 2 that uses the transparent green entry and
        // must come out white.
        PngShape s = Palette(8);
        s.paletteAlpha = {255, 0};  // red opaque, green transparent, blue without entry: opaque
        CPixelImage image;
        ASSERT_TRUE(Decode(image, fixtures::WritePng(s)));
        EXPECT_EQ(image.GetPixel(0, 0), MakeColor(10, 20, 30));
        EXPECT_EQ(image.GetPixel(1, 0), MakeColor(255, 0, 0));
        EXPECT_EQ(image.GetPixel(2, 0), white);
        // The buffer beyond the picture's 4 columns is untouched by 4-byte pixels.
        EXPECT_EQ(image.Stride(), 4);
    }
}

// Damaged streams fail and leave the previous picture in place.
TEST(PngDecode, DamagedStreamsFailAndKeepThePreviousPicture)
{
    const Bytes good = fixtures::WriteRgbPng(2, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0});
    // Multiplying by a large odd constant scatters the pixel values, so they compress badly and
    // the stream stays long enough for its middle to lie in the image data.
    std::vector<std::uint32_t> big(64 * 64);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint32_t>(i * 2654435761u);
    const Bytes noisy = fixtures::WriteRgbPng(64, 64, big);

    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"signature only", Bytes(noisy.begin(), noisy.begin() + 8)});
    // 8 bytes of signature, 4 of length, 4 of chunk type and 4 of width: the stream ends before
    // the height.
    cases.push_back({"cut in the header", Bytes(noisy.begin(), noisy.begin() + 20)});
    cases.push_back({"cut in the image data", Bytes(noisy.begin(), noisy.begin() + noisy.size() / 2)});
    // The end chunk has no data, so it is 12 bytes: length, type and check. All pixel data is
    // present, yet the load must still fail.
    cases.push_back({"cut before the end chunk", Bytes(noisy.begin(), noisy.end() - 12)});
    {
        Bytes b = noisy;
        b[b.size() / 2] ^= 0x5A;  // a data byte: the chunk's check fails
        cases.push_back({"flipped data byte", b});
    }
    {
        Bytes b = noisy;
        b[0] = 'X';
        cases.push_back({"bad signature", b});
    }
    cases.push_back({"not a png", Bytes(300, 0x41)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPixelImage image;
        // A good picture is loaded first, so that the failed load has something to preserve. Its
        // last pixel, 0xA0B0C0, is the one checked at (1, 1).
        ASSERT_TRUE(Decode(image, good));
        EXPECT_FALSE(Decode(image, c.bytes));
        EXPECT_EQ(image.Width(), 2);
        EXPECT_EQ(image.GetPixel(1, 1), MakeColor(0xA0, 0xB0, 0xC0));
    }
}

// IHDR of a picture: width and height patched in a small valid stream.
Bytes WithDimensions(Bytes png, std::uint32_t width, std::uint32_t height)
{
    // The width starts at 8 + 4 + 4 = 16, after signature, chunk length and type, and the height
    // follows at 20. Both are stored high byte first: 4097 becomes 00 00 10 01.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The header chunk's check covers type and data: recompute it.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    // The check was taken over 4 type bytes and 13 data bytes from offset 12, so it is stored at
    // 12 + 17 = 29, again high byte first.
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(PngDecode, HugeDimensionsAreRefused)
{
    const Bytes small = fixtures::WriteRgbPng(1, 1, {0xFFFFFF});
    // The first four break the side length of 4096 that is allowed below. The next three keep to
    // it but have large areas: 4096 x 513 is 2101248 pixels and 2048 x 1025 is 2099200.
    const std::uint32_t sizes[][2] = {{4097, 1}, {1, 4097}, {100000, 100000}, {0x7FFFFFFF, 2},
                                      {4096, 4096}, {4096, 513}, {2048, 1025}, {1024, 1024}};
    for (const auto& s : sizes) {
        CPixelImage image;
        // 1024 x 1024 is within the limits but the data is one pixel: it fails on reading.
        EXPECT_FALSE(Decode(image, WithDimensions(small, s[0], s[1]))) << s[0] << "x" << s[1];
        // A refused stream must not leave a picture with the new size but no valid pixels.
        EXPECT_FALSE(image.HasPicture());
    }
    // The limits themselves are allowed.
    for (const auto& s : {std::pair<int, int>{4096, 1}, {1, 4096}}) {
        CPixelImage image;
        EXPECT_TRUE(Decode(image, fixtures::WriteRgbPng(s.first, s.second, std::vector<std::uint32_t>(s.first * s.second, 0x010203))));
        // The last pixel is read because it shows that the decode reached the far end of the row
        // or column.
        EXPECT_EQ(image.GetPixel(s.first - 1, s.second - 1), MakeColor(1, 2, 3));
    }
}

TEST(PngDecode, SetRgbPixelsTurnsTopDownRgbIntoBottomUpBgr)
{
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
    CPixelImage image;
    image.SetRgbPixels(rgb, 2, 2);
    const std::uint8_t* bits = image.Bits();
    // The second input row, 7 to 12, comes first in the buffer, with the bytes of each pixel
    // reversed: 7, 8, 9 becomes 9, 8, 7.
    const std::uint8_t bottomRow[6] = {9, 8, 7, 12, 11, 10};
    const std::uint8_t topRow[6] = {3, 2, 1, 6, 5, 4};
    EXPECT_EQ(std::memcmp(bits, bottomRow, 6), 0);
    // Rows are RowBytes apart, not 6 bytes, because of the padding. The comparison covers the 6
    // picture bytes and leaves the padding out.
    EXPECT_EQ(std::memcmp(bits + image.RowBytes(), topRow, 6), 0);
}

TEST(PngDecode, ImpossibleSizesMakeNoPicture)
{
    // Besides zero and negative sides there are two that are too large: 0x7FFFFFFF cannot be
    // rounded up to a multiple of four within an int, and 20000 x 20000 would need 1200000000
    // bytes.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {0x7FFFFFFF, 1}, {20000, 20000}};
    for (const auto& s : sizes) {
        CPixelImage image;
        // Create returns true even when it makes no picture, so a caller has to ask HasPicture
        // before using the pixels.
        EXPECT_TRUE(image.Create(s[0], s[1]));
        EXPECT_FALSE(image.HasPicture()) << s[0] << "x" << s[1];
    }
}

}  // namespace
