#include "gaugewell/core/ProcessSampler.h"

#include <algorithm>
#include <unordered_map>

const wchar_t IDLE_PROCESS_NAME[] = L"System Idle Process";

namespace {

constexpr std::uint32_t SNAPSHOT_FLAGS_NO_HEAPS = TH32CS_SNAPNOHEAPS;
constexpr std::uint32_t ALL_PROCESS_PERMISSIONS = 0xFFFFFFFF;
// A slot holds far fewer blocks than this; it only bounds a walk over damaged answers.
constexpr std::uint32_t MAX_BLOCKS_PER_ALLOCATION = 0x10000;
constexpr float OWN_PROCESS_SCALE = 0.1f;

std::wstring LimitName(const std::wstring& name)
{
    std::wstring result = name.substr(0, MAX_EXE_NAME);
    std::size_t nul = result.find(L'\0');
    if (nul != std::wstring::npos)
        result.resize(nul);
    return result;
}

} // namespace

void CompleteSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t& count, const std::wstring& modulePath)
{
    if (snapshot.size() < count + 1)
        snapshot.resize(count + 1);
    float idle = 100.0f;
    for (std::size_t i = 0; i < count; ++i) {
        ProcessRecord& entry = snapshot[i];
        // An empty name is a substring of every path, and is not the monitor.
        if (!entry.exeFile.empty() && modulePath.find(entry.exeFile) != std::wstring::npos)
            entry.cpuShare *= OWN_PROCESS_SCALE;
        idle -= entry.cpuShare;
    }
    ProcessRecord& idleEntry = snapshot[count];
    idleEntry.processId = 0;
    idleEntry.exeFile = IDLE_PROCESS_NAME;
    // Times and ticks are read a little apart, so busy shares can add up to a
    // hair over the whole; the idle share never goes below nothing.
    idleEntry.cpuShare = idle < 0.0f ? 0.0f : idle;
    idleEntry.memory = IDLE_PROCESS_MEMORY;
    ++count;
}

CProcessSampler::CProcessSampler(ISamplerPlatform& platform, ISnapshotSink& sink)
    : m_platform(platform), m_sink(sink)
{
}

void CProcessSampler::SamplerThreadProc()
{
    m_platform.SetKMode(true);
    m_platform.SetProcPermissions(ALL_PROCESS_PERMISSIONS);
    std::uint32_t interval = FIRST_SAMPLE_INTERVAL;
    while (!m_stop.load()) {
        RunCycle(interval);
        interval = SAMPLE_INTERVAL;
    }
}

bool CProcessSampler::RunCycle(std::uint32_t interval)
{
    SampleThreadTimes(interval);
    bool handedOver = false;
    if (!m_stop.load()) {
        CollectProcesses();
        std::vector<ProcessRecord> snapshot(m_processes.size() + 1);
        std::copy(m_processes.begin(), m_processes.end(), snapshot.begin());
        if (WaitUntilRunnable()) {
            m_sink.MergeSnapshot(snapshot, m_processes.size());
            handedOver = true;
        }
    }
    m_threads.clear();
    m_processes.clear();
    return handedOver;
}

void CProcessSampler::SampleThreadTimes(std::uint32_t interval)
{
    const std::uint32_t t0 = m_platform.GetTickCount();

    m_threads.clear();
    SnapshotHandle snapshot = m_platform.CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | SNAPSHOT_FLAGS_NO_HEAPS, 0);
    if (snapshot != INVALID_SNAPSHOT) {
        ThreadEntry entry;
        for (bool more = m_platform.Thread32First(snapshot, entry); more; more = m_platform.Thread32Next(snapshot, entry)) {
            std::uint64_t kernel = 0, user = 0;
            if (!m_platform.GetThreadTimes(entry.threadId, kernel, user))
                continue;
            ThreadTimeRecord record;
            record.threadId = entry.threadId;
            record.ownerProcessId = entry.ownerProcessId;
            record.userTime = user;
            record.kernelTime = kernel;
            m_threads.push_back(record);
        }
        m_platform.CloseToolhelp32Snapshot(snapshot);
    }

    m_platform.Sleep(interval);
    const std::uint32_t t1 = m_platform.GetTickCount();
    // Unsigned difference: a wrap of the tick counter still gives the true interval.
    const std::uint32_t elapsed = t1 - t0;
    if (m_stop.load())
        return;
    const std::uint32_t processors = std::max<std::uint32_t>(1, m_platform.ProcessorCount());

    snapshot = m_platform.CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | SNAPSHOT_FLAGS_NO_HEAPS, 0);
    if (snapshot == INVALID_SNAPSHOT)
        return;
    // Indexed by thread id, first record kept, so that a pass stays linear in the thread count.
    std::unordered_map<std::uint32_t, std::size_t> firstRecord;
    firstRecord.reserve(m_threads.size());
    for (std::size_t i = 0; i < m_threads.size(); ++i)
        firstRecord.emplace(m_threads[i].threadId, i);
    ThreadEntry entry;
    for (bool more = m_platform.Thread32First(snapshot, entry); more; more = m_platform.Thread32Next(snapshot, entry)) {
        std::uint64_t kernel = 0, user = 0;
        if (!m_platform.GetThreadTimes(entry.threadId, kernel, user))
            continue;
        auto found = firstRecord.find(entry.threadId);
        if (found == firstRecord.end())
            continue;
        ThreadTimeRecord* match = &m_threads[found->second];
        const std::int64_t delta = static_cast<std::int64_t>((kernel + user) - (match->kernelTime + match->userTime));
        // No measurable interval gives no share rather than an infinite one.
        match->cpuShare = elapsed == 0 ? 0.0f
                                       : static_cast<float>(delta) / static_cast<float>(elapsed) * 0.01f /
                                             static_cast<float>(processors);
    }
    m_platform.CloseToolhelp32Snapshot(snapshot);
}

void CProcessSampler::CollectProcesses()
{
    SnapshotHandle snapshot = m_platform.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | SNAPSHOT_FLAGS_NO_HEAPS, 0);
    m_processes.clear();
    if (snapshot == INVALID_SNAPSHOT)
        return;
    // Each process's share is the sum of its threads' shares, added in table order.
    std::unordered_map<std::uint32_t, float> shares;
    for (const ThreadTimeRecord& thread : m_threads)
        shares[thread.ownerProcessId] += thread.cpuShare;
    ProcessEntry entry;
    for (bool more = m_platform.Process32First(snapshot, entry); more; more = m_platform.Process32Next(snapshot, entry)) {
        ProcessRecord record;
        record.processId = entry.processId;
        record.exeFile = LimitName(entry.exeFile);
        record.memory = entry.hasPrivateCommit ? static_cast<float>(entry.privateCommit)
                                               : static_cast<float>(QueryPrivateMemory(entry.memoryBase));
        auto share = shares.find(entry.processId);
        record.cpuShare = share == shares.end() ? 0.0f : share->second;
        m_processes.push_back(record);
    }
    m_platform.CloseToolhelp32Snapshot(snapshot);
}

bool CProcessSampler::QueryAllocation(std::uint64_t address, AllocationInfo& info)
{
    MemoryInfo block;
    if (m_platform.VirtualQuery(address, block) != MEMORY_INFO_SIZE)
        return false;
    info = AllocationInfo();
    info.blockState = block.state;
    if (block.state == MEM_FREE_STATE) {
        info.allocationBase = block.baseAddress;
        info.allocationSize = block.regionSize;
        return true;
    }
    info.blockSize = block.regionSize;
    info.blockType = block.state == MEM_COMMIT_STATE ? block.type : MEM_RESERVE_STATE;

    const std::uint64_t base = block.allocationBase;
    std::uint64_t at = base;
    MemoryInfo part;
    while (info.blockCount < MAX_BLOCKS_PER_ALLOCATION && m_platform.VirtualQuery(at, part) == MEMORY_INFO_SIZE &&
           part.allocationBase == base && part.regionSize != 0) {
        info.allocationSize += part.regionSize;
        ++info.blockCount;
        at += part.regionSize;
    }
    info.allocationBase = base;
    return true;
}

std::uint32_t CProcessSampler::QueryPrivateMemory(std::uint64_t slotBase)
{
    const std::uint64_t slotEnd = slotBase + PROCESS_SLOT_SIZE;
    std::uint64_t address = slotBase;
    std::uint64_t total = 0;
    AllocationInfo allocation;
    while (QueryAllocation(address, allocation)) {
        const std::uint64_t start = address;
        bool failed = false;
        AllocationInfo block = allocation;
        for (std::uint32_t i = 0; i < block.blockCount && i < MAX_BLOCKS_PER_ALLOCATION; ++i) {
            if (block.blockState == MEM_COMMIT_STATE && block.blockType == MEM_PRIVATE_TYPE)
                total += block.blockSize;
            address += block.blockSize;
            if (i + 1 < block.blockCount && !QueryAllocation(address, block)) {
                failed = true;
                break;
            }
        }
        const std::uint64_t next = allocation.allocationBase + allocation.allocationSize;
        // An answer that does not move forward would repeat itself for ever.
        if (failed || next >= slotEnd || next <= start)
            break;
        address = next;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
}

void CProcessSampler::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_gateLock);
        m_stop.store(true);
    }
    m_gateChanged.notify_all();
    m_platform.CancelSleep();
}

void CProcessSampler::Pause()
{
    std::lock_guard<std::mutex> lock(m_gateLock);
    m_paused = true;
}

void CProcessSampler::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_gateLock);
        m_paused = false;
    }
    m_gateChanged.notify_all();
}

bool CProcessSampler::WaitUntilRunnable()
{
    std::unique_lock<std::mutex> lock(m_gateLock);
    m_gateChanged.wait(lock, [this] { return !m_paused || m_stop.load(); });
    return !m_stop.load();
}
