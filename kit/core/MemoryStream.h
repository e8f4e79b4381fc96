#pragma once
// A byte stream over a memory block. It grows in 4096-byte steps when written
// past its capacity; a block it allocated itself is freed when it closes.
#include <cstddef>

#include "kit/core/DataStream.h"

class CMemoryStream : public CDataStream {
public:
    // Over a caller's block, which the stream never frees. A null block makes
    // a stream that is not open.
    CMemoryStream(unsigned char* block, int size);
    ~CMemoryStream() override;
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    int Close() override;
    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
    int Seek(long offset, int origin) override;
    long Tell() override;
    long GetLength() override;
    bool IsOpen() override;
    bool IsEOF() override;
    int IsPastEnd() override;
    int PutByte(int value) override;
    int GetByte() override;

    const unsigned char* Data() const { return m_data; }
    int Capacity() const { return m_capacity; }
    bool OwnsBlock() const { return m_owns; }

private:
    bool Grow(long long minimum);

    unsigned char* m_data;
    int m_length;
    bool m_owns;
    int m_position = 0;
    int m_capacity;
};
