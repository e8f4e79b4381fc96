// The options program: taking over the title handed over in "Task Ignore",
// saving "Except.data" as the task switcher reads it, refusing visibly to
// overwrite a read-only or damaged list silently, and fitting the screen.
#include "OptionsRun.h"

namespace {

using namespace options;

// Drives the real program from outside: a test prepares the exception file or the registry, calls
// Start(), works the controls by message or real tap, and then checks file bytes, registry values
// and message boxes. The preparation comes first because the checks are about what the program
// finds when it starts. The base fixture clears file and key around each test and holds m_window,
// which Item() needs, so controls are reachable only after Start(). Save clicks are posted, not
// sent: a sent click returns only when its handler does, and a message box opened there would
// block the test.
class FdOption : public OptionsFixture {};

TEST_F(FdOption, AddToExceptionOpensAPrefilledRecordAndSavingWritesItForTheSwitcher)
{
    // The seeded record differs from the handed-over title, so a count of 2 with index 1 selected
    // shows that "Notes" was added behind "Calculator" and did not replace it.
    ASSERT_TRUE(WriteBytes(ExceptPath(), EncodeExceptFile({{L"Calculator", false, false, true}})));
    ASSERT_TRUE(e2e::WriteRegistryString(FLIPDECK_KEY, L"Task Ignore", L"Notes"));

    ASSERT_NE(nullptr, Start());
    EXPECT_EQ(L"FD Option", e2e::WindowTitle(m_window));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(Item(IDC_EXCEPT_TITLE)) == L"Notes"; }))
        << e2e::Narrow(e2e::ControlText(Item(IDC_EXCEPT_TITLE)));
    EXPECT_EQ(2, ListCount());
    EXPECT_EQ(1, SendMessageW(Item(IDC_EXCEPT_LIST), LB_GETCURSEL, 0, 0));
    // Starts as neither the title nor empty, so the check below passes only if the read really
    // stored an empty string.
    std::wstring handedOver = L"?";
    EXPECT_TRUE(e2e::ReadRegistryString(FLIPDECK_KEY, L"Task Ignore", &handedOver));
    EXPECT_EQ(L"", handedOver) << "the title is taken over once";

    ASSERT_TRUE(TapItem(Item(IDC_EXCEPT_HIDE)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsDlgButtonChecked(m_window, IDC_EXCEPT_HIDE) == BST_CHECKED; }));
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    const std::vector<ExceptionEntry> expected{{L"Calculator", false, false, true}, {L"Notes", true, false, false}};
    Bytes bytes;
    // Whole files are compared, so record order and flags count too. The tick on "Hide" is what
    // makes "Notes" {true, false, false}. The last bytes read stay in the outer variable for the
    // failure text.
    EXPECT_TRUE(e2e::WaitUntil([&] { return (bytes = ReadExceptBytes()) == EncodeExceptFile(expected); }, WAIT_MS))
        << Describe(DecodeExceptFile(bytes).entries) << ShownMessage();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ExceptPath() + L".new").c_str()));

    // Saved: closing asks nothing and ends the program.
    PostMessageW(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_program.WaitExit(WAIT_MS));
}

TEST_F(FdOption, SavingOverAReadOnlyListFailsVisiblyAndLeavesItUnchanged)
{
    const Bytes old = EncodeExceptFile({{L"Calculator", true, false, false}});
    ASSERT_TRUE(WriteBytes(ExceptPath(), old));
    // Set only after the write, because CREATE_ALWAYS cannot open a read-only file for writing.
    // RemoveExceptFile() clears the attribute again, as DeleteFileW refuses such a file.
    ASSERT_TRUE(SetFileAttributesW(ExceptPath().c_str(), FILE_ATTRIBUTE_READONLY));

    ASSERT_NE(nullptr, Start());
    ASSERT_EQ(1, ListCount());
    PostMessageW(Item(IDC_EXCEPT_ADD), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ListCount() == 2; }));
    // Sent, not posted, so the text is in place before the save click is handled.
    SendMessageW(Item(IDC_EXCEPT_TITLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inbox"));
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box) << "the failure is shown";
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"could not")) << e2e::Narrow(MessageBoxText(box));
    // Checked while the box is still open: the failed save must not have touched a byte by the
    // time it is reported.
    EXPECT_EQ(old, ReadExceptBytes());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((ExceptPath() + L".new").c_str()));

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(2, ListCount()) << "the edit is still there to save elsewhere or later";
}

TEST_F(FdOption, DamagedListIsReportedBeforeAnythingIsOverwritten)
{
    Bytes damaged = EncodeExceptFile({{L"One", true, false, false}, {L"Two", false, true, false}});
    damaged[0] = 9;  // nine announced, two present
    ASSERT_TRUE(WriteBytes(ExceptPath(), damaged));

    ASSERT_NE(nullptr, Start());
    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"damaged")) << e2e::Narrow(MessageBoxText(box));
    // Loading alone must not repair the file: the wrong count is still there before the box is
    // answered.
    EXPECT_EQ(damaged, ReadExceptBytes());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(2, ListCount()) << "the complete records are kept";
}

TEST_F(FdOption, EveryControlOfBothPagesLiesOnTheScreenBelowTheTaskbar)
{
    ASSERT_NE(nullptr, Start());
    const SIZE screen = e2e::ScreenSize();
    // The limit grows with the screen scale: at scale 2 a control's top must be at 52 or lower.
    const int taskbar = 26 * e2e::ScreenScale();
    // A failed ASSERT in here leaves only the lambda, so the remaining controls are still checked.
    auto expectOnScreen = [&](int id) {
        HWND control = Item(id);
        ASSERT_NE(nullptr, control) << id;
        const RECT r = e2e::WindowRect(control);
        EXPECT_GE(r.left, 0) << id;
        EXPECT_GE(r.top, taskbar) << id;
        EXPECT_LE(r.right, screen.cx) << id;
        EXPECT_LT(r.top, r.bottom) << id;
        // Relies on the combo ids being the highest ones passed in. Another control with a higher
        // id would have only its top 24 scaled pixels checked.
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
        // Thread 0 asks for the foreground thread, so this also waits until the program is in
        // front. cbSize must be filled in or the call fails.
        GUITHREADINFO info{sizeof(info)};
        return GetGUIThreadInfo(0, &info) && info.hwndFocus == Item(IDC_OPTIONS_TAB);
    }));
    // Keys go to the focused window, so this must follow the wait above.
    e2e::KeyPress(VK_RIGHT);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(Item(IDC_PANEL_FIRST_CHECK)) != FALSE; }));
    for (int i = 0; i < 5; ++i) {
        // The five check boxes have consecutive ids, from the first to the first plus 4.
        expectOnScreen(IDC_PANEL_FIRST_CHECK + i);
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(m_window, IDC_PANEL_FIRST_CHECK + i)) << "shown by default";
    }
    // The fixture has reset the key, so these are the program's own defaults and not saved
    // choices.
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
    // Neither BM_SETCHECK nor CB_SETCURSEL notifies the parent window, so the save has to pick up
    // the controls' state itself. Index 1 is expected back as the value 1 in "Tab".
    SendMessageW(Item(IDC_GESTURE_FIRST_COMBO), CB_SETCURSEL, 1, 0);
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);
    DWORD today = 99, tap = 99;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        // Waits only until both values exist; what they hold is checked afterwards, and 99 can't
        // pass for either.
        return e2e::ReadRegistryDword(FLIPDECK_KEY, L"Today", &today) && e2e::ReadRegistryDword(FLIPDECK_KEY, L"Tab", &tap);
    }, WAIT_MS));
    EXPECT_EQ(0u, today);
    EXPECT_EQ(1u, tap);
    DWORD untouched = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Close Btn", &untouched)) << "unchanged values are not written";
}

TEST_F(FdOption, SettingsOverAReadOnlyKeyFailVisiblyAndTheListIsStillSaved)
{
    // In place before the program starts. As a local it is gone before TearDown resets the key.
    e2e::ReadOnlyRegistryKey readOnly(FLIPDECK_KEY);
    ASSERT_TRUE(readOnly.Applied());
    ASSERT_NE(nullptr, Start());
    PostMessageW(Item(IDC_EXCEPT_ADD), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ListCount() == 1; }));
    SendMessageW(Item(IDC_EXCEPT_TITLE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inbox"));
    SendMessageW(Item(IDC_PANEL_FIRST_CHECK + 4), BM_SETCHECK, BST_UNCHECKED, 0);
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);

    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box) << "the failure is shown";
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"settings could not be saved"))
        << e2e::Narrow(MessageBoxText(box));
    DWORD today = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Today", &today));
    // No wait is needed: the list must already be on disk when the settings failure is shown. The
    // size is asserted first because at(0) throws on an empty list.
    ASSERT_EQ(1u, ReadExceptList().size());
    EXPECT_EQ(L"Inbox", ReadExceptList().at(0).title);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
}

}  // namespace
