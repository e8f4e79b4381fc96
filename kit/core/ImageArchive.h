#pragma once
// Image archives: a data file of entries stored one after another and an
// index file of 12-byte little-endian records {id, offset, size}.
#include <cstdlib>
#include <memory>
#include <string>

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
