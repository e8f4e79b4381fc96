/*
 * Gathers archive entries in memory, then writes each archive as a data file and an index file.
 * Both Add methods refuse a repeated id, bad input or an entry past the offset limit before they
 * change anything. They then record the current end of the data as the entry's offset and append
 * the bytes, so the index has to be updated before the data grows. Write goes on to the index file
 * only once the data file is written.
 */
#include "Archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "Pixels.h"

namespace {

const uint32_t MAX_ARCHIVE_BYTES = 0x7FFFFFFF;

void PutLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

bool Fits(size_t used, size_t more, int id, std::string& error)
{
    // Capping used keeps the unsigned subtraction from wrapping. With used at 0x7FFFFFF0, an entry
    // of 15 bytes passes and one of 16 is refused.
    if (more > MAX_ARCHIVE_BYTES - std::min<size_t>(used, MAX_ARCHIVE_BYTES)) {
        error = "archive entry " + std::to_string(id) + " does not fit in 32-bit offsets";
        return false;
    }
    return true;
}

} // namespace

bool ArchiveIndex::Has(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }

void ArchiveIndex::Add(int id, uint32_t offset, uint32_t size)
{
    m_ids.push_back(id);
    PutLe32(m_bytes, uint32_t(id));
    PutLe32(m_bytes, offset);
    PutLe32(m_bytes, size);
}

bool ImageArchiveWriter::Add(int id, const std::vector<uint8_t>& png, std::string& error)
{
    if (m_index.Has(id)) {
        error = "archive id " + std::to_string(id) + " is stored twice";
        return false;
    }
    if (png.empty()) {
        error = "picture " + std::to_string(id) + " could not be encoded";
        return false;
    }
    if (!Fits(m_data.size(), png.size(), id, error))
        return false;
    m_index.Add(id, uint32_t(m_data.size()), uint32_t(png.size()));
    m_data.insert(m_data.end(), png.begin(), png.end());
    return true;
}

bool ImageArchiveWriter::Write(const std::string& dataPath, const std::string& indexPath, std::string& error) const
{
    return WriteFile(dataPath, m_data, error) && WriteFile(indexPath, m_index.Bytes(), error);
}

bool AlphaArchiveWriter::Add(int id, int width, int height, const std::vector<uint8_t>& maskTopDown,
                             std::string& error)
{
    if (m_index.Has(id)) {
        error = "mask id " + std::to_string(id) + " is stored twice";
        return false;
    }
    // A negative side makes this unsigned product meaningless, but the sign tests in the next
    // condition reject it first.
    const size_t bytes = size_t(width) * height;
    if (width <= 0 || height <= 0 || maskTopDown.size() != bytes) {
        error = "mask " + std::to_string(id) + " does not match its picture's size";
        return false;
    }
    // The 4 extra bytes are the prefix, counted in both the limit and the recorded size: a 16x16
    // mask takes 260 bytes.
    if (!Fits(m_content.size(), bytes + 4, id, error))
        return false;
    m_index.Add(id, uint32_t(m_content.size()), uint32_t(bytes + 4));
    PutLe32(m_content, 0);
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* start = &maskTopDown[size_t(row) * width];
        m_content.insert(m_content.end(), start, start + width);
    }
    return true;
}

bool AlphaArchiveWriter::Write(const std::string& dataPath, const std::string& indexPath, std::string& error) const
{
    gzFile file = gzopen(dataPath.c_str(), "wb9");
    if (!file) {
        error = dataPath + ": cannot create file";
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < m_content.size()) {
        // At most 1 MiB per call keeps the count within the int that gzwrite returns.
        const unsigned chunk = unsigned(std::min<size_t>(m_content.size() - done, 1u << 20));
        ok = gzwrite(file, m_content.data() + done, chunk) == int(chunk);
        done += chunk;
    }
    // gzclose is tested first so that the file is closed even after a failed write. It also
    // flushes, so it can fail by itself.
    if (gzclose(file) != Z_OK || !ok) {
        error = dataPath + ": write failed";
        return false;
    }
    return WriteFile(indexPath, m_index.Bytes(), error);
}
