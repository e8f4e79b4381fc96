/*
 * Checks CMemoryStream, which reads, writes and seeks over a block of memory in the manner of a
 * file. The block is either the caller's, which the stream may overwrite but not reallocate or
 * free, or one of its own, which it takes as soon as a write goes past the end. The tests cover
 * the limits of reading and seeking, then growth, and finally what Close does to each kind of
 * block. Most tests use Counting, where each byte equals its index modulo 256, so a wrong position
 * shows in the value.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "kit/core/MemoryStream.h"

namespace {

std::vector<unsigned char> Counting(int n)
{
    std::vector<unsigned char> bytes(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// A stream that owns a block of its own: written once into an empty one.
CMemoryStream* NewOwnedStream(int length)
{
    static unsigned char seed = 0;
    // The stream starts over a static byte with length 0, so the first byte written already
    // exceeds the block and forces an owned one. With length 0 nothing is written here, and that
    // change waits for the first later write. The caller has to delete the stream.
    auto* stream = new CMemoryStream(&seed, 0);
    std::vector<unsigned char> bytes = Counting(length);
    stream->Write(bytes.data(), 1, bytes.size());
    stream->Seek(0, 0);
    return stream;
}

TEST(MemoryStream, ReadReturnsWholeItemsAndStopsAtTheLength)
{
    std::vector<unsigned char> block = Counting(30);
    CMemoryStream stream(block.data(), 30);
    unsigned char out[40] = {};
    // 30 bytes hold 7 whole items of 4. The 2 bytes left over are copied and passed as well, which
    // is why the position is 30 and not 28 and out[29] is set.
    EXPECT_EQ(stream.Read(out, 4, 10), 7u);
    EXPECT_EQ(stream.Tell(), 30);
    EXPECT_EQ(out[29], 29);
    EXPECT_EQ(stream.Read(out, 1, 1), 0u);
    EXPECT_EQ(stream.GetByte(), -1);
    EXPECT_TRUE(stream.IsEOF());
}

TEST(MemoryStream, ReadOfHugeCountsDoesNotOverflow)
{
    std::vector<unsigned char> block = Counting(16);
    CMemoryStream stream(block.data(), 16);
    unsigned char out[16] = {};
    // size * count wraps around in size_t; the stream must still copy at most 16.
    EXPECT_EQ(stream.Read(out, static_cast<std::size_t>(1) << 63, 2), 0u);
    stream.Seek(0, 0);
    EXPECT_EQ(stream.Read(out, 1, static_cast<std::size_t>(-1)), 16u);
    EXPECT_EQ(stream.Read(nullptr, 1, 1), 0u);
}

TEST(MemoryStream, SeekClampsAtTheStartAndRefusesAnUnknownOrigin)
{
    struct Case {
        long offset;
        int origin;
        int result;
        // The cases build on each other, since the position carries over. Origins 0, 1 and 2 count
        // from the start, the current position and the length: -2 from the end gives 18, and 10
        // from the end gives 30, which is allowed. Origins 3 and -1 return 0 and leave the
        // position at 30.
        long position;
    } cases[] = {
        {5, 0, 1, 5},   {-5, 0, 1, 0},   {3, 1, 1, 3},  {-100, 1, 1, 0},
        {-2, 2, 1, 18}, {10, 2, 1, 30},  {0, 3, 0, 30}, {1, -1, 0, 30},
    };
    std::vector<unsigned char> block = Counting(20);
    CMemoryStream stream(block.data(), 20);
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.offset << "," << c.origin;
        EXPECT_EQ(stream.Tell(), c.position) << c.offset << "," << c.origin;
    }
    // After a seek 10 past the length of 20:
    EXPECT_EQ(stream.IsPastEnd(), 1);
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.GetByte(), -1);
    // A position equal to the length is not past the end yet; that begins one byte later.
    stream.Seek(20, 0);
    EXPECT_EQ(stream.IsPastEnd(), 0);
}

TEST(MemoryStream, SeekFarBeyondTheIntRangeStopsAtItsEnd)
{
    std::vector<unsigned char> block = Counting(4);
    CMemoryStream stream(block.data(), 4);
    EXPECT_EQ(stream.Seek(0x7FFFFFF0L, 0), 1);
    // The sum of the two offsets exceeds the int range, so the position stops at 0x7FFFFFFF
    // instead of wrapping to a negative one. The failed write leaves the length at 4.
    EXPECT_EQ(stream.Seek(0x7FFFFFF0L, 1), 1);
    EXPECT_EQ(stream.Tell(), 0x7FFFFFFF);
    unsigned char byte = 1;
    EXPECT_EQ(stream.Write(&byte, 1, 1), 0u);  // would need a block beyond the int range
    EXPECT_EQ(stream.GetLength(), 4);
}

TEST(MemoryStream, StreamOverNullBlockIsNotOpenAndEveryOperationFails)
{
    // The length of 10 does not count without a block. Queries answer -1 and transfers 0, while
    // Close still returns 1.
    CMemoryStream stream(nullptr, 10);
    unsigned char buffer[4] = {1, 2, 3, 4};
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.GetLength(), -1);
    EXPECT_EQ(stream.IsPastEnd(), -1);
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(stream.Write(buffer, 1, 4), 0u);
    EXPECT_EQ(stream.PutByte(7), 0);
    EXPECT_EQ(stream.GetByte(), -1);
    EXPECT_EQ(stream.Seek(0, 0), 0);
    EXPECT_EQ(stream.Close(), 1);
}

TEST(MemoryStream, GrowthGoesToTheNextMultipleOf4096AboveTheNeed)
{
    struct Case {
        int length;    // of the caller's block
        int needed;    // position + size of a write
        int capacity;  // afterwards
    } cases[] = {
        {4096, 4097, 8192}, {4096, 4096, 4096}, {10, 4096, 8192},
        {10, 4095, 4096},   {10, 11, 4096},     {10, 8192, 12288},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> block = Counting(c.length);
        CMemoryStream stream(block.data(), c.length);
        // Seeking to needed - 1 and putting one byte makes the write end exactly at needed.
        stream.Seek(c.needed - 1, 0);
        EXPECT_EQ(stream.PutByte(0xAB), 1);
        EXPECT_EQ(stream.Capacity(), c.capacity) << c.length << " " << c.needed;
        EXPECT_EQ(stream.GetLength(), std::max(c.length, c.needed));
    }
}

TEST(MemoryStream, WritingPastACallersBlockMovesToAnOwnedCopy)
{
    // The caller's block is on the stack: reallocating it would corrupt the heap.
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemoryStream stream(block, 8);
    stream.Seek(0, 2);
    EXPECT_EQ(stream.PutByte(9), 1);
    EXPECT_TRUE(stream.OwnsBlock());
    EXPECT_NE(stream.Data(), block);
    EXPECT_EQ(stream.Capacity(), 4096);
    // The string holds octal escapes: \10 is 8 and \11 is the 9 just written. The old content has
    // to move along with the new byte.
    EXPECT_EQ(std::memcmp(stream.Data(), "\1\2\3\4\5\6\7\10\11", 9), 0);
    EXPECT_EQ(block[7], 8);
}

TEST(MemoryStream, WriteAfterSeekPastTheEndFillsTheGapWithZeros)
{
    std::unique_ptr<CMemoryStream> fresh(NewOwnedStream(4));
    // 10 past the length of 4 is position 14, so the byte written there makes the length 15. Bytes
    // 4 to 13 were not written by anyone and must read as zero, not as leftover heap content.
    fresh->Seek(10, 2);
    EXPECT_EQ(fresh->PutByte(0x55), 1);
    EXPECT_EQ(fresh->GetLength(), 15);
    fresh->Seek(0, 0);
    unsigned char out[15];
    EXPECT_EQ(fresh->Read(out, 1, 15), 15u);
    const unsigned char expected[15] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55};
    EXPECT_EQ(std::memcmp(out, expected, 15), 0);
}

TEST(MemoryStream, CloseKeepsACallersBlockAndFreesAnOwnedOne)
{
    std::vector<unsigned char> block = Counting(6);
    CMemoryStream borrowed(block.data(), 6);
    EXPECT_EQ(borrowed.Close(), 1);
    EXPECT_TRUE(borrowed.IsOpen());
    EXPECT_EQ(borrowed.GetLength(), 6);
    // Reading the first byte shows that the borrowed stream remains usable after Close, with its
    // position unchanged.
    EXPECT_EQ(borrowed.GetByte(), 0);

    std::unique_ptr<CMemoryStream> owned(NewOwnedStream(6));
    EXPECT_EQ(owned->Close(), 1);
    EXPECT_FALSE(owned->IsOpen());
    EXPECT_EQ(owned->GetLength(), -1);
}

TEST(MemoryStream, PutAndGetByteRoundTrip)
{
    std::unique_ptr<CMemoryStream> stream(NewOwnedStream(0));
    // PutByte keeps the low 8 bits, so 256 + 7 is read back as 7. GetByte returns 128 and 255 as
    // positive numbers, which keeps -1 free to mean the end.
    for (int v : {0, 127, 128, 255, 256 + 7})
        EXPECT_EQ(stream->PutByte(v), 1);
    stream->Seek(0, 0);
    for (int v : {0, 127, 128, 255, 7})
        EXPECT_EQ(stream->GetByte(), v);
    EXPECT_EQ(stream->GetByte(), -1);
}

}  // namespace
