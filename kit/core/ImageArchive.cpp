#include "kit/core/ImageArchive.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "kit/core/KitFile.h"

namespace {

std::int32_t Int32At(const unsigned char* bytes)
{
    const std::uint32_t raw = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(raw);
}

// The value at byte position of the index file; false past its end.
bool ReadInt32At(std::FILE* file, long position, int& value)
{
    unsigned char bytes[4];
    if (std::fseek(file, position, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    value = Int32At(bytes);
    return true;
}

// Walks the index records from the first for id's, reading each value through
// readAt(position, value); a record cut short by the end of the index is no entry.
template <typename ReadAt>
bool ScanIndex(ReadAt readAt, int id, int& offset, int& size)
{
    offset = -1;
    size = -1;
    int recordId = 0;
    for (long record = 0; readAt(record, recordId); record += ARCHIVE_RECORD_SIZE) {
        if (recordId != id)
            continue;
        int foundOffset = 0;
        int foundSize = 0;
        if (!readAt(record + 4, foundOffset) || !readAt(record + 8, foundSize))
            return false;
        offset = foundOffset;
        size = foundSize;
        return true;
    }
    return false;
}

long FileLength(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

// Far beyond a skin's few dozen records; a larger index is scanned on disk.
constexpr long HELD_INDEX_MAX = 64 * 1024;

bool ReadEntryFrom(std::FILE* file, long length, int offset, int size, ArchiveBlock& block)
{
    if (offset < 0 || size <= 0)
        return false;
    // No byte of the entry in the file: nothing a decoder could use.
    if (length <= 0 || offset >= length)
        return false;
    // One byte first: a name that opens but cannot be read (a folder) fails
    // here, before its reported length can size a block.
    if (std::fseek(file, offset, SEEK_SET) != 0)
        return false;
    const int first = std::fgetc(file);
    if (first == EOF)
        return false;
    // A size beyond the whole file can only be damage: the block stops at the
    // file's length, which keeps every byte the file can deliver.
    const int blockSize = size < length ? size : static_cast<int>(length);
    ArchiveBlock result;
    result.bytes.reset(static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(blockSize), 1)));
    if (!result.bytes)
        return false;
    result.size = blockSize;
    result.bytes.get()[0] = static_cast<unsigned char>(first);
    const long available = length - offset;
    const std::size_t wanted = static_cast<std::size_t>(blockSize < available ? blockSize : available);
    // A short read leaves the rest zero.
    (void)std::fread(result.bytes.get() + 1, 1, wanted - 1, file);
    block = std::move(result);
    return true;
}

}  // namespace

bool FindArchiveEntry(const std::wstring& indexPath, int id, int& offset, int& size)
{
    offset = -1;
    size = -1;
    CFileHandle file = OpenKitFile(indexPath, FileAccess::Read);
    if (!file)
        return false;
    return ScanIndex([&](long position, int& value) { return ReadInt32At(file.Get(), position, value); }, id, offset,
                     size);
}

bool ReadArchiveEntry(const std::wstring& dataPath, int offset, int size, ArchiveBlock& block)
{
    if (offset < 0 || size <= 0)
        return false;
    CFileHandle file = OpenKitFile(dataPath, FileAccess::Read);
    if (!file)
        return false;
    return ReadEntryFrom(file.Get(), FileLength(file.Get()), offset, size, block);
}

bool CImageArchive::Open(const std::wstring& indexPath, const std::wstring& dataPath)
{
    m_indexPath = indexPath;
    m_index.clear();
    m_indexHeld = false;
    m_data = OpenKitFile(dataPath, FileAccess::Read);
    m_dataLength = m_data ? FileLength(m_data.Get()) : -1;
    CFileHandle index = OpenKitFile(indexPath, FileAccess::Read);
    if (index) {
        const long length = FileLength(index.Get());
        if (length >= 0 && length <= HELD_INDEX_MAX && std::fseek(index.Get(), 0, SEEK_SET) == 0) {
            m_index.resize(static_cast<std::size_t>(length));
            // A file that cannot be read (a folder) holds no records, as a scan finds.
            m_index.resize(std::fread(m_index.data(), 1, m_index.size(), index.Get()));
            m_indexHeld = true;
        }
    }
    return index || m_data;
}

bool CImageArchive::FindEntry(int id, int& offset, int& size) const
{
    if (!m_indexHeld)
        return FindArchiveEntry(m_indexPath, id, offset, size);
    return ScanIndex(
        [&](long position, int& value) {
            if (static_cast<std::size_t>(position) + 4 > m_index.size())
                return false;
            value = Int32At(&m_index[static_cast<std::size_t>(position)]);
            return true;
        },
        id, offset, size);
}

bool CImageArchive::ReadEntry(int offset, int size, ArchiveBlock& block)
{
    return m_data && ReadEntryFrom(m_data.Get(), m_dataLength, offset, size, block);
}
