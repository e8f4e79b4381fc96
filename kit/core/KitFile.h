#pragma once
// The kit's file access: paths are the system's backslash paths (the host build
// turns the backslashes into slashes), and lines are read in pieces as the
// run-time library's fgets delivers them into a 256-byte buffer.
#include <cstdio>
#include <string>

// Owns a FILE*; closes it when it goes.
class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(std::FILE* file) : m_file(file) {}
    ~CFileHandle() { Close(); }
    CFileHandle(CFileHandle&& other) noexcept : m_file(other.m_file) { other.m_file = nullptr; }
    CFileHandle& operator=(CFileHandle&& other) noexcept;
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    std::FILE* Get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }
    void Close();

private:
    std::FILE* m_file = nullptr;
};

enum class FileAccess { Read, Write };

// Opens in binary mode; text-mode line ends are translated by ReadLinePiece.
CFileHandle OpenKitFile(const std::wstring& path, FileAccess access);

enum class LineMode {
    // CR LF arrives as a single LF.
    Text,
    // Bytes arrive as stored.
    Binary,
};

// The longest piece one read delivers, a line feed included.
constexpr std::size_t LINE_PIECE_MAX = 255;

// Reads the next piece: up to and including a line feed, or LINE_PIECE_MAX
// characters, whichever comes first. The piece is what a C string of it shows,
// so an embedded NUL ends it. False at end of file with nothing read.
bool ReadLinePiece(std::FILE* file, LineMode mode, std::string& piece);
