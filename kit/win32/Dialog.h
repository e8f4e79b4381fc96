#pragma once
// A modal dialog on an empty template built in memory: no controls, a popup of
// 186 x 90 dialog units with the 8-point "System" font. The derived class sizes,
// places and draws the window itself.
#include <windows.h>

#include <vector>

#include "kit/win32/Framework.h"

class CDialog : public CWnd {
public:
    // templateId names the dialog; parent may be null, the application's main
    // window then owns the dialog while it runs.
    CDialog(UINT templateId, CWnd* parent);

    // Runs the dialog modally; returns the code given to EndDialog, or -1 when
    // the dialog could not be created.
    virtual INT_PTR DoModal();
    // Called once the window exists and before it is shown; TRUE lets the
    // system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    void EndDialog(int result);

    UINT GetTemplateId() const { return m_templateId; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }

    static constexpr short TEMPLATE_WIDTH_DLU = 186;
    static constexpr short TEMPLATE_HEIGHT_DLU = 90;
    static constexpr WORD TEMPLATE_FONT_POINTS = 8;

protected:
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // DLGTEMPLATE, empty menu, class and title, then the font; WORD-aligned
    // storage satisfies the template's DWORD alignment.
    static std::vector<WORD> BuildTemplate();

    UINT m_templateId;
};
