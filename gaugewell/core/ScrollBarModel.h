#pragma once
// Positions, thumb and stylus states of the list's own scroll bar. The
// window turns messages into these calls and notifies the list of every
// position change (Scroll.notify).
#include "base/Geometry.h"

constexpr unsigned SCROLL_REPEAT_TIMER = 5000;
constexpr unsigned SCROLL_REPEAT_PERIOD = 100; // ms
constexpr unsigned WM_LISTSCROLL = 0x1789;

struct ScrollChange {
    bool notify = false; // the parent is told the new position
    int position = 0;
};

class ScrollBarModel {
public:
    static constexpr int ARROW_HEIGHT = 20;
    static constexpr int WIDTH = 14;
    static constexpr int INITIAL_RANGE = 100;

    // Boxes and thumb for a client rectangle.
    void Create(const Rect& client, int scale);

    void SetPage(int page) { m_page = page; }
    // True when the position had to move back because the range no longer reaches it.
    bool SetRange(int range);
    // After a row removal: one row less; false when the rows now fit on a page.
    bool DecrementRange();
    int Range() const { return m_range; }
    int Page() const { return m_page; }
    int Position() const { return m_position; }
    int ArrowHeight() const { return m_arrowHeight; }
    int Scale() const { return m_scale; }
    const Rect& Client() const { return m_client; }

    int ThumbLength() const;
    int FreeTrack() const;
    int ThumbTop() const { return m_thumbTop; }
    Rect ThumbRect() const;
    Rect UpBox() const { return m_upBox; }
    Rect DownBox() const { return m_downBox; }

    ScrollChange ScrollUp(int n);
    ScrollChange ScrollDown(int n);

    // True when the repeat timer starts.
    bool ButtonDown(Point p);
    ScrollChange Timer();
    ScrollChange ButtonUp();
    ScrollChange MouseMove(Point p);
    ScrollChange KeyDown(unsigned key);

    bool UpPressed() const { return m_upPressed; }
    bool DownPressed() const { return m_downPressed; }
    bool Dragging() const { return m_dragging; }
    bool PageUpPressed() const { return m_pageUpPressed; }
    bool PageDownPressed() const { return m_pageDownPressed; }

private:
    int LastPosition() const { return m_range - m_page; }
    // Thumb top for a position; the top of the track when nothing can scroll.
    int ThumbTopFor(int position) const;

    int m_range = INITIAL_RANGE;
    int m_position = 0;
    int m_page = 0;
    int m_scale = 1;
    int m_arrowHeight = ARROW_HEIGHT;
    Rect m_client;
    Rect m_upBox;
    Rect m_downBox;
    int m_thumbTop = ARROW_HEIGHT;
    Point m_lastPoint;
    bool m_upPressed = false;
    bool m_downPressed = false;
    bool m_dragging = false;
    bool m_pageUpPressed = false;
    bool m_pageDownPressed = false;
};
