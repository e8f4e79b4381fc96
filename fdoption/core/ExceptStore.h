#pragma once
// Loading and saving "Except.data" through a small file interface, so the
// save's all-or-nothing rule can be exercised without a disk.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fdoption/core/ExceptFile.h"
#include "kit/core/BusyRetry.h"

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
    // True when the last failure may pass by itself: another program held the file open for a moment.
    virtual bool LastFailureMayPass() = 0;
    virtual void Pause(unsigned milliseconds) = 0;
};

// Tries of a step that another program's open handle made fail: a reader holds
// the file for a millisecond or so at a time, so often, for two seconds in all.
constexpr unsigned EXCEPT_RETRY_PAUSE_MS = BUSY_RETRY_PAUSE_MS;
constexpr unsigned EXCEPT_RETRY_TOTAL_MS = BUSY_RETRY_TOTAL_MS;

enum class ExceptLoadState {
    Read,        // the file's complete records (perhaps fewer than it announced)
    Missing,     // no file yet: an empty list
    Unreadable,  // the file exists, but what it holds is unknown
};

struct ExceptLoad {
    std::vector<ExceptionEntry> entries;
    ExceptLoadState state = ExceptLoadState::Missing;
    // Empty when the file was read cleanly or is missing; otherwise what the
    // user must hear before anything replaces the file.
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

enum class ExceptDiskState {
    AsLoaded,    // nobody else has changed the records since they were loaded or saved here
    Changed,     // another program has; its records are in ExceptDiskCheck::entries
    Unreadable,  // the file cannot be read now, so a replace could drop what it holds
};

struct ExceptDiskCheck {
    ExceptDiskState state = ExceptDiskState::AsLoaded;
    std::vector<ExceptionEntry> entries;
    std::wstring error;  // for the user, when Unreadable
};

// The exception file as this program last read or wrote it, so that a save can
// tell when another program has replaced it meanwhile.
class ExceptDocument {
public:
    ExceptDocument(IExceptFiles& files, std::wstring path) : m_files(files), m_path(std::move(path)) {}

    // Reads the file; its records become the base that later checks compare with.
    ExceptLoad Load();
    // Reads the file again and compares its records with the base.
    ExceptDiskCheck Check();
    // Replaces the file; on success the entries become the base.
    ExceptSave Save(const std::vector<ExceptionEntry>& entries);

    // False after a load that could not read the file: then any records found later are news.
    bool BaseKnown() const { return m_baseKnown; }
    const std::vector<ExceptionEntry>& Base() const { return m_base; }

private:
    IExceptFiles& m_files;
    std::wstring m_path;
    std::vector<ExceptionEntry> m_base;
    bool m_baseKnown = true;
};
