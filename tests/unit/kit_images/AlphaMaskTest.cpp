/*
 * Checks how alpha masks are read out of an indexed data file, gzip-compressed or plain, and how
 * they then mix a picture into a background. The load tests write an index and a data file to a
 * scratch folder, load a record and compare the mask together with the four bytes behind it. A
 * record's size includes a 4-byte prefix that is skipped, so the mask starts at offset + 4 and
 * holds at most size - 4 bytes. It is also cut to the picture's pixel count and to what the
 * content really has. The blend tests work on arrays in memory and need no files.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/PixelImage.h"

namespace {

using fixtures::Bytes;
using fixtures::IndexBytes;
using fixtures::IndexRecord;

// Mask content: record 5 (5 x 2 alpha bytes), then record 6 (3 x 1).
struct MaskArchive {
    Bytes content;
    Bytes mask5{10, 11, 12, 13, 14, 20, 21, 22, 23, 24};
    Bytes mask6{255, 0, 128};
    std::vector<IndexRecord> records;

    // The content comes to 21 bytes: prefix and mask 5 at offsets 0 to 13, prefix and mask 6 at 14
    // to 20. Offsets are taken from the growing content, so each must be read before its prefix is
    // appended.
    MaskArchive()
    {
        const int offset5 = static_cast<int>(content.size());
        content.insert(content.end(), {0xDE, 0xAD, 0xBE, 0xEF});  // the prefix: any value
        content.insert(content.end(), mask5.begin(), mask5.end());
        const int offset6 = static_cast<int>(content.size());
        content.insert(content.end(), {1, 2, 3, 4});
        content.insert(content.end(), mask6.begin(), mask6.end());
        // Record 6 is listed first although its data comes second, so a lookup has to go by id and
        // not by position. Other tests use records[0] to get the offset of mask 6, which ties them
        // to this order.
        records = {{6, offset6, 3 + 4}, {5, offset5, 10 + 4}};
    }
};

struct Loaded {
    bool ok = false;
    Bytes bytes;  // maskSize bytes and the 4 bytes after them
    int maskSize = -1;
};

// Pictures in these fixtures are never the bound unless a test says so.
constexpr std::size_t LARGE_PICTURE = 1 << 20;

// Calls LoadAlphaMask and turns its raw block into a Loaded that can be compared. The caller owns
// the block and gives it back with free; after a failure the pointer is still null, which free
// accepts.
Loaded LoadMask(const std::wstring& index, int id, const std::wstring& data, std::size_t pixels = LARGE_PICTURE)
{
    Loaded result;
    unsigned char* mask = nullptr;
    result.ok = LoadAlphaMask(index, id, data, pixels, mask, result.maskSize);
    // Copies four bytes more than maskSize, so the loader has to allocate and fill that tail too.
    // A loader that returned a bare block of maskSize bytes would be read past its end here.
    if (result.ok && mask)
        result.bytes.assign(mask, mask + result.maskSize + 4);
    std::free(mask);
    return result;
}

// Builds the expected form of a loaded mask: its bytes followed by four zeros. The argument is
// taken by value, so the caller's bytes stay unchanged.
Bytes WithZeroTail(Bytes bytes)
{
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
}

TEST(AlphaMask, RecordsLoadFromGzipAndFromPlainDataAlike)
{
    fixtures::ScratchFolder folder;
    MaskArchive archive;
    const std::wstring index = folder.Write("alpha.idx", IndexBytes(archive.records));
    // The same content goes through both kinds of file, and the offsets in the index count
    // uncompressed bytes in both cases.
    for (const std::wstring& data : {folder.WriteGzip("alpha.dat", archive.content),
                                     folder.Write("plain.dat", archive.content)}) {
        const Loaded five = LoadMask(index, 5, data);
        ASSERT_TRUE(five.ok);
        EXPECT_EQ(five.maskSize, 10);
        EXPECT_EQ(five.bytes, WithZeroTail(archive.mask5));
        const Loaded six = LoadMask(index, 6, data);
        ASSERT_TRUE(six.ok);
        EXPECT_EQ(six.maskSize, 3);
        EXPECT_EQ(six.bytes, WithZeroTail(archive.mask6));
    }
}

TEST(AlphaMask, MissingOrImpossibleRecordsFailAndLeaveTheOutputs)
{
    fixtures::ScratchFolder folder;
    MaskArchive archive;
    const std::wstring data = folder.WriteGzip("alpha.dat", archive.content);
    struct Case {
        std::string name;
        std::vector<IndexRecord> records;
        std::wstring data;
    };
    // Each record breaks one rule. A size of 3 cannot hold the 4-byte prefix, and 0x7FFFFFFE + 4
    // goes beyond the int range, so that sum must not be formed in an int unchecked. The last case
    // has a good record but no data file.
    const Case cases[] = {
        {"absent id", {{6, 0, 14}}, data},
        {"size below the prefix", {{5, 0, 3}}, data},
        {"negative size", {{5, 0, -14}}, data},
        {"negative offset", {{5, -4, 14}}, data},
        {"offset at the int limit", {{5, 0x7FFFFFFE, 14}}, data},
        {"missing data file", {{5, 0, 14}}, folder.Path("no such data")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring index = folder.Write("alpha.idx", IndexBytes(c.records));
        // The outputs start with recognisable values, a pointer to a local byte and 77, so that
        // any write to them on the failure path shows up. A failing load must therefore assign
        // neither of them.
        unsigned char sentinel = 0;
        unsigned char* mask = &sentinel;
        int maskSize = 77;
        EXPECT_FALSE(LoadAlphaMask(index, 5, c.data, LARGE_PICTURE, mask, maskSize));
        EXPECT_EQ(mask, &sentinel);
        EXPECT_EQ(maskSize, 77);
    }
}

// Bytes the content does not have count as 0: the block stops where the
// content ends, so a damaged size asks for no more memory than there is data.
TEST(AlphaMask, RecordsRunningPastTheContentKeepWhatExists)
{
    fixtures::ScratchFolder folder;
    MaskArchive archive;
    const int length = static_cast<int>(archive.content.size());
    const int offset6 = archive.records[0].offset;
    struct Case {
        std::string name;
        IndexRecord record;
        Bytes expected;
    };
    // Mask 6 starts at 14 + 4 = 18 and the content ends at 21, so sizes of 100 and 0x7FFFFFFF both
    // yield its three bytes. A record that starts past the content is still a success with an
    // empty mask.
    const Case cases[] = {
        {"longer than the content", {5, offset6, 100}, archive.mask6},
        {"huge size", {5, offset6, 0x7FFFFFFF}, archive.mask6},
        {"starts past the content", {5, length + 100, 14}, {}},
        {"starts far past the content", {5, 0x7FFFFF00, 0x7FFFFFFF}, {}},
    };
    for (const std::wstring& data : {folder.WriteGzip("alpha.dat", archive.content),
                                     folder.Write("plain.dat", archive.content)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Loaded loaded = LoadMask(folder.Write("alpha.idx", IndexBytes({c.record})), 5, data);
            ASSERT_TRUE(loaded.ok);
            EXPECT_EQ(loaded.maskSize, static_cast<int>(c.expected.size()));
            // For an empty mask this expects exactly four zero bytes, so the loader has to hand
            // out a block even when maskSize is 0; with a null pointer LoadMask would leave the
            // bytes empty and the comparison would fail.
            EXPECT_EQ(loaded.bytes, WithZeroTail(c.expected));
        }
    }
}

// A small gzip file of zeros inflates to far more than any picture: the
// record's size alone must not decide how much is read and kept.
TEST(AlphaMask, RecordsLargerThanThePictureStopAtItsSize)
{
    fixtures::ScratchFolder folder;
    const Bytes zeros(4 << 20, 0);  // about 4 KB compressed
    const std::wstring data = folder.WriteGzip("alpha.dat", zeros);
    const std::wstring index = folder.Write("alpha.idx", IndexBytes({{9, 0, 0x7FFFFFFF}}));
    struct Case {
        const char* name;
        std::size_t pixels;
        int expected;
    };
    // The pixel count is the bound here, because the record asks for nearly 2 GB. An icon gets
    // 1024 bytes out of 4194304. The exact fit is 4194300, since the prefix uses up four bytes of
    // the content. A picture of no pixels gives an empty mask and still succeeds.
    const Case cases[] = {
        {"a 32 x 32 icon", 32 * 32, 32 * 32},
        {"an exact fit", (4 << 20) - 4, (4 << 20) - 4},
        {"no picture", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadMask(index, 9, data, c.pixels);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.maskSize, c.expected);
        EXPECT_EQ(loaded.bytes, Bytes(c.expected + 4, 0));
    }
}

TEST(AlphaMask, DamagedGzipDataNeverReadsBeyondTheRecord)
{
    fixtures::ScratchFolder folder;
    // Enough content that the compressed stream spans many blocks.
    Bytes content(200000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    folder.WriteGzip("whole.dat", content);
    std::FILE* file = std::fopen((folder.Folder() / "whole.dat").string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer is much larger than 200000 bytes of content can need in gzip form, so a single
    // fread takes in the whole file; the resize then trims it to the count that was read.
    Bytes gz(1 << 20);
    gz.resize(std::fread(gz.data(), 1, gz.size(), file));
    std::fclose(file);

    // The record skips 1000 bytes of content and its prefix covers 1000 to 1003, so the mask
    // starts at content[1004] and may have up to 149996 bytes.
    const std::wstring index = folder.Write("alpha.idx", IndexBytes({{1, 1000, 150000}}));
    // Two kinds of damage: a stream that ends after a third of its bytes, and one of full length
    // with 64 bytes altered from the first quarter on.
    Bytes truncated(gz.begin(), gz.begin() + gz.size() / 3);
    Bytes corrupt = gz;
    for (size_t i = gz.size() / 4; i < gz.size() / 4 + 64; ++i)
        corrupt[i] ^= 0xA5;
    for (const Bytes& damaged : {truncated, corrupt}) {
        // Either outcome is accepted: the load may fail, or it may return what could be inflated.
        // The checks below apply to the second case and limit its length and its first bytes.
        const Loaded loaded = LoadMask(index, 1, folder.Write("damaged.dat", damaged));
        if (!loaded.ok)
            continue;
        ASSERT_LE(loaded.maskSize, 150000 - 4);
        // What arrived is the content's own bytes from the record on.
        const size_t good = std::min<size_t>(loaded.maskSize, 1000);
        EXPECT_TRUE(std::equal(loaded.bytes.begin(), loaded.bytes.begin() + good, content.begin() + 1004));
    }
}

// CAlphaMask differs from the plain function on failure: LoadAlphaMask leaves its outputs alone,
// while a failed Load gives up the mask held so far. Id 7 is not in the index, so the third call
// fails and the size falls from 3 to 0.
TEST(AlphaMask, OwnerReplacesItsMaskAndDropsItOnFailure)
{
    fixtures::ScratchFolder folder;
    MaskArchive archive;
    const std::wstring index = folder.Write("alpha.idx", IndexBytes(archive.records));
    const std::wstring data = folder.WriteGzip("alpha.dat", archive.content);
    CAlphaMask mask;
    ASSERT_TRUE(mask.Load(index, 5, data, 10));
    EXPECT_EQ(mask.Size(), 10);
    ASSERT_TRUE(mask.Load(index, 6, data, 10));
    EXPECT_EQ(mask.Size(), 3);
    EXPECT_EQ(mask.Bytes()[0], 255);
    EXPECT_FALSE(mask.Load(index, 7, data, 10));
    EXPECT_FALSE(mask.IsLoaded());
    EXPECT_EQ(mask.Size(), 0);
}

// The expected values follow (c * 255 - (255 - b) * (255 - a)) >> 8, with a negative difference
// giving 0. For c = 200, a = 128, b = 50 that is (51000 - 205 * 127) >> 8 = 24965 >> 8 = 97. For c
// = 100, a = 128, b = 0 it is 25500 - 32385, below zero, where unsigned arithmetic would wrap to a
// huge value.
TEST(AlphaBlend, ChannelBlendFollowsTheIntegerFormula)
{
    struct Case {
        unsigned c, a, b;
        unsigned expected;
    } cases[] = {
        {255, 255, 0, 254},   {255, 255, 255, 254}, {0, 255, 200, 0},  // opaque: C * 255 >> 8
        {255, 0, 0, 0},       {255, 0, 1, 0},       {255, 0, 100, 99}, {255, 0, 255, 254},  // clear: B * 255 >> 8
        {0, 0, 0, 0},         {10, 0, 0, 0},        {100, 128, 0, 0},  // below the white share: 0, no wrap
        {200, 128, 50, (200 * 255 - 205 * 127) >> 8},
        {128, 64, 255, (128 * 255) >> 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendMaskedByte(c.c, c.a, c.b), c.expected) << c.c << " " << c.a << " " << c.b;
    // The shift divides by 256 and not 255, so even full white ends at 65025 >> 8 = 254. The steps
    // of 5 and 3 reach 255 for c and a; b goes up to 252.
    for (unsigned c = 0; c < 256; c += 5)
        for (unsigned a = 0; a < 256; a += 3)
            for (unsigned b = 0; b < 256; b += 7)
                ASSERT_LE(BlendMaskedByte(c, a, b), 254u);
}

// A picture 5 wide: mask rows 5 bytes apart, pixel rows 24; the first mask
// row belongs to the bottom row.
TEST(AlphaBlend, MaskRowsFollowTheBufferRowsBottomUp)
{
    const std::uint8_t white[3 * 5 * 2] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    CPixelImage picture;
    picture.SetRgbPixels(white, 5, 2);
    std::vector<std::uint8_t> grey(3 * 5 * 2, 100);
    const unsigned char mask[10] = {255, 0, 0, 0, 255,   // bottom row
                                    0, 0, 255, 0, 0};    // top row
    CPixelImage background;
    background.SetRgbPixels(grey.data(), 5, 2);
    BlendMaskedPixels(background, picture, mask, sizeof mask);
    // White under mask 255 gives 255 * 255 >> 8 = 254. Under mask 0 the grey background comes
    // through as 100 * 255 >> 8 = 99.
    const Color covered = MakeColor(254, 254, 254);
    const Color shown = MakeColor(99, 99, 99);
    const Color expectedBottom[5] = {covered, shown, shown, shown, covered};
    const Color expectedTop[5] = {shown, shown, covered, shown, shown};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(background.GetPixel(x, 1), expectedBottom[x]) << x;
        EXPECT_EQ(background.GetPixel(x, 0), expectedTop[x]) << x;
    }

    // A mask shorter than the picture: the missing bytes count as 0.
    CPixelImage again;
    again.SetRgbPixels(grey.data(), 5, 2);
    // Six bytes cover the bottom row and the first pixel of the top row. The 255 at index 7 lies
    // outside, so pixel (2, 0), covered in the first blend, now shows the background, while (4, 1)
    // at index 4 stays covered.
    BlendMaskedPixels(again, picture, mask, 6);
    EXPECT_EQ(again.GetPixel(0, 0), shown);
    EXPECT_EQ(again.GetPixel(2, 0), shown);
    EXPECT_EQ(again.GetPixel(4, 1), covered);
}

}  // namespace
