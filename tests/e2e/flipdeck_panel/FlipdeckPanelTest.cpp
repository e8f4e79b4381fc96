// The task switcher's panel against the stand-in shell and test windows: its
// place and size, its rows, taps, the hold menu, keys and the soft reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PanelRun.h"
#include "e2e.h"

namespace {

constexpr COLORREF HIGHLIGHT = PANEL_HIGHLIGHT;
constexpr COLORREF BLACK = PANEL_BLACK;

struct ExceptionEntry {
    std::wstring title;
    bool hide = false;
    bool minimise = false;
    bool keep = false;
};

// Except.data: a count, then 532-byte records {title[260] UTF-16, hide, minimise, keep}.
bool WriteExceptionList(const std::vector<ExceptionEntry>& entries)
{
    // Starting from zeros ends each title without writing a terminator, which takes titles of at
    // most 259 characters. A list of three entries takes 4 + 3 * 532 = 1600 bytes.
    std::vector<unsigned char> bytes(4 + 532 * entries.size(), 0);
    const std::int32_t count = static_cast<std::int32_t>(entries.size());
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The second record starts at byte 4 + 532 = 536, so its flags, 520 bytes further on,
        // start at 1056.
        unsigned char* record = bytes.data() + 4 + 532 * i;
        std::memcpy(record, entries[i].title.c_str(), entries[i].title.size() * 2);
        // Each bool is widened to 32 bits, in the order the record keeps them; copying the
        // struct's own bools would give single bytes.
        const std::int32_t flags[3] = {entries[i].hide, entries[i].minimise, entries[i].keep};
        std::memcpy(record + 520, flags, sizeof(flags));
    }
    // Binary mode matters: in text mode any byte of value 10 would gain a carriage return and
    // shift everything behind it.
    FILE* f = _wfopen(e2e::ProgramPath(L"Except.data").c_str(), L"wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

class FlipdeckPanel : public PanelRun {
protected:
    // The last window listed ends up in front and the panel lists front to back, so rows run
    // against the order given here: of three windows, the first is on row 3 when Today is shown.
    // Waiting for the front window settles that order before the panel reads it. A failed ASSERT
    // in this helper leaves only the helper, not the calling test.
    void StartAppWindows(const std::vector<e2e::TestWindow>& windows)
    {
        ASSERT_TRUE(m_apps.Start(windows));
        m_tasks = static_cast<int>(windows.size());
        HWND front = m_apps.Window(m_tasks - 1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
    }

    int Top() const { return T(); }
    // Centre of row j (row 0 is Today).
    POINT RowCentre(int row) const { return Centre(Row(row)); }
    // A point of row j's highlight fill that no text covers.
    POINT RowFillPoint(int row) const { return At(132 * m_s, T() + m_s + 20 * m_s * row + 4 * m_s); }
    // Tasks count from 0 and leave out the Today row, unlike the rows of RowCentre.
    POINT CloseIconCentre(int task) const { return Centre(CloseIcon(task)); }
    // k counts from the right: 0 is the power icon at x = 151·S, 1 the soft reset at 131·S. The
    // icons sit below the list, so the caller passes the number of task rows shown; the 1 added is
    // the Today row. One task gives a list 40·S high.
    POINT CommandIconCentre(int k, int tasks) const
    {
        const int listHeight = 20 * m_s * (1 + tasks);
        return At(151 * m_s - 20 * m_s * k, T() + listHeight + 34 * m_s);
    }
    bool PixelIs(POINT pt, COLORREF color) const { return e2e::ScreenPixel(pt.x, pt.y) == color; }

    HWND WaitForQuestion() { return e2e::WaitForOtherWindow(m_panelProcess.Id(), m_panel); }

    // Answers with the system box's buttons, or taps the skinned box's: Yes and
    // No share the row 10·S above its bottom edge.
    void Answer(HWND box, int id)
    {
        // Only the system box has a control with this id. The command is posted, not sent, so the
        // test does not wait inside the box's own handling of it.
        if (::GetDlgItem(box, id)) {
            ::PostMessageW(box, WM_COMMAND, id, 0);
            return;
        }
        RECT last{};
        // The box grows into place; wait until it stands still at full width.
        ASSERT_TRUE(e2e::WaitUntil([&] {
            const RECT rc = e2e::WindowRect(box);
            // Two polls in a row must give the same rectangle, and the width test keeps a box that
            // has not yet grown from passing as settled.
            const bool still = std::memcmp(&rc, &last, sizeof(rc)) == 0 && rc.right - rc.left >= 236 * m_s;
            last = rc;
            return still;
        }, 5000));
        RECT client{};
        ::GetClientRect(box, &client);
        // Any id but IDYES takes the No position. A client area 100 high at scale 1 gives (160,
        // 84) for No, still to be turned into screen coordinates.
        POINT pt{id == IDYES ? 76 * m_s : 160 * m_s, client.bottom - 16 * m_s};
        ::ClientToScreen(box, &pt);
        e2e::Tap(pt);
    }
};

// Six windows open but three rows are expected: Hidden Delta, Phone and Static Echo must be left
// out, each for a different reason. Only the first is named in the exception list.
TEST_F(FlipdeckPanel, ListsQualifyingWindowsFrontToBackAtTheRightEdge)
{
    ASSERT_TRUE(WriteExceptionList({{L"Hidden Delta", true, false, false}}));
    StartAppWindows({{L"Alpha"}, {L"Hidden Delta"}, {L"Bravo"}, {L"Phone"},
                                              {L"Static Echo", L"Static"}, {L"Charlie"}});
    OpenPanel();
    // Three tasks and the Today row under the button bar.
    const RECT expected{m_screen.cx - 162 * m_s, 0, m_screen.cx, 23 * m_s + 20 * m_s * 4 + 45 * m_s};
    // On a 240 pixel wide screen at scale 1 the left edge is 240 - 162 = 78 and the bottom 23 + 80
    // + 45 = 148.
    EXPECT_EQ(m_rect.left, expected.left);
    EXPECT_EQ(m_rect.top, expected.top);
    EXPECT_EQ(m_rect.right, expected.right);
    EXPECT_EQ(m_rect.bottom, expected.bottom);
    // Missing settings are created with 1.
    for (const wchar_t* name : {L"Close Btn", L"Minimize Btn", L"Close All But Active Btn", L"Close All Btn", L"Today"}) {
        // Starts at 0 so that a failed read cannot pass for the expected 1.
        DWORD value = 0;
        EXPECT_TRUE(e2e::ReadRegistryDword(FLIPDECK_KEY, name, &value)) << e2e::Narrow(name);
        EXPECT_EQ(value, 1u) << e2e::Narrow(name);
    }

    // Front to back: Charlie, Bravo, Alpha; the third row is the backmost.
    e2e::Tap(RowCentre(3));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

// Row 2 of three tasks is Bravo, neither the front window nor the backmost, so a tap that lands
// one row off brings up the wrong window.
TEST_F(FlipdeckPanel, TapOnRowBringsItsWindowForwardAndCloses)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    e2e::Tap(RowCentre(2));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(1); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, CloseIconClosesItsTaskWithoutActivatingIt)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    // Starting the windows has already logged activations, so only lines added from here on count
    // against the panel.
    const size_t before = m_apps.LinesOf(1).size();
    e2e::Tap(CloseIconCentre(1));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(1), "CLOSE"); }));
    EXPECT_TRUE(PanelClosed());
    const std::vector<std::string> lines = m_apps.LinesOf(1);
    for (size_t i = before; i < lines.size(); ++i) {
        // rfind with position 0 matches only at the start of the line. Lines that begin with
        // ACTIVATE 0 are let through.
        EXPECT_NE(lines[i].rfind("ACTIVATE 1", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].rfind("ACTIVATE 2", 0), 0u) << lines[i];
    }
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(2), "CLOSE"));
}

// Only windows 1 and 4, the plain ones, may be closed; each of the other three carries a different
// one of the flags.
TEST_F(FlipdeckPanel, CloseAllLeavesFlaggedTasksAndBringsTodayForward)
{
    ASSERT_TRUE(WriteExceptionList({{L"Hide Me", true, false, false},
                                    {L"Mini Me", false, true, false},
                                    {L"Keep Me", false, false, true}}));
    StartWindows({L"Keep Me", L"Plain One", L"Mini Me", L"Hide Me", L"Plain Two"});
    OpenPanel();
    e2e::Tap(At(84 * m_s, 12 * m_s));  // Close All, the leftmost button
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return e2e::HasLine(m_apps.LinesOf(1), "CLOSE") && e2e::HasLine(m_apps.LinesOf(4), "CLOSE");
    }));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
    // Looked at only after both plain windows have logged CLOSE and the panel is gone, so a late
    // request is less likely to be missed.
    for (int flagged : {0, 2, 3})
        EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(flagged), "CLOSE")) << flagged;
}

TEST_F(FlipdeckPanel, HoldOnRowOffersAddToException)
{
    StartWindows({L"Alpha", L"Bravo", L"Charlie"});
    OpenPanel();
    const POINT row = RowCentre(3);  // Alpha
    e2e::MoveTo(row);
    e2e::Press(row);
    HWND menu = nullptr;
    // Taken after the press, so the time measured is never longer than the real hold. The unsigned
    // subtraction stays right when the tick count wraps.
    const DWORD pressed = ::GetTickCount();
    ASSERT_TRUE(e2e::WaitUntil([&] {
        // #32768 is the window class Windows gives to menus.
        menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }, 3000)) << "no hold menu";
    EXPECT_GE(::GetTickCount() - pressed, 300u);
    // The finger is lifted only once the menu is up; an earlier release would make this an
    // ordinary tap on Alpha's row.
    e2e::Release(row);
    const RECT rc = e2e::WindowRect(menu);
    e2e::Tap(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});

    ExpectHandedToOptions(L"Alpha");
}

TEST_F(FlipdeckPanel, SoftResetAnsweredNoRestartsNothing)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    // Drops earlier lines, so that a RESTART found later can only come from this question.
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(1, 1));
    HWND box = WaitForQuestion();
    ASSERT_NE(box, nullptr);
    Answer(box, IDNO);
    // The panel's closing shows that the answer has been dealt with; only then does a missing
    // RESTART mean anything.
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::HasLine(m_shell.Lines(), "RESTART"));
}

TEST_F(FlipdeckPanel, SoftResetAnsweredYesRequestsARestart)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(1, 1));
    HWND box = WaitForQuestion();
    ASSERT_NE(box, nullptr);
    Answer(box, IDYES);
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "RESTART"));
    EXPECT_TRUE(PanelClosed());
}

// With two tasks the focus runs from the Close button through Today (row 0) and Bravo (row 1) to
// Alpha (row 2). Each wait for a highlight lets the panel repaint before the next check.
TEST_F(FlipdeckPanel, DirectionPadMovesTheFocusAndReturnActs)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // Down from no focus: the Close button, its grown rectangle filled.
    e2e::KeyPress(VK_DOWN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(At(139 * m_s, 12 * m_s), HIGHLIGHT); }));
    e2e::KeyPress(VK_DOWN);  // the Today row
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(0), HIGHLIGHT); }));
    EXPECT_FALSE(PixelIs(At(139 * m_s, 12 * m_s), HIGHLIGHT));
    e2e::KeyPress(VK_DOWN);  // Bravo
    e2e::KeyPress(VK_DOWN);  // Alpha
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(2), HIGHLIGHT); }));
    e2e::KeyPress(VK_UP);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(1), HIGHLIGHT); }));
    // Checked after row 1 has lit up: the focus must have moved, not spread over both rows.
    EXPECT_FALSE(PixelIs(RowFillPoint(2), HIGHLIGHT));
    e2e::KeyPress(VK_DOWN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(2), HIGHLIGHT); }));
    e2e::KeyPress(VK_RETURN);
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, ClosesWhenAnotherWindowComesForward)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    const RECT other = e2e::WindowRect(m_apps.Window(1));
    // The tap must land on Bravo's window and not on the panel, so the point has to lie left of
    // the panel's edge.
    ASSERT_LT(other.left + 10, m_rect.left);
    e2e::Tap(POINT{other.left + 10, other.top + 40 * m_s});
    EXPECT_TRUE(PanelClosed());
    EXPECT_EQ(::GetForegroundWindow(), m_apps.Window(1));
}

TEST_F(FlipdeckPanel, PressedRowIsFilledWithTheHighlight)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    // Shows that the fill seen below comes from the press and was not there already.
    EXPECT_FALSE(PixelIs(RowFillPoint(0), HIGHLIGHT));
    const POINT today = RowCentre(0);
    e2e::MoveTo(today);
    e2e::Press(today);
    EXPECT_TRUE(e2e::WaitUntil([&] { return PixelIs(RowFillPoint(0), HIGHLIGHT); }));
    // Lifting on the same spot completes the tap, so Today comes forward; until then the row is
    // held down and stays filled.
    e2e::Release(today);
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
}

}  // namespace

namespace {

TEST_F(FlipdeckPanel, TurningTheScreenReanchorsThePanelWithTheSameTasks)
{
    if (m_screen.cx != 240 || m_screen.cy != 320)
        GTEST_SKIP() << "turns a 240x320 screen";
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    const int height = m_rect.bottom - m_rect.top;
    ASSERT_TRUE(e2e::SetScreenSize(320, 240));
    // The result is kept rather than asserted at once, so that the screen is turned back before a
    // failure is reported.
    const bool moved = e2e::WaitUntil([&] {
        const RECT rc = e2e::WindowRect(m_panel);
        // The left edge moves to 320 - 162 = 158. An unchanged height stands for the same number
        // of rows.
        return rc.right == 320 && rc.left == 320 - 162 && rc.bottom - rc.top == height;
    });
    e2e::RestoreScreenSize();
    EXPECT_TRUE(moved);
}

}  // namespace

namespace {

// Bravo was started last and is the front task, so it alone may receive CLOSE.
TEST_F(FlipdeckPanel, CloseButtonClosesTheFrontTask)
{
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    e2e::Tap(At(150 * m_s, 12 * m_s));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(1), "CLOSE"); }));
    EXPECT_TRUE(PanelClosed());
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckPanel, MinimizeWithOneTaskBringsTodayForward)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    e2e::Tap(At(128 * m_s, 12 * m_s));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_shell.Today(); }));
    EXPECT_TRUE(PanelClosed());
    // Together with the missing CLOSE below, this tells a window that lost activation from one
    // that was asked to close.
    EXPECT_TRUE(e2e::HasLine(m_apps.LinesOf(0), "ACTIVATE 0 self"));
    EXPECT_FALSE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
}

TEST_F(FlipdeckPanel, PowerIconRequestsSuspendAndLeavesThePanelOpen)
{
    StartWindows({L"Alpha"});
    OpenPanel();
    m_shell.ClearLog();
    e2e::Tap(CommandIconCentre(0, 1));
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "SUSPEND"));
    // Checked after SUSPEND has been logged, when the tap has already taken effect.
    EXPECT_FALSE(PanelClosed(500));
}

}  // namespace

namespace {

TEST_F(FlipdeckPanel, HiddenButtonsAndTodayLeaveOnlyTheTaskRows)
{
    for (const wchar_t* name : {L"Close Btn", L"Minimize Btn", L"Close All But Active Btn", L"Close All Btn", L"Today"})
        ASSERT_TRUE(e2e::WriteRegistryDword(FLIPDECK_KEY, name, 0));
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // 40·S of rows and 45·S below them make 85·S; the bar's 23·S and Today's 20·S are both gone.
    EXPECT_EQ(m_rect.bottom - m_rect.top, 20 * m_s * 2 + 45 * m_s);
    // With no button bar the rows start at y = S: the second, Alpha, spans 21·S to 41·S.
    e2e::Tap(At(81 * m_s, m_s + 30 * m_s));
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

TEST_F(FlipdeckPanel, AReadOnlyKeyKeepsItsSettingsAndTheMissingOnesShow)
{
    // Has to be written before the key becomes read-only on the next line.
    ASSERT_TRUE(e2e::WriteRegistryDword(FLIPDECK_KEY, L"Today", 0));
    // A named local, so the object lives until the test ends and covers the panel's whole run.
    e2e::ReadOnlyRegistryKey readOnly(FLIPDECK_KEY);
    ASSERT_TRUE(readOnly.Applied());
    StartWindows({L"Alpha", L"Bravo"});
    OpenPanel();
    // The button bar (its values could not be created) over two task rows, no Today row.
    EXPECT_EQ(m_rect.bottom - m_rect.top, 23 * m_s + 20 * m_s * 2 + 45 * m_s);
    DWORD value = 0;
    // The read has to fail: the panel shows the button without having been able to store its
    // value.
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Close Btn", &value));
    // The first row is now the front task, Bravo; the second is Alpha.
    e2e::Tap(RowCentre(1));
    // Without Today every task moves up a row, so RowCentre(1) is Alpha here, where it would
    // otherwise be Bravo.
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == m_apps.Window(0); }));
    EXPECT_TRUE(PanelClosed());
}

}  // namespace
