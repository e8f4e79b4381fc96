#pragma once
// Loading and saving "Except.data" through a small file interface, so the
// save's all-or-nothing rule can be exercised without a disk.
#include <cstdint>
#include <string>
#include <vector>

#include "fdoption/core/ExceptFile.h"

class IExceptFiles {
public:
    virtual ~IExceptFiles() = default;

    enum class ReadResult { Ok, NotFound, Failed, TooLarge };
    // Reads the whole file, at most maxBytes; TooLarge leaves the first maxBytes in bytes.
    virtual ReadResult ReadAll(const std::wstring& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) = 0;
    // Creates or truncates path, writes every byte and flushes them to the disk.
    virtual bool WriteAll(const std::wstring& path, const std::vector<std::uint8_t>& bytes) = 0;
    // Puts source in target's place in one step; target keeps its old content on failure.
    virtual bool Replace(const std::wstring& source, const std::wstring& target) = 0;
    virtual void Remove(const std::wstring& path) = 0;
    // The system's text for the last failure, for the user.
    virtual std::wstring LastErrorText() = 0;
};

struct ExceptLoad {
    std::vector<ExceptionEntry> entries;
    // Empty when the file was read cleanly or is missing; otherwise what the
    // user must hear before a save replaces the file.
    std::wstring warning;
};

ExceptLoad LoadExceptFile(IExceptFiles& files, const std::wstring& path);

struct ExceptSave {
    bool ok = false;
    std::wstring error;  // for the user, when !ok
};

// The temporary file beside path that a save writes first.
std::wstring ExceptTempPath(const std::wstring& path);

// Writes a temporary file in the same folder and then replaces path with it,
// so a failure at any step leaves the old file as it was.
ExceptSave SaveExceptFile(IExceptFiles& files, const std::wstring& path, const std::vector<ExceptionEntry>& entries);
