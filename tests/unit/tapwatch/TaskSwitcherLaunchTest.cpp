/*
 * Checks the decisions behind a switcher start: which codes start it and with what argument, which
 * foreground windows are protected from a close, and how the paths beside the running module are
 * built. The path tests cover both a fixed buffer, where a result that doesn't fit must fail
 * cleanly, and a returned string without that limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "tapwatch/core/SwitcherPath.h"
#include "tapwatch/core/TaskSwitcherLaunch.h"

namespace {

TEST(TaskSwitcherLaunch, CodesMapToArguments)
{
    struct {
        std::uint32_t code;
        bool starts;
        const wchar_t* text;
    } cases[] = {
        {0, false, nullptr}, {1, true, L"-c"}, {2, true, nullptr}, {3, true, L"-m"},
        {4, false, nullptr}, {7, false, nullptr}, {0xFFFFFFFFu, false, nullptr},
    };
    for (const auto& c : cases) {
        SwitcherArgument argument = SwitcherArgument::None;
        ASSERT_EQ(ArgumentForCode(c.code, argument), c.starts) << c.code;
        if (c.starts) {
            const wchar_t* text = ArgumentText(argument);
            // Code 2 starts without an argument, so its text is null. Both sides swap null for a
            // marker, since a std::wstring can't be built from a null pointer.
            EXPECT_EQ(text ? std::wstring(text) : L"<none>", c.text ? std::wstring(c.text) : L"<none>") << c.code;
        }
    }
}

// The window's title or class is looked for inside the protected names, not the other way round.
// That is why "Dial" is protected as a part of "Dialog", while "Phone Book" is longer than the
// entry it resembles and isn't.
TEST(TaskSwitcherLaunch, CloseProtectsSystemWindowsBySubstring)
{
    struct {
        ForegroundInfo foreground;
        bool isProtected;
    } cases[] = {
        {{false, L"Notes", L"TestAppWindow"}, false},
        {{false, L"Notes", L"Dialog"}, true},
        {{false, L"Notes", L"Dial"}, true},        // part of a listed class
        {{false, L"Notes", L"HHTaskBar"}, true},
        {{false, L"Notes", L"Worker \\ Phone"}, true}, // spans two entries
        {{false, L"Notes", L"Sync \\ Explore"}, true},
        {{false, L"Programs", L"TestAppWindow"}, true},
        {{false, L"Sync", L"TestAppWindow"}, true}, // part of "ActiveSync"
        {{false, L"", L"TestAppWindow"}, true},     // an empty title is found everywhere
        {{false, L"Notes", L""}, true},
        {{false, L"Phone Book", L"TestAppWindow"}, false},
        {{true, L"", L"DesktopExplorerWindow"}, false}, // Today is never protected
        {{true, L"Programs", L"Dialog"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProtectedForeground(c.foreground), c.isProtected)
            << std::string(c.foreground.className.begin(), c.foreground.className.end());
    }
}

// Counts the backslash and the 12 characters of the name, without the terminator.
constexpr std::size_t FILE_LENGTH = 13; // "\Flipdeck.Exe"

// The length includes "C:", so it must be at least 2; a smaller one would cut the drive off.
std::wstring Folder(std::size_t length)
{
    std::wstring folder = L"C:";
    folder.resize(length, L'a');
    return folder;
}

// Without a module path, or with one that has no folder, the result falls back to the root.
TEST(SwitcherPath, SitsBesideTheModule)
{
    wchar_t buffer[SWITCHER_PATH_CAPACITY];
    ASSERT_TRUE(BuildSwitcherPath(true, L"Z:\\suite\\Tapwatch.exe", buffer, SWITCHER_PATH_CAPACITY));
    EXPECT_EQ(std::wstring(buffer), L"Z:\\suite\\Flipdeck.Exe");

    ASSERT_TRUE(BuildSwitcherPath(false, L"", buffer, SWITCHER_PATH_CAPACITY));
    EXPECT_EQ(std::wstring(buffer), L"\\Flipdeck.Exe");

    ASSERT_TRUE(BuildSwitcherPath(true, L"Tapwatch.exe", buffer, SWITCHER_PATH_CAPACITY));
    EXPECT_EQ(std::wstring(buffer), L"\\Flipdeck.Exe");
}

TEST(HookDllPath, SitsBesideTapwatchOrNowhere)
{
    EXPECT_EQ(FileBesideModule(L"Z:\\a b\\Tapwatch.exe", L"TapwatchHook.dll"), L"Z:\\a b\\TapwatchHook.dll");
    // Long folders are fine here: the path is never cut to a fixed buffer.
    EXPECT_EQ(FileBesideModule(Folder(4000) + L"\\Tapwatch.exe", L"x.dll"), Folder(4000) + L"\\x.dll");
    // A bare name would send the loader down its search path.
    EXPECT_EQ(FileBesideModule(L"Tapwatch.exe", L"TapwatchHook.dll"), L"");
}

TEST(SwitcherPath, NeverWritesPastTheBufferAndGivesUpWhenTooLong)
{
    // Leaves room for the file name and the terminator: a capacity of 100 would give 100 - 1 - 13
    // = 86. The loop tries one below, the exact fit and one above.
    const std::size_t longestFolder = SWITCHER_PATH_CAPACITY - 1 - FILE_LENGTH;
    for (std::size_t folderLength : {longestFolder - 1, longestFolder, longestFolder + 1, std::size_t{4000}}) {
        // The eight extra characters keep their '#' unless something writes past the capacity
        // passed in.
        wchar_t buffer[SWITCHER_PATH_CAPACITY + 8];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        const std::wstring module = Folder(folderLength) + L"\\Tapwatch.exe";

        const bool fits = BuildSwitcherPath(true, module, buffer, SWITCHER_PATH_CAPACITY);

        EXPECT_EQ(fits, folderLength <= longestFolder) << folderLength;
        // A path that doesn't fit leaves an empty string, not a shortened path.
        EXPECT_EQ(std::wstring(buffer), fits ? Folder(folderLength) + L"\\Flipdeck.Exe" : L"") << folderLength;
        for (std::size_t i = SWITCHER_PATH_CAPACITY; i < std::size(buffer); ++i)
            ASSERT_EQ(buffer[i], L'#') << folderLength;
    }
}

} // namespace
