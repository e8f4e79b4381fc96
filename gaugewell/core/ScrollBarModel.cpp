/*
 * Turns arrow presses, track taps, thumb drags, timer ticks and keys into a list position and a
 * matching thumb place, without touching a window. ButtonDown records what was hit; Timer and
 * ButtonUp scroll by that record, while MouseMove follows a drag. The scrolling calls return a
 * ScrollChange that says whether the parent must hear of it. Create has to run before hit tests,
 * as it lays out the boxes.
 */
#include "gaugewell/core/ScrollBarModel.h"

#include <algorithm>

#include "gaugewell/core/ProcessListModel.h"

namespace {
constexpr int PAGE_STEP = 10;
}

void ScrollBarModel::Create(const Rect& client, int scale)
{
    m_scale = scale < 1 ? 1 : scale;
    m_arrowHeight = ARROW_HEIGHT * m_scale;
    m_client = client;
    m_upBox = Rect{client.left, client.top, client.right, client.top + m_arrowHeight};
    m_downBox = Rect{client.left, client.bottom - m_arrowHeight, client.right, client.bottom};
    m_thumbTop = client.top + m_arrowHeight;
}

bool ScrollBarModel::SetRange(int range)
{
    m_range = range;
    // The position stays while a full page still fits below it; otherwise the
    // last page is shown, not the top of the list.
    const int position = std::max(0, std::min(m_position, LastPosition()));
    // With page 10 and position 40, a range of 30 leaves a last position of 20, so the position
    // drops to 20 and the result is true.
    const bool moved = position != m_position;
    m_position = position;
    m_thumbTop = ThumbTopFor(m_position);
    return moved;
}

// Changes the count alone; position and thumb stay as they are until a later SetRange works them
// out again.
bool ScrollBarModel::DecrementRange()
{
    --m_range;
    return m_page < m_range;
}

int ScrollBarModel::ThumbLength() const
{
    const int track = std::max(0, m_client.Height() - 2 * m_arrowHeight);
    if (m_range <= 0 || m_page >= m_range)
        return track;
    // Multiplies before dividing, as page / range alone would round to 0: page 10 of range 100 on
    // a 200 pixel track gives 20.
    return std::max(0, m_page) * track / m_range;
}

int ScrollBarModel::FreeTrack() const
{
    // Negative when the client is shorter than its two arrows, so callers test the sign before
    // they use it.
    return m_client.Height() - 2 * m_arrowHeight - ThumbLength();
}

Rect ScrollBarModel::ThumbRect() const
{
    return Rect{m_client.left, m_thumbTop, m_client.right, m_thumbTop + ThumbLength()};
}

int ScrollBarModel::ThumbTopFor(int position) const
{
    const int last = LastPosition();
    const int freeTrack = FreeTrack();
    if (last <= 0 || freeTrack <= 0)
        return m_arrowHeight;
    // With 180 free pixels, last position 90 and 20 pixel arrows, position 45 gives 180 * 45 / 90
    // + 20 = 110.
    return freeTrack * position / last + m_arrowHeight;
}

ScrollChange ScrollBarModel::ScrollUp(int n)
{
    ScrollChange change;
    if (m_position > 0) {
        m_position = std::max(0, m_position - n);
        m_thumbTop = ThumbTopFor(m_position);
        change.notify = true;
    }
    change.position = m_position;
    return change;
}

ScrollChange ScrollBarModel::ScrollDown(int n)
{
    ScrollChange change;
    const int last = LastPosition();
    // When all rows fit on a page, last is 0 or less, so nothing moves and no notice is asked for.
    if (m_position < last) {
        m_position = std::min(m_position + n, last);
        m_thumbTop = ThumbTopFor(m_position);
        if (m_position == last && FreeTrack() > 0)
            m_thumbTop = FreeTrack() + m_arrowHeight + 1;
        change.notify = true;
    }
    change.position = m_position;
    return change;
}

bool ScrollBarModel::ButtonDown(Point p)
{
    // The arrow boxes are tested before the thumb, so an arrow wins where the two overlap.
    if (m_downBox.Contains(p)) {
        m_downPressed = true;
        return true;
    }
    if (m_upBox.Contains(p)) {
        m_upPressed = true;
        return true;
    }
    if (ThumbRect().Contains(p)) {
        m_dragging = true;
        m_lastPoint = p;
        return false;
    }
    if (p.y < m_thumbTop)
        m_pageUpPressed = true;
    else
        m_pageDownPressed = true;
    return true;
}

ScrollChange ScrollBarModel::Timer()
{
    if (m_upPressed)
        return ScrollUp(1);
    if (m_downPressed)
        return ScrollDown(1);
    if (m_pageUpPressed)
        return ScrollUp(PAGE_STEP);
    if (m_pageDownPressed)
        return ScrollDown(PAGE_STEP);
    return ScrollChange{false, m_position};
}

ScrollChange ScrollBarModel::ButtonUp()
{
    m_dragging = false;
    ScrollChange change{false, m_position};
    auto merge = [&change](ScrollChange step) {
        change.notify = change.notify || step.notify;
        change.position = step.position;
    };
    // The release itself scrolls one step, so a tap shorter than the first timer period still
    // counts; a hold of three ticks moves four steps in all.
    if (m_downPressed) {
        m_downPressed = false;
        merge(ScrollDown(1));
    }
    if (m_upPressed) {
        m_upPressed = false;
        merge(ScrollUp(1));
    }
    if (m_pageUpPressed) {
        m_pageUpPressed = false;
        merge(ScrollUp(PAGE_STEP));
    }
    if (m_pageDownPressed) {
        m_pageDownPressed = false;
        merge(ScrollDown(PAGE_STEP));
    }
    return change;
}

ScrollChange ScrollBarModel::MouseMove(Point p)
{
    ScrollChange change{false, m_position};
    if (!m_dragging)
        return change;
    const int freeTrack = FreeTrack();
    const int last = LastPosition();
    if (freeTrack <= 0 || last <= 0) {
        m_thumbTop = m_arrowHeight;
        m_position = 0;
    } else {
        m_thumbTop += p.y - m_lastPoint.y;
        if (m_thumbTop < m_arrowHeight)
            m_thumbTop = m_arrowHeight;
        if (m_thumbTop > m_arrowHeight + freeTrack)
            m_thumbTop = m_scale + m_arrowHeight + freeTrack;
        // Scaling by last + 1 gives the last position a stretch of track too, and the cap is
        // needed at the end: with last 90 and 180 free pixels, an offset of 180 gives 91, cut to
        // 90.
        m_position = std::min((last + 1) * (m_thumbTop - m_arrowHeight) / freeTrack, last);
    }
    m_lastPoint = p;
    change.notify = true;
    change.position = m_position;
    return change;
}

ScrollChange ScrollBarModel::KeyDown(unsigned key)
{
    if (key == KEY_DOWN)
        return ScrollDown(1);
    if (key == KEY_UP)
        return ScrollUp(1);
    return ScrollChange{false, m_position};
}
