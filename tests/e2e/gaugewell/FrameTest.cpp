// The monitor's frame on each screen: its place between the taskbar and the
// menu bar, minimising ends the program, and its texts fit their places in
// Tahoma, the bold one bold.
#include <gtest/gtest.h>

#include "GaugewellRun.h"
#include "ScreenCapture.h"
#include "TextInk.h"
#include "gaugewell/core/FrameLayout.h"
#include "gaugewell/core/ProcessListModel.h"

namespace {

constexpr UINT ID_VIEW_MEMORY = 32785;
constexpr DWORD CYCLE_MS = 2000;

// The frame's shape, from the frame itself: right after a turn of the screen a
// driver may still be told the old screen size.
FrameShape ShapeOf(HWND frame)
{
    const RECT r = e2e::WindowRect(frame);
    const int s = e2e::ScreenScale();
    if (r.right - r.left == 320 * s)
        return FrameShape::Landscape;
    return r.bottom - r.top == 188 * s ? FrameShape::Square : FrameShape::Portrait;
}

FrameLayout Layout(HWND frame)
{
    return ComputeFrameLayout(ShapeOf(frame), e2e::ScreenScale(), ImageSize{}, ImageSize{});
}

RECT OnScreen(HWND window, const Rect& r)
{
    POINT topLeft{r.left, r.top};
    ::ClientToScreen(window, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

// The frame is in its place below the taskbar and painted there: its header band
// shows the button face colour.
bool FrameShown(const GaugewellRun& run)
{
    const int s = e2e::ScreenScale();
    if (!e2e::WaitUntil([&] { return e2e::WindowRect(run.Frame()).top == 26 * s; }, 10000))
        return false;
    const Rect process = Layout(run.Frame()).processCell;
    const POINT inside = run.FramePoint(process.left + 2 * s, process.top + 2 * s);
    return e2e::WaitUntil([&] { return e2e::ScreenPixel(inside.x, inside.y) == ::GetSysColor(COLOR_BTNFACE); }, 10000);
}

// A header cell's label leaves at least a column of background between itself
// and the cell's outline on either side.
void ExpectLabelClearOfTheLines(const ScreenCapture& cell, const std::string& what)
{
    const int s = e2e::ScreenScale();
    const int top = 2 * s, bottom = cell.Height() - 2 * s;
    const auto isLine = [&](int x) {
        for (int y = top; y < bottom; ++y)
            if (!IsDark(cell.At(x, y)))
                return false;
        return true;
    };
    int left = 0;
    while (left < cell.Width() && !isLine(left))
        ++left;
    while (left < cell.Width() && isLine(left))
        ++left;
    int right = cell.Width();
    while (right > left && !isLine(right - 1))
        --right;
    while (right > left && isLine(right - 1))
        --right;
    const RECT ink = cell.BoundingBox(RECT{left, top, right, bottom}, IsDark);
    ASSERT_FALSE(IsEmpty(ink)) << what << ": no label between the lines at " << left << " and " << right;
    EXPECT_GT(ink.left, left) << what << " touches the cell's left line";
    EXPECT_LT(ink.right, right) << what << " touches the cell's right line";
}

} // namespace

TEST(GaugewellFrame, SpansTheScreenBelowTheTaskbarAtEveryScale)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const SIZE screen = e2e::ScreenSize();
    const int s = e2e::ScreenScale();
    const bool landscape = screen.cx > screen.cy;
    const bool square = screen.cx == screen.cy;
    const RECT expected{0, 26 * s, (landscape ? 320 : 240) * s, (landscape || square ? 214 : 294) * s};
    RECT actual{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        actual = e2e::WindowRect(run.Frame());
        return EqualRect(&actual, &expected) != FALSE;
    }));
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(GaugewellFrame, MinimisingEndsTheProgram)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ::ShowWindow(run.Frame(), SW_MINIMIZE);
    DWORD code = 1;
    EXPECT_TRUE(run.Proc().WaitExit(5000, &code));
}

TEST(GaugewellFrame, ValueHeaderKeepsBackgroundOnBothSidesInBothViews)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.view == "cpu"; }, 3000));
    ASSERT_TRUE(FrameShown(run));
    const RECT cell = OnScreen(run.Frame(), Layout(run.Frame()).valueCell);
    ExpectLabelClearOfTheLines(SettledCapture(cell), "CPU Usage");

    ::PostMessageW(run.Frame(), WM_COMMAND, ID_VIEW_MEMORY, 0);
    ASSERT_TRUE(run.WaitRows([](const GaugeRows& r) { return r.view == "mem"; }, CYCLE_MS + 2000));
    ExpectLabelClearOfTheLines(SettledCapture(cell), "Mem Usage");
}

TEST(GaugewellFrame, ProcessNamesStopBeforeTheProcessIdColumn)
{
    // A name longer than its column, among the names Wine's own processes bring.
    LoadCopies longName(L"GaugeLoadWithAVeryLongName.exe");
    ASSERT_TRUE(longName.Start(1));
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const int s = e2e::ScreenScale();
    ASSERT_TRUE(run.SortByName()); // the long name is on the first page
    GaugeRows rows;
    ASSERT_TRUE(run.WaitRows(
        [&](const GaugeRows& r) {
            const int i = r.IndexOf(longName.All()[0]->Id());
            return NamesSorted(r, true) && i >= 0 && i < 6 && r.top == 0; // on the first page at every size
        },
        2 * CYCLE_MS + 1500, &rows));
    ASSERT_TRUE(FrameShown(run));
    const HWND list = run.List();
    RECT rc{};
    ::GetClientRect(list, &rc);
    const Rect client{rc.left, rc.top, rc.right, rc.bottom};
    const bool landscape = ShapeOf(run.Frame()) == FrameShape::Landscape;
    const int rowHeight = CProcessListModel::ROW_HEIGHT * s;
    // The names and ids; the values change with every merge.
    const Rect namesAndIds{client.left, client.top, ComputeRowColumns(client, 0, s, landscape, true, true).pid.right,
                           client.bottom};
    const ScreenCapture shown = SettledCapture(OnScreen(list, namesAndIds));

    // Between a name and the id column the row shows its own fill, two pixels (times the scale) wide.
    const int count = std::min<int>(client.Height() / rowHeight, static_cast<int>(rows.rows.size()));
    for (int i = 0; i < count; ++i) {
        const RowColumns columns = ComputeRowColumns(client, i * rowHeight, s, landscape, true, true);
        const COLORREF fill = shown.At(2 * s, i * rowHeight + rowHeight / 2);
        for (int y = i * rowHeight + s; y < (i + 1) * rowHeight - s; ++y)
            for (int x = columns.pid.left - 2 * s; x < columns.pid.left; ++x)
                ASSERT_EQ(shown.At(x, y), fill) << rows.rows[i].name << " reaches x " << x << " of the id column at "
                                                << columns.pid.left;
    }
}

TEST(GaugewellFrame, TerminateIsDrawnBold)
{
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    const int s = e2e::ScreenScale();
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000));
    ASSERT_TRUE(FrameShown(run));
    const Rect button = Layout(run.Frame()).terminate;
    const ScreenCapture shot = SettledCapture(OnScreen(run.Frame(), button));
    // The label's rectangle and the button's face beside it, in the picture's coordinates;
    // the ink is counted inside the picture's outline.
    const RECT label{s, -s, button.Width() + s, button.Height() - s};
    const int face = 5 * s;
    const RECT inside{6 * s, 3 * s, button.Width() - 6 * s, button.Height() - 3 * s};
    const double ratio = InkOverRegular(shot, face, L"Terminate", label, inside,
                                        TextStyle{13 * s, FW_BOLD, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE});
    EXPECT_GE(ratio, 1.2) << "ink against the regular weight";
}

TEST(GaugewellFrame, TurningThePortraitScreenLaysTheFrameOutAgain)
{
    const SIZE screen = e2e::ScreenSize();
    if (screen.cx != 240 || screen.cy != 320)
        GTEST_SKIP() << "turns a 240 x 320 screen only";
    GaugewellRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitRows([](const GaugeRows&) { return true; }, 3000)); // the list and its scroll bar exist
    const HWND scrollBar = ::FindWindowExW(run.List(), nullptr, L"MyWnd", nullptr);
    ASSERT_NE(scrollBar, nullptr);
    e2e::ScreenSizeChange turn;
    ASSERT_TRUE(turn.Switch(320, 240));
    const RECT landscape{0, 26, 320, 214};
    RECT actual{};
    EXPECT_TRUE(e2e::WaitUntil([&] {
        actual = e2e::WindowRect(run.Frame());
        return EqualRect(&actual, &landscape) != FALSE;
    })) << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
    // The list's scroll bar is the same window, moved along the list's new right edge.
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return ::IsWindow(scrollBar) && ::GetParent(scrollBar) == run.List() &&
               e2e::WindowRect(scrollBar).right == e2e::WindowRect(run.List()).right;
    }));
}
