/*
 * Runs a registry-backed settings store against an in-memory registry, through a wrapper that can
 * refuse creates, sets or one chosen query and that logs the buffer size offered to each query.
 * The tests point the store at a key path, write through it or plant raw bytes behind its back,
 * then compare the values read, the bytes stored and the error text. Wrapper and store are rebuilt
 * for each test, so switches and logs do not leak between tests. After each test the fixture
 * checks that no key handle is still open.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/core/MemoryRegistry.h"
#include "kit/core/RegistryStore.h"

namespace {

const wchar_t kFlipdeckKey[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";

// The in-memory registry with failures to order and a record of the query
// buffer sizes the store offers.
class ScriptedRegistry : public IRegistryBackend {
public:
    // StoreRaw, Stored and some tests use this member directly, which skips the ordered failures
    // and keeps their queries out of querySizes.
    CMemoryRegistry memory;
    bool failCreate = false;
    bool failSet = false;
    int failQueryNumber = 0;  // 1-based query to fail with an access error; 0 for none
    std::vector<std::uint32_t> querySizes;

    long CreateKey(const std::wstring& path, RegistryKey* key) override
    {
        // A refused create never reaches the memory registry, so no handle is given out and the
        // open key count stays as it was.
        return failCreate ? 5 : memory.CreateKey(path, key);
    }
    long OpenKey(const std::wstring& path, RegistryKey* key) override { return memory.OpenKey(path, key); }
    long QueryValue(RegistryKey key, const std::wstring& name, std::uint32_t* type, std::uint8_t* data,
                    std::uint32_t* size) override
    {
        // The size is logged before the call because the query writes the real length back through
        // the same pointer. Logging first also makes the count include the current query, so after
        // a clear failQueryNumber 2 fails the second one.
        querySizes.push_back(*size);
        if (static_cast<int>(querySizes.size()) == failQueryNumber)
            return 5;
        return memory.QueryValue(key, name, type, data, size);
    }
    long SetValue(RegistryKey key, const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                  std::uint32_t size) override
    {
        return failSet ? 5 : memory.SetValue(key, name, type, data, size);
    }
    void CloseKey(RegistryKey key) override { memory.CloseKey(key); }

    // Stores raw bytes the way another program might.
    void StoreRaw(const std::wstring& path, const std::wstring& name, std::uint32_t type,
                  const std::vector<std::uint8_t>& bytes)
    {
        RegistryKey key = 0;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(REG_RESULT_OK, memory.CreateKey(path, &key));
        ASSERT_EQ(REG_RESULT_OK, memory.SetValue(key, name, type, bytes.data(),
                                                 static_cast<std::uint32_t>(bytes.size())));
        // The helpers close their own handles, so a count above zero at teardown points to the
        // store.
        memory.CloseKey(key);
    }
    std::vector<std::uint8_t> Stored(const std::wstring& path, const std::wstring& name, std::uint32_t* type)
    {
        RegistryKey key = 0;
        // The buffer must hold the longest value the tests store: 300 characters and a terminator
        // take 602 bytes. The query receives this capacity in size and replaces it with the length
        // it found.
        std::vector<std::uint8_t> bytes(1024);
        std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
        EXPECT_EQ(REG_RESULT_OK, memory.OpenKey(path, &key));
        EXPECT_EQ(REG_RESULT_OK, memory.QueryValue(key, name, type, bytes.data(), &size));
        memory.CloseKey(key);
        bytes.resize(size);
        return bytes;
    }
};

// Builds the stored form of a text by hand, low byte first, so expectations do not depend on the
// host's wchar_t size: U+20AC becomes AC 20. Just the low 16 bits of a character survive, which is
// enough for the texts used here.
std::vector<std::uint8_t> Utf16(const std::wstring& text, bool terminated)
{
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    // Runs while the store still exists, so a key it kept open until its destructor would be
    // counted too. The store has to close its key within each call.
    void TearDown() override { EXPECT_EQ(0u, registry.memory.OpenKeyCount()) << "a key was left open"; }

    // Must be declared before the store, which is constructed from it.
    ScriptedRegistry registry;
    CRegistryStore store{registry};
};

// The initial path ends in a backslash and the second one does not, yet the value written under
// the first is read under the second, so both forms name the same key.
TEST_F(RegistryStoreTest, StartsAtTheCompanyKeyWithoutError)
{
    EXPECT_EQ(L"Software\\ZANDREL\\", store.GetKeyPath());
    EXPECT_EQ(L"No Error", store.GetLastErrorText());
    EXPECT_TRUE(store.WriteDword(7, L"Probe"));
    std::uint32_t value = 0;
    store.SetKeyPath(L"Software\\ZANDREL");
    EXPECT_TRUE(store.ReadDword(&value, L"Probe"));
    EXPECT_EQ(7u, value);
}

// A failed read leaves the caller's variable alone, which is what lets a caller preset a default,
// read, and write that default when the read fails.
TEST_F(RegistryStoreTest, MissingKeyFailsReadsUntilAWriteCreatesItWithItsParents)
{
    store.SetKeyPath(kFlipdeckKey);
    std::uint32_t number = 42;
    std::wstring text = L"preset";
    EXPECT_FALSE(store.ReadDword(&number, L"Close Btn"));
    EXPECT_FALSE(store.ReadString(text, L"Task Ignore"));
    EXPECT_EQ(42u, number);
    EXPECT_EQ(L"preset", text);
    EXPECT_EQ(L"OPEN_FAIL", store.GetLastErrorText());

    // The settings pattern: a failed read writes the default.
    EXPECT_TRUE(store.WriteDword(1, L"Close Btn"));
    EXPECT_EQ(L"OPEN_FAIL", store.GetLastErrorText()) << "success must not clear the last failure";
    EXPECT_TRUE(store.ReadDword(&number, L"Close Btn"));
    EXPECT_EQ(1u, number);

    // Opening the middle key directly proves that the write created it on the way to the last one.
    RegistryKey key = 0;
    EXPECT_EQ(REG_RESULT_OK, registry.memory.OpenKey(L"Software\\ZANDREL\\Velmora", &key));
    registry.memory.CloseKey(key);
}

// The first write makes the key exist, so opening succeeds and the query is the step that fails.
// The error text then tells a failed number from a failed string.
TEST_F(RegistryStoreTest, MissingValueOfAnExistingKeyFailsTheQuery)
{
    store.SetKeyPath(kFlipdeckKey);
    ASSERT_TRUE(store.WriteDword(0, L"Today"));
    std::uint32_t number = 9;
    std::wstring text = L"keep";
    EXPECT_FALSE(store.ReadDword(&number, L"Gesture"));
    EXPECT_EQ(L"READ_DWORD_FAIL", store.GetLastErrorText());
    EXPECT_FALSE(store.ReadString(text, L"Task Ignore"));
    EXPECT_EQ(L"READ_STRING_FAIL", store.GetLastErrorText());
    EXPECT_EQ(9u, number);
    EXPECT_EQ(L"keep", text);
}

// A read first offers 2 bytes, room for a terminator alone. Text of n characters takes (n + 1) * 2
// bytes, so "A" needs 4 and causes a second query with exactly that size, while the empty text is
// done after the probe.
TEST_F(RegistryStoreTest, StringsRoundTripWithTheirTerminatorAndProbeFirst)
{
    struct Case {
        std::wstring text;
        std::size_t queries;
    } cases[] = {
        {L"", 1},  // the 2-byte probe holds a lone terminator
        {L"A", 2},
        {L"Notes", 2},
        {std::wstring(L"Z\u00FCrich \u20AC"), 2},
        {std::wstring(300, L'x'), 2},
    };
    store.SetKeyPath(kFlipdeckKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.text.size());
        ASSERT_TRUE(store.WriteString(c.text, L"Task Ignore"));
        std::uint32_t type = 0;
        EXPECT_EQ(Utf16(c.text, true), registry.Stored(kFlipdeckKey, L"Task Ignore", &type));
        EXPECT_EQ(REG_TYPE_STRING, type);

        // Drops the sizes logged by earlier cases so that index 0 is this read's probe.
        registry.querySizes.clear();
        std::wstring read = L"old";
        ASSERT_TRUE(store.ReadString(read, L"Task Ignore"));
        EXPECT_EQ(c.text, read);
        ASSERT_EQ(c.queries, registry.querySizes.size());
        EXPECT_EQ(2u, registry.querySizes[0]);
        if (c.queries == 2) {
            EXPECT_EQ((c.text.size() + 1) * 2, registry.querySizes[1]);
        }
    }
}

// Data without a terminator must still end at its stored size, and an embedded NUL ends the text
// early: the ten bytes of AB, NUL, CD read as "AB". No data at all counts as an empty string, not
// as a failure.
TEST_F(RegistryStoreTest, StringsStoredByOthersReadNoFurtherThanTheirData)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::wstring expected;
    } cases[] = {
        {Utf16(L"A", false), true, L"A"},
        {Utf16(L"AB", false), true, L"AB"},
        {Utf16(L"Word", false), true, L"Word"},
        {{}, true, L""},
        {Utf16(std::wstring(L"AB\0CD", 5), false), true, L"AB"},
        // An odd size is rounded down for the retry, which then cannot hold it.
        {{'A', 0, 'B', 0, 'C'}, false, L"unchanged"},
    };
    store.SetKeyPath(kFlipdeckKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        registry.StoreRaw(kFlipdeckKey, L"Raw", REG_TYPE_STRING, c.bytes);
        // The preset shows whether the store assigned the result: a successful empty read clears
        // it, a failed read keeps it.
        std::wstring read = L"unchanged";
        EXPECT_EQ(c.ok, store.ReadString(read, L"Raw"));
        EXPECT_EQ(c.expected, read);
    }
}

// The stored type is not checked, only whether the data fits in four bytes. "A" with its
// terminator is 41 00 00 00 and reads as 0x41; "AB" with its terminator takes six bytes and fails.
TEST_F(RegistryStoreTest, DwordReadTakesTheRawBytesOfAnyShortValue)
{
    struct Case {
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::uint32_t expected;
    } cases[] = {
        {REG_TYPE_DWORD, {0x78, 0x56, 0x34, 0x12}, true, 0x12345678},
        {REG_TYPE_STRING, Utf16(L"A", true), true, 0x00000041},
        // Shorter data lands over the caller's preset 0xAABBCCDD.
        {REG_TYPE_STRING, Utf16(L"", true), true, 0xAABB0000},
        {REG_TYPE_STRING, Utf16(L"AB", true), false, 0xAABBCCDD},
    };
    store.SetKeyPath(kFlipdeckKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        registry.StoreRaw(kFlipdeckKey, L"Tab", c.type, c.bytes);
        std::uint32_t value = 0xAABBCCDD;
        EXPECT_EQ(c.ok, store.ReadDword(&value, L"Tab"));
        EXPECT_EQ(c.expected, value);
        if (!c.ok) {
            EXPECT_EQ(L"READ_DWORD_FAIL", store.GetLastErrorText());
        }
    }
}

TEST_F(RegistryStoreTest, DwordIsStoredAsFourLittleEndianBytes)
{
    store.SetKeyPath(kFlipdeckKey);
    ASSERT_TRUE(store.WriteDword(0x01020304, L"OldProc"));
    std::uint32_t type = 0;
    EXPECT_EQ((std::vector<std::uint8_t>{4, 3, 2, 1}), registry.Stored(kFlipdeckKey, L"OldProc", &type));
    EXPECT_EQ(REG_TYPE_DWORD, type);
}

// Both the key path and the value name change case between the write and the read.
TEST_F(RegistryStoreTest, KeyPathsAndValueNamesIgnoreLetterCase)
{
    store.SetKeyPath(kFlipdeckKey);
    ASSERT_TRUE(store.WriteDword(2, L"Tab"));
    store.SetKeyPath(L"software\\zandrel\\VELMORA\\flipdeck");
    std::uint32_t value = 0;
    EXPECT_TRUE(store.ReadDword(&value, L"TAB"));
    EXPECT_EQ(2u, value);
}

TEST_F(RegistryStoreTest, EachFailingStepStoresItsText)
{
    store.SetKeyPath(kFlipdeckKey);
    // "Word" with its terminator takes 10 bytes, so reading it needs both queries and the loop
    // below can fail either one. It has to be stored before the failures are switched on.
    ASSERT_TRUE(store.WriteString(L"Word", L"Task Ignore"));

    registry.failCreate = true;
    EXPECT_FALSE(store.WriteDword(1, L"Today"));
    EXPECT_EQ(L"CREATE_FAIL", store.GetLastErrorText());
    EXPECT_FALSE(store.WriteString(L"x", L"Task Ignore"));
    EXPECT_EQ(L"CREATE_FAIL", store.GetLastErrorText());
    registry.failCreate = false;

    registry.failSet = true;
    // The two write failures have different texts, whereas a refused create gives the same text
    // for both kinds of value.
    EXPECT_FALSE(store.WriteString(L"x", L"Task Ignore"));
    EXPECT_EQ(L"WRITE_FAIL", store.GetLastErrorText());
    EXPECT_FALSE(store.WriteDword(1, L"Today"));
    EXPECT_EQ(L"WRITE_DWORD_FAIL", store.GetLastErrorText());
    registry.failSet = false;

    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        // The wrapper counts queries by the length of this log, so clearing it makes the next
        // read's probe number 1 again.
        registry.querySizes.clear();
        registry.failQueryNumber = failing;
        std::wstring read = L"unchanged";
        EXPECT_FALSE(store.ReadString(read, L"Task Ignore"));
        EXPECT_EQ(L"unchanged", read);
        EXPECT_EQ(L"READ_STRING_FAIL", store.GetLastErrorText());
    }
}

} // namespace
