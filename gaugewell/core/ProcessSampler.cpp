#include "gaugewell/core/ProcessSampler.h"

#include <algorithm>

const wchar_t IDLE_PROCESS_NAME[] = L"System Idle Process";

namespace {

constexpr std::uint32_t SNAPSHOT_FLAGS_NO_HEAPS = TH32CS_SNAPNOHEAPS;
constexpr std::uint32_t ALL_PROCESS_PERMISSIONS = 0xFFFFFFFF;
// A slot holds far fewer blocks than this; it only bounds a walk over damaged answers.
constexpr std::uint32_t MAX_BLOCKS_PER_ALLOCATION = 0x10000;
constexpr float OWN_PROCESS_SCALE = 0.1f;
constexpr float WHOLE_MACHINE = 100.0f;

std::wstring LimitName(const std::wstring& name)
{
    std::wstring result = name.substr(0, MAX_EXE_NAME);
    std::size_t nul = result.find(L'\0');
    if (nul != std::wstring::npos)
        result.resize(nul);
    return result;
}

float WithinMachine(float share)
{
    // NaN fails both comparisons and becomes 0 too.
    if (!(share > 0.0f))
        return 0.0f;
    return share > WHOLE_MACHINE ? WHOLE_MACHINE : share;
}

// A counter that reads lower than before has not gone backwards in time: nothing was measured.
std::uint64_t Gain(std::uint64_t now, std::uint64_t before)
{
    return now > before ? now - before : 0;
}

// Percent of the machine for a time (100 ns units) over an interval (ms), within [0, 100].
float ShareOfMachine(std::uint64_t busyTime, std::uint32_t elapsedMs, std::uint32_t processors)
{
    // No measurable interval gives no share rather than an infinite one.
    if (elapsedMs == 0)
        return 0.0f;
    // 100 ns units divided by milliseconds give hundredths of a percent.
    return WithinMachine(static_cast<float>(busyTime) / static_cast<float>(elapsedMs) * 0.01f /
                         static_cast<float>(std::max<std::uint32_t>(1, processors)));
}

// Shares that add up to more than the whole (clock and counters are read a
// little apart) are scaled down to fit it.
void FitSharesToTheMachine(std::vector<ProcessRecord>& processes)
{
    float total = 0.0f;
    for (const ProcessRecord& record : processes)
        total += record.cpuShare;
    if (total <= WHOLE_MACHINE)
        return;
    const float scale = WHOLE_MACHINE / total;
    for (ProcessRecord& record : processes)
        record.cpuShare *= scale;
}

} // namespace

void CompleteSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t& count, const std::wstring& modulePath)
{
    if (snapshot.size() < count + 1)
        snapshot.resize(count + 1);
    float idle = WHOLE_MACHINE;
    for (std::size_t i = 0; i < count; ++i) {
        ProcessRecord& entry = snapshot[i];
        entry.cpuShare = WithinMachine(entry.cpuShare);
        // An empty name is a substring of every path, and is not the monitor.
        if (!entry.exeFile.empty() && modulePath.find(entry.exeFile) != std::wstring::npos)
            entry.cpuShare *= OWN_PROCESS_SCALE;
        idle -= entry.cpuShare;
    }
    ProcessRecord& idleEntry = snapshot[count];
    idleEntry = ProcessRecord();
    idleEntry.exeFile = IDLE_PROCESS_NAME;
    idleEntry.cpuShare = WithinMachine(idle);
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
    if (m_platform.ReportsProcessTimes()) {
        SampleProcessTimes(interval);
    } else {
        SampleThreadTimes(interval);
        if (!m_stop.load())
            CollectProcesses();
    }
    bool handedOver = false;
    if (!m_stop.load()) {
        FitSharesToTheMachine(m_processes);
        std::vector<ProcessRecord> snapshot(m_processes.size() + 1);
        std::copy(m_processes.begin(), m_processes.end(), snapshot.begin());
        handedOver = HandOver(snapshot, m_processes.size());
    }
    m_threads.clear();
    m_processes.clear();
    return handedOver;
}

bool CProcessSampler::ReadProcesses(std::vector<ProcessRecord>& records, std::vector<std::uint64_t>* times,
                                    bool withMemory)
{
    records.clear();
    if (times)
        times->clear();
    SnapshotHandle snapshot = m_platform.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | SNAPSHOT_FLAGS_NO_HEAPS, 0);
    if (snapshot == INVALID_SNAPSHOT)
        return false;
    ProcessEntry entry;
    bool any = false;
    for (bool more = m_platform.Process32First(snapshot, entry); more;
         more = m_platform.Process32Next(snapshot, entry)) {
        any = true;
        ProcessRecord record;
        record.processId = entry.processId;
        record.creationTime = entry.creationTime;
        record.exeFile = LimitName(entry.exeFile);
        if (withMemory)
            record.memory = entry.hasPrivateCommit ? static_cast<float>(entry.privateCommit)
                                                   : static_cast<float>(QueryPrivateMemory(entry.memoryBase));
        records.push_back(std::move(record));
        if (times)
            times->push_back(entry.kernelTime + entry.userTime);
    }
    m_platform.CloseToolhelp32Snapshot(snapshot);
    return any;
}

void CProcessSampler::SampleProcessTimes(std::uint32_t interval)
{
    std::vector<ProcessRecord> records;
    std::vector<std::uint64_t> times;
    // The first cycle, or the one after a failed pass, begins its interval here;
    // every later one where the previous pass ended, so no work between cycles is lost.
    if (!m_lastPass.valid) {
        m_lastPass.tick = m_platform.GetTickCount();
        m_lastPass.times.clear();
        m_lastPass.valid = ReadProcesses(records, &times, false);
        for (std::size_t i = 0; i < records.size(); ++i)
            m_lastPass.times[KeyOf(records[i])] = times[i];
    }

    m_platform.Sleep(interval);
    const std::uint32_t now = m_platform.GetTickCount();
    if (m_stop.load())
        return;
    // Unsigned difference: a wrap of the tick counter still gives the true interval.
    const std::uint32_t elapsed = now - m_lastPass.tick;
    const std::uint32_t processors = m_platform.ProcessorCount();

    ProcessPass pass;
    pass.tick = now;
    pass.valid = ReadProcesses(m_processes, &times, true);
    for (std::size_t i = 0; i < m_processes.size(); ++i) {
        ProcessRecord& record = m_processes[i];
        const ProcessKey key = KeyOf(record);
        pass.times[key] = times[i];
        if (!m_lastPass.valid)
            continue;
        // A process the last pass did not see began since: all its time falls in the interval.
        auto before = m_lastPass.times.find(key);
        record.cpuShare =
            ShareOfMachine(Gain(times[i], before == m_lastPass.times.end() ? 0 : before->second), elapsed, processors);
    }
    m_lastPass = std::move(pass);
}

void CProcessSampler::SampleThreadTimes(std::uint32_t interval)
{
    const std::uint32_t t0 = m_platform.GetTickCount();

    m_threads.clear();
    SnapshotHandle snapshot = m_platform.CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | SNAPSHOT_FLAGS_NO_HEAPS, 0);
    if (snapshot != INVALID_SNAPSHOT) {
        ThreadEntry entry;
        for (bool more = m_platform.Thread32First(snapshot, entry); more; more = m_platform.Thread32Next(snapshot, entry)) {
            ThreadTimeRecord record;
            if (!m_platform.GetThreadTimes(entry.threadId, record.creationTime, record.kernelTime, record.userTime))
                continue;
            record.threadId = entry.threadId;
            record.ownerProcessId = entry.ownerProcessId;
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
    const std::uint32_t processors = m_platform.ProcessorCount();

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
        std::uint64_t creation = 0, kernel = 0, user = 0;
        if (!m_platform.GetThreadTimes(entry.threadId, creation, kernel, user))
            continue;
        auto found = firstRecord.find(entry.threadId);
        if (found == firstRecord.end())
            continue;
        ThreadTimeRecord& match = m_threads[found->second];
        // The system hands thread ids out again: another owner or another
        // creation time is a new thread, whose time is not the old one's.
        if (match.ownerProcessId != entry.ownerProcessId || match.creationTime != creation)
            continue;
        match.cpuShare = ShareOfMachine(Gain(kernel + user, match.kernelTime + match.userTime), elapsed, processors);
    }
    m_platform.CloseToolhelp32Snapshot(snapshot);
}

void CProcessSampler::CollectProcesses()
{
    ReadProcesses(m_processes, nullptr, true);
    // Each process's share is the sum of its threads' shares, added in table order.
    std::unordered_map<std::uint32_t, float> shares;
    for (const ThreadTimeRecord& thread : m_threads)
        shares[thread.ownerProcessId] += thread.cpuShare;
    for (ProcessRecord& record : m_processes) {
        auto share = shares.find(record.processId);
        record.cpuShare = share == shares.end() ? 0.0f : WithinMachine(share->second);
    }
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
    std::unique_lock<std::mutex> lock(m_gateLock);
    m_paused = true;
    // A hand-over that passed the gate before the pause ends before this returns.
    m_gateChanged.wait(lock, [this] { return !m_handingOver; });
}

void CProcessSampler::Resume()
{
    {
        std::lock_guard<std::mutex> lock(m_gateLock);
        m_paused = false;
    }
    m_gateChanged.notify_all();
}

bool CProcessSampler::Paused() const
{
    std::lock_guard<std::mutex> lock(m_gateLock);
    return m_paused;
}

bool CProcessSampler::HandOver(std::vector<ProcessRecord>& snapshot, std::size_t count)
{
    {
        std::unique_lock<std::mutex> gate(m_gateLock);
        m_gateChanged.wait(gate, [this] { return !m_paused || m_stop.load(); });
        if (m_stop.load())
            return false;
        m_handingOver = true;
    }
    // No lock is held while merging: the sink may stop the sampler from inside.
    m_sink.MergeSnapshot(snapshot, count);
    {
        std::lock_guard<std::mutex> gate(m_gateLock);
        m_handingOver = false;
    }
    m_gateChanged.notify_all();
    return true;
}
