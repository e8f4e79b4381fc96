#pragma once
// A text log the stand-ins append to while test drivers read it: one line a
// call, printf-style, cut to the line's capacity. A log never opened writes
// nothing.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/win32/Handles.h"

class LineLog {
public:
    // Opens path for appending; other processes may read, write or delete it meanwhile.
    bool Open(const std::wstring& path)
    {
        m_file.Reset(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(m_file);
    }

    void Close() { m_file.Reset(); }

    void Write(const char* format, ...)
    {
        if (!m_file)
            return;
        char line[LINE_CAPACITY];
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(line, sizeof(line) - 1, format, args);
        va_end(args);
        if (n < 0)
            return;
        if (n > static_cast<int>(sizeof(line)) - 2)
            n = static_cast<int>(sizeof(line)) - 2;
        line[n++] = '\n';
        DWORD written = 0;
        ::WriteFile(m_file, line, static_cast<DWORD>(n), &written, nullptr);
    }

private:
    static constexpr int LINE_CAPACITY = 200;
    KernelHandle m_file;
};
