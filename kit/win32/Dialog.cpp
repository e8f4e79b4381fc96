/*
 * Runs a modal dialog from a template built in memory and ties its window to the CDialog object.
 * DoModal passes the object as the creation parameter, DialogProc attaches it at WM_INITDIALOG,
 * and from then on messages take the CWnd route.
 */
#include "kit/win32/Dialog.h"

#include <cstring>

namespace {

const wchar_t TEMPLATE_FONT_FACE[] = L"System";

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

std::vector<WORD> CDialog::BuildTemplate()
{
    DLGTEMPLATE header{};
    // DS_SETFONT announces the point size and face name that follow the title.
    header.style = WS_POPUP | DS_SETFONT;
    header.cdit = 0;
    header.cx = TEMPLATE_WIDTH_DLU;
    header.cy = TEMPLATE_HEIGHT_DLU;

    static_assert(sizeof(header) % sizeof(WORD) == 0, "the template is a sequence of words");
    // The order of the words is fixed: 9 for the header, 3 zeros, the point size, 6 letters and a
    // terminator, 20 in all.
    std::vector<WORD> words(sizeof(header) / sizeof(WORD));
    std::memcpy(words.data(), &header, sizeof(header));
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    words.push_back(0);  // empty title
    words.push_back(TEMPLATE_FONT_POINTS);
    for (const wchar_t* c = TEMPLATE_FONT_FACE; *c; ++c)
        words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
    return words;
}

INT_PTR CDialog::DoModal()
{
    const std::vector<WORD> dialogTemplate = BuildTemplate();
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd)
            owner = app->m_pMainWnd->m_hWnd;
    }
    return ::DialogBoxIndirectParamW(AfxGetInstanceHandle(),
                                     reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int result)
{
    // Without a window there is nothing to end, and the call does nothing.
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Every later message reaches the object through the subclass that Attach
    // installs; the dialog manager's own handling runs as its default.
    if (msg != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog)
        return FALSE;
    // Attach comes first so that OnInitDialog already has a valid m_hWnd.
    dialog->Attach(hwnd);
    return dialog->OnInitDialog();
}
