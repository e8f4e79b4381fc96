#pragma once
// Image archives: a data file of entries stored one after another and an
// index file of 12-byte little-endian records {id, offset, size}.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/KitFile.h"

constexpr int ARCHIVE_RECORD_SIZE = 12;

// Finds the first record of id. offset and size are -1 unless a whole record
// was found.
bool FindArchiveEntry(const std::wstring& indexPath, int id, int& offset, int& size);

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// One entry read from a data file into a zero-filled block.
struct ArchiveBlock {
    std::unique_ptr<unsigned char, FreeDeleter> bytes;
    int size = 0;
};

// Reads size bytes at offset of the data file; bytes the file does not have
// stay zero. A record with a negative offset, a size of 0 or less, or an
// offset at or past the file's end fails, and the block is never larger than
// the data file.
bool ReadArchiveEntry(const std::wstring& dataPath, int offset, int size, ArchiveBlock& block);

// An archive opened once for several loads: the index is read into memory and
// the data file stays open. Lookups and reads answer as FindArchiveEntry and
// ReadArchiveEntry do on the same files.
class CImageArchive {
public:
    // False when neither file can be opened; a missing file fails its lookups
    // or reads later.
    bool Open(const std::wstring& indexPath, const std::wstring& dataPath);
    bool FindEntry(int id, int& offset, int& size) const;
    bool ReadEntry(int offset, int size, ArchiveBlock& block);

private:
    std::wstring m_indexPath;
    // The whole index file, unless it is larger than any skin's; then each
    // lookup scans the file.
    std::vector<unsigned char> m_index;
    bool m_indexHeld = false;
    CFileHandle m_data;
    long m_dataLength = -1;
};
