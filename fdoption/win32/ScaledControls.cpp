/*
 * Paints check box faces and drop-down arrows at a multiple of a base size, while the system's
 * controls keep their state and input. OnNotify answers the custom-draw notification that the
 * parent window passes on, and its result tells the control whether to paint itself. Each arrow is
 * a child window of its combo box: Attach creates it without a size, Place gives it one, and
 * ArrowProc asks the combo box for its state at each paint, so Refresh only has to force a paint.
 */
#include "fdoption/win32/ScaledControls.h"

#include <commctrl.h>

#include <string>

namespace {

// Base sizes, times the scale: the system's check box and drop-down arrow at scale 1.
constexpr int CHECK_BOX_SIZE = 13;
constexpr int CHECK_LABEL_GAP = 4;
constexpr int COMBO_ARROW_WIDTH = 16;

constexpr wchar_t COMBO_ARROW_CLASS[] = L"FDOptionComboArrow";

std::wstring WindowText(HWND hwnd)
{
    // One unit more than the length, for the terminator that GetWindowTextW writes. The length can
    // be an overestimate, so the resize below cuts the string to the count really copied, which is
    // 0 for an empty text.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, &text[0], static_cast<int>(text.size()))));
    return text;
}

bool IsCheckBox(HWND hwnd)
{
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole. Push buttons and radio buttons send the same notification and are left to
    // the system.
    const LONG_PTR type = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

}  // namespace

bool CScaledCheckBoxes::OnNotify(const NMHDR* header, LRESULT* result) const
{
    if (header->code != NM_CUSTOMDRAW || !IsCheckBox(header->hwndFrom))
        return false;
    const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(header);
    if (draw->dwDrawStage != CDDS_PREPAINT) {
        *result = CDRF_DODEFAULT;
        return true;
    }
    HWND button = header->hwndFrom;
    HDC dc = draw->hdc;
    const RECT rc = draw->rc;
    // The page's own background, as the parent gives it to its labels.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(button), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button)));
    // The fill also clears the previous focus frame. DrawFocusRect inverts pixels, so drawing it
    // over an old frame would erase the frame instead.
    FillRect(dc, &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));

    const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
    const bool enabled = IsWindowEnabled(button) != FALSE;
    const int boxSize = CHECK_BOX_SIZE * m_scale;
    // Centred in the height: at scale 2 in a row from 0 to 40 the box is 26 high and runs from 7
    // to 33. The label then starts 26 + 8 = 34 pixels from the left edge.
    const int boxTop = rc.top + (rc.bottom - rc.top - boxSize) / 2;
    RECT box{rc.left, boxTop, rc.left + boxSize, boxTop + boxSize};
    UINT face = DFCS_BUTTONCHECK;
    if (state & BST_CHECKED)
        face |= DFCS_CHECKED;
    if (state & BST_PUSHED)
        face |= DFCS_PUSHED;
    if (!enabled)
        face |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, face);

    const std::wstring label = WindowText(button);
    RECT text{box.right + CHECK_LABEL_GAP * m_scale, rc.top, rc.right, rc.bottom};
    auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (state & BST_FOCUS) {
        RECT focus = text;
        // DT_CALCRECT draws nothing and shrinks the rectangle to the label's size at the top of
        // the row. It is then centred by hand to lie around the text that DT_VCENTER placed.
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &focus, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        const int height = focus.bottom - focus.top;
        focus.top = rc.top + (rc.bottom - rc.top - height) / 2;
        focus.bottom = focus.top + height;
        InflateRect(&focus, 1, 0);
        DrawFocusRect(dc, &focus);
    }
    // The DC is lent by the control, so its font goes back. CDRF_SKIPDEFAULT then keeps the
    // control from painting its own face over this one.
    SelectObject(dc, oldFont);
    *result = CDRF_SKIPDEFAULT;
    return true;
}

int TextWidth(HWND control)
{
    const std::wstring text = WindowText(control);
    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that was sent no font. The same substitute as in
    // OnNotify keeps the measured width equal to the drawn one.
    const HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, oldFont);
    ReleaseDC(control, dc);
    return size.cx;
}

// At scale 2 a label 100 pixels wide needs (13 + 4) * 2 + 100 + 2 = 136 pixels.
int CScaledCheckBoxes::WidthFor(HWND checkBox) const
{
    // The focus frame takes a pixel either side of the label.
    return (CHECK_BOX_SIZE + CHECK_LABEL_GAP) * m_scale + TextWidth(checkBox) + 2;
}

void CComboArrows::Attach(HWND combo)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(combo, GWLP_HINSTANCE));
    WNDCLASSEXW existing{sizeof(existing)};
    // The window class is registered once per module; later calls find it and go on to create
    // their arrow.
    if (!GetClassInfoExW(instance, COMBO_ARROW_CLASS, &existing)) {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.lpfnWndProc = &CComboArrows::ArrowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = COMBO_ARROW_CLASS;
        RegisterClassExW(&wc);
    }
    // The list draws around its children, so nothing it paints covers the arrow.
    SetWindowLongPtrW(combo, GWL_STYLE, GetWindowLongPtrW(combo, GWL_STYLE) | WS_CLIPCHILDREN);
    HWND arrow = CreateWindowExW(0, COMBO_ARROW_CLASS, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, combo, nullptr,
                                 instance, nullptr);
    // If creation failed, the combo box simply goes on showing the system's own arrow.
    if (arrow)
        m_arrows.push_back(arrow);
}

void CComboArrows::Place()
{
    for (HWND arrow : m_arrows) {
        HWND combo = GetParent(arrow);
        COMBOBOXINFO info{sizeof(info)};
        if (!GetComboBoxInfo(combo, &info))
            continue;
        // Over the system's button, and as wide as the scale asks, never narrower than it.
        const RECT& button = info.rcButton;
        // With a system button 17 wide, scale 1 asks for 16 and gets 17, while scale 2 gets 32.
        // The right edges stay aligned, so the extra width grows to the left.
        int width = COMBO_ARROW_WIDTH * m_scale;
        if (width < button.right - button.left)
            width = button.right - button.left;
        MoveWindow(arrow, button.right - width, button.top, width, button.bottom - button.top, TRUE);
    }
}

void CComboArrows::Refresh(HWND combo) const
{
    for (HWND arrow : m_arrows) {
        if (GetParent(arrow) == combo)
            RedrawWindow(arrow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

LRESULT CALLBACK CComboArrows::ArrowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCHITTEST:
        // The list beneath takes the tap and opens, as on its own button.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Reports the background as erased: the class has no brush, and WM_PAINT draws over the
        // client area.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HWND combo = GetParent(hwnd);
        RECT rc{};
        GetClientRect(hwnd, &rc);
        UINT face = DFCS_SCROLLCOMBOBOX;
        if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
            face |= DFCS_PUSHED | DFCS_FLAT;
        if (!IsWindowEnabled(combo))
            face |= DFCS_INACTIVE;
        DrawFrameControl(dc, &rc, DFC_SCROLL, face);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
