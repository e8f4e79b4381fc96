/*
 * Builds and runs the main window: a skinned title, a Terminate button, a clickable column header
 * and the process list as a child window. Pictures are loaded first, the layout is computed from
 * their sizes, and the list is placed by that layout, both at creation and after a screen change.
 * A press sets a flag that painting reads, and the release clears it. The list's model holds the
 * chosen view, so header label and view picture follow it through CpuView. The list may be
 * missing, so its users test m_list.
 */
#include "gaugewell/win32/MainFrame.h"

#include "base/ShellContract.h"
#include "base/win32/RectConvert.h"
#include "kit/core/DeviceProfile.h"
#include "kit/core/SkinImageSet.h"
#include "kit/win32/BoldText.h"
#include "kit/win32/KitGlobals.h"
#include "platform/aygshell/aygshell.h"

namespace {

constexpr int HEADER_HEIGHT = 20;
constexpr int FONT_HEIGHT = 13;
constexpr int NORMAL_WEIGHT = 500;
// The value header's label may shrink this far to keep background on both sides.
constexpr int SMALLEST_LABEL_HEIGHT = 10;
const wchar_t FONT_FACE[] = L"Tahoma";
constexpr int TITLE_ID_PORTRAIT = 1;
constexpr int TITLE_ID_LANDSCAPE = 0;
constexpr int BUTTON_ID = 10;
constexpr int CORNER_ID = 5;
constexpr int VIEW_ID_CPU = 1;
constexpr int VIEW_ID_MEMORY = 3;
const wchar_t TERMINATE_LABEL[] = L"Terminate";

FrameShape CurrentShape()
{
    switch (GetScreenOrientation()) {
    case SCREEN_LANDSCAPE:
        return FrameShape::Landscape;
    case SCREEN_SQUARE:
        return FrameShape::Square;
    // Any other orientation value is laid out as portrait.
    default:
        return FrameShape::Portrait;
    }
}

RECT Offset(const Rect& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

ImageSize SizeOf(const CSkinImage& image)
{
    return ImageSize{image.Width(), image.Height(), image.HasPicture()};
}

GdiFont MakeFont(int height, int weight)
{
    // A positive height asks GDI for a cell height, internal leading included, not for the height
    // of the characters alone.
    return GdiFont(::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                 CLEARTYPE_QUALITY, FF_SWISS, FONT_FACE));
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void Outline(HDC dc, const Rect& r, int inset)
{
    ::Rectangle(dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
}

} // namespace

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(CREATESTRUCTW*)
{
    m_scale = g_nScreenScale;
    m_boldFont = MakeFont(FONT_HEIGHT * m_scale, FW_BOLD);
    m_normalFont = MakeFont(FONT_HEIGHT * m_scale, NORMAL_WEIGHT);
    m_syntheticBold = NeedsSyntheticBold(m_boldFont);
    // The order matters: DoLayout reads the title and corner picture sizes, and CreateList needs
    // the list rectangle that DoLayout computes.
    LoadImages();
    DoLayout();
    CreateList();

    SHMENUBARINFO menuBar{};
    menuBar.cbSize = sizeof(menuBar);
    menuBar.hwndParent = m_hWnd;
    menuBar.nToolBarId = IDR_MENUBAR;
    menuBar.hInstRes = AfxGetInstanceHandle();
    SHCreateMenuBar(&menuBar);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // The pointer is cleared along with the object because CpuView, taps and key forwarding test
    // it before using the list.
    if (m_list) {
        m_list->DestroyWindow();
        delete m_list;
        m_list = nullptr;
    }
}

// Runs again after a screen change or a view switch, so each picture is freed before its next
// load. The title depends on the screen shape and the view picture on CpuView.
void CMainFrame::LoadImages()
{
    const SkinImageSet set = ResolveSkinImageSet(g_skinConfig);
    m_titleImage.Free();
    LoadOpaquePicture(set, CurrentShape() == FrameShape::Landscape ? TITLE_ID_LANDSCAPE : TITLE_ID_PORTRAIT,
                      m_titleImage);
    m_buttonImage.Free();
    LoadOpaquePicture(set, BUTTON_ID, m_buttonImage);
    m_cornerImage.Free();
    LoadMaskedPicture(set, CORNER_ID, m_cornerImage, m_cornerMask);
    m_viewImage.Free();
    LoadMaskedPicture(set, CpuView() ? VIEW_ID_CPU : VIEW_ID_MEMORY, m_viewImage, m_viewMask);
}

bool CMainFrame::CpuView() const
{
    // Without a list the CPU view counts as chosen; this also picks the first view picture, since
    // OnCreate loads images before the list exists.
    return !m_list || m_list->Model().CpuView();
}

void CMainFrame::DoLayout()
{
    m_layout = ComputeFrameLayout(CurrentShape(), m_scale, SizeOf(m_titleImage), SizeOf(m_cornerImage));
    MoveWindow(ToRECT(m_layout.frame));
}

void CMainFrame::CreateList()
{
    m_list = new CProcessListWnd();
    // The scale is handed over before Create so that it is already set while the list window is
    // being created.
    m_list->SetScale(m_scale);
    // A failed creation leaves the frame running without a list.
    if (!m_list->Create(ToRECT(m_layout.list), this)) {
        delete m_list;
        m_list = nullptr;
    }
}

void CMainFrame::Relayout()
{
    // Same order as in OnCreate, since another screen shape can bring a title of another size.
    // Scale and fonts stay those made at creation.
    LoadImages();
    DoLayout();
    if (m_list) {
        m_list->MoveWindow(ToRECT(m_layout.list), TRUE);
        // Called after the move, so the list can lay out its contents on its new size.
        m_list->Relayout();
    }
    Invalidate();
}

void CMainFrame::OnSize(UINT type, int, int)
{
    // Minimising the monitor ends it.
    if (type == SIZE_MINIMIZED)
        PostMessage(WM_CLOSE);
}

void CMainFrame::OnSettingChange(UINT flag, const wchar_t*)
{
    // Other setting changes are ignored; only the reset flag leads to a new layout.
    if (flag == SETTINGCHANGE_RESET)
        Relayout();
}

void CMainFrame::OnDisplayChange(int, int, int)
{
    Relayout();
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case ID_APP_EXIT:
        // Posting lets this handler return before the window begins to close.
        PostMessage(WM_CLOSE);
        return TRUE;
    case ID_VIEW_CPU:
        SetView(true);
        return TRUE;
    case ID_VIEW_MEMORY:
        SetView(false);
        return TRUE;
    default:
        return FALSE;
    }
}

void CMainFrame::SetView(bool cpu)
{
    // Choosing the view already shown reloads and repaints nothing.
    if (!m_list || CpuView() == cpu)
        return;
    // The model must change before LoadImages, which asks CpuView for the picture to load.
    m_list->Model().SetCpuView(cpu);
    m_list->Invalidate();
    LoadImages();
    Invalidate();
}

void CMainFrame::ShowViewMenu()
{
    MenuHandle menu(::LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_VIEW_MENU)));
    // The popup belongs to the loaded menu and is destroyed with it, so it needs no cleanup of its
    // own.
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!popup)
        return;
    // Exactly one of the two entries carries the check mark. The choice itself comes back as
    // WM_COMMAND and is handled in OnCommand.
    const bool cpu = CpuView();
    ::CheckMenuItem(popup, ID_VIEW_CPU, MF_BYCOMMAND | (cpu ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(popup, ID_VIEW_MEMORY, MF_BYCOMMAND | (cpu ? MF_UNCHECKED : MF_CHECKED));
    // Screen coordinates: just below the arrow, as the frame sits under the taskbar.
    NestedLoop loop(*this);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, 0, 43 * m_scale, 0, m_hWnd, nullptr);
}

void CMainFrame::OnLButtonDown(UINT, POINT pt)
{
    const Point p{pt.x, pt.y};
    // The menu has had the whole tap; capturing now would take the next tap
    // away from the list.
    if (MenuArrowHitRect(m_layout, m_scale).Contains(p)) {
        ShowViewMenu();
        return;
    }
    ::SetCapture(m_hWnd);
    // The header taps for process and value act at once, while Terminate only sets its flag and
    // waits for the release. A PID tap changes nothing but the pressed look.
    switch (HitFramePart(m_layout, p)) {
    case FramePart::Terminate:
        m_terminatePressed = true;
        break;
    case FramePart::Process:
        m_processPressed = true;
        if (m_list)
            m_list->Model().TapProcessHeader();
        break;
    case FramePart::Value:
        m_valuePressed = true;
        if (m_list)
            m_list->Model().TapValueHeader();
        break;
    case FramePart::Pid:
        m_pidPressed = true;
        break;
    case FramePart::None:
        break;
    }
    Invalidate();
}

void CMainFrame::OnLButtonUp(UINT, POINT)
{
    ::ReleaseCapture();
    // Saved first, because the next line clears every pressed flag.
    const bool terminate = m_terminatePressed;
    m_terminatePressed = m_processPressed = m_pidPressed = m_valuePressed = false;
    Invalidate();
    // Wherever the stylus is lifted: the press is what counts.
    if (terminate && m_list)
        m_list->TerminateSelected();
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    // Arrow keys and the rest go straight to the list whichever window has the focus; TRUE marks
    // the message as handled, so it is not dispatched a second time.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && m_list && m_list->m_hWnd) {
        m_list->SendMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    }
    return FALSE;
}

void CMainFrame::OnPaint()
{
    PaintDc dc(m_hWnd);
    const RECT rc = GetClientRect();
    // The frame is composed off screen and copied in one go, so the white background does not
    // flicker through.
    BackBuffer buffer(dc, rc.right - rc.left, rc.bottom - rc.top);
    if (!buffer.IsValid())
        return;
    Draw(buffer.Dc());
    buffer.CopyTo(dc);
}

void CMainFrame::Draw(HDC dc)
{
    const int s = m_scale;
    const RECT rc = GetClientRect();
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);

    // Each picture is optional: one that did not load is left out and the rest is still drawn,
    // with the button and header on top.
    if (m_titleImage.HasPicture())
        m_titleImage.Draw(dc, m_layout.title.left, m_layout.title.top);
    if (m_cornerImage.HasPicture() && m_cornerMask.IsLoaded())
        AlphaBlendImage(dc, m_layout.corner.x, m_layout.corner.y, m_cornerImage, m_cornerMask.Bytes(),
                        m_cornerMask.Size());
    if (m_viewImage.HasPicture() && m_viewMask.IsLoaded())
        AlphaBlendImage(dc, 26 * s, 6 * s, m_viewImage, m_viewMask.Bytes(), m_viewMask.Size());

    DrawTerminateButton(dc);
    DrawHeader(dc);
}

void CMainFrame::DrawTerminateButton(HDC dc)
{
    if (!m_buttonImage.HasPicture())
        return;
    HDC source = m_buttonImage.GetMemDC();
    if (!source)
        return;
    const int s = m_scale;
    const Rect& button = m_layout.terminate;
    // The picture holds two states side by side, the normal one in the left half and the pressed
    // one in the right.
    const int half = m_buttonImage.Width() / 2;
    const int height = m_buttonImage.Height();
    const int srcX = m_terminatePressed ? half : 0;
    // The ends keep their width and the middle takes up the difference. For an 80 pixel picture at
    // scale 1, the normal half has ends of 10 and a middle of 20; the pressed half has ends of 80
    // / 4 - 2 = 18 and a middle of 4.
    const int ends = m_terminatePressed ? m_buttonImage.Width() / 4 - 2 * s : 10 * s;
    // The top left pixel names the colour left out for both halves.
    const COLORREF transparent = m_buttonImage.GetPixel(0, 0);
    for (const SlicePiece& piece : SliceButton(button.left, button.Width(), srcX, half, ends, ends)) {
        // A button too narrow for a middle piece can yield a width of 0 or less, which is not
        // drawn.
        if (piece.width > 0)
            ::TransparentBlt(dc, piece.destX, button.top, piece.width, height, source, piece.srcX, 0, piece.width,
                             height, transparent);
    }

    ScopedSelect useFont(dc, m_boldFont);
    ::SetTextColor(dc, RGB(0, 0, 0));
    // Pressing moves the label one unit right and one unit down from its raised place.
    RECT label = m_terminatePressed ? Offset(button, 2 * s, 0)
                                    : RECT{button.left + s, button.top - s, button.right + s, button.bottom - s};
    DrawBoldText(dc, TERMINATE_LABEL, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_syntheticBold);
}

void CMainFrame::FitValueLabel(HDC dc, const std::wstring& label)
{
    const int s = m_scale;
    const int room = HeaderLabelRoom(m_layout.valueCell, s);
    // Fitted once for each label and cell width: the view and the layout change, paints do not.
    if (m_valueLabel.fitted && m_valueLabel.label == label && m_valueLabel.room == room)
        return;
    // "Mem Usage" fills its narrow cell from edge to edge; a size smaller keeps it off the lines.
    const int preferred = FONT_HEIGHT * s;
    // The preferred height is measured with the existing normal font; a trial font is made just
    // for other heights.
    const auto widthAt = [&](int height) {
        GdiFont trial = height == preferred ? GdiFont() : MakeFont(height, NORMAL_WEIGHT);
        ScopedSelect measure(dc, trial ? trial.Get() : m_normalFont.Get());
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    // At scale 2 the search runs between 26 and 20 pixels.
    const int height = FitFontHeight(preferred, SMALLEST_LABEL_HEIGHT * s, room, widthAt);
    // An empty font means the normal one fits, and DrawHeader then falls back to it. Replacing the
    // old font here is possible because DrawHeader selects it only after this call.
    m_valueLabel.font = height == preferred ? GdiFont() : MakeFont(height, NORMAL_WEIGHT);
    m_valueLabel.label = label;
    m_valueLabel.room = room;
    m_valueLabel.fitted = true;
}

void CMainFrame::DrawHeader(HDC dc)
{
    const int s = m_scale;
    const RECT rc = GetClientRect();
    GdiPen pen(::CreatePen(PS_SOLID, s, RGB(0, 0, 0)));
    ScopedSelect usePen(dc, pen);
    // Outline draws with Rectangle, which would otherwise fill each cell and wipe out what lies
    // beneath.
    ScopedSelect noFill(dc, ::GetStockObject(NULL_BRUSH));
    ScopedSelect useFont(dc, m_normalFont);
    ::SetTextColor(dc, RGB(0, 0, 0));

    // Whole-number division rounds the half unit down: 20 + 1 = 21 at scale 1, 40 + 3 = 43 at
    // scale 2.
    const int ruleY = HEADER_HEIGHT * s + (3 * s) / 2;
    Line(dc, rc.left, ruleY, rc.right, ruleY);
    Outline(dc, m_layout.list, s / 2);

    // The band is filled before the outlines and labels, which would vanish under it.
    RECT band = ToRECT(m_layout.headerBand);
    ::FillRect(dc, &band, ::GetSysColorBrush(COLOR_BTNFACE));
    Outline(dc, m_layout.headerBand, s / 2);
    Outline(dc, m_layout.pidCell, s / 2);
    Outline(dc, m_layout.valueCell, s / 2);

    // A pressed cell's label moves right and down by one unit while its outline stays in place.
    auto shift = [s](bool pressed) { return pressed ? s : 0; };
    RECT process = Offset(m_layout.processCell, shift(m_processPressed), shift(m_processPressed));
    process.left += 4 * s;
    ::DrawTextW(dc, L"Process", -1, &process, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    RECT pid = Offset(m_layout.pidCell, shift(m_pidPressed), shift(m_pidPressed));
    ::DrawTextW(dc, L"PID", -1, &pid, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT value = Offset(m_layout.valueCell, shift(m_valuePressed), shift(m_valuePressed));
    const std::wstring label = CpuView() ? L"CPU Usage" : L"Mem Usage";
    FitValueLabel(dc, label);
    // Selected after FitValueLabel, which may have just replaced this font.
    ScopedSelect useLabelFont(dc, m_valueLabel.font ? m_valueLabel.font.Get() : m_normalFont.Get());
    ::DrawTextW(dc, label.c_str(), -1, &value, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // Five lines, each one unit shorter at both ends, form a triangle pointing down: an arrow 10
    // pixels wide at scale 1 has rows of 10, 8, 6, 4 and 2.
    const Rect& a = m_layout.menuArrow;
    Line(dc, a.left, a.top, a.right, a.top);
    Line(dc, a.left + s, a.top + s, a.right - s, a.top + s);
    for (int i = 0; i < 3; ++i)
        Line(dc, a.left + (i + 2) * s, a.top + (i + 2) * s, a.right - (i + 2) * s, a.top + (i + 2) * s);
}
