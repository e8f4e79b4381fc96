// The options window on the screen, in pixels: every control of both pages
// drawn whole at the screen's scale, labels that fit, and a page drawn anew
// after the screen turns.
#include <map>

#include "OptionsRun.h"
#include "ScreenCapture.h"

namespace {

using namespace options;

// A visible child control of the window. PageProblems keeps these in step with a second list of
// handles, so index i means the same control in both.
struct Shown {
    int id;
    RECT rect;  // in the captured window's coordinates
};

// Shrinks the rectangle on each side by dx and dy. Negative values grow it, which the bare-page
// scan uses to put a margin round each control.
RECT Inset(RECT r, int dx, int dy)
{
    InflateRect(&r, -dx, -dy);
    return r;
}

// Window class names are case-insensitive, so the comparison is too.
bool HasClass(HWND control, const wchar_t* cls)
{
    return _wcsicmp(e2e::WindowClass(control).c_str(), cls) == 0;
}

// What the user sees of the window's shown page, as a list of what is wrong with it.
std::vector<std::string> PageProblems(HWND window)
{
    std::vector<std::string> problems;
    const int s = e2e::ScreenScale();
    const RECT frame = e2e::WindowRect(window);
    const ScreenCapture shot(frame);
    // From screen coordinates to those of the capture, whose origin is the window's top-left
    // corner.
    auto local = [&](RECT r) {
        OffsetRect(&r, -frame.left, -frame.top);
        return r;
    };

    std::vector<Shown> controls;
    std::vector<HWND> handles;
    int pageTop = frame.bottom;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // The tab control stays out of the list because it encloses the page's controls and would
        // count as overlapping them. Hidden children are skipped too, so only the open page is
        // judged.
        if (!IsWindowVisible(child) || id == IDC_OPTIONS_TAB)
            continue;
        controls.push_back(Shown{id, local(e2e::WindowRect(child))});
        handles.push_back(child);
        // Save and Close are checked like the other controls but have no say in where the page
        // begins.
        if (id != IDC_OPTIONS_SAVE && id != IDC_OPTIONS_CLOSE)
            pageTop = std::min<int>(pageTop, controls.back().rect.top);
    }
    // The page: the tab control's display area, from its first control down.
    RECT page = Inset(local(e2e::WindowRect(GetDlgItem(window, IDC_OPTIONS_TAB))), 3 * s, 0);
    page.top = pageTop - 3;
    page.bottom -= 3 * s;
    // The background is not assumed but measured: the most frequent colour in the page area. On a
    // tie the lowest COLORREF wins, since the map is ordered and only a higher count replaces the
    // leader.
    std::map<COLORREF, int> colours;
    for (int y = page.top; y < page.bottom; ++y)
        for (int x = page.left; x < page.right; ++x)
            ++colours[shot.At(x, y)];
    COLORREF background = CLR_INVALID;
    int most = 0;
    for (const auto& [colour, count] : colours) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    auto inked = [&](COLORREF c) { return !Near(c, background, 24); };

    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Shown& c = controls[i];
        const std::string name = "control " + std::to_string(c.id) + " at " + Text(c.rect);
        // The inset keeps a control's own edges from being taken for its text.
        const RECT text = shot.BoundingBox(Inset(c.rect, 3 * s, 2), IsDark);
        if (IsEmpty(text)) {
            problems.push_back(name + " shows nothing");
            // With nothing drawn there is nothing to measure, but the control still takes part in
            // the overlap check below.
            continue;
        }
        // Lists and edit fields are exempt from the edge test, and so are combo boxes, whose arrow
        // sits at the right edge and would always look like text running into it.
        const bool isList = HasClass(handles[i], L"ListBox") || HasClass(handles[i], L"Edit");
        const bool isCombo = HasClass(handles[i], L"ComboBox");
        // A label that does not fit ends at its control's edge: cut, or under the next control.
        if (!isList && !isCombo && text.right >= Inset(c.rect, 3 * s, 2).right)
            problems.push_back(name + ": its text runs to its edge, " + Text(text));
        if (c.id == IDC_EXCEPT_HIDE || c.id == IDC_EXCEPT_MINIMISE || c.id == IDC_EXCEPT_KEEP ||
            (c.id >= IDC_PANEL_FIRST_CHECK && c.id < IDC_PANEL_FIRST_CHECK + 5)) {
            // The check box is sought in the leftmost 14·S pixels, away from most of the label,
            // and must measure 11·S each way. At scale 2 that is a 28 pixel strip and at least 22
            // pixels, so a box left at 13 fails.
            RECT boxArea = c.rect;
            boxArea.right = boxArea.left + 14 * s;
            const RECT box = shot.BoundingBox(boxArea, inked);
            if (box.bottom - box.top < 11 * s || box.right - box.left < 11 * s)
                problems.push_back(name + ": its box is " + Text(box) + ", not the screen's scale");
        }
        if (isCombo) {
            // The rightmost 16·S pixels inside the combo box's frame; the arrow found there must
            // be at least 5·S wide.
            RECT arrowArea = Inset(c.rect, 2, 3 * s);
            arrowArea.left = arrowArea.right - 16 * s;
            const RECT arrow = shot.BoundingBox(arrowArea, IsDark);
            if (arrow.right - arrow.left < 5 * s)
                problems.push_back(name + ": its arrow is " + Text(arrow) + ", not the screen's scale");
        }
        if (c.id == IDC_EXCEPT_TITLE) {
            // The field's frame: its outermost ring of pixels stands out from the page.
            int ring = 0, framed = 0;
            // Right and bottom of a RECT are exclusive, hence the - 1. Corners count twice, once
            // here and once in the columns: a field of 100 by 20 has a ring of 240, of which 216
            // must stand out.
            for (int x = c.rect.left; x < c.rect.right; ++x)
                for (int y : {static_cast<int>(c.rect.top), static_cast<int>(c.rect.bottom) - 1}) {
                    ++ring;
                    framed += inked(shot.At(x, y)) ? 1 : 0;
                }
            for (int y = c.rect.top; y < c.rect.bottom; ++y)
                for (int x : {static_cast<int>(c.rect.left), static_cast<int>(c.rect.right) - 1}) {
                    ++ring;
                    framed += inked(shot.At(x, y)) ? 1 : 0;
                }
            if (framed * 10 < ring * 9)
                problems.push_back(name + ": the Title field shows no border (" + std::to_string(framed) + " of " +
                                   std::to_string(ring) + ")");
        }
    }
    // Each pair is compared once. Controls that merely touch have an empty intersection and pass.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            RECT overlap{};
            if (IntersectRect(&overlap, &controls[i].rect, &controls[j].rect))
                problems.push_back("controls " + std::to_string(controls[i].id) + " at " + Text(controls[i].rect) +
                                   " and " + std::to_string(controls[j].id) + " at " + Text(controls[j].rect) +
                                   " overlap");
        }

    // Between the controls the page is bare: nothing stale, nothing painted over it.
    int stale = 0;
    POINT first{-1, -1};
    for (int y = page.top; y < page.bottom; ++y)
        for (int x = page.left; x < page.right; ++x) {
            bool nearControl = false;
            for (const Shown& c : controls) {
                // Three pixels round each control are left out of the scan, so an edge drawn just
                // outside its rectangle is not reported.
                const RECT around = Inset(c.rect, -3, -3);
                const POINT pt{x, y};
                nearControl = nearControl || PtInRect(&around, pt);
            }
            // The tolerance is 12 here against 24 for ink, so even a faint remnant counts.
            if (!nearControl && !Near(shot.At(x, y), background, 12)) {
                if (stale++ == 0)
                    first = POINT{x, y};
            }
        }
    if (stale > 0)
        problems.push_back(std::to_string(stale) + " pixels of the page between its controls are not its background, the first at " +
                           std::to_string(first.x) + "," + std::to_string(first.y));
    return problems;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

class OptionsScreen : public OptionsFixture {
protected:
    void ExpectPageDrawn(const char* what)
    {
        // Declared outside the lambda so that a failure reports what the last poll found.
        std::vector<std::string> problems;
        // Painting follows the move: the page is looked at until it is right or the time is up.
        const bool drawn = e2e::WaitUntil([&] { return (problems = PageProblems(m_window)).empty(); }, WAIT_MS);
        EXPECT_TRUE(drawn) << what << ":" << Join(problems);
        if (!drawn)
            e2e::SaveScreenBmp(e2e::ScratchPath(L"options-page.bmp"));
    }
    const std::vector<ExceptionEntry> m_two{{L"Calculator", false, false, true}, {L"Notes", true, false, false}};
};

TEST_F(OptionsScreen, EveryControlOfBothPagesIsDrawnWholeAtTheScreensScale)
{
    ASSERT_TRUE(e2e::RealInputReady());
    ASSERT_TRUE(WriteExceptList(m_two));
    ASSERT_NE(nullptr, Start());
    ExpectPageDrawn("the exception page");

    // To the other page as a person does: tap the open tab's header, then the arrow key.
    const RECT tab = e2e::WindowRect(Item(IDC_OPTIONS_TAB));
    const int s = e2e::ScreenScale();
    ASSERT_TRUE(e2e::RealTap(POINT{tab.left + 8 * s, tab.top + 8 * s}));
    // The arrow key goes to whichever window has the focus, so the tap must have taken effect
    // first.
    ASSERT_TRUE(e2e::WaitUntil([&] { return Focus() == Item(IDC_OPTIONS_TAB); }));
    ASSERT_TRUE(e2e::RealKey("Right"));
    // Without this wait the next check could pass on the exception page, still showing and
    // correctly drawn.
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(Item(IDC_PANEL_FIRST_CHECK)) != FALSE; }));
    ExpectPageDrawn("the panel page");
}

TEST_F(OptionsScreen, AfterTheScreenTurnsThePageIsDrawnAnew)
{
    const SIZE screen = e2e::ScreenSize();
    if (screen.cx > screen.cy)
        GTEST_SKIP() << "turns a portrait screen";
    ASSERT_TRUE(WriteExceptList(m_two));
    ASSERT_NE(nullptr, Start());
    ExpectPageDrawn("before the turn");

    e2e::ScreenSizeChange turn;
    ASSERT_TRUE(turn.Switch(screen.cy, screen.cx));
    // Read again after the switch, since the expected rectangle depends on the scale now in force.
    const int s = e2e::ScreenScale();
    // Full width, from 26·S down to the bottom edge, with the old width and height swapped. A
    // 240x320 screen at scale 1 gives 0,26 to 320,240.
    const RECT wanted{0, 26 * s, screen.cy, screen.cx};
    RECT actual{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        actual = e2e::WindowRect(m_window);
        return EqualRect(&actual, &wanted) != FALSE;
    })) << Text(actual);
    ExpectPageDrawn("after the turn");
}

}  // namespace
