#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "gaugewell/core/ProcessIconCache.h"

namespace {

// An owned icon that records its release; id 0 is "no icon".
class TestIcon {
public:
    TestIcon() = default;
    TestIcon(int id, std::shared_ptr<std::multiset<int>> freed) : m_id(id), m_freed(std::move(freed)) {}
    TestIcon(TestIcon&& other) noexcept : m_id(std::exchange(other.m_id, 0)), m_freed(std::move(other.m_freed)) {}
    TestIcon& operator=(TestIcon&&) = delete;
    ~TestIcon()
    {
        if (m_id != 0)
            m_freed->insert(m_id);
    }
    int Id() const { return m_id; }

private:
    int m_id = 0;
    std::shared_ptr<std::multiset<int>> m_freed;
};

struct IconCacheFixture : ::testing::Test {
    std::shared_ptr<std::multiset<int>> freed = std::make_shared<std::multiset<int>>();
    std::vector<ProcessKey> loads;
    int nextId = 1;
    ProcessIconCache<TestIcon> cache;
    // Processes whose creation time is 0 cannot be opened: no icon.
    ProcessIconCache<TestIcon>::Loader loader = [this](const ProcessRecord& record) {
        loads.push_back(KeyOf(record));
        return record.creationTime == 0 ? TestIcon() : TestIcon(nextId++, freed);
    };
    int IconOf(std::uint32_t id, std::uint64_t created)
    {
        const TestIcon* icon = cache.Get(ProcessRecord{id, L"p.exe", 0, 0, created}, loader);
        return icon ? icon->Id() : -1;
    }
};

} // namespace

TEST_F(IconCacheFixture, EachProcessIsLookedUpOnceAndAReusedIdGetsItsOwnIcon)
{
    EXPECT_EQ(IconOf(40, 100), 1);
    EXPECT_EQ(IconOf(40, 100), 1);
    EXPECT_EQ(IconOf(40, 200), 2); // the id passed to a new process
    EXPECT_EQ(IconOf(41, 0), 0);   // cannot be opened: no icon, and not asked again
    EXPECT_EQ(IconOf(41, 0), 0);
    EXPECT_EQ(IconOf(0, 0), -1);   // the idle row has none
    EXPECT_EQ(loads, (std::vector<ProcessKey>{{40, 100}, {40, 200}, {41, 0}}));
    EXPECT_TRUE(freed->empty());
}

TEST_F(IconCacheFixture, IconsOfProcessesThatLeftTheListAreFreed)
{
    IconOf(40, 100);
    IconOf(41, 100);
    IconOf(40, 200);
    cache.Prune([](const ProcessKey& key) { return key == ProcessKey{41, 100}; });
    EXPECT_EQ(*freed, (std::multiset<int>{1, 3}));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(IconOf(41, 100), 2);
}
