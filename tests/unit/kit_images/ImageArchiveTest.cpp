/*
 * Checks the lookup of pictures in an archive made of an index file and a data file, and the
 * loading of the PNG stream that a record points to. Most cases run twice, once by file names and
 * once through a CImageArchive opened on the same files, and the two must give the same answer. A
 * lookup reports the stored offset and size without judging them; reading the entry is the step
 * that rejects bad values or fills up with zeros. A failed load must leave the picture as it was.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "kit/core/ImageArchive.h"
#include "kit/core/PixelImage.h"

namespace {

using fixtures::Bytes;
using fixtures::IndexBytes;
using fixtures::IndexRecord;

TEST(ImageArchive, FindArchiveEntryScansRecordsInFileOrder)
{
    fixtures::ScratchFolder folder;
    struct Case {
        std::string name;
        Bytes index;
        int id;
        bool found;
        int offset;
        int size;
    };
    const Bytes three = IndexBytes({{1, 0, 10}, {2, 10, 20}, {2, 99, 99}});
    // A record takes 12 bytes: id, offset and size at 4 bytes each. Dropping 2 bytes cuts into the
    // last size, and dropping 6 removes that size and half of the offset. Id 5 is complete in
    // both, yet an incomplete record must not count as found.
    Bytes cutSize = IndexBytes({{4, 0, 1}, {5, 7, 9}});
    cutSize.resize(cutSize.size() - 2);
    Bytes cutOffset = IndexBytes({{4, 0, 1}, {5, 7, 9}});
    cutOffset.resize(cutOffset.size() - 6);
    Bytes straggler = IndexBytes({{4, 0, 1}});
    straggler.push_back(0x05);  // the start of an id, no more
    // The two records with id 2 differ in offset and size, so the result tells which one was
    // taken. The search for -7 passes a record with id 7, which shows that the sign is part of the
    // comparison and that negative ids are ordinary ones.
    const Case cases[] = {
        {"first record", three, 1, true, 0, 10},
        {"duplicates: the first wins", three, 2, true, 10, 20},
        {"absent id", three, 3, false, -1, -1},
        {"negative id", IndexBytes({{7, 1, 1}, {-7, 3, 4}}), -7, true, 3, 4},
        {"size cut off", cutSize, 5, false, -1, -1},
        {"offset cut off", cutOffset, 5, false, -1, -1},
        {"partial id at the end", straggler, 5, false, -1, -1},
        {"empty index", {}, 0, false, -1, -1},
        // Damaged values are reported as stored; the loaders judge them.
        {"stored as is", IndexBytes({{9, -5, 0x7FFFFFFF}}), 9, true, -5, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder.Write("index.dat", c.index);
        // Starting from 12345 proves that the outputs are assigned even when nothing is found: a
        // miss sets both to -1. LoadAlphaMask, in contrast, leaves its outputs alone when it
        // fails.
        int offset = 12345;
        int size = 12345;
        EXPECT_EQ(FindArchiveEntry(path, c.id, offset, size), c.found);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(size, c.size);
        // An archive opened once answers the same from its copy of the index.
        CImageArchive archive;
        // The data file is absent on purpose, as a lookup needs the index alone.
        archive.Open(path, folder.Path("no such data"));
        offset = size = 12345;
        EXPECT_EQ(archive.FindEntry(c.id, offset, size), c.found);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(size, c.size);
    }
    int offset = 0;
    int size = 0;
    // A missing index file gives the same -1 values as a missing id. An archive whose Open failed
    // can still be asked and answers false.
    EXPECT_FALSE(FindArchiveEntry(folder.Path("no such index"), 1, offset, size));
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(size, -1);
    CImageArchive archive;
    EXPECT_FALSE(archive.Open(folder.Path("no such index"), folder.Path("no such data")));
    EXPECT_FALSE(archive.FindEntry(1, offset, size));
}

// An index far larger than a skin's is not held in memory but scanned on disk,
// with the same answers.
TEST(ImageArchive, OpenedArchiveFindsRecordsBeyondALargeIndex)
{
    fixtures::ScratchFolder folder;
    std::vector<IndexRecord> records;
    // Ids 0 to 5999 fill 72000 bytes, and the wanted record -1 comes after them, so the search has
    // to pass every other record. Id 6000 was not written and takes the scan to the end without a
    // match.
    for (int i = 0; i < 6000; ++i)
        records.push_back({i, i, 1});
    records.push_back({-1, 42, 43});
    CImageArchive archive;
    archive.Open(folder.Write("index.dat", IndexBytes(records)), folder.Path("no such data"));
    int offset = 0;
    int size = 0;
    ASSERT_TRUE(archive.FindEntry(-1, offset, size));
    EXPECT_EQ(offset, 42);
    EXPECT_EQ(size, 43);
    EXPECT_FALSE(archive.FindEntry(6000, offset, size));
}

// Keeps one data file with two pictures of different width and colour, so a test can tell from
// either which entry it got. The layout is 7 filler bytes, the red 3 x 2 PNG, then the blue 5 x 1
// PNG. Blue ends the file, so any size above Blue() at its offset runs past the end.
class ArchiveLoad : public testing::Test {
protected:
    void SetUp() override
    {
        red = fixtures::WriteRgbPng(3, 2, std::vector<std::uint32_t>(6, 0xFF0000));
        blue = fixtures::WriteRgbPng(5, 1, std::vector<std::uint32_t>(5, 0x0000FF));
        data.assign(7, 0xCC);  // entries need not start at 0
        redOffset = static_cast<int>(data.size());
        data.insert(data.end(), red.begin(), red.end());
        blueOffset = static_cast<int>(data.size());
        data.insert(data.end(), blue.begin(), blue.end());
        dataPath = folder.Write("data.dat", data);
    }

    // Loads id through a one-record index, over a picture that is already there,
    // both by the files' names and through an archive opened on them; the two
    // must agree.
    bool Load(IndexRecord record, CPixelImage& image)
    {
        const std::wstring index = folder.Write("index.dat", IndexBytes({record}));
        CPixelImage again;
        again.SetRgbPixels(std::vector<std::uint8_t>(3, 7).data(), 1, 1);
        CImageArchive archive;
        archive.Open(index, dataPath);
        const bool opened = again.LoadFromArchive(archive, record.id);
        const bool loaded = image.LoadFromArchive(index, record.id, dataPath);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns bool. After a failure the second picture must still be the single pixel (7,
        // 7, 7) it started as; the callers check the first picture themselves.
        EXPECT_EQ(opened, loaded);
        EXPECT_EQ(again.Width(), loaded ? image.Width() : 1);
        EXPECT_EQ(again.GetPixel(0, 0), loaded ? image.GetPixel(0, 0) : MakeColor(7, 7, 7));
        return loaded;
    }

    int Red() const { return static_cast<int>(red.size()); }
    int Blue() const { return static_cast<int>(blue.size()); }

    fixtures::ScratchFolder folder;
    Bytes red, blue, data;
    int redOffset = 0, blueOffset = 0;
    std::wstring dataPath;
};

TEST_F(ArchiveLoad, EntriesLoadByIdFromTheirOffset)
{
    // The index lists the entries in the reverse of their order in the data file, so neither the
    // position in the index nor the file order leads to the right picture.
    const std::wstring index = folder.Write("index.dat", IndexBytes({{20, blueOffset, Blue()}, {10, redOffset, Red()}}));
    CPixelImage image;
    ASSERT_TRUE(image.LoadFromArchive(index, 10, dataPath));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.GetPixel(2, 1), MakeColor(255, 0, 0));
    ASSERT_TRUE(image.LoadFromArchive(index, 20, dataPath));
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.GetPixel(4, 0), MakeColor(0, 0, 255));
    // An unknown id and a missing data file both fail while the blue picture is loaded, and its
    // width of 5 must survive both.
    EXPECT_FALSE(image.LoadFromArchive(index, 30, dataPath));
    EXPECT_FALSE(image.LoadFromArchive(index, 10, folder.Path("no such data")));
    EXPECT_EQ(image.Width(), 5);

    // One archive opened for several loads.
    CImageArchive archive;
    ASSERT_TRUE(archive.Open(index, dataPath));
    ASSERT_TRUE(image.LoadFromArchive(archive, 10));
    EXPECT_EQ(image.GetPixel(2, 1), MakeColor(255, 0, 0));
    ASSERT_TRUE(image.LoadFromArchive(archive, 20));
    EXPECT_EQ(image.GetPixel(4, 0), MakeColor(0, 0, 255));
    EXPECT_FALSE(image.LoadFromArchive(archive, 30));
    CImageArchive withoutData;
    // Open succeeds without a data file, so its absence first shows when an entry is loaded.
    ASSERT_TRUE(withoutData.Open(index, folder.Path("no such data")));
    EXPECT_FALSE(image.LoadFromArchive(withoutData, 10));
    EXPECT_EQ(image.Width(), 5);
}

TEST_F(ArchiveLoad, DamagedRecordsFailWithoutTouchingThePicture)
{
    struct Case {
        std::string name;
        IndexRecord record;
    };
    // The start 8 bytes into the red entry skips the PNG signature, so the bytes there are no
    // valid stream. Half of the blue entry is a stream that breaks off. In the last case offset +
    // size does not fit in an int, so a range check must not rely on that sum.
    const Case cases[] = {
        {"cut inside the image data", {1, blueOffset, Blue() / 2}},
        {"starts inside another entry", {1, redOffset + 8, Red()}},
        {"negative offset", {1, -1, Red()}},
        {"very negative offset", {1, INT32_MIN, Red()}},
        {"negative size", {1, redOffset, -Red()}},
        {"size zero", {1, redOffset, 0}},
        {"offset past the file", {1, static_cast<int>(data.size()) + 10, Red()}},
        {"offset past the file, huge size", {1, 0x7FFFFFF0, 0x7FFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPixelImage image;
        image.SetRgbPixels(std::vector<std::uint8_t>(3, 7).data(), 1, 1);
        EXPECT_FALSE(Load(c.record, image));
        EXPECT_EQ(image.Width(), 1);
        EXPECT_EQ(image.GetPixel(0, 0), MakeColor(7, 7, 7));
    }
}

// Beyond the end of the data file the entry reads as zeros: a complete PNG
// followed by them still loads.
TEST_F(ArchiveLoad, SizesRunningPastTheFileLoadTheCompletePicture)
{
    // The sizes run from one byte too many up to the int limit. PNG decoding stops at the stream's
    // end chunk, so the zeros behind it do no harm.
    const int sizes[] = {Blue() + 1, Blue() + 1000, static_cast<int>(data.size()), 0x7FFFFFFF};
    for (int size : sizes) {
        CPixelImage image;
        EXPECT_TRUE(Load({3, blueOffset, size}, image)) << size;
        EXPECT_EQ(image.GetPixel(0, 0), MakeColor(0, 0, 255));
    }
}

// The block size is the smaller of the record's size and the length of the whole data file, not of
// the part after the offset. With blueOffset and 0x7FFFFFFF the block is as long as the file, its
// first Blue() bytes come from the file and the rest are zeros. At the last byte with size 4, one
// byte is real and three are zeros.
TEST_F(ArchiveLoad, TheEntryBlockNeverExceedsTheDataFile)
{
    struct Case {
        int offset;
        int size;
        int blockSize;
        int bytesFromFile;
    } cases[] = {
        {redOffset, Red(), Red(), Red()},
        {blueOffset, Blue() + 50, Blue() + 50, Blue()},
        {blueOffset, 0x7FFFFFFF, static_cast<int>(data.size()), Blue()},
        {static_cast<int>(data.size()) - 1, 4, 4, 1},
    };
    for (const Case& c : cases) {
        ArchiveBlock block;
        ASSERT_TRUE(ReadArchiveEntry(dataPath, c.offset, c.size, block)) << c.offset << "+" << c.size;
        ASSERT_EQ(block.size, c.blockSize);
        const unsigned char* bytes = block.bytes.get();
        EXPECT_TRUE(std::equal(bytes, bytes + c.bytesFromFile, data.begin() + c.offset));
        EXPECT_TRUE(std::all_of(bytes + c.bytesFromFile, bytes + block.size, [](unsigned char b) { return b == 0; }));
    }
    ArchiveBlock block;
    // An entry needs at least one byte from the file, so an offset equal to the length fails, as
    // does any read from an empty file. The block declared here is passed to all the failing calls
    // and must hold no bytes afterwards.
    EXPECT_FALSE(ReadArchiveEntry(dataPath, static_cast<int>(data.size()), 4, block));
    EXPECT_FALSE(ReadArchiveEntry(folder.Write("empty.dat", {}), 0, 10, block));
    // A folder opens on some systems but reads nothing; its length means nothing.
    EXPECT_FALSE(ReadArchiveEntry(folder.Folder().wstring(), 0, 0x7FFFFFFF, block));
    EXPECT_FALSE(block.bytes);
}

}  // namespace
