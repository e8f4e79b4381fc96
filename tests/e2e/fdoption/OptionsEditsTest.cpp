// The options program never loses an edit: one copy however many start, a save
// that meets another program's save, a title handed over while a question is
// open, and a list it could not read.
#include "OptionsRun.h"

namespace {

using namespace options;

// Sets the program's unsaved edits against events from outside: further copies starting, the list
// rewritten or locked by another program, a title handed over in the registry. What the program
// should load is written before Start(), and the conflicting change comes at a chosen moment after
// it, or as a lock taken just before. Most input is real taps and keys, so SetUp also requires
// working real input; a fatal failure there skips the test body. m_program and m_window belong to
// the copy made by Start(), which the test of several copies does not use.
class OptionsEdits : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        ASSERT_TRUE(e2e::RealInputReady());
    }
};

TEST_F(OptionsEdits, CopiesStartedTogetherLeaveOneWindowAndTheOthersEnd)
{
    // Which copy wins is a race, so a single round could pass by luck.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<e2e::Process> copies(3);
        for (e2e::Process& copy : copies)
            ASSERT_TRUE(copy.Start(e2e::ProgramPath(PROGRAM)));
        auto ended = [&] {
            int count = 0;
            for (const e2e::Process& copy : copies)
                count += copy.Running() ? 0 : 1;
            return count;
        };
        EXPECT_TRUE(e2e::WaitUntil([&] { return ended() == 2; }, WAIT_MS)) << ended() << " of 3 ended";
        EXPECT_NE(nullptr, e2e::WaitForWindow(OPTIONS_WINDOW_CLASS, nullptr, WAIT_MS));
        // Counted after two copies have ended, so a window that a losing copy showed briefly is
        // not included.
        EXPECT_EQ(1, CountOptionWindows());
        for (e2e::Process& copy : copies)
            copy.Kill();
        // The next round must begin with no copy alive. Otherwise all three new ones could give
        // way to the old one, and three would end where two are expected.
        ASSERT_TRUE(e2e::WaitUntil([] { return e2e::CountProcessesNamed(PROGRAM) == 0; }, WAIT_MS));
    }
}

TEST_F(OptionsEdits, EnterAfterAnotherProgramSavedAsksAndKeepsBothSaves)
{
    ASSERT_TRUE(WriteExceptList({{L"Calculator", false, false, true}}));
    ASSERT_NE(nullptr, Start());
    // Meanwhile another program saves the list.
    ASSERT_TRUE(WriteExceptList({{L"Calculator", false, false, true}, {L"FromFirst", true, false, false}}));

    ASSERT_TRUE(TapItem(Item(IDC_EXCEPT_ADD)));
    // Typed characters go to whatever has the focus, so typing must wait until the title box has
    // it.
    ASSERT_TRUE(e2e::WaitUntil([&] { return Focus() == Item(IDC_EXCEPT_TITLE); }));
    ASSERT_TRUE(e2e::RealType("FromSecond"));
    // Real keys arrive with a delay; Enter before the last letter would save a shortened title.
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(Item(IDC_EXCEPT_TITLE)) == L"FromSecond"; }))
        << e2e::Narrow(e2e::ControlText(Item(IDC_EXCEPT_TITLE)));
    ASSERT_TRUE(e2e::RealKey("Return"));

    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box) << "Enter saves, and the save sees the other one: "
                            << Describe(ReadExceptList());
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"Another program saved")) << e2e::Narrow(MessageBoxText(box));
    ASSERT_TRUE(TapItem(GetDlgItem(box, IDYES)));

    // The merged list: "Calculator", known to both sides, appears once, "FromFirst" comes from the
    // file, and "FromSecond" follows from the window with no flag set.
    const std::vector<ExceptionEntry> both{
        {L"Calculator", false, false, true}, {L"FromFirst", true, false, false}, {L"FromSecond", false, false, false}};
    EXPECT_TRUE(e2e::WaitUntil([&] { return ReadExceptList() == both; }, WAIT_MS)) << Describe(ReadExceptList());
    EXPECT_TRUE(e2e::WaitUntil([&] { return ListCount() == 3; })) << "the list shows what the file holds";
}

TEST_F(OptionsEdits, TitleHandedOverDuringTheQuestionIsShownOnceItIsAnswered)
{
    const std::vector<ExceptionEntry> saved{{L"Calculator", false, false, true}};
    ASSERT_TRUE(WriteExceptList(saved));
    ASSERT_NE(nullptr, Start());
    // This unsaved tick is what makes closing ask a question.
    ASSERT_TRUE(TapItem(Item(IDC_EXCEPT_HIDE)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsDlgButtonChecked(m_window, IDC_EXCEPT_HIDE) == BST_CHECKED; }));
    ASSERT_TRUE(TapItem(Item(IDC_OPTIONS_CLOSE)));
    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"Save the changes?", MessageBoxText(box));

    // The task switcher's "Add to Exception": the title in the registry, then a second start.
    // Longer than the switcher compares: it is cut where it is taken in.
    const std::wstring title = L"Inbox - " + std::wstring(70, L'x');
    ASSERT_TRUE(e2e::WriteRegistryString(FLIPDECK_KEY, L"Task Ignore", title));
    e2e::Process second;
    ASSERT_TRUE(second.Start(e2e::ProgramPath(PROGRAM)));
    DWORD code = 99;
    // The second copy must have ended before the half second below begins, so that the check
    // covers the time after its part is done. 99 can't be mistaken for the expected exit code 0.
    EXPECT_TRUE(second.WaitExit(WAIT_MS, &code));
    EXPECT_EQ(0u, code);

    // While the question is open the title stays where it was handed over.
    std::wstring handedOver;
    EXPECT_TRUE(e2e::HoldsFor(
        [&] { return e2e::ReadRegistryString(FLIPDECK_KEY, L"Task Ignore", &handedOver) && handedOver == title; }, 500))
        << "taken during the question: " << e2e::Narrow(handedOver);
    // The second start must not have dismissed the question either.
    EXPECT_TRUE(IsWindow(box));

    // No: the edit goes, the window stays and shows the handed-over title.
    ASSERT_TRUE(TapItem(GetDlgItem(box, IDNO)));
    // The title has 8 + 70 = 78 characters; the first 63 remain, which is "Inbox - " and 55 of the
    // x's.
    const std::wstring shown = title.substr(0, 63);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(Item(IDC_EXCEPT_TITLE)) == shown; }, WAIT_MS))
        << e2e::Narrow(e2e::ControlText(Item(IDC_EXCEPT_TITLE)));
    EXPECT_TRUE(IsWindowVisible(m_window));
    EXPECT_TRUE(e2e::ReadRegistryString(FLIPDECK_KEY, L"Task Ignore", &handedOver));
    EXPECT_EQ(L"", handedOver) << "taken once shown";
    // "Calculator" and the handed-over title. The second is only in the window so far: the file is
    // still expected to equal the saved list.
    ASSERT_EQ(2, ListCount());
    // Had the dropped tick survived, the line would begin with "[H - K]".
    EXPECT_EQ(L"[- - K]  Calculator", ListLine(0)) << "the edit the user dropped is gone";
    EXPECT_EQ(saved, ReadExceptList());
}

TEST_F(OptionsEdits, ARenameToAListedTitleIsRefusedAsAddRefusesIt)
{
    ASSERT_TRUE(WriteExceptList({{L"Calculator", false, false, true}, {L"Notes", true, false, false}}));
    ASSERT_NE(nullptr, Start());
    HWND title = Item(IDC_EXCEPT_TITLE);
    ASSERT_TRUE(TapItem(title));
    // The tap puts the caret wherever it lands. From the end, ten BackSpaces, one for each letter
    // of "Calculator", empty the box.
    ASSERT_TRUE(e2e::RealKey("End"));
    for (std::size_t i = 0; i < std::wstring(L"Calculator").size(); ++i)
        ASSERT_TRUE(e2e::RealKey("BackSpace"));
    ASSERT_TRUE(e2e::RealType("Notes"));
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ControlText(title) == L"Notes"; })) << e2e::Narrow(e2e::ControlText(title));
    // Leaving the title box is what brings up the refusal, so the full text must be there before
    // Tab.
    ASSERT_TRUE(e2e::RealKey("Tab"));

    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box) << "the refusal is said";
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"in the list already")) << e2e::Narrow(MessageBoxText(box));
    ASSERT_TRUE(TapItem(GetDlgItem(box, IDOK)));
    // The refused name is taken back in the box as well as kept out of the list, so the two still
    // agree.
    EXPECT_EQ(L"Calculator", e2e::ControlText(title));
    EXPECT_EQ(L"[- - K]  Calculator", ListLine(0));
    EXPECT_EQ(L"[H - -]  Notes", ListLine(1));
    // Nothing was changed, so closing asks nothing.
    PostMessageW(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_program.WaitExit(WAIT_MS)) << ShownMessage();
}

TEST_F(OptionsEdits, AListThatCouldNotBeReadIsNotRewrittenAndCanBeReadAgain)
{
    const std::vector<ExceptionEntry> three{
        {L"Calculator", false, false, true}, {L"Notes", true, false, false}, {L"Inbox", false, true, false}};
    ASSERT_TRUE(WriteExceptList(three));
    // Another program holds the file, sharing it with nobody.
    HANDLE held = CreateFileW(ExceptPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // With a share mode of 0 every other open of the file fails until the handle is closed, so it
    // is taken before the program starts and reads the list.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_NE(nullptr, Start());
    HWND box = WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(L"could not be read")) << e2e::Narrow(MessageBoxText(box));
    ASSERT_NE(nullptr, GetDlgItem(box, IDRETRY)) << "it offers to read the file again";
    ASSERT_TRUE(TapItem(GetDlgItem(box, IDCANCEL)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(box); }));
    // Released before the save. With the lock still in place the file would stay unchanged anyway,
    // and the check below would prove nothing.
    CloseHandle(held);

    // Only a gesture changes; the list shown is empty because it was never read.
    SendMessageW(Item(IDC_GESTURE_FIRST_COMBO), CB_SETCURSEL, 1, 0);
    PostMessageW(Item(IDC_OPTIONS_SAVE), BM_CLICK, 0, 0);
    DWORD tap = 99;
    // The stored 1 shows that the save really ran, so the untouched list isn't just a save that
    // never happened.
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadRegistryDword(FLIPDECK_KEY, L"Tab", &tap) && tap == 1; }, WAIT_MS));
    EXPECT_EQ(three, ReadExceptList()) << "the list that was never read is left as it is";
    // Ended before the second Start(), since a copy still running would make the new one give way.
    m_program.Kill();
    ASSERT_TRUE(e2e::WaitUntil([] { return e2e::CountProcessesNamed(PROGRAM) == 0; }, WAIT_MS));

    // Read again once the other program lets go.
    held = CreateFileW(ExceptPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_NE(nullptr, Start());
    box = WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    // Let go while the box is open and before Retry is tapped, or the second read would meet the
    // same lock.
    CloseHandle(held);
    ASSERT_TRUE(TapItem(GetDlgItem(box, IDRETRY)));
    // All three records appear without a restart, so Retry reads the file afresh.
    EXPECT_TRUE(e2e::WaitUntil([&] { return ListCount() == 3; }, WAIT_MS)) << ListCount();
}

}  // namespace
