// The two pages behind the tab control, and the panel page's settings in its controls.
#include "fdoption/win32/OptionsWindow.h"

#include <commctrl.h>

namespace {

// A control added to the exception page has to be listed here too, or it would stay visible on top
// of the panel page.
const int EXCEPTION_PAGE_IDS[] = {IDC_EXCEPT_LIST, IDC_EXCEPT_TITLE_LABEL, IDC_EXCEPT_TITLE, IDC_EXCEPT_HIDE,
                                  IDC_EXCEPT_MINIMISE, IDC_EXCEPT_KEEP, IDC_EXCEPT_ADD, IDC_EXCEPT_REMOVE};

}  // namespace

// Only visibility changes. The hidden page's controls keep their contents, so
// ReadSettingsFromControls works whichever page is in front.
void COptionsWindow::ShowPage(int page)
{
    const int exceptionShow = page == PAGE_EXCEPTIONS ? SW_SHOW : SW_HIDE;
    const int panelShow = page == PAGE_PANEL ? SW_SHOW : SW_HIDE;
    for (int id : EXCEPTION_PAGE_IDS)
        ::ShowWindow(Item(id), exceptionShow);
    ::ShowWindow(Item(IDC_PANEL_LABEL), panelShow);
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        ::ShowWindow(Item(IDC_PANEL_FIRST_CHECK + static_cast<int>(i)), panelShow);
    ::ShowWindow(Item(IDC_GESTURE_LABEL), panelShow);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        ::ShowWindow(Item(IDC_GESTURE_FIRST_NAME + static_cast<int>(i)), panelShow);
        ::ShowWindow(Item(IDC_GESTURE_FIRST_COMBO + static_cast<int>(i)), panelShow);
    }
    HWND tab = Item(IDC_OPTIONS_TAB);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so moving the tab from code does not start another
    // page change.
    if (::SendMessageW(tab, TCM_GETCURSEL, 0, 0) != page)
        ::SendMessageW(tab, TCM_SETCURSEL, page, 0);
}

// Carries m_settings into the controls; ReadSettingsFromControls is the way back. The lists are
// emptied first, so a repeated call, as from DiscardChanges, adds no duplicates.
void COptionsWindow::ShowSettings()
{
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        ::CheckDlgButton(m_hWnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i),
                         m_settings.panelShown[i] ? BST_CHECKED : BST_UNCHECKED);
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        HWND combo = Item(IDC_GESTURE_FIRST_COMBO + static_cast<int>(i));
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        // The list is unsorted and filled in ascending order, so an entry's index is its code.
        for (std::uint32_t code = 0; code < GESTURE_CODE_COUNT; ++code)
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GestureCodeMeaning(code).c_str()));
        // An unknown code stays selectable, so a save keeps it.
        const std::uint32_t current = m_settings.gestureCodes[i];
        // A code of 7, for example, becomes a fifth entry at index 4, which is then selected.
        if (current >= GESTURE_CODE_COUNT)
            ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GestureCodeMeaning(current).c_str()));
        ::SendMessageW(combo, CB_SETCURSEL, current < GESTURE_CODE_COUNT ? current : GESTURE_CODE_COUNT, 0);
    }
}

void COptionsWindow::ReadSettingsFromControls()
{
    for (std::size_t i = 0; i < PANEL_SETTING_COUNT; ++i)
        m_settings.panelShown[i] = ::IsDlgButtonChecked(m_hWnd, IDC_PANEL_FIRST_CHECK + static_cast<int>(i)) == BST_CHECKED;
    for (std::size_t i = 0; i < GESTURE_COUNT; ++i) {
        // An index from 0 to 3 is the code itself. Index 4, the extra entry, and CB_ERR (-1), no
        // selection, do not tell the code, so it comes from m_loadedSettings: a loaded 7 left
        // selected reads back as 7 and counts as unchanged.
        const LRESULT choice =
            ::SendDlgItemMessageW(m_hWnd, IDC_GESTURE_FIRST_COMBO + static_cast<int>(i), CB_GETCURSEL, 0, 0);
        if (choice >= 0 && choice < static_cast<LRESULT>(GESTURE_CODE_COUNT))
            m_settings.gestureCodes[i] = static_cast<std::uint32_t>(choice);
        else
            m_settings.gestureCodes[i] = m_loadedSettings.gestureCodes[i];
    }
}
