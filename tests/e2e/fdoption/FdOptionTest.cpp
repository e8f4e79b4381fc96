// The options program: taking over the title handed over in "Task Ignore",
// saving "Except.data" as the task switcher reads it, refusing visibly to
// overwrite a read-only or damaged list silently, and fitting the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "e2e.h"
#include "fdoption/core/ExceptFile.h"
#include "fdoption/win32/OptionsIds.h"

namespace {

const wchar_t FLIPDECK_KEY[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";
const wchar_t PROGRAM[] = L"FD Option.exe";
constexpr DWORD WAIT_MS = 10000;

using Bytes = std::vector<std::uint8_t>;

std::wstring ExceptPath()
{
    return e2e::ProgramPath(L"Except.data");
}

bool WriteFileBytes(const std::wstring& path, const Bytes& bytes)
{
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

bool ReadFileBytes(const std::wstring& path, Bytes& bytes)
{
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return false;
    bytes.clear();
    std::uint8_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return true;
}

void RemoveExceptFile()
{
    SetFileAttributesW(ExceptPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(ExceptPath().c_str());
    DeleteFileW((ExceptPath() + L".new").c_str());
}

bool WriteTaskIgnore(const std::wstring& title)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FLIPDECK_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != 0)
        return false;
    const LONG result = RegSetValueExW(key, L"Task Ignore", 0, REG_SZ, reinterpret_cast<const BYTE*>(title.c_str()),
                                       static_cast<DWORD>((title.size() + 1) * 2));
    RegCloseKey(key);
    return result == 0;
}

POINT Centre(HWND control)
{
    const RECT r = e2e::WindowRect(control);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The message box the program shows, as the user sees it: its text.
HWND WaitForMessageBox(DWORD pid)
{
    HWND box = nullptr;
    e2e::WaitUntil(
        [&] {
            for (HWND w : e2e::WindowsOfProcess(pid)) {
                if (e2e::WindowClass(w) == L"#32770") {
                    box = w;
                    return true;
                }
            }
            return false;
        },
        WAIT_MS);
    return box;
}

std::wstring MessageBoxText(HWND box)
{
    return e2e::ControlText(GetDlgItem(box, 0xFFFF));
}

std::string Describe(const std::vector<ExceptionEntry>& entries)
{
    std::string text = std::to_string(entries.size()) + " records:";
    for (const ExceptionEntry& e : entries)
        text += " [" + e2e::Narrow(e.title) + " " + std::to_string(e.hide) + std::to_string(e.minimise) +
                std::to_string(e.keep) + "]";
    return text;
}

// For a failure report: the text of a message box the program shows, if any.
std::string ShownMessage(DWORD pid)
{
    for (HWND w : e2e::WindowsOfProcess(pid)) {
        if (e2e::WindowClass(w) == L"#32770")
            return " message: " + e2e::Narrow(e2e::ControlText(GetDlgItem(w, 0xFFFF)));
    }
    return "";
}

class FdOption : public testing::Test {
protected:
    void SetUp() override
    {
        e2e::KillProcessesNamed(PROGRAM);
        e2e::ResetSuiteRegistry();
        RemoveExceptFile();
    }
    void TearDown() override
    {
        m_program.Kill();
        e2e::KillProcessesNamed(PROGRAM);
        RemoveExceptFile();
        e2e::ResetSuiteRegistry();
    }

    HWND Start()
    {
        if (!m_program.Start(e2e::ProgramPath(PROGRAM)))
            return nullptr;
        m_window = e2e::WaitForWindow(OPTIONS_WINDOW_CLASS, L"FD Option", WAIT_MS);
        // The window is found as soon as it exists; it is ready once it shows.
        if (!m_window || !e2e::WaitUntil([&] { return IsWindowVisible(m_window) != FALSE; }, WAIT_MS))
            return nullptr;
        m_program.WaitIdle(WAIT_MS);
        return m_window;
    }
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    int ListCount() const { return static_cast<int>(SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETCOUNT, 0, 0)); }
    // A tap, then the wait until the control has let the mouse go, so the next tap reaches its own target.
    void TapItem(int id) const
    {
        e2e::Tap(Centre(Item(id)));
        const DWORD thread = GetWindowThreadProcessId(m_window, nullptr);
        e2e::WaitUntil([&] {
            GUITHREADINFO info{sizeof(info)};
            return GetGUIThreadInfo(thread, &info) && info.hwndCapture == nullptr;
        });
    }

    e2e::Process m_program;
    HWND m_window = nullptr;
};

TEST_F(FdOption, AddToExceptionOpensAPrefilledRecordAndSavingWritesItForTheSwitcher)
{
    ASSERT_TRUE(WriteFileBytes(ExceptPath(), EncodeExceptFile({{L"Calculator", false, false, true}})));
    ASSERT_TRUE(WriteTaskIgnore(L"Notes"));

    ASSERT_NE(nullptr, Start());
    EXPECT_EQ(L"FD Option", e2e::WindowTitle(m_window));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(Item(IDC_EXCEPT_TITLE)) == L"Notes"; }))
        << e2e::Narrow(e2e::ControlText(Item(IDC_EXCEPT_TITLE)));
    EXPECT_EQ(2, ListCount());
    EXPECT_EQ(1, SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETCURSEL, 0, 0));
    std::wstring handedOver = L"?";
    EXPECT_TRUE(e2e::ReadRegistryString(FLIPDECK_KEY, L"Task Ignore", &handedOver));
    EXPECT_EQ(L"", handedOver) << "the title is taken over once";

    TapItem(IDC_EXCEPT_HIDE);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsDlgButtonChecked(m_window, IDC_EXCEPT_HIDE) == BST_CHECKED; }));
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    const std::vector<ExceptionEntry> expected{{L"Calculator", false, false, true}, {L"Notes", true, false, false}};
    Bytes bytes;
    EXPECT_TRUE(e2e::WaitUntil([&] { return ReadFileBytes(ExceptPath(), bytes) && bytes == EncodeExceptFile(expected); },
                               WAIT_MS))
        << Describe(DecodeExceptFile(bytes).entries) << ShownMessage(m_program.Id());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ExceptPath() + L".new").c_str()));

    // Saved: closing asks nothing and ends the program.
    PostMessageW(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_program.WaitExit(WAIT_MS));
}

TEST_F(FdOption, SavingOverAReadOnlyListFailsVisiblyAndLeavesItUnchanged)
{
    const Bytes old = EncodeExceptFile({{L"Calculator", true, false, false}});
    ASSERT_TRUE(WriteFileBytes(ExceptPath(), old));
    ASSERT_TRUE(SetFileAttributesW(ExceptPath().c_str(), FILE_ATTRIBUTE_READONLY));

    ASSERT_NE(nullptr, Start());
    ASSERT_EQ(1, ListCount());
    PostMessageW(Item(IDC_EXCEPT_ADD), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ListCount() == 2; }));
    SendMessageW(Item(IDC_EXCEPT_TITLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inbox"));
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    HWND box = WaitForMessageBox(m_program.Id());
    ASSERT_NE(nullptr, box) << "the failure is shown";
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"could not")) << e2e::Narrow(MessageBoxText(box));
    Bytes now;
    ASSERT_TRUE(ReadFileBytes(ExceptPath(), now));
    EXPECT_EQ(old, now);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ExceptPath() + L".new").c_str()));

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(2, ListCount()) << "the edit is still there to save elsewhere or later";
}

TEST_F(FdOption, DamagedListIsReportedBeforeAnythingIsOverwritten)
{
    Bytes damaged = EncodeExceptFile({{L"One", true, false, false}, {L"Two", false, true, false}});
    damaged[0] = 9;  // nine announced, two present
    ASSERT_TRUE(WriteFileBytes(ExceptPath(), damaged));

    ASSERT_NE(nullptr, Start());
    HWND box = WaitForMessageBox(m_program.Id());
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"damaged")) << e2e::Narrow(MessageBoxText(box));
    Bytes now;
    ASSERT_TRUE(ReadFileBytes(ExceptPath(), now));
    EXPECT_EQ(damaged, now);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(2, ListCount()) << "the complete records are kept";
}

TEST_F(FdOption, EveryControlOfBothPagesLiesOnTheScreenBelowTheTaskbar)
{
    ASSERT_NE(nullptr, Start());
    const SIZE screen = e2e::ScreenSize();
    const int taskbar = 26 * e2e::ScreenScale();
    auto expectOnScreen = [&](int id) {
        HWND control = Item(id);
        ASSERT_NE(nullptr, control) << id;
        const RECT r = e2e::WindowRect(control);
        EXPECT_GE(r.left, 0) << id;
        EXPECT_GE(r.top, taskbar) << id;
        EXPECT_LE(r.right, screen.cx) << id;
        EXPECT_LT(r.top, r.bottom) << id;
        if (id < IDC_GESTURE_FIRST_COMBO)  // a closed drop-down list is shorter than its window
            EXPECT_LE(r.bottom, screen.cy) << id;
        else
            EXPECT_LE(r.top + 24 * e2e::ScreenScale(), screen.cy) << id;
    };
    for (int id : {IDC_OPTIONS_TAB, IDC_OPTIONS_SAVE, IDC_OPTIONS_CLOSE, IDC_EXCEPT_LIST, IDC_EXCEPT_TITLE,
                   IDC_EXCEPT_HIDE, IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_ADD, IDC_EXCEPT_REMOVE})
        expectOnScreen(id);

    // The second page: the five panel settings and the three gestures with their meanings.
    // Tapping the open tab's header gives the tab control the focus; the arrow key moves on.
    const RECT tab = e2e::WindowRect(Item(IDC_OPTIONS_TAB));
    e2e::Tap(POINT{tab.left + 8 * e2e::ScreenScale(), tab.top + 8 * e2e::ScreenScale()});
    ASSERT_TRUE(e2e::WaitUntil([&] {
        GUITHREADINFO info{sizeof(info)};
        return GetGUIThreadInfo(0, &info) && info.hwndFocus == Item(IDC_OPTIONS_TAB);
    }));
    e2e::KeyPress(VK_RIGHT);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(Item(IDC_PANEL_FIRST_CHECK)) != FALSE; }));
    for (int i = 0; i < 5; ++i) {
        expectOnScreen(IDC_PANEL_FIRST_CHECK + i);
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_window, IDC_PANEL_FIRST_CHECK + i)) << "shown by default";
    }
    const wchar_t* const defaults[3] = {L"0: nothing", L"2: show task list", L"0: nothing"};
    for (int i = 0; i < 3; ++i) {
        expectOnScreen(IDC_GESTURE_FIRST_COMBO + i);
        EXPECT_EQ(defaults[i], e2e::ControlText(Item(IDC_GESTURE_FIRST_COMBO + i)));
    }
    EXPECT_FALSE(IsWindowVisible(Item(IDC_EXCEPT_LIST)));
}

TEST_F(FdOption, PanelSettingsAndGesturesAreSavedToTheSwitchersKey)
{
    ASSERT_NE(nullptr, Start());
    // Untick "Today" and choose "close" for a tap through the controls' own messages.
    SendMessageW(Item(IDC_PANEL_FIRST_CHECK + 4), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(Item(IDC_GESTURE_FIRST_COMBO), CB_SETCURSEL, 1, 0);
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);
    DWORD today = 99, tap = 99;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return e2e::ReadRegistryDword(FLIPDECK_KEY, L"Today", &today) && e2e::ReadRegistryDword(FLIPDECK_KEY, L"Tab", &tap);
    }, WAIT_MS));
    EXPECT_EQ(0u, today);
    EXPECT_EQ(1u, tap);
    DWORD untouched = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Close Btn", &untouched)) << "unchanged values are not written";
}

TEST_F(FdOption, SettingsOverAReadOnlyKeyFailVisiblyAndTheListIsStillSaved)
{
    e2e::ReadOnlyRegistryKey readOnly(FLIPDECK_KEY);
    ASSERT_TRUE(readOnly.Applied());
    ASSERT_NE(nullptr, Start());
    PostMessageW(Item(IDC_EXCEPT_ADD), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ListCount() == 1; }));
    SendMessageW(Item(IDC_EXCEPT_TITLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inbox"));
    SendMessageW(Item(IDC_PANEL_FIRST_CHECK + 4), BM_SETCHECK, BST_UNCHECKED, 0);
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    HWND box = WaitForMessageBox(m_program.Id());
    ASSERT_NE(nullptr, box) << "the failure is shown";
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"settings could not be saved"))
        << e2e::Narrow(MessageBoxText(box));
    DWORD today = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Today", &today));
    Bytes saved;
    ASSERT_TRUE(ReadFileBytes(ExceptPath(), saved));
    EXPECT_EQ(L"Inbox", DecodeExceptFile(saved).entries.at(0).title);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
}

}  // namespace
