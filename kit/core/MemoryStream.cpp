/*
 * Reads and writes bytes at one shared position over a memory block, with the length (bytes that
 * hold data) kept apart from the capacity (bytes there is room for). Write and PutByte go through
 * Grow before they touch the block, then zero the gap a seek may have left and raise the length.
 * Grow may replace the block, so a pointer taken from Data() can be stale after a write. The
 * position may lie beyond the length; reads then yield nothing.
 */
#include "kit/core/MemoryStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
constexpr long long GROW_STEP = 4096;
}

// A negative size counts as empty. Capacity starts at the given size, so the first write past it
// moves the data to a block the stream owns.
CMemoryStream::CMemoryStream(unsigned char* block, int size)
    : m_data(block), m_length(size > 0 ? size : 0), m_owns(block == nullptr), m_capacity(m_length)
{
}

CMemoryStream::~CMemoryStream()
{
    Close();
}

int CMemoryStream::Close()
{
    if (m_owns) {
        std::free(m_data);
        m_data = nullptr;
        m_length = 0;
        m_capacity = 0;
    }
    return 1;
}

std::size_t CMemoryStream::Read(void* buffer, std::size_t size, std::size_t count)
{
    if (!buffer || !m_data || m_position >= m_length || size == 0 || count == 0)
        return 0;
    const std::size_t available = static_cast<std::size_t>(m_length - m_position);
    // size * count may not fit: compare by division instead.
    std::size_t n = count > available / size ? available : size * count;
    std::memcpy(buffer, m_data + m_position, n);
    m_position += static_cast<int>(n);
    // Counts whole elements, though a trailing part is copied and passed over too: with 10 bytes
    // left, size 4 and count 3 copy 10 bytes and return 2.
    return n / size;
}

std::size_t CMemoryStream::Write(const void* buffer, std::size_t size, std::size_t count)
{
    if (!m_data || !buffer || size == 0 || count == 0)
        return 0;
    // Keeps size * count from wrapping and within an int, which the casts below rely on.
    if (count > static_cast<std::size_t>(INT_MAX) / size)
        return 0;
    const long long n = static_cast<long long>(size * count);
    if (!Grow(m_position + n))
        return 0;
    // Bytes skipped by a seek past the end become zeros, not stale memory.
    if (m_position > m_length)
        std::memset(m_data + m_length, 0, static_cast<std::size_t>(m_position - m_length));
    std::memcpy(m_data + m_position, buffer, static_cast<std::size_t>(n));
    m_position += static_cast<int>(n);
    if (m_position > m_length)
        m_length = m_position;
    return count;
}

int CMemoryStream::PutByte(int value)
{
    if (!m_data || !Grow(static_cast<long long>(m_position) + 1))
        return 0;
    if (m_position > m_length)
        std::memset(m_data + m_length, 0, static_cast<std::size_t>(m_position - m_length));
    m_data[m_position++] = static_cast<unsigned char>(value);
    if (m_position > m_length)
        m_length = m_position;
    return 1;
}

int CMemoryStream::GetByte()
{
    if (IsEOF())
        return -1;
    return m_data[m_position++];
}

int CMemoryStream::Seek(long offset, int origin)
{
    if (!m_data)
        return 0;
    long long base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = m_position; break;
    case 2: base = m_length; break;
    default: return 0;
    }
    long long target = base + offset;
    if (target < 0)
        target = 0;
    // Positions are ints; a seek beyond their range stops at the largest one.
    if (target > INT_MAX)
        target = INT_MAX;
    // Length and block stay as they are; only a later write turns a gap past the end into data.
    m_position = static_cast<int>(target);
    return 1;
}

long CMemoryStream::Tell()
{
    return m_data ? m_position : -1;
}

long CMemoryStream::GetLength()
{
    return m_data ? m_length : -1;
}

bool CMemoryStream::IsOpen()
{
    return m_data != nullptr;
}

bool CMemoryStream::IsEOF()
{
    return !m_data || m_position >= m_length;
}

int CMemoryStream::IsPastEnd()
{
    if (!m_data)
        return -1;
    // A position exactly at the length is end of file but not past the end.
    return m_position > m_length ? 1 : 0;
}

bool CMemoryStream::Grow(long long minimum)
{
    if (minimum <= m_capacity)
        return true;
    // Goes to the next multiple strictly above minimum: 101 gives 4096, 4096 gives 8192.
    const long long capacity = minimum / GROW_STEP * GROW_STEP + GROW_STEP;
    if (capacity > INT_MAX)
        return false;
    unsigned char* block;
    if (m_owns) {
        block = static_cast<unsigned char*>(std::realloc(m_data, static_cast<std::size_t>(capacity)));
    } else {
        // A caller's block may not come from malloc and stays the caller's:
        // move to a block of our own instead of reallocating it.
        block = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(capacity)));
        if (block && m_data && m_length > 0)
            std::memcpy(block, m_data, static_cast<std::size_t>(m_length));
    }
    // A failed realloc leaves the old block valid, so the stream keeps its data and the write
    // returns 0.
    if (!block)
        return false;
    m_data = block;
    m_capacity = static_cast<int>(capacity);
    m_owns = true;
    return true;
}
