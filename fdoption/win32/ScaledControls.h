#pragma once
// The parts of standard controls that the system draws at one size whatever the
// font: the check box's box and the drop-down list's arrow. At twice the scale
// they are drawn here at twice the size, so they match the text beside them.
#include <windows.h>

#include <vector>

// The width of a control's text in its own font.
int TextWidth(HWND control);

// Check boxes drawn through the common controls' custom draw: the box at 13·S,
// then the label. The button keeps its own state; only its face is drawn here.
class CScaledCheckBoxes {
public:
    void SetScale(int scale) { m_scale = scale; }
    // WM_NOTIFY with NM_CUSTOMDRAW from a check box; false for anything else.
    bool OnNotify(const NMHDR* header, LRESULT* result) const;

    // How wide a check box must be to show its label whole, at the scale.
    int WidthFor(HWND checkBox) const;

private:
    int m_scale = 1;
};

// An arrow at the scale laid over the drop-down list's own, which stays
// beneath it and still takes the taps: the arrow lets them through.
class CComboArrows {
public:
    void SetScale(int scale) { m_scale = scale; }
    void Attach(HWND combo);
    // After the lists were moved or resized, or the scale changed.
    void Place();
    // The list opened or closed: the arrow shows it pressed or not.
    void Refresh(HWND combo) const;

private:
    static LRESULT CALLBACK ArrowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    int m_scale = 1;
    std::vector<HWND> m_arrows;  // children of the lists: they go with them
};
