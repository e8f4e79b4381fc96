/*
 * Offers the sampler a Toolhelp-style walk over processes, filled from a single
 * NtQuerySystemInformation call. CreateToolhelp32Snapshot runs Query, which fills m_buffer and has
 * Parse turn it into m_processes; Process32First rewinds the cursor and Process32Next copies out
 * one entry at a time. The buffer, the list and the cursor are shared by all snapshots, so a new
 * snapshot replaces the rows of the one before and only one walk can be under way.
 */
#include "gaugewell/win32/Win32SamplerPlatform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/win32/Handles.h"

namespace {

// Our own declaration of the system's process information record, as far as
// the sampler reads it.
struct SysUnicodeString {
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};

// Parse copies raw bytes over this record, so the order and types of the fields must match the
// system's layout, including those the sampler does not use.
struct SysProcessInformation {
    ULONG NextEntryOffset;
    ULONG NumberOfThreads;
    LARGE_INTEGER WorkingSetPrivateSize;
    ULONG HardFaultCount;
    ULONG NumberOfThreadsHighWatermark;
    ULONGLONG CycleTime;
    LARGE_INTEGER CreateTime;
    LARGE_INTEGER UserTime;
    LARGE_INTEGER KernelTime;
    SysUnicodeString ImageName;
    LONG BasePriority;
    HANDLE UniqueProcessId;
    HANDLE InheritedFromUniqueProcessId;
    ULONG HandleCount;
    ULONG SessionId;
    ULONG_PTR UniqueProcessKey;
    SIZE_T PeakVirtualSize;
    SIZE_T VirtualSize;
    ULONG PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
    SIZE_T PrivatePageCount; // bytes, despite the name
    LARGE_INTEGER IoCounters[6];
};

constexpr ULONG SYSTEM_PROCESS_INFORMATION_CLASS = 5;
constexpr LONG STATUS_INFO_LENGTH_MISMATCH_CODE = static_cast<LONG>(0xC0000004);
constexpr std::size_t INITIAL_BUFFER = 256 * 1024;
constexpr std::size_t MAX_BUFFER = 64 * 1024 * 1024;
// Stands for no kernel object, so there is nothing to close; Process32Next only compares it.
constexpr SnapshotHandle PROCESS_SNAPSHOT = 2;

std::uint64_t Ticks(const LARGE_INTEGER& value)
{
    return static_cast<std::uint64_t>(value.QuadPart);
}

} // namespace

// Enables a privilege the token already holds but cannot add one. Failure is not reported: the
// monitor goes on with the access it has.
void EnableProcessPermissions()
{
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw))
        return;
    KernelHandle token(raw);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid))
        ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
}

Win32SamplerPlatform::Win32SamplerPlatform()
{
    const DWORD processors = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    // A failed count of 0 becomes 1, so the number of processors is never zero.
    m_processors = processors > 0 ? processors : 1;
    // No reference is taken, as ntdll stays loaded for the life of the process. If the function is
    // not found, m_query must stay null, which Query tests.
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
        m_query = reinterpret_cast<QueryFunction>(
            reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
}

Win32SamplerPlatform::~Win32SamplerPlatform() = default;

void Win32SamplerPlatform::SetProcPermissions(std::uint32_t)
{
    EnableProcessPermissions();
}

bool Win32SamplerPlatform::Query()
{
    if (!m_query)
        return false;
    if (m_buffer.empty())
        m_buffer.resize(INITIAL_BUFFER);
    for (;;) {
        ULONG needed = 0;
        const LONG status = m_query(SYSTEM_PROCESS_INFORMATION_CLASS, m_buffer.data(),
                                    static_cast<ULONG>(m_buffer.size()), &needed);
        if (status == STATUS_INFO_LENGTH_MISMATCH_CODE) {
            // Processes can start between two calls, so the size asked for gets 64 KB on top. With
            // a buffer of 256 KB and 600 KB needed, the next size is 664 KB, the larger of that
            // and the doubled 512 KB. The limit keeps the loop from growing without end.
            std::size_t next = std::max<std::size_t>(m_buffer.size() * 2, needed + 64 * 1024);
            if (next > MAX_BUFFER)
                return false;
            m_buffer.resize(next);
            continue;
        }
        // Negative status codes are failures. Parse has not run, so m_processes still holds the
        // previous snapshot's entries.
        if (status < 0)
            return false;
        // The reported length is used only when it is plausible; otherwise the whole buffer bounds
        // the parse.
        Parse(needed != 0 && needed <= m_buffer.size() ? needed : m_buffer.size());
        return true;
    }
}

void Win32SamplerPlatform::Parse(std::size_t length)
{
    m_processes.clear();
    std::size_t offset = 0;
    for (;;) {
        // A record that would run past the data ends the walk, keeping the entries read so far.
        if (offset + sizeof(SysProcessInformation) > length)
            break;
        SysProcessInformation process;
        // Copied out rather than read in place, so the record's alignment in the buffer does not
        // matter.
        std::memcpy(&process, m_buffer.data() + offset, sizeof(process));
        const auto processId = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(process.UniqueProcessId));

        // The system's own idle process is not listed: the sampler adds its idle row.
        if (processId != 0) {
            ProcessEntry sample;
            sample.processId = processId;
            sample.hasPrivateCommit = true;
            sample.privateCommit = process.PrivatePageCount;
            sample.creationTime = Ticks(process.CreateTime);
            sample.kernelTime = Ticks(process.KernelTime);
            sample.userTime = Ticks(process.UserTime);
            // Falls back on the pagefile figure when the private count is reported as zero.
            if (sample.privateCommit == 0)
                sample.privateCommit = process.PagefileUsage;
            const auto* base = reinterpret_cast<const std::uint8_t*>(m_buffer.data());
            const auto* name = reinterpret_cast<const std::uint8_t*>(process.ImageName.Buffer);
            // Length is in bytes, and clearing the low bit keeps whole wide characters: 7 becomes
            // 6, three characters. The name pointer is an absolute address into m_buffer, so the
            // buffer must not be resized between the query and this point.
            const std::size_t nameBytes = process.ImageName.Length & ~1u;
            // The name lies inside the buffer; anything else is not read.
            if (name >= base && name + nameBytes <= base + length)
                sample.exeFile.assign(reinterpret_cast<const wchar_t*>(name), nameBytes / sizeof(wchar_t));
            m_processes.push_back(std::move(sample));
        }

        if (process.NextEntryOffset == 0)
            break;
        // The offset counts from the current record, not from the start of the buffer, and 0 marks
        // the last one.
        offset += process.NextEntryOffset;
    }
}

SnapshotHandle Win32SamplerPlatform::CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t)
{
    // Threads are not walked here: every process entry carries its own times.
    if ((flags & TH32CS_SNAPPROCESS) == 0 || !Query())
        return INVALID_SNAPSHOT;
    return PROCESS_SNAPSHOT;
}

// A thread walk is always empty, and CreateToolhelp32Snapshot refuses a request that does not
// include processes.
bool Win32SamplerPlatform::Thread32First(SnapshotHandle, ThreadEntry&)
{
    return false;
}

bool Win32SamplerPlatform::Thread32Next(SnapshotHandle, ThreadEntry&)
{
    return false;
}

bool Win32SamplerPlatform::Process32First(SnapshotHandle snapshot, ProcessEntry& entry)
{
    m_processCursor = 0;
    return Process32Next(snapshot, entry);
}

bool Win32SamplerPlatform::Process32Next(SnapshotHandle snapshot, ProcessEntry& entry)
{
    // Once past the last entry this keeps returning false until Process32First rewinds the cursor
    // or a later snapshot holds more entries.
    if (snapshot != PROCESS_SNAPSHOT || m_processCursor >= m_processes.size())
        return false;
    entry = m_processes[m_processCursor++];
    return true;
}
