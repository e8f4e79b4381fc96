/*
 * Shows a modal message box drawn entirely from skin pictures. Show stores the request and runs
 * the dialog; OnInitDialog then loads the pictures, makes the fonts, computes the layout and
 * renders the finished box once into a back buffer. A timer grows the window to full size while
 * painting copies the middle of that buffer. Pressing a button records its index, releasing the
 * mouse starts a second timer that shrinks the window, and the last closing tick ends the dialog
 * with the composed result.
 */
#include "kit/win32/SkinMessageBox.h"

#include "base/ShellContract.h"
#include "base/win32/RectConvert.h"
#include "kit/core/DeviceProfile.h"
#include "kit/win32/BoldText.h"
#include "kit/win32/KitGlobals.h"
#include "kit/win32/SkinImage.h"
#include "platform/aygshell/aygshell.h"

namespace {

// Skin keys of the box's archives, in the order of m_skinFilePaths.
const wchar_t* const SKIN_FILE_KEYS[] = {L"bmsb24_index", L"bmsb24",          L"bmsb32_index",
                                         L"bmsb32",       L"bmsb32_alpindex", L"bmsb32_alp"};
// The values index m_skinFilePaths, so they follow the key order above. SKIN_FILE_COUNT comes out
// as 6, the size LoadPictures insists on.
enum SkinFile { OPAQUE_INDEX, OPAQUE_DATA, ICON_INDEX, ICON_DATA, ALPHA_INDEX, ALPHA_DATA, SKIN_FILE_COUNT };

// Entries of the opaque archive; the high-resolution picture follows each one.
constexpr int TITLE_ENTRY = 0;
constexpr int BUTTON_ENTRY = 2;
constexpr int PRESSED_BUTTON_ENTRY = 4;
constexpr int TICK_BOX_ENTRY = 6;

const wchar_t FONT_FACE[] = L"Tahoma";
constexpr int TEXT_FONT_HEIGHT = 13;
constexpr int BUTTON_FONT_HEIGHT = 15;
constexpr int CAPTION_FONT_HEIGHT = 13;
constexpr int FONT_QUALITY = 5;  // ClearType
constexpr COLORREF LABEL_COLOR = RGB(78, 78, 78);
constexpr COLORREF TEXT_COLOR = RGB(0, 0, 0);
constexpr int ICON_LEFT = 2;

// The dialog's own border and caption are gone. It stays a popup: a desktop
// overlapped window would be held at the system's minimum size and could not
// start as a point.
constexpr LONG BOX_WINDOW_STYLE = WS_POPUP;

// A positive height asks GDI for the height of the character cell, internal leading included.
// Callers multiply by the screen scale first, so 13 at scale 2 requests 26.
HFONT MakeFont(int height, int weight)
{
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, 0, 0, 0, FONT_QUALITY, FF_SWISS, FONT_FACE);
}

// Lets the portable layout code measure text through GDI. It measures with whatever font is
// selected in the DC, so the caller selects the font first and keeps the DC alive while the
// measurer is used.
class GdiTextMeasurer : public ITextMeasurer {
public:
    explicit GdiTextMeasurer(HDC dc) : m_dc(dc) {}
    Rect MeasureWrapped(const std::wstring& text, const Rect& bounds) override
    {
        // DT_CALCRECT draws nothing; with word breaks it moves the bottom edge to fit the wrapped
        // text.
        RECT rc = ToRECT(bounds);
        ::DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_WORDBREAK);
        return ToRect(rc);
    }
    int MeasureLineHeight(const std::wstring& text) override
    {
        SIZE size{};
        ::GetTextExtentExPointW(m_dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size);
        return size.cy;
    }

private:
    HDC m_dc;
};

// Stretches a whole picture into a rectangle of dc.
void StretchPicture(HDC dc, const RECT& rc, CSkinImage& picture)
{
    ::StretchBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, picture.GetMemDC(), 0, 0,
                 picture.Width(), picture.Height(), SRCCOPY);
}

// Shared by Render, which draws into the back buffer, and DrawButton, which draws on the window,
// so both give a button the same look. The label goes over the stretched picture with a
// transparent background.
void DrawButtonFace(HDC dc, const MessageBoxButton& button, CSkinImage& picture, HFONT font)
{
    const RECT rc = ToRECT(button.rect);
    StretchPicture(dc, rc, picture);
    ScopedSelect selectFont(dc, font);
    ::SetTextColor(dc, LABEL_COLOR);
    ::SetBkMode(dc, TRANSPARENT);
    DrawBoldText(dc, button.label, rc, DT_CENTER | DT_VCENTER, NeedsSyntheticBold(font));
}

}  // namespace

CSkinMessageBox::CSkinMessageBox(CWnd* parent, UINT templateId) : CDialog(templateId, parent)
{
    for (const wchar_t* key : SKIN_FILE_KEYS)
        m_skinFilePaths.push_back(g_skinConfig.GetSkinFilePath(key, L""));
}

CSkinMessageBox::~CSkinMessageBox()
{
    FreePictures();
}

// The fields are set before DoModal because OnInitDialog reads them. The result is the value given
// to EndDialog: the composed button and tick state, or MSGBOX_RESULT_NO_SKIN when the pictures
// cannot be loaded.
int CSkinMessageBox::Show(const std::wstring& text, const std::wstring& caption, UINT style, BOOL showTickBox,
                          BOOL ticked)
{
    m_ticked = ticked ? TRUE : FALSE;
    m_showTickBox = showTickBox ? TRUE : FALSE;
    m_style = style;
    m_text = text;
    m_caption = caption;
    m_dragging = FALSE;
    return static_cast<int>(DoModal());
}

void CSkinMessageBox::FreePictures()
{
    m_iconMask.Free();
    m_icon.reset();
    m_title.reset();
    m_button.reset();
    m_pressedButtonImage.reset();
    m_tickBox.reset();
}

// All or nothing: one picture that fails to load frees the others too, so later code finds either
// a full set or null pointers.
BOOL CSkinMessageBox::LoadPictures()
{
    FreePictures();
    if (m_skinFilePaths.size() != SKIN_FILE_COUNT)
        return FALSE;
    const std::vector<std::wstring>& path = m_skinFilePaths;
    // Added to an entry number, this picks the high-resolution picture: the button is entry 2, or
    // 2 + 1 = 3 on a high-resolution screen.
    const int h = g_bHighResScreen ? 1 : 0;
    const int iconId = MessageBoxIconId(m_style, g_bHighResScreen);

    auto load = [&](std::unique_ptr<CSkinImage>& image, SkinFile index, int id, SkinFile data) {
        image = std::make_unique<CSkinImage>();
        return image->LoadFromArchive(path[index], id, path[data]);
    };
    bool ok = load(m_icon, ICON_INDEX, iconId, ICON_DATA);
    // The mask is loaded against the icon's pixel count, for example 32 * 32 = 1024, or 0 when the
    // icon itself failed.
    const std::size_t iconPixels = ok ? static_cast<std::size_t>(m_icon->Width()) * m_icon->Height() : 0;
    ok = m_iconMask.Load(path[ALPHA_INDEX], iconId, path[ALPHA_DATA], iconPixels) && ok;
    ok = load(m_title, OPAQUE_INDEX, TITLE_ENTRY + h, OPAQUE_DATA) && ok;
    ok = load(m_button, OPAQUE_INDEX, BUTTON_ENTRY + h, OPAQUE_DATA) && ok;
    ok = load(m_pressedButtonImage, OPAQUE_INDEX, PRESSED_BUTTON_ENTRY + h, OPAQUE_DATA) && ok;
    // A missing tick box picture counts as a failure only when the box is to show one.
    if (m_showTickBox)
        ok = load(m_tickBox, OPAQUE_INDEX, TICK_BOX_ENTRY + h, OPAQUE_DATA) && ok;
    if (!ok) {
        FreePictures();
        return FALSE;
    }
    return TRUE;
}

void CSkinMessageBox::InitFonts()
{
    // -1 means that no button has been pressed, so a mouse release elsewhere does not close the
    // box.
    m_pressedButton = -1;
    // An empty caption is replaced by the parent window's title, cut to 255 characters by the
    // buffer. Show sets m_caption afresh each time, so a borrowed title does not carry over.
    if (m_caption.empty() && m_pParentWnd && m_pParentWnd->m_hWnd) {
        wchar_t title[256] = L"";
        ::GetWindowTextW(m_pParentWnd->m_hWnd, title, 256);
        m_caption = title;
    }
    // Fonts that already exist are kept; the scale is applied only when a font is first made.
    const int s = g_nScreenScale;
    if (!m_textFont)
        m_textFont.Reset(MakeFont(TEXT_FONT_HEIGHT * s, FW_NORMAL));
    if (!m_buttonFont)
        m_buttonFont.Reset(MakeFont(BUTTON_FONT_HEIGHT * s, FW_BOLD));
    if (!m_captionFont)
        m_captionFont.Reset(MakeFont(CAPTION_FONT_HEIGHT * s, FW_BOLD));
}

int CSkinMessageBox::GetTitleHeight() const
{
    return m_title ? m_title->Height() : 0;
}

int CSkinMessageBox::GetButtonHeight() const
{
    return m_button ? m_button->Height() : 0;
}

SIZE CSkinMessageBox::GetTickBoxPictureSize() const
{
    return m_tickBox ? SIZE{m_tickBox->Width(), m_tickBox->Height()} : SIZE{0, 0};
}

SIZE CSkinMessageBox::GetIconPictureSize() const
{
    return m_icon ? SIZE{m_icon->Width(), m_icon->Height()} : SIZE{0, 0};
}

// Needs the pictures and fonts in place, since the title and button heights come from the pictures
// and the text is measured with the text font. It fixes the full size of the box and starts the
// animation from the screen size and that size.
void CSkinMessageBox::Layout()
{
    MessageBoxLayoutInput input;
    input.scale = g_nScreenScale;
    input.titleHeight = GetTitleHeight();
    input.buttonHeight = GetButtonHeight();
    input.style = m_style;
    input.showTickBox = m_showTickBox != FALSE;
    input.text = m_text;
    {
        WindowDc dc(m_hWnd);
        // Render draws the text with this same font; measuring with another would make the wrapped
        // lines miss their rectangle.
        ScopedSelect selectFont(dc, m_textFont.Get());
        GdiTextMeasurer measurer(dc);
        m_layout = ComputeMessageBoxLayout(input, measurer);
    }
    m_animation.Start(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), m_layout.width,
                      m_layout.height, m_layout.stepX, m_layout.stepY);
}

// Draws the box at full size off screen. The old buffer is dropped first, so an early return
// leaves none and DrawBackBuffer then draws nothing.
void CSkinMessageBox::Render()
{
    m_backBuffer.Reset();
    const int width = m_layout.width;
    const int height = m_layout.height;
    WindowDc windowDc(m_hWnd);
    MemoryDc memoryDc(::CreateCompatibleDC(windowDc));
    // Made compatible with the window's DC, because a fresh memory DC holds a monochrome bitmap
    // and would yield another one.
    GdiBitmap bitmap(::CreateCompatibleBitmap(windowDc, width, height));
    if (!memoryDc || !bitmap)
        return;
    HDC dc = memoryDc.Get();
    ScopedSelect selectBitmap(dc, bitmap.Get());
    const int s = g_nScreenScale;
    const int titleHeight = GetTitleHeight();

    if (!m_title || !m_icon || !m_button)
        return;
    RECT box{0, 0, width, height};
    ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FrameRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));

    ::StretchBlt(dc, 0, 0, width, titleHeight, m_title->GetMemDC(), 0, 0, m_title->Width(), m_title->Height(),
                 SRCCOPY);
    ::SetTextColor(dc, LABEL_COLOR);
    ::SetBkMode(dc, TRANSPARENT);
    {
        ScopedSelect selectFont(dc, m_captionFont.Get());
        const RECT titleRect{0, 0, width, titleHeight};
        DrawBoldText(dc, m_caption, titleRect, DT_CENTER | DT_VCENTER, NeedsSyntheticBold(m_captionFont.Get()));
    }

    // Drawn after the title picture, which the blend reads back as its background. The icon is
    // centred in the title's height: with a title of 30 and an icon of 20 its top is (30 - 20) / 2
    // = 5.
    AlphaBlendImage(dc, ICON_LEFT * s, (titleHeight - m_icon->Height()) / 2, *m_icon, m_iconMask.Bytes(),
                    m_iconMask.Size());

    for (const MessageBoxButton& button : m_layout.buttons)
        DrawButtonFace(dc, button, *m_button, m_buttonFont.Get());

    ScopedSelect selectTextFont(dc, m_textFont.Get());
    ::SetTextColor(dc, TEXT_COLOR);
    const Rect& text = m_layout.textRect;
    // A single line is centred over the whole box width and takes only its top and bottom from the
    // layout; wrapped text keeps the measured rectangle.
    if (m_layout.singleLine) {
        RECT line{0, text.top, width, text.bottom};
        ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &line, DT_CENTER);
    } else {
        RECT block = ToRECT(text);
        ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &block, DT_WORDBREAK);
    }

    if (m_showTickBox && m_tickBox) {
        const Rect& tick = m_layout.tickBoxRect;
        // The picture holds two states side by side and one half is copied: from a picture 32
        // wide, 16 columns starting where TickBoxSourceX says for the current state.
        const int halfWidth = m_tickBox->Width() / 2;
        ::BitBlt(dc, tick.left, tick.top, halfWidth, m_tickBox->Height(), m_tickBox->GetMemDC(),
                 TickBoxSourceX(m_tickBox->Width(), m_ticked != FALSE), 0, SRCCOPY);
        RECT label{tick.left + MSGBOX_TICK_LABEL_INDENT * s, tick.top, tick.right, tick.bottom};
        ::DrawTextW(dc, MSGBOX_TICK_LABEL, -1, &label, 0);
    }
    // Only ownership of the handle moves. On return selectBitmap takes the bitmap out of the DC,
    // which leaves it free for DrawBackBuffer to select.
    m_backBuffer = std::move(bitmap);
}

// Draws straight onto the window and leaves the back buffer alone, so a pressed look lasts only
// until the button is drawn again or the window repaints. An index outside the layout is ignored.
void CSkinMessageBox::DrawButton(int index, BOOL pressed)
{
    if (index < 0 || index >= static_cast<int>(m_layout.buttons.size()))
        return;
    CSkinImage* picture = pressed ? m_pressedButtonImage.get() : m_button.get();
    if (!picture)
        return;
    WindowDc dc(m_hWnd);
    DrawButtonFace(dc, m_layout.buttons[index], *picture, m_buttonFont.Get());
}

void CSkinMessageBox::OnPaint()
{
    PaintDc paintDc(m_hWnd);
    DrawBackBuffer(paintDc);
}

BOOL CSkinMessageBox::OnEraseBkgnd(HDC dc)
{
    DrawBackBuffer(dc);
    // Reports the background as erased, so the system does not fill it with a brush before the
    // paint.
    return TRUE;
}

void CSkinMessageBox::DrawBackBuffer(HDC dc)
{
    if (!m_backBuffer)
        return;
    const RECT client = GetClientRect();
    BITMAP info{};
    ::GetObjectW(m_backBuffer.Get(), sizeof(info), &info);
    MemoryDc memoryDc(::CreateCompatibleDC(dc));
    if (!memoryDc)
        return;
    ScopedSelect selectBitmap(memoryDc, m_backBuffer.Get());
    // The client area shows the middle of the buffer. With a buffer 200 wide and a client 100 wide
    // the copy starts at (200 - 100) / 2 = 50; at full size the offset is 0.
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    ::BitBlt(dc, 0, 0, clientWidth, clientHeight, memoryDc, (info.bmWidth - clientWidth) / 2,
             (info.bmHeight - clientHeight) / 2, SRCCOPY);
}

// The order matters: pictures give the heights and fonts the text measurements for Layout, and
// Render and ApplyFrame use what Layout computed. FALSE tells the system not to set the default
// focus.
BOOL CSkinMessageBox::OnInitDialog()
{
    SHINITDLGINFO info{SHIDIM_FLAGS, m_hWnd, SHIDIF_FULLSCREENNOMENUBAR};
    ::SHInitDialog(&info);
    ::ShowWindow(::SHFindMenuBar(m_hWnd), SW_HIDE);

    if (!LoadPictures()) {
        // Without pictures there is nothing to draw, so the dialog ends before any sound is played
        // or timer started.
        EndDialog(MSGBOX_RESULT_NO_SKIN);
        return FALSE;
    }
    PlayEventSound(m_style);
    InitFonts();
    ::SetWindowLongW(m_hWnd, GWL_STYLE, BOX_WINDOW_STYLE);
    Layout();
    Render();
    ApplyFrame(FALSE);
    SetTimer(OPEN_TIMER_ID, ANIMATION_TIMER_MS);
    return FALSE;
}

void CSkinMessageBox::ApplyFrame(BOOL repaint)
{
    const MessageBoxFrame frame = m_animation.Frame();
    ::MoveWindow(m_hWnd, frame.x, frame.y, frame.width, frame.height, repaint);
}

// Drives both animations. Each tick call returns true once its animation has finished; until then
// the new frame is applied and the timer keeps running.
void CSkinMessageBox::OnTimer(UINT_PTR id)
{
    if (id == OPEN_TIMER_ID) {
        if (!m_animation.IsFullSize()) {
            const bool open = m_animation.OpeningTick(::GetSystemMetrics(SM_CXSCREEN));
            ApplyFrame(FALSE);
            // The whole client shows the middle of the buffer anew at every size.
            Invalidate(FALSE);
            if (!open)
                return;
        }
        KillTimer(OPEN_TIMER_ID);
    } else if (id == CLOSE_TIMER_ID) {
        if (!m_animation.ClosingTick()) {
            ApplyFrame(FALSE);
            Invalidate(FALSE);
            return;
        }
        KillTimer(CLOSE_TIMER_ID);
        // The answer is handed over only after the closing animation, from the button recorded at
        // the press and the final tick state.
        EndDialog(ComposeMessageBoxResult(m_layout.buttons, m_pressedButton, m_showTickBox != FALSE,
                                          m_ticked != FALSE));
    }
}

// The capture keeps mouse messages coming when the pointer leaves the box, so a drag continues and
// the release still arrives.
void CSkinMessageBox::OnLButtonDown(UINT flags, POINT pt)
{
    ::SetCapture(m_hWnd);
    const MessageBoxHit hit =
        HitTestMessageBox(m_layout, GetTitleHeight(), m_showTickBox != FALSE, ToPoint(pt));
    switch (hit.kind) {
    case MessageBoxHitKind::TitleBar:
        m_dragging = TRUE;
        m_dragStart = pt;
        break;
    case MessageBoxHitKind::TickBox:
        m_ticked = !m_ticked;
        // The tick is part of the back buffer, so the buffer is drawn again before the window is
        // invalidated.
        Render();
        Invalidate(FALSE);
        break;
    case MessageBoxHitKind::Button:
        // The press decides the answer: OnLButtonUp uses this index and does not test where the
        // mouse is released.
        m_pressedButton = hit.buttonIndex;
        DrawButton(hit.buttonIndex, TRUE);
        break;
    case MessageBoxHitKind::None:
        break;
    }
}

void CSkinMessageBox::OnMouseMove(UINT flags, POINT pt)
{
    if (!m_dragging)
        return;
    const RECT window = GetWindowRect();
    // pt is relative to the window, which moves along, so the start point stays fixed. With the
    // window at 100, a start of 10 and the pointer at 15, x becomes 15 - 10 + 100 = 105 and the
    // pointer is over 10 again.
    const int x = pt.x - m_dragStart.x + window.left;
    const int y = pt.y - m_dragStart.y + window.top;
    // The animation learns the new position too; otherwise its next frame would put the box back
    // where it was before the drag.
    m_animation.MoveTo(x, y);
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CSkinMessageBox::OnLButtonUp(UINT flags, POINT pt)
{
    ::ReleaseCapture();
    m_dragging = FALSE;
    // The range check also rejects the -1 of no pressed button, as after a drag or a click on the
    // tick box.
    if (m_pressedButton >= 0 && m_pressedButton < static_cast<int>(m_layout.buttons.size())) {
        DrawButton(m_pressedButton, FALSE);
        SetTimer(CLOSE_TIMER_ID, ANIMATION_TIMER_MS);
    }
}

void CSkinMessageBox::Recentre()
{
    // A change that arrives before the box is laid out has nothing to place.
    if (m_layout.width == 0)
        return;
    // Only the position follows the new screen size; the layout and back buffer stay as they are.
    m_animation.Recentre(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    ApplyFrame(TRUE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Adds the box's own handling ahead of the dialog's. Both screen change messages recentre the box
// and are then passed on as usual.
LRESULT CSkinMessageBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_RESET && m_hWnd)
            Recentre();
        break;
    case WM_DISPLAYCHANGE:
        if (m_hWnd)
            Recentre();
        break;
    case WM_ACTIVATE:
        // Answered here, so neither OnActivate nor the default handling sees it.
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a quick pair arrives as a double click instead of a button down.
        // Treating it as a press lets two fast clicks on the tick box toggle it twice.
        OnLButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}
