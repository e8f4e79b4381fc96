#pragma once
// Writers of the two archive kinds. Both index files hold 12-byte records
// {id, offset, size}, little-endian signed 32-bit, in the order of adding.
#include <cstdint>
#include <string>
#include <vector>

class ArchiveIndex {
public:
    bool Has(int id) const;
    void Add(int id, uint32_t offset, uint32_t size);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<int> m_ids;
    std::vector<uint8_t> m_bytes;
};

// Data file of PNG streams stored back to back.
class ImageArchiveWriter {
public:
    bool Add(int id, const std::vector<uint8_t>& png, std::string& error);
    bool Write(const std::string& dataPath, const std::string& indexPath, std::string& error) const;

private:
    std::vector<uint8_t> m_data;
    ArchiveIndex m_index;
};

// Gzip data file of mask records: a 4-byte prefix the kit skips (written as
// zero) and the alpha bytes, rows bottom-up like the kit's bitmaps.
// Offsets and sizes count uncompressed bytes and include the prefix.
class AlphaArchiveWriter {
public:
    // maskTopDown: width x height alpha bytes, rows top-down.
    bool Add(int id, int width, int height, const std::vector<uint8_t>& maskTopDown, std::string& error);
    bool Write(const std::string& dataPath, const std::string& indexPath, std::string& error) const;

private:
    std::vector<uint8_t> m_content;
    ArchiveIndex m_index;
};
