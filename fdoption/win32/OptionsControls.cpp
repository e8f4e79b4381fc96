// Creating the options window's controls, and giving them the font and the
// drawn parts of the screen's scale.
#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>
#include <utility>

namespace {

// Letter height at scale 1. ApplyScale passes it negated, which makes CreateFontW match the height
// of the characters rather than of the whole line cell: 26 pixels at scale 2.
constexpr int FONT_HEIGHT = 13;

}  // namespace

// Each control starts with no size, because Layout places it once the scale is known. For a child
// window the menu argument carries the id, by which the rest of the window's code finds the
// control. WS_CLIPSIBLINGS keeps overlapping controls from painting over those above them.
HWND COptionsWindow::AddControl(const wchar_t* cls, const wchar_t* text, DWORD style, int id, DWORD exStyle)
{
    return ::CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
}

void COptionsWindow::CreateControls()
{
    // Created in the order Tab walks them; the tab control goes beneath them all below.
    AddControl(L"LISTBOX", L"", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, IDC_EXCEPT_LIST,
               WS_EX_CLIENTEDGE);
    AddControl(L"STATIC", L"Title", SS_LEFTNOWORDWRAP, IDC_EXCEPT_TITLE_LABEL);
    // LoadEditor raises the limit set here for a moment when a record's title is longer, then puts
    // it back.
    HWND edit = AddControl(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_EXCEPT_TITLE, WS_EX_CLIENTEDGE);
    ::SendMessageW(edit, EM_LIMITTEXT, SWITCHER_TITLE_MAX, 0);
    AddControl(L"BUTTON", L"Hide", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_HIDE);
    AddControl(L"BUTTON", L"Minimize", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_MINIMISE);
    AddControl(L"BUTTON", L"Keep", WS_TABSTOP | BS_AUTOCHECKBOX, IDC_EXCEPT_KEEP);
    AddControl(L"BUTTON", L"Add", WS_TABSTOP | BS_PUSHBUTTON, IDC_EXCEPT_ADD);
    AddControl(L"BUTTON", L"Remove", WS_TABSTOP | BS_PUSHBUTTON, IDC_EXCEPT_REMOVE);

    AddControl(L"STATIC", L"The panel shows:", SS_LEFTNOWORDWRAP, IDC_PANEL_LABEL);
    // Must stay in the order of PANEL_SETTINGS: the index picks the label, the control id and the
    // entry of panelShown, so a swapped label would make its box switch another element.
    static const wchar_t* const PANEL_LABELS[PANEL_SETTING_COUNT] = {L"Close", L"Minimize", L"Close All But Active",
                                                                      L"Close All", L"Today"};
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        AddControl(L"BUTTON", PANEL_LABELS[i], WS_TABSTOP | BS_AUTOCHECKBOX, IDC_PANEL_FIRST_CHECK + static_cast<int>(i));
    AddControl(L"STATIC", L"Taskbar corner:", SS_LEFTNOWORDWRAP, IDC_GESTURE_LABEL);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        AddControl(L"STATIC", GESTURES[i].label, SS_LEFTNOWORDWRAP, IDC_GESTURE_FIRST_NAME + static_cast<int>(i));
        // Left empty here; ShowSettings fills it with the meanings of the codes.
        HWND combo = AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                IDC_GESTURE_FIRST_COMBO + static_cast<int>(i));
        m_comboArrows.Attach(combo);
    }

    AddControl(L"BUTTON", L"Save", WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_OPTIONS_SAVE);
    AddControl(L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, IDC_OPTIONS_CLOSE);

    HWND tab = AddControl(WC_TABCONTROLW, L"", WS_TABSTOP | TCS_FOCUSONBUTTONDOWN, IDC_OPTIONS_TAB);
    // The page constants double as tab positions, which lets ShowPage compare TCM_GETCURSEL with a
    // page directly.
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Exceptions");
    ::SendMessageW(tab, TCM_INSERTITEMW, PAGE_EXCEPTIONS, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<wchar_t*>(L"Panel");
    ::SendMessageW(tab, TCM_INSERTITEMW, PAGE_PANEL, reinterpret_cast<LPARAM>(&item));
    // The pages' controls lie on the tab control's display area: beneath them all,
    // and clipped by them, it never paints over a page.
    ::SetWindowPos(tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Both pages' controls were created visible and overlap until this hides the panel page.
    ShowPage(PAGE_EXCEPTIONS);
}

// Has to run after CreateControls, since only children that exist by now get the font, and before
// Layout, because the height of the tab headers depends on that font.
void COptionsWindow::ApplyScale()
{
    GdiFont font(::CreateFontW(-FONT_HEIGHT * m_scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    // The old font goes only once no control uses it.
    m_font = std::move(font);
    m_checkBoxes.SetScale(m_scale);
    m_comboArrows.SetScale(m_scale);
}
