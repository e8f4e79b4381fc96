#pragma once
// The list's own vertical scroll bar ("MyWnd"): arrows, track and a draggable
// thumb drawn with lines and fills; it tells its parent every new position
// with WM_LISTSCROLL.
#include "gaugewell/core/ScrollBarModel.h"
#include "kit/win32/Framework.h"

class CListScrollBar : public CWnd {
public:
    static constexpr UINT CONTROL_ID = 20;
    // Sent to the parent when the bar loses the stylus, however that happens.
    static constexpr UINT WM_SCROLLBAR_RELEASED = WM_APP + 0x8A;

    BOOL Create(const RECT& rect, CWnd* parent, int scale);
    // Moves the bar to a new strip and starts it afresh, as a new bar would be.
    void Reset(const RECT& rect);

    ScrollBarModel& Model() { return m_model; }
    void ScrollUp(int n);
    void ScrollDown(int n);
    // The row count after a merge; the list moves up only as far as the shorter range needs.
    void SetRange(int range);

    int OnCreate(CREATESTRUCTW* cs) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
    void OnLButtonDown(UINT flags, POINT pt) override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    void OnMouseMove(UINT flags, POINT pt) override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // A fresh model laid out on the client area, and a repaint.
    void StartModel();
    void Apply(const ScrollChange& change);
    void RedrawNow();
    void Draw(HDC dc);

    ScrollBarModel m_model;
    int m_scale = 1;
};
