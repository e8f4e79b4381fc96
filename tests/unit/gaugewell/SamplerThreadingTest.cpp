// The sampler thread against the list model, with the user-interface side
// played by the test thread. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "FakeSamplerPlatform.h"
#include "gaugewell/core/CancellableSleep.h"
#include "gaugewell/core/ProcessListModel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Replays passes with real, cancellable sleeps scaled down by a divisor.
class SleepingPlatform : public FakeSamplerPlatform {
public:
    explicit SleepingPlatform(std::uint32_t divisor) : m_divisor(divisor) {}
    void Sleep(std::uint32_t ms) override
    {
        // Whole-number division: with a divisor of 1000, 2000 ms becomes 2 ms and the first 100 ms
        // becomes no wait at all. The tick still advances by the full ms, so shares are worked out
        // over the nominal interval.
        m_sleep.Sleep(ms / m_divisor);
        tick += ms;
    }
    // Called from another thread than the one asleep, so that a stop need not wait for the
    // interval to run out.
    void CancelSleep() override { m_sleep.Cancel(); }

private:
    std::uint32_t m_divisor;
    CancellableSleep m_sleep;
};

// The sampler thread uses the platform, the model and the counter, so it has to be joined before
// any of them is destroyed. TearDown sees to that.
struct ThreadingFixture : ::testing::Test {
    SleepingPlatform platform{1000}; // a 2000 ms cycle lasts 2 ms
    CProcessListModel model;
    CProcessSampler sampler{platform, model};
    // Raised by the listener on the sampler thread and read by the test thread, so it has to be
    // atomic.
    std::atomic<int> merges{0};
    std::thread worker;

    void SetUp() override
    {
        platform.threadPasses = {{{1, 10, 0, 0}, {2, 20, 0, 0}}, {{1, 10, 100000, 0}, {2, 20, 0, 50000}}};
        platform.processes = {MakeProcess(10, L"a.exe"), MakeProcess(20, L"b.exe"), MakeProcess(30, L"c.exe")};
        model.SetModulePath(L"\\Gaugewell.exe");
        model.Layout(2 * 18);
        // Set before the thread starts; a test that wants its own listener also replaces this one
        // before calling Start.
        model.SetMergeListener([this](std::size_t) { ++merges; });
    }
    void Start() { worker = std::thread([this] { sampler.SamplerThreadProc(); }); }
    void TearDown() override
    {
        // The stop has to come before the join, or the loop would never end. The joinable check
        // covers tests that never start this thread or have already joined it.
        sampler.RequestStop();
        if (worker.joinable())
            worker.join();
    }
    // Returns true as soon as the count is reached and false once the limit has passed, so a
    // sampler that hangs fails the test instead of blocking it.
    bool WaitForMerges(int count, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = Clock::now() + limit;
        while (merges.load() < count) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};

} // namespace

TEST_F(ThreadingFixture, UserInterfaceWorksOnRowsWhileSnapshotsMerge)
{
    Start();
    ASSERT_TRUE(WaitForMerges(1));
    const int target = merges.load() + 30;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    ProcessRecord record;
    // The different divisors keep changing which calls fall together, so that selection, sorting,
    // removal and view changes meet merges in many orders. The deadline ends the loop if merges
    // stop coming.
    for (int i = 0; merges.load() < target && Clock::now() < deadline; ++i) {
        model.VisibleRows();
        model.KeyDown(i % 3 ? KEY_DOWN : KEY_UP);
        model.TapUp((i * 7) % 60);
        model.CopyRowRecord(model.SelectedIndex(), record);
        if (i % 5 == 0)
            model.TapProcessHeader();
        if (i % 7 == 0)
            model.TapValueHeader();
        if (i % 11 == 0)
            model.RemoveRow(0);
        if (i % 13 == 0)
            model.SetCpuView(!model.CpuView());
    }
    EXPECT_GE(merges.load(), target);
    EXPECT_LE(model.RowCount(), 4); // three processes and the idle row, less any removed since
}

TEST_F(ThreadingFixture, PauseWaitsForAHandOverUnderWayThenHoldsMergesUntilResumed)
{
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    model.SetMergeListener([&](std::size_t) {
        // Equality matters: a promise can be set only once. Later merges touch just the counter,
        // which is needed because the two promises go out of scope before TearDown stops the
        // thread.
        if (++merges == 2) {
            entered.set_value();
            released.wait();
        }
    });
    Start();
    entered.get_future().wait(); // the second merge is under way
    EXPECT_FALSE(sampler.Paused());
    std::atomic<bool> paused{false};
    std::thread pauser([&] {
        sampler.Pause();
        paused = true;
    });
    // Gives a pause that wrongly returns early the time to show itself. The second merge is held
    // in the listener until release is set, so a correct pause cannot finish here however slow the
    // machine is.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(paused.load()) << "the pause returned while a merge was under way";
    release.set_value();
    pauser.join();
    EXPECT_TRUE(sampler.Paused());

    // Read only after the pause has returned, when no merge is under way. The following 100 ms
    // would otherwise hold about fifty 2 ms cycles.
    const int held = merges.load();
    const auto until = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < until)
        EXPECT_EQ(merges.load(), held);
    sampler.Resume();
    EXPECT_FALSE(sampler.Paused());
    EXPECT_TRUE(WaitForMerges(held + 2));
}

TEST_F(ThreadingFixture, StopEndsALongMeasurementPromptly)
{
    SleepingPlatform slow(1); // real two-second intervals
    slow.threadPasses = platform.threadPasses;
    slow.processes = platform.processes;
    // Feeds the fixture's model, so its listener counts these merges too. The fixture's own
    // sampler is never started here.
    CProcessSampler slowSampler(slow, model);
    std::thread slowWorker([&] { slowSampler.SamplerThreadProc(); });
    ASSERT_TRUE(WaitForMerges(1)); // after the 100 ms first cycle, inside a 2000 ms one
    const auto start = Clock::now();
    slowSampler.RequestStop();
    slowWorker.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    // The interrupted measurement is dropped: the stop must not hand over a snapshot taken over a
    // shortened interval.
    EXPECT_EQ(merges.load(), 1);
}

TEST_F(ThreadingFixture, StopWhilePausedDoesNotHang)
{
    Start();
    ASSERT_TRUE(WaitForMerges(1));
    sampler.Pause();
    // The stop must also release a sampler held by the pause, without a Resume; otherwise the join
    // below would wait forever.
    sampler.RequestStop();
    worker.join();
    EXPECT_TRUE(sampler.IsStopRequested());
}
