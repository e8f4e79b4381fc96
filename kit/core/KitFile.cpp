/*
 * Opens files under backslash paths and hands out their content in bounded pieces. CFileHandle
 * owns the stream, so a handle returned by OpenKitFile closes its file when it goes out of scope.
 * ReadLinePiece only borrows the stream and continues from its current position on each call.
 */
#include "kit/core/KitFile.h"

#include <cstdint>
#include <utility>

CFileHandle& CFileHandle::operator=(CFileHandle&& other) noexcept
{
    // Without this test a self-move would close the file and lose it.
    if (this != &other) {
        Close();
        m_file = std::exchange(other.m_file, nullptr);
    }
    return *this;
}

void CFileHandle::Close()
{
    if (m_file) {
        std::fclose(m_file);
        // Cleared so that the destructor's own Close does not close the stream a second time.
        m_file = nullptr;
    }
}

#ifdef _WIN32

CFileHandle OpenKitFile(const std::wstring& path, FileAccess access)
{
    return CFileHandle(_wfopen(path.c_str(), access == FileAccess::Read ? L"rb" : L"wb"));
}

#else

namespace {

// Encodes each wchar_t as one code point of one to four UTF-8 bytes. For example 0xE9 gives 0xC0 |
// 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string ToHostPath(const std::wstring& path)
{
    std::string utf8;
    for (wchar_t wc : path) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c == L'\\') {
            utf8.push_back('/');
        } else if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

} // namespace

CFileHandle OpenKitFile(const std::wstring& path, FileAccess access)
{
    return CFileHandle(std::fopen(ToHostPath(path).c_str(), access == FileAccess::Read ? "rb" : "wb"));
}

#endif

bool ReadLinePiece(std::FILE* file, LineMode mode, std::string& piece)
{
    piece.clear();
    bool readAny = false;
    while (piece.size() < LINE_PIECE_MAX) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        // A CR is dropped only when an LF follows; otherwise the byte peeked at goes back for the
        // next read. The pair counts as one character towards LINE_PIECE_MAX.
        if (mode == LineMode::Text && c == '\r') {
            int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        readAny = true;
        piece.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    // The cut also removes a line feed behind the NUL, so CConfigFile::Open does not keep such a
    // line. A piece starting with NUL comes back empty, yet the result is true because bytes were
    // read.
    std::size_t nul = piece.find('\0');
    if (nul != std::string::npos)
        piece.erase(nul);
    return readAny;
}
