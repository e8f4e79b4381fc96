#pragma once
// A byte stream with file-like operations. The image decoder reads its PNG
// data through this interface.
#include <cstddef>

class CDataStream {
public:
    virtual ~CDataStream() = default;

    virtual int Close() = 0;
    // Returns the number of whole items read.
    virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
    // Returns count, or 0 when nothing could be written.
    virtual std::size_t Write(const void* buffer, std::size_t size, std::size_t count) = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the length.
    virtual int Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual long GetLength() = 0;
    virtual bool IsOpen() = 0;
    virtual bool IsEOF() = 0;
    // 1 when the position lies beyond the length, 0 when not, -1 when not open.
    virtual int IsPastEnd() = 0;
    virtual int PutByte(int value) = 0;
    // The next byte as 0..255, or -1 at the end.
    virtual int GetByte() = 0;
};
