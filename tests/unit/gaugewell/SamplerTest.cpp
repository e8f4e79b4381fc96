/*
 * Runs the process sampler on a fake platform that replays prepared thread, process and memory
 * answers, so each expected share follows from numbers in the test. A cycle reads times, sleeps
 * for the interval, reads them again and hands a snapshot to the sink, which completes it with the
 * idle entry and keeps a copy. Some tests call the measuring and collecting steps directly to look
 * at the sampler's own tables, while others run whole cycles or the thread procedure. The later
 * tests check how a snapshot is completed and how a walk over a process's memory regions adds up
 * private memory. CPU times are in units of 100 ns, so 1 ms is 10000 units.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeSamplerPlatform.h"
#include "gaugewell/core/ProcessSampler.h"

namespace {

// Keeps every snapshot handed over, completed as the list would complete it.
class RecordingSink : public ISnapshotSink {
public:
    std::vector<std::vector<ProcessRecord>> snapshots;
    // When set, the sink asks this sampler to stop once stopCount snapshots have arrived. Left
    // null, the sink only records.
    CProcessSampler* stopAfter = nullptr;
    std::size_t stopCount = 0;

    void MergeSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count) override
    {
        // count goes in by reference and comes back one higher for the idle entry, so the copy
        // below includes that entry. The vector may be longer than count, which is why the copy is
        // bounded by count and not by end().
        CompleteSnapshot(snapshot, count, L"\\Program Files\\Suite\\Gaugewell.exe");
        snapshots.emplace_back(snapshot.begin(), snapshot.begin() + count);
        // The request is made from inside the hand-over, on the thread that runs the sampler loop.
        // This lets a test call SamplerThreadProc directly and have it return without a second
        // thread.
        if (stopAfter && snapshots.size() == stopCount)
            stopAfter->RequestStop();
    }
};

// The sampler holds on to the platform and the sink, so both are declared before it and outlive
// it. Tests fill in the platform's fields after construction and before the first call that reads
// them.
struct SamplerFixture : ::testing::Test {
    FakeSamplerPlatform platform;
    RecordingSink sink;
    CProcessSampler sampler{platform, sink};
};

} // namespace

TEST_F(SamplerFixture, FirstCycleMeasuresOverHundredMillisecondsThenTwoSeconds)
{
    platform.threadPasses = {{{1, 10, 0, 0}}};
    platform.processes = {MakeProcess(10, L"a.exe")};
    sink.stopAfter = &sampler;
    sink.stopCount = 3;
    // Returns only because the sink requests a stop at the third snapshot. Three snapshots need
    // exactly three sleeps, so a fourth entry in the list would mean that the loop went on
    // measuring after the request.
    sampler.SamplerThreadProc();
    EXPECT_EQ(platform.sleeps, (std::vector<std::uint32_t>{100, 2000, 2000}));
    EXPECT_TRUE(platform.kernelModeSet);
    EXPECT_EQ(platform.permissions, 0xFFFFFFFFu);
    ASSERT_EQ(sink.snapshots.size(), 3u);
    // The thread procedure leaves both tables empty when it ends, so results have to be taken from
    // the sink and not from the sampler afterwards.
    EXPECT_TRUE(sampler.ThreadTable().empty());
    EXPECT_TRUE(sampler.ProcessTable().empty());
}

TEST_F(SamplerFixture, ThreadSharesFollowTheirTimesOverTheMeasuredInterval)
{
    // Over 2000 ms: thread 1 gains 1000 ms of CPU (50 %), thread 2 ends, thread 3 is
    // new, thread 4 cannot be read in the second pass, thread 5 twice in the table.
    platform.threadPasses = {
        {{1, 10, 5000, 5000}, {2, 10, 0, 0}, {4, 20, 0, 0}, {5, 30, 0, 0}, {5, 30, 0, 0}},
        {{1, 10, 5000 + 6000000, 5000 + 4000000}, {3, 10, 0, 9000000}, {4, 20, 9000000, 0, false},
         {5, 30, 2000000, 0}},
    };
    // Takes the first pass, sleeps, then matches the second pass against the first. The table
    // keeps the five entries of the first pass in their order, so thread 3, seen only in the
    // second, gets no entry.
    sampler.SampleThreadTimes(2000);
    const auto& threads = sampler.ThreadTable();
    ASSERT_EQ(threads.size(), 5u);
    EXPECT_FLOAT_EQ(threads[0].cpuShare, 50.0f);
    // The entry still holds the time of the first pass; the second pass only yields the share.
    // Thread 1 gains 6000000 + 4000000 units out of 20000000, which is 50 %.
    EXPECT_EQ(threads[0].kernelTime, 5000u);
    EXPECT_FLOAT_EQ(threads[1].cpuShare, 0.0f);  // ended during the interval
    EXPECT_FLOAT_EQ(threads[2].cpuShare, 0.0f);  // unreadable in the second pass
    // Thread 5 gains 2000000 of 20000000 units. Only the first of its two entries receives the 10
    // %; crediting both would count the same work twice.
    EXPECT_FLOAT_EQ(threads[3].cpuShare, 10.0f); // first match wins
    EXPECT_FLOAT_EQ(threads[4].cpuShare, 0.0f);
}

TEST_F(SamplerFixture, SharesAreOfTheWholeMachineOnSeveralProcessors)
{
    // Two threads each keep one of two processors busy over 2000 ms.
    platform.processors = 2;
    // Each thread gains 20000000 units, all of one processor's time over 2000 ms. Two processors
    // offer 40000000, so each process shows 50 % and the idle entry at index 2 has nothing left.
    platform.threadPasses = {{{1, 10, 0, 0}, {2, 20, 0, 0}}, {{1, 10, 0, 20000000}, {2, 20, 20000000, 0}}};
    platform.processes = {MakeProcess(10, L"a.exe"), MakeProcess(20, L"b.exe")};
    sampler.RunCycle(2000);
    ASSERT_EQ(sink.snapshots.size(), 1u);
    const std::vector<ProcessRecord>& shot = sink.snapshots[0];
    ASSERT_EQ(shot.size(), 3u);
    EXPECT_FLOAT_EQ(shot[0].cpuShare, 50.0f);
    EXPECT_FLOAT_EQ(shot[1].cpuShare, 50.0f);
    EXPECT_FLOAT_EQ(shot[2].cpuShare, 0.0f);
}

TEST_F(SamplerFixture, TickCounterWrapStillGivesTheTrueInterval)
{
    // 100 ms later the 32-bit counter has wrapped to 69. Unsigned subtraction still gives 100, so
    // 500000 of 1000000 units is 50 %; a signed or wider difference would spoil the share.
    platform.tick = 0xFFFFFFFFu - 30;
    platform.threadPasses = {{{1, 10, 0, 0}}, {{1, 10, 500000, 0}}};
    sampler.SampleThreadTimes(100);
    EXPECT_FLOAT_EQ(sampler.ThreadTable()[0].cpuShare, 50.0f);
}

TEST_F(SamplerFixture, ProcessesSumTheirThreadsAndShowZeroWithoutReadableThreads)
{
    // Threads 1 and 2 gain 200000 + 300000 units of the 1000000 in 100 ms, so process 10 shows 50
    // %. Thread 3 could not be read in the first pass, so its 900000 units have no starting value
    // and must not count. Process 30 has no thread at all.
    platform.threadPasses = {
        {{1, 10, 0, 0}, {2, 10, 0, 0}, {3, 20, 0, 0, false}},
        {{1, 10, 200000, 0}, {2, 10, 0, 300000}, {3, 20, 900000, 0}},
    };
    platform.processes = {MakeProcess(10, L"busy.exe"), MakeProcess(20, L"hidden.exe"), MakeProcess(30, L"none.exe")};
    sampler.SampleThreadTimes(100);
    // Depends on the thread table filled by the call above: the shares of the threads are summed
    // by owning process id.
    sampler.CollectProcesses();
    const auto& table = sampler.ProcessTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].exeFile, L"busy.exe");
    EXPECT_FLOAT_EQ(table[0].cpuShare, 50.0f);
    EXPECT_FLOAT_EQ(table[1].cpuShare, 0.0f);
    EXPECT_FLOAT_EQ(table[2].cpuShare, 0.0f);
}

TEST_F(SamplerFixture, FailedSnapshotsGiveOnlyTheIdleEntryAtFullShare)
{
    // Two ways to get no process list: the snapshot itself fails, or it succeeds but its first
    // entry cannot be read. Each round builds its own platform, sink and sampler so that nothing
    // carries over from the round before.
    for (int failure = 0; failure < 2; ++failure) {
        FakeSamplerPlatform p;
        p.threadPasses = {{{1, 10, 0, 0}}, {{1, 10, 1000000, 0}}};
        p.processes = {MakeProcess(10, L"a.exe")};
        p.failProcessSnapshot = failure == 0;
        p.failProcessFirst = failure == 1;
        RecordingSink s;
        CProcessSampler sam(p, s);
        // A failed process list does not make the cycle fail. A snapshot is still handed over, and
        // with no shares to subtract, idle gets the full 100 %.
        EXPECT_TRUE(sam.RunCycle(100));
        ASSERT_EQ(s.snapshots.size(), 1u);
        ASSERT_EQ(s.snapshots[0].size(), 1u);
        EXPECT_EQ(s.snapshots[0][0].exeFile, L"System Idle Process");
        EXPECT_FLOAT_EQ(s.snapshots[0][0].cpuShare, 100.0f);
    }
}

TEST_F(SamplerFixture, EmptyThreadTableGivesEveryProcessZero)
{
    platform.failThreadSnapshot = true;
    platform.threadPasses = {{{1, 10, 0, 0}}};
    platform.processes = {MakeProcess(10, L"a.exe")};
    EXPECT_TRUE(sampler.RunCycle(100));
    // Losing the thread walk does not lose the process list: the process is still shown with a
    // share of 0, followed by the idle entry.
    ASSERT_EQ(sink.snapshots[0].size(), 2u);
    EXPECT_FLOAT_EQ(sink.snapshots[0][0].cpuShare, 0.0f);
}

namespace {

// One row of the share table. Either threadPasses or processPasses describes the work; a case with
// process times needs no separate process list, because its passes name the processes themselves.
struct ShareCase {
    const char* name;
    std::vector<ThreadPass> threadPasses;               // the thread walk, where there are no process times
    std::vector<std::vector<ProcessEntry>> processPasses; // with process times: before and after the interval
    std::vector<ProcessEntry> processes;                // the thread walk's process pass
    // Only the processes named here are checked for an exact share. The bounds and the total are
    // checked for every record, idle included.
    std::vector<std::pair<std::uint32_t, float>> shares; // expected, by process id
};

// Over one 2000 ms cycle on one processor: 20000000 units of time are the whole machine.
std::vector<ShareCase> ShareCases()
{
    // In thread entries the fifth value says whether the times can be read and the sixth is the
    // creation time, which tells a reused id from the same thread. Without that check the second
    // case would show (41000000 - 1000000) / 20000000 = 200 %. A reused process id counts from
    // zero, so 4000000 units give 20 %. A counter that falls gives 0 instead of wrapping to a huge
    // unsigned value. Raw shares of 90 % and 30 % add up to 120 %, so they are scaled by 100/120
    // to 75 % and 25 %.
    return {
        {"a thread id reused by another process between passes, its old time larger",
         {{{7, 10, 0, 50000000, true, 100}}, {{7, 20, 0, 1000000, true, 900}}},
         {},
         {MakeProcess(10, L"gone.exe"), MakeProcess(20, L"b.exe")},
         {{10, 0.0f}, {20, 0.0f}}},
        {"a thread id reused by another process between passes, its old time smaller",
         {{{7, 10, 0, 1000000, true, 100}}, {{7, 20, 0, 41000000, true, 900}}},
         {},
         {MakeProcess(10, L"gone.exe"), MakeProcess(20, L"b.exe")},
         {{10, 0.0f}, {20, 0.0f}}},
        {"a thread id reused within its process",
         {{{7, 10, 0, 30000000, true, 100}, {8, 10, 0, 0, true, 100}},
          {{7, 10, 0, 4000000, true, 900}, {8, 10, 0, 2000000, true, 100}}},
         {},
         {MakeProcess(10, L"a.exe")},
         {{10, 10.0f}}},
        {"a thread counter that reads lower than before",
         {{{8, 50, 0, 10000000, true, 100}}, {{8, 50, 0, 4000000, true, 100}}},
         {},
         {MakeProcess(50, L"a.exe")},
         {{50, 0.0f}}},
        {"a process id reused",
         {},
         {{TimedProcess(30, L"old.exe", 100, 30000000)}, {TimedProcess(30, L"new.exe", 200, 4000000)}},
         {},
         {{30, 20.0f}}},
        {"work only in threads that start and end between passes",
         {{}},
         {{TimedProcess(40, L"churn.exe", 100, 0)}, {TimedProcess(40, L"churn.exe", 100, 16000000)}},
         {},
         {{40, 80.0f}}},
        {"a process counter that reads lower than before",
         {},
         {{TimedProcess(50, L"a.exe", 100, 10000000)}, {TimedProcess(50, L"a.exe", 100, 4000000)}},
         {},
         {{50, 0.0f}}},
        {"a process that began during the interval",
         {},
         {{TimedProcess(60, L"a.exe", 100, 0)},
          {TimedProcess(60, L"a.exe", 100, 2000000), TimedProcess(61, L"b.exe", 500, 6000000)}},
         {},
         {{60, 10.0f}, {61, 30.0f}}},
        {"shares read a little apart that add up to more than the machine",
         {},
         {{TimedProcess(70, L"a.exe", 100, 0), TimedProcess(71, L"b.exe", 100, 0)},
          {TimedProcess(70, L"a.exe", 100, 18000000), TimedProcess(71, L"b.exe", 100, 6000000)}},
         {},
         {{70, 75.0f}, {71, 25.0f}}},
    };
}

} // namespace

TEST(SamplerShares, StayWithinTheMachineAndAddUpWithIdleToAHundred)
{
    for (const ShareCase& c : ShareCases()) {
        SCOPED_TRACE(c.name);
        FakeSamplerPlatform platform;
        platform.threadPasses = c.threadPasses;
        platform.processPasses = c.processPasses;
        platform.processes = c.processes;
        RecordingSink sink;
        CProcessSampler sampler(platform, sink);
        // A single cycle is enough, as it takes both the beginning and the ending pass. A new
        // platform and sampler for each case keep earlier passes from serving as its starting
        // point.
        ASSERT_TRUE(sampler.RunCycle(2000));
        ASSERT_EQ(sink.snapshots.size(), 1u);
        const std::vector<ProcessRecord>& shot = sink.snapshots[0];
        float total = 0;
        for (const ProcessRecord& record : shot) {
            EXPECT_GE(record.cpuShare, 0.0f) << record.processId;
            EXPECT_LE(record.cpuShare, 100.0f) << record.processId;
            total += record.cpuShare;
        }
        // Idle is what the processes leave of 100 and is never negative, so this sum holds only if
        // their shares were already brought down to 100 or less.
        EXPECT_NEAR(total, 100.0f, 0.001f);
        for (const auto& expected : c.shares) {
            auto found = std::find_if(shot.begin(), shot.end(),
                                      [&](const ProcessRecord& r) { return r.processId == expected.first; });
            ASSERT_NE(found, shot.end()) << expected.first;
            EXPECT_NEAR(found->cpuShare, expected.second, 0.001f) << expected.first;
        }
    }
}

TEST_F(SamplerFixture, ProcessTimesMeasureEachCycleFromThePassThatEndedTheLastOne)
{
    // One query begins the first interval; after that each cycle makes one,
    // which ends its interval and begins the next.
    platform.processPasses = {{TimedProcess(10, L"a.exe", 100, 0)},
                              {TimedProcess(10, L"a.exe", 100, 500000)},
                              {TimedProcess(10, L"a.exe", 100, 10500000)},
                              {TimedProcess(10, L"a.exe", 100, 10500000), TimedProcess(11, L"b.exe", 300, 100)}};
    // The first interval is 100 ms, so 500000 of 1000000 units is 50 %. The second cycle gains
    // 10000000 of 20000000, again 50 %. In the third the counter stands still.
    sampler.RunCycle(FIRST_SAMPLE_INTERVAL);
    sampler.RunCycle(SAMPLE_INTERVAL);
    sampler.RunCycle(SAMPLE_INTERVAL);
    ASSERT_EQ(sink.snapshots.size(), 3u);
    // One opening pass and one for each of the three cycles. Two passes per cycle would make six
    // and would leave the work done between cycles unmeasured.
    EXPECT_EQ(platform.processSnapshots, 4);
    // When process times are available, the thread walk is not used and its table stays empty.
    EXPECT_TRUE(sampler.ThreadTable().empty());
    EXPECT_FLOAT_EQ(sink.snapshots[0][0].cpuShare, 50.0f);
    EXPECT_FLOAT_EQ(sink.snapshots[1][0].cpuShare, 50.0f);
    EXPECT_FLOAT_EQ(sink.snapshots[2][0].cpuShare, 0.0f);
    EXPECT_EQ(sink.snapshots[2][1].creationTime, 300u);
}

TEST_F(SamplerFixture, FailedProcessPassBeginsTheIntervalAgain)
{
    // Without a pass to measure from, a process shows nothing rather than its whole lifetime.
    platform.failNextProcessSnapshots = 3; // both passes of the first cycle, the first of the second
    platform.processPasses = {{TimedProcess(10, L"a.exe", 100, 90000000)},
                              {TimedProcess(10, L"a.exe", 100, 91000000)}};
    // The first cycle has no list at all. The second fails to open its interval but gets its
    // closing pass, which then serves as the start for the third: (91000000 - 90000000) / 20000000
    // is 5 %. Taking 90000000 units as a gain would show the process at 450 % before limiting.
    for (int i = 0; i < 3; ++i)
        sampler.RunCycle(SAMPLE_INTERVAL);
    ASSERT_EQ(sink.snapshots.size(), 3u);
    EXPECT_EQ(sink.snapshots[0].size(), 1u);
    EXPECT_FLOAT_EQ(sink.snapshots[1][0].cpuShare, 0.0f);
    EXPECT_FLOAT_EQ(sink.snapshots[2][0].cpuShare, 5.0f);
}

TEST(CompleteSnapshot, ScalesOwnProcessAndAppendsIdleNeverBelowZero)
{
    struct Case {
        const char* name;
        std::vector<ProcessRecord> processes;
        // Expected share of the first record, which is the monitor's own process only in the first
        // case.
        float ownShare;
        float idle;
    };
    const std::wstring path = L"\\Program Files\\Suite\\Gaugewell.exe";
    // The monitor's own share is cut to a tenth when the name equals the last part of the path
    // exactly: 40 becomes 4, and idle is 100 - 4 - 20 = 76. Shares are held between 0 and 100 one
    // by one before the sum is taken, so -225 counts as 0 and idle is 90, not above 100. Totals
    // over 100, such as 80 + 45, are not scaled here; idle just stops at 0.
    const Case cases[] = {
        {"own process at a tenth", {{5, L"Gaugewell.exe", 40.0f, 0}, {6, L"other.exe", 20.0f, 0}}, 4.0f, 76.0f},
        {"case-sensitive name", {{5, L"gaugewell.exe", 40.0f, 0}}, 40.0f, 60.0f},
        {"nameless process is not the monitor", {{5, L"", 40.0f, 0}}, 40.0f, 60.0f},
        {"over a hundred gives zero idle", {{5, L"a.exe", 80.0f, 0}, {6, L"b.exe", 45.0f, 0}}, 80.0f, 0.0f},
        {"shares outside the machine are held within it", {{5, L"a.exe", 250.0f, 0}, {6, L"b.exe", -30.0f, 0}},
         100.0f, 0.0f},
        {"a negative share does not raise idle", {{5, L"a.exe", -225.0f, 0}, {6, L"b.exe", 10.0f, 0}}, 0.0f,
         90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ProcessRecord> snapshot = c.processes;
        // CompleteSnapshot writes the idle entry into the slot after the last process, so the
        // vector needs one spare element. count tells how many entries are in use and grows by
        // one.
        snapshot.emplace_back();
        std::size_t count = c.processes.size();
        CompleteSnapshot(snapshot, count, path);
        ASSERT_EQ(count, c.processes.size() + 1);
        EXPECT_FLOAT_EQ(snapshot[0].cpuShare, c.ownShare);
        const ProcessRecord& idle = snapshot[count - 1];
        EXPECT_EQ(idle.processId, 0u);
        EXPECT_EQ(idle.exeFile, L"System Idle Process");
        EXPECT_FLOAT_EQ(idle.memory, 16.0f);
        EXPECT_FLOAT_EQ(idle.cpuShare, c.idle);
    }
}

namespace {

// Base address of the test slot. The regions below are laid out from here, and the memory queries
// start at it.
constexpr std::uint64_t SLOT = 0x04000000;

// Builds one answer to a memory query. Blocks that share an allocationBase belong to the same
// allocation; free and reserved blocks leave type at 0.
MemoryInfo Block(std::uint64_t base, std::uint64_t allocationBase, std::uint64_t size, std::uint32_t state,
                 std::uint32_t type = 0)
{
    MemoryInfo m;
    m.baseAddress = base;
    m.allocationBase = allocationBase;
    m.regionSize = size;
    m.state = state;
    m.type = type;
    return m;
}

// A slot with a free gap, an image, an allocation of committed private + reserved +
// committed private blocks, a mapped view, and free space to the end of the slot.
std::vector<MemoryInfo> SampleSlot()
{
    // Each block begins where the one before it ends, because the walk finds its next address by
    // adding the size. The private allocation at 0x13000 has three blocks: 0x2000 committed,
    // 0x4000 reserved and 0x1000 committed.
    return {
        Block(SLOT, SLOT, 0x10000, MEM_FREE_STATE),
        Block(SLOT + 0x10000, SLOT + 0x10000, 0x3000, MEM_COMMIT_STATE, MEM_IMAGE_TYPE),
        Block(SLOT + 0x13000, SLOT + 0x13000, 0x2000, MEM_COMMIT_STATE, MEM_PRIVATE_TYPE),
        Block(SLOT + 0x15000, SLOT + 0x13000, 0x4000, MEM_RESERVE_STATE),
        Block(SLOT + 0x19000, SLOT + 0x13000, 0x1000, MEM_COMMIT_STATE, MEM_PRIVATE_TYPE),
        Block(SLOT + 0x1A000, SLOT + 0x1A000, 0x8000, MEM_COMMIT_STATE, MEM_MAPPED_TYPE),
        Block(SLOT + 0x22000, SLOT + 0x22000, PROCESS_SLOT_SIZE - 0x22000, MEM_FREE_STATE),
    };
}

} // namespace

TEST_F(SamplerFixture, MemoryWalkCountsOnlyCommittedPrivateBlocks)
{
    platform.regions = SampleSlot();
    // 0x2000 + 0x1000 from the private allocation. The reserved part between them, the image and
    // the mapped view add nothing.
    EXPECT_EQ(sampler.QueryPrivateMemory(SLOT), 0x3000u);

    AllocationInfo allocation;
    // Asking from the middle block still describes the whole allocation: its base, 0x2000 + 0x4000
    // + 0x1000 = 0x7000 bytes and three blocks. blockType is the state of the block that was asked
    // about, here reserved.
    ASSERT_TRUE(sampler.QueryAllocation(SLOT + 0x15000, allocation));
    EXPECT_EQ(allocation.allocationBase, SLOT + 0x13000);
    EXPECT_EQ(allocation.allocationSize, 0x7000u);
    EXPECT_EQ(allocation.blockCount, 3u);
    EXPECT_EQ(allocation.blockType, MEM_RESERVE_STATE);
    // A free region counts as an answer, not a failure: it has no blocks, and its size lets the
    // walk step over it.
    ASSERT_TRUE(sampler.QueryAllocation(SLOT, allocation));
    EXPECT_EQ(allocation.blockCount, 0u);
    EXPECT_EQ(allocation.allocationSize, 0x10000u);
}

TEST_F(SamplerFixture, MemoryWalkStopsWhereAQueryFails)
{
    platform.regions = SampleSlot();
    platform.failQueryAt = SLOT + 0x19000; // inside the private allocation, before its last block
    // What was counted before the failure is kept: the first 0x2000 bytes remain and the last
    // 0x1000 are missing.
    EXPECT_EQ(sampler.QueryPrivateMemory(SLOT), 0x2000u);
}

TEST_F(SamplerFixture, SlotOfImageAndMappedMemoryShowsZero)
{
    platform.regions = {
        Block(SLOT, SLOT, 0x10000, MEM_COMMIT_STATE, MEM_IMAGE_TYPE),
        Block(SLOT + 0x10000, SLOT + 0x10000, PROCESS_SLOT_SIZE - 0x10000, MEM_COMMIT_STATE, MEM_MAPPED_TYPE),
    };
    EXPECT_EQ(sampler.QueryPrivateMemory(SLOT), 0u);
}

TEST_F(SamplerFixture, DamagedAnswersEndTheWalk)
{
    // A region of size 0 and a region pointing back before the walk: neither may loop.
    platform.regions = {Block(SLOT, SLOT, 0, MEM_FREE_STATE)};
    EXPECT_EQ(sampler.QueryPrivateMemory(SLOT), 0u);
    // The allocation base lies below the start of the walk, so following it would lead backwards.
    // The block is committed and private, yet it must not count.
    platform.regions = {Block(SLOT, SLOT - 0x100000, 0x1000, MEM_COMMIT_STATE, MEM_PRIVATE_TYPE)};
    EXPECT_EQ(sampler.QueryPrivateMemory(SLOT), 0u);
    // The limit covers both walks together; a walk that failed to advance would run far past it or
    // never return.
    EXPECT_LT(platform.virtualQueries, 100);
}

TEST_F(SamplerFixture, PrivateCommitCounterReplacesTheWalk)
{
    platform.threadPasses = {{}};
    ProcessEntry entry = MakeProcess(10, L"a.exe", SLOT);
    entry.hasPrivateCommit = true;
    entry.privateCommit = 5u * 1024 * 1024;
    platform.processes = {entry};
    platform.regions = SampleSlot();
    sampler.CollectProcesses();
    // The platform's own counter wins over the regions, which would have given 0x3000 bytes.
    // Skipping the walk also saves its queries, hence the zero below.
    EXPECT_FLOAT_EQ(sampler.ProcessTable()[0].memory, 5.0f * 1024 * 1024);
    EXPECT_EQ(platform.virtualQueries, 0);
}
