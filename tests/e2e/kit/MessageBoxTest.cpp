// The skinned message box as a user meets it: real taps on its buttons, tick box
// and title bar, its opening and closing animation, a change of screen size, a
// missing skin and the pictures it draws at the screen's scale. The box runs in
// MsgBoxProbe.exe, which exits with Show's result and logs the layout and the
// window's rectangle at every animation tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "TextInk.h"
#include "base/ShellContract.h"
#include "e2e.h"

namespace {

constexpr int IDYES_RESULT = 6;
constexpr int IDNO_RESULT = 7;
constexpr DWORD OPEN_TIMER = 9999;
constexpr DWORD CLOSE_TIMER = 9998;
constexpr UINT STYLE_OK = 0x40;
constexpr UINT STYLE_YESNO = 0x24;

struct LoggedFrame {
    DWORD timer = 0;
    RECT rect{};
};

struct BoxLog {
    int titleHeight = 0, buttonHeight = 0, width = 0, height = 0, stepX = 0, stepY = 0;
    SIZE tickPicture{};
    RECT text{};
    std::vector<RECT> buttons;
    RECT tickBox{};
    SIZE icon{};
    int iconMaskBytes = -1;
    std::vector<LoggedFrame> frames;
};

BoxLog ParseLog(const std::wstring& path)
{
    BoxLog log;
    for (const std::string& line : e2e::ReadLines(path)) {
        RECT r{};
        int a = 0;
        unsigned timer = 0;
        if (std::sscanf(line.c_str(), "LAYOUT %d %d %d %d %d %d %ld %ld", &log.titleHeight, &log.buttonHeight,
                        &log.width, &log.height, &log.stepX, &log.stepY, &log.tickPicture.cx,
                        &log.tickPicture.cy) == 8)
            continue;
        if (std::sscanf(line.c_str(), "TEXT %ld %ld %ld %ld %d", &r.left, &r.top, &r.right, &r.bottom, &a) == 5)
            log.text = r;
        else if (std::sscanf(line.c_str(), "BUTTON %ld %ld %ld %ld %d", &r.left, &r.top, &r.right, &r.bottom, &a) == 5)
            log.buttons.push_back(r);
        else if (std::sscanf(line.c_str(), "TICKBOX %ld %ld %ld %ld", &r.left, &r.top, &r.right, &r.bottom) == 4)
            log.tickBox = r;
        else if (std::sscanf(line.c_str(), "ICON %ld %ld %d", &log.icon.cx, &log.icon.cy, &log.iconMaskBytes) == 3)
            continue;
        else if (std::sscanf(line.c_str(), "FRAME %u %ld %ld %ld %ld", &timer, &r.left, &r.top, &r.right, &r.bottom) == 5)
            log.frames.push_back({timer, r});
    }
    return log;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT Offset(POINT p, const RECT& by) { return POINT{p.x + by.left, p.y + by.top}; }

// One run of the probe: started with its arguments, open at full size.
class BoxRun {
public:
    bool Start(const std::wstring& args, const std::wstring& exe = e2e::ProgramPath(L"MsgBoxProbe.exe"))
    {
        m_log = e2e::ScratchPath(L"msgbox.log");
        return m_process.Start(exe, args + L" log=\"" + m_log + L"\"");
    }
    // Waits until the box window stands at its full size and returns its rectangle.
    bool WaitOpen()
    {
        const bool open = e2e::WaitUntil([&] {
            m_log_ = ParseLog(m_log);
            if (m_log_.width == 0)
                return false;
            for (HWND hwnd : e2e::WindowsOfProcess(m_process.Id())) {
                const RECT rc = e2e::WindowRect(hwnd);
                if (rc.right - rc.left == m_log_.width && rc.bottom - rc.top == m_log_.height) {
                    m_window = hwnd;
                    return true;
                }
            }
            return false;
        });
        // The last paint of the full box lands after the last move: its black frame
        // round a white body, where a window not yet painted is black throughout.
        return open && e2e::WaitUntil([&] {
            const ScreenCapture shot(Rect());
            return shot.At(0, m_log_.height - 1) == RGB(0, 0, 0) &&
                   shot.At(m_log_.width / 2, m_log_.height - 2) == RGB(255, 255, 255);
        });
    }
    int Finish(DWORD timeoutMs = 5000)
    {
        DWORD code = 0;
        if (!m_process.WaitExit(timeoutMs, &code))
            return -1;
        return static_cast<int>(code);
    }
    bool WaitForLine(const std::string& line) const { return e2e::WaitForLine(m_log, line); }
    bool StillOpenAfter(DWORD ms) const { return !m_process.WaitExit(ms); }
    const BoxLog& Log() { m_log_ = ParseLog(m_log); return m_log_; }
    RECT Rect() const { return e2e::WindowRect(m_window); }
    // Screen point of a client point of the box.
    POINT Screen(POINT client) const { return Offset(client, Rect()); }
    HWND Window() const { return m_window; }
    ~BoxRun() { m_process.Kill(); }

private:
    e2e::Process m_process;
    std::wstring m_log;
    BoxLog m_log_;
    HWND m_window = nullptr;
};

std::wstring Args(UINT style, bool tick, bool ticked)
{
    return L"style=" + std::to_wstring(style) + L" tick=" + (tick ? L"1" : L"0") + L" ticked=" + (ticked ? L"1" : L"0");
}

TEST(SkinMessageBox, NoInYesNoReturnsItsIdWithTheTickBits)
{
    struct Case {
        bool tick, ticked;
        int result;
    };
    for (const Case& c : {Case{false, false, IDNO_RESULT}, Case{true, true, 0x17}, Case{true, false, 0x27}}) {
        SCOPED_TRACE(testing::Message() << "tick " << c.tick << " ticked " << c.ticked);
        BoxRun box;
        ASSERT_TRUE(box.Start(Args(STYLE_YESNO, c.tick, c.ticked)));
        ASSERT_TRUE(box.WaitOpen());
        ASSERT_EQ(box.Log().buttons.size(), 2u);
        ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(box.Log().buttons[1]))));
        EXPECT_EQ(box.Finish(), c.result);
    }
}

TEST(SkinMessageBox, ButtonPressedThenReleasedOutsideClosesWithItsId)
{
    const int s = e2e::ScreenScale();
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, false, false)));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog& log = box.Log();
    const RECT window = box.Rect();
    const int width = window.right - window.left, height = window.bottom - window.top;
    // The buttons' places follow the box's own measures, whatever the art.
    const RECT yes{38 * s, height - 10 * s - log.buttonHeight, 115 * s, height - 10 * s};
    const RECT no{121 * s, yes.top, 198 * s, yes.bottom};
    EXPECT_EQ(width, 236 * s);
    ASSERT_EQ(log.buttons.size(), 2u);
    EXPECT_EQ(Text(log.buttons[0]), Text(yes));
    EXPECT_EQ(Text(log.buttons[1]), Text(no));

    const ScreenCapture before(window);
    ASSERT_TRUE(e2e::RealPress(box.Screen(Centre(yes))));
    // Pressed, only the "Yes" button changes on the screen.
    RECT changed{};
    ASSERT_TRUE(e2e::WaitUntil([&] {
        changed = ScreenCapture(window).DiffBox(before);
        return !IsEmpty(changed);
    }));
    EXPECT_TRUE(Inside(changed, yes)) << Text(changed);

    ASSERT_TRUE(e2e::RealMoveTo(POINT{window.right + 2 < e2e::ScreenSize().cx ? window.right + 2 : 1, 1}));
    ASSERT_TRUE(e2e::RealRelease(POINT{window.right + 2 < e2e::ScreenSize().cx ? window.right + 2 : 1, 1}));
    EXPECT_EQ(box.Finish(), IDYES_RESULT);
}

TEST(SkinMessageBox, TitleBarDragMovesTheBoxAndClosesNothing)
{
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, false, false)));
    ASSERT_TRUE(box.WaitOpen());
    const RECT before = box.Rect();
    const POINT grab = box.Screen(POINT{(before.right - before.left) / 2, box.Log().titleHeight / 2});
    ASSERT_TRUE(e2e::RealPress(grab));
    ASSERT_TRUE(e2e::RealMoveTo(POINT{grab.x + 10, grab.y + 5}));
    ASSERT_TRUE(e2e::WaitUntil([&] { return box.Rect().left != before.left; }));
    ASSERT_TRUE(e2e::RealRelease(POINT{grab.x + 10, grab.y + 5}));
    const RECT after = box.Rect();
    EXPECT_EQ(after.left - before.left, 10);
    EXPECT_EQ(after.top - before.top, 5);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(box.StillOpenAfter(300));

    // The shell's screen-settings broadcast puts the dragged box back in the middle.
    const SIZE screen = e2e::ScreenSize();
    const LONG width = before.right - before.left, height = before.bottom - before.top;
    ::SendMessageW(box.Window(), WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    const RECT centred = box.Rect();
    EXPECT_EQ(centred.left, (screen.cx - width) / 2);
    EXPECT_EQ(centred.top, (screen.cy - height) / 2);
    EXPECT_EQ(centred.right - centred.left, width);

    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(box.Log().buttons[1]))));
    EXPECT_EQ(box.Finish(), IDNO_RESULT);
}

TEST(SkinMessageBox, TappingTheTickBoxTogglesItsPicture)
{
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, true, false)));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog log = box.Log();
    const RECT window = box.Rect();
    const RECT picture{log.tickBox.left, log.tickBox.top, log.tickBox.left + log.tickPicture.cx / 2,
                       log.tickBox.top + log.tickPicture.cy};
    ASSERT_FALSE(IsEmpty(picture));

    for (int toggle = 0; toggle < 2; ++toggle) {
        const ScreenCapture before(window);
        ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.tickBox))));
        RECT changed{};
        ASSERT_TRUE(e2e::WaitUntil([&] {
            changed = ScreenCapture(window).DiffBox(before);
            return !IsEmpty(changed);
        }));
        EXPECT_TRUE(Inside(changed, picture)) << Text(changed) << " not in " << Text(picture);
        EXPECT_TRUE(box.StillOpenAfter(100));
    }
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.tickBox))));  // ticked after three taps
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.buttons[1]))));
    EXPECT_EQ(box.Finish(), 0x17);
}

TEST(SkinMessageBox, OneBoxShownTwiceWorksBothTimes)
{
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, true, false) + L" shows=2"));
    ASSERT_TRUE(box.WaitOpen());
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(box.Log().buttons[0]))));
    ASSERT_TRUE(box.WaitForLine("RESULT 38"));  // Yes, not ticked
    // The second showing starts afresh: not ticked, no button pressed.
    ASSERT_TRUE(box.WaitOpen());
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(box.Log().tickBox))));
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(box.Log().buttons[1]))));
    EXPECT_EQ(box.Finish(), 0x17);
}

TEST(SkinMessageBox, MissingSkinReturns48AtOnce)
{
    // A copy of the probe in a folder without "interfaces\".
    const std::wstring folder = e2e::ScratchPath(L"noskin");
    // Scratch names can repeat across runs: an existing folder will do.
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring exe = folder + L"\\MsgBoxProbe.exe";
    ASSERT_TRUE(::CopyFileW(e2e::ProgramPath(L"MsgBoxProbe.exe").c_str(), exe.c_str(), FALSE));
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, true, true), exe));
    EXPECT_EQ(box.Finish(), 48);
    EXPECT_TRUE(box.Log().frames.empty());
}

TEST(SkinMessageBox, GrowsFromAndShrinksToItsCentre)
{
    const SIZE screen = e2e::ScreenSize();
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_OK, false, false)));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog opened = box.Log();
    const RECT full = box.Rect();
    EXPECT_EQ(full.left, (screen.cx - opened.width) / 2);
    EXPECT_EQ(opened.buttons.size(), 1u);
    EXPECT_EQ(opened.buttons[0].left, e2e::ScreenScale() == 1 ? 79 : 159);

    std::vector<RECT> growing;
    for (const LoggedFrame& f : opened.frames)
        if (f.timer == OPEN_TIMER)
            growing.push_back(f.rect);
    ASSERT_GE(growing.size(), 3u);
    LONG previousWidth = 0;
    for (size_t i = 0; i + 1 < growing.size(); ++i) {
        const RECT& r = growing[i];
        SCOPED_TRACE(Text(r));
        EXPECT_GT(r.right - r.left, previousWidth);
        EXPECT_LT(r.bottom - r.top, opened.height);
        previousWidth = r.right - r.left;
        // Grows on both sides of the screen centre while the width is still short.
        if (r.right - r.left < opened.width) {
            EXPECT_EQ(r.left + r.right, screen.cx / 2 * 2);
        }
        EXPECT_EQ(r.top + r.bottom, screen.cy / 2 * 2);
    }
    EXPECT_EQ(Text(growing.back()), Text(full));

    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(opened.buttons[0]))));
    EXPECT_EQ(box.Finish(), 1);
    std::vector<RECT> shrinking;
    for (const LoggedFrame& f : box.Log().frames)
        if (f.timer == CLOSE_TIMER)
            shrinking.push_back(f.rect);
    ASSERT_GE(shrinking.size(), 3u);
    const POINT centre = Centre(full);
    for (size_t i = 0; i + 2 < shrinking.size(); ++i) {
        const RECT& r = shrinking[i];
        SCOPED_TRACE(Text(r));
        EXPECT_LT(r.right - r.left, full.right - full.left);
        EXPECT_LE(std::abs(Centre(r).x - centre.x), 1);
        EXPECT_LE(std::abs(Centre(r).y - centre.y), 1);
    }
}

TEST(SkinMessageBox, RecentresAtFullSizeAfterTheScreenChangesSize)
{
    const SIZE screen = e2e::ScreenSize();
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, false, false)));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog log = box.Log();
    {
        // The screen turned; 320 x 240, which the desktop has no turned mode for,
        // grows to 640 x 480 instead.
        const SIZE next = screen.cx > screen.cy ? SIZE{640, 480} : SIZE{screen.cy, screen.cx};
        e2e::ScreenSizeChange change;
        ASSERT_TRUE(change.Switch(next.cx, next.cy));
        const RECT expected{(next.cx - log.width) / 2, (next.cy - log.height) / 2,
                            (next.cx - log.width) / 2 + log.width, (next.cy - log.height) / 2 + log.height};
        EXPECT_TRUE(e2e::WaitUntil([&] { return Text(box.Rect()) == Text(expected); }))
            << Text(box.Rect()) << " instead of " << Text(expected);
        EXPECT_TRUE(box.StillOpenAfter(100));
    }
    e2e::WaitUntil([&] { return e2e::ScreenSize().cx == screen.cx; });
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.buttons[1]))));
    EXPECT_EQ(box.Finish(), IDNO_RESULT);
}

TEST(SkinMessageBox, PixelsShowFrameWhiteBodyAndTextAtTheirPlaces)
{
    const int s = e2e::ScreenScale();
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, false, false) + L" text=\"Close all tasks?\""));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog log = box.Log();
    const RECT window = box.Rect();
    const ScreenCapture shot(window);
    const int w = shot.Width(), h = shot.Height();
    ASSERT_EQ(w, 236 * s);
    EXPECT_EQ(log.text.top, log.titleHeight + 10 * s);
    EXPECT_EQ(h, log.text.bottom + 5 * s + log.buttonHeight + 10 * s);

    // A black frame below the title bar, white inside it.
    for (int y = log.titleHeight + 1; y < h; y += 3) {
        EXPECT_EQ(shot.At(0, y), RGB(0, 0, 0)) << y;
        EXPECT_EQ(shot.At(w - 1, y), RGB(0, 0, 0)) << y;
    }
    for (int x = 0; x < w; x += 5)
        EXPECT_EQ(shot.At(x, h - 1), RGB(0, 0, 0)) << x;
    for (int x = 1; x < w - 1; x += 3)
        EXPECT_EQ(shot.At(x, h - 5 * s), RGB(255, 255, 255)) << x;

    // The one-line text is inked, centred, and leaves the margins white. Thin
    // strokes of the smoothed font are grey, not dark: ink is anything well off white.
    const auto inked = [](COLORREF c) { return GetRValue(c) < 192 && GetGValue(c) < 192 && GetBValue(c) < 192; };
    int darkLeft = w, darkRight = -1;
    for (int y = log.text.top; y < log.text.bottom; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (inked(shot.At(x, y))) {
                darkLeft = std::min(darkLeft, x);
                darkRight = std::max(darkRight, x);
            }
    ASSERT_GE(darkRight, 0) << "no text drawn";
    EXPECT_GE(darkLeft, 10 * s);
    // The text's measured box is centred, and the ink lies inside it; the ink
    // itself need not be symmetric ("?" ends short of its advance).
    EXPECT_LE(std::abs(log.text.left + log.text.right - w), 1) << log.text.left << ".." << log.text.right;
    EXPECT_GE(darkLeft, log.text.left - s) << darkLeft << " left of the text box at " << log.text.left;
    EXPECT_LE(darkRight, log.text.right + s) << darkRight << " right of the text box at " << log.text.right;

    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.buttons[1]))));
    EXPECT_EQ(box.Finish(), IDNO_RESULT);
}

TEST(SkinMessageBox, PicturesAreDrawnAtTheScreensScale)
{
    // Measured on the screen, not from the box's log: each picture of the skin
    // is S times its base size, so the box shows the high-resolution set at S = 2.
    const int s = e2e::ScreenScale();
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, true, false)));
    ASSERT_TRUE(box.WaitOpen());
    const ScreenCapture shot(box.Rect());
    const int w = shot.Width(), h = shot.Height();
    ASSERT_EQ(w, 236 * s);

    // Title bar 20·S high; its bottom line, S rows, in the bar's edge colour.
    const COLORREF titleEdge = RGB(0x9a, 0xb0, 0xd4);
    const int x = w - 12 * s;
    EXPECT_EQ(shot.At(x, 20 * s - 1), titleEdge);
    EXPECT_EQ(shot.At(x, 19 * s), titleEdge);
    EXPECT_NE(shot.At(x, 19 * s - 1), titleEdge);
    EXPECT_EQ(shot.At(x, 20 * s), RGB(255, 255, 255));

    // Buttons 25·S high, 10·S above the bottom, with borders S wide.
    const COLORREF buttonEdge = RGB(0x80, 0x90, 0xaa);
    const int bottom = h - 10 * s, top = bottom - 25 * s, bx = 38 * s + 12 * s;
    for (int y : {top, top + s - 1, bottom - s, bottom - 1})
        EXPECT_EQ(shot.At(bx, y), buttonEdge) << y;
    for (int y : {top - 1, top + s, bottom - s - 1, bottom})
        EXPECT_NE(shot.At(bx, y), buttonEdge) << y;

    // The question icon in the title bar: a disc about 16·S across.
    const RECT icon = shot.BoundingBox(RECT{0, 0, 30 * s, 20 * s}, [](COLORREF c) {
        return GetBValue(c) > GetRValue(c) + 60;
    });
    EXPECT_GE(icon.right - icon.left, 15 * s) << Text(icon);
    EXPECT_LE(icon.right - icon.left, 18 * s) << Text(icon);
    EXPECT_GE(icon.left, 2 * s) << Text(icon);

    // The unticked box above the buttons: a square 12·S across.
    const RECT tick = shot.BoundingBox(RECT{0, top - 25 * s, w, top},
                                       [](COLORREF c) { return Near(c, RGB(0x6d, 0x7d, 0x98), 24); });
    EXPECT_NEAR(tick.right - tick.left, 12 * s, 1) << Text(tick);
    EXPECT_NEAR(tick.bottom - tick.top, 12 * s, 1) << Text(tick);

    // Held down, "No" shows the pressed picture, its borders S wide as well.
    const COLORREF pressedEdge = RGB(0x56, 0x66, 0x7f);
    const int nx = 121 * s + 12 * s;
    const POINT no = box.Screen(POINT{nx, top + 12 * s});
    ASSERT_TRUE(e2e::RealPress(no));
    const RECT window = box.Rect();
    EXPECT_TRUE(e2e::WaitUntil([&] { return ScreenCapture(window).At(nx, top) == pressedEdge; })) << "not drawn pressed";
    const ScreenCapture held(window);
    for (int y : {top, top + s - 1, bottom - s, bottom - 1})
        EXPECT_EQ(held.At(nx, y), pressedEdge) << y;
    for (int y : {top + s, bottom - s - 1})
        EXPECT_NE(held.At(nx, y), pressedEdge) << y;
    // Its face is a gradient drawn at this size: neighbouring rows mostly differ,
    // where a picture stretched from half the size repeats every row.
    int steps = 0;
    const int faceRows = 25 * s - 2 * s - 1;
    for (int y = top + s; y < top + s + faceRows; ++y)
        steps += held.At(nx, y) != held.At(nx, y + 1) ? 1 : 0;
    EXPECT_GT(steps, faceRows * 3 / 5);
    ASSERT_TRUE(e2e::RealRelease(no));
    EXPECT_EQ(box.Finish(), 0x27);
}

// The box's texts in Tahoma at the screen's scale: the caption and the button
// labels bold, and every text inside its cell with background all round and
// drawn whole, the tick box label included.
TEST(SkinMessageBox, TextsLieWholeInTheirCellsAndCaptionAndButtonsAreBold)
{
    const int s = e2e::ScreenScale();
    const std::wstring caption = L"Flipdeck";
    const std::wstring text = L"All unsaved data will lost. Do you really want to soft reset your Pocket PC?";
    const std::wstring tickLabel = L"Don't show this message again.";
    for (const std::wstring& message : {text, std::wstring(L"Close all tasks?")}) {
        SCOPED_TRACE(e2e::Narrow(message));
        BoxRun box;
        ASSERT_TRUE(box.Start(Args(STYLE_YESNO, true, false) + L" caption=" + caption + L" \"text=" + message + L"\""));
        ASSERT_TRUE(box.WaitOpen());
        const BoxLog log = box.Log();
        ASSERT_EQ(log.buttons.size(), 2u);
        const ScreenCapture shot(box.Rect());
        const int w = shot.Width();
        const COLORREF labelColor = RGB(78, 78, 78);
        struct Case {
            std::wstring shown;
            RECT rect;  // where the box draws it
            RECT cell;  // what it must stay inside
            TextStyle style;
            int bgColumn;
        };
        const RECT tick = log.tickBox;
        std::vector<Case> cases = {
            {caption, RECT{0, 0, w, log.titleHeight}, RECT{22 * s, 0, w - 2 * s, log.titleHeight - s},
             TextStyle{13 * s, FW_BOLD, labelColor, DT_CENTER | DT_VCENTER}, 21 * s},
            {message, log.text, RECT{2 * s, log.text.top, w - 2 * s, tick.top},
             TextStyle{13 * s, FW_NORMAL, RGB(0, 0, 0), DT_WORDBREAK}, s + 1},
            {tickLabel, RECT{tick.left + 20 * s, tick.top, tick.right, tick.bottom},
             RECT{tick.left + 19 * s, tick.top, w - 2 * s, tick.bottom}, TextStyle{13 * s, FW_NORMAL, RGB(0, 0, 0), 0},
             s + 1},
        };
        if (log.text.bottom - log.text.top < 20 * s) {
            // One line is centred across the whole box.
            cases[1].rect = RECT{0, log.text.top, w, log.text.bottom};
            cases[1].style.format = DT_CENTER;
        }
        const wchar_t* labels[] = {L"Yes", L"No"};
        for (int i = 0; i < 2; ++i) {
            const RECT& b = log.buttons[i];
            cases.push_back({labels[i], b, RECT{b.left + 2 * s, b.top + 2 * s, b.right - 2 * s, b.bottom - 2 * s},
                             TextStyle{15 * s, FW_BOLD, labelColor, DT_CENTER | DT_VCENTER}, b.left + 3 * s});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(e2e::Narrow(c.shown));
            const RECT drawn = TextBox(shot, c.cell, c.bgColumn);
            ASSERT_FALSE(IsEmpty(drawn)) << "no text drawn";
            EXPECT_GT(drawn.left, c.cell.left) << Text(drawn) << " in " << Text(c.cell);
            EXPECT_LT(drawn.right, c.cell.right) << Text(drawn) << " in " << Text(c.cell);
            EXPECT_GT(drawn.top, c.cell.top) << Text(drawn) << " in " << Text(c.cell);
            EXPECT_LT(drawn.bottom, c.cell.bottom) << Text(drawn) << " in " << Text(c.cell);
            const RECT whole = TextBox(ReferenceText(shot, c.bgColumn, c.shown, c.rect, c.style), c.cell, c.bgColumn);
            EXPECT_NEAR(drawn.right - drawn.left, whole.right - whole.left, 2)
                << Text(drawn) << " against " << Text(whole);
            const double ink = InkOverRegular(shot, c.bgColumn, c.shown, c.rect, c.cell, c.style);
            if (c.style.weight == FW_BOLD)
                EXPECT_GT(ink, 1.25) << "not bold";
            else
                EXPECT_NEAR(ink, 1.0, 0.1);
        }
        ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.buttons[1]))));
        EXPECT_EQ(box.Finish(), 0x27);
    }
}

// The probe beside a copy of the skin whose icon masks are records far larger than
// any icon: 8 records (every icon id at both scales) of a 4-byte prefix and
// 64 KiB of opaque alpha, stored uncompressed. Empty when the copy failed.
std::wstring ProbeWithOversizedIconMasks()
{
    const std::wstring folder = e2e::ScratchPath(L"msgbox-oversized") + L"\\";
    const std::wstring skin = folder + L"interfaces\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW(skin.c_str(), nullptr);
    if (!::CopyFileW(e2e::ProgramPath(L"MsgBoxProbe.exe").c_str(), (folder + L"MsgBoxProbe.exe").c_str(), FALSE))
        return L"";
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(e2e::ProgramPath(L"interfaces\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return L"";
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::CopyFileW(e2e::ProgramPath(std::wstring(L"interfaces\\") + found.cFileName).c_str(),
                        (skin + found.cFileName).c_str(), FALSE);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    constexpr std::int32_t RECORD = 4 + (64 << 10);
    std::vector<char> data;
    std::vector<std::int32_t> index;
    for (std::int32_t id = 0; id < 8; ++id) {
        index.insert(index.end(), {id, static_cast<std::int32_t>(data.size()), RECORD});
        data.insert(data.end(), 4, 0);
        data.insert(data.end(), RECORD - 4, static_cast<char>(0xFF));
    }
    auto write = [](const std::wstring& path, const void* bytes, size_t size) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        const bool ok = file != INVALID_HANDLE_VALUE && ::WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) &&
                        written == size;
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        return ok;
    };
    if (!write(skin + L"MsgAlpha32.dat", data.data(), data.size()) ||
        !write(skin + L"MsgAlpha32.idx", index.data(), index.size() * sizeof(index[0])))
        return L"";
    return folder + L"MsgBoxProbe.exe";
}

// The icon's mask is bounded by the icon picture, width x height bytes, whatever
// its record claims and holds.
TEST(SkinMessageBox, AnOversizedIconMaskKeepsOneBytePerIconPixel)
{
    const std::wstring probe = ProbeWithOversizedIconMasks();
    ASSERT_FALSE(probe.empty()) << "no skin copy";
    BoxRun box;
    ASSERT_TRUE(box.Start(Args(STYLE_YESNO, false, false), probe));
    ASSERT_TRUE(box.WaitOpen());
    const BoxLog log = box.Log();
    ASSERT_GT(log.icon.cx, 1);
    ASSERT_GT(log.icon.cy, 1);
    EXPECT_EQ(log.iconMaskBytes, log.icon.cx * log.icon.cy);
    ASSERT_TRUE(e2e::RealTap(box.Screen(Centre(log.buttons[1]))));
    EXPECT_EQ(box.Finish(), IDNO_RESULT);
}

}  // namespace
