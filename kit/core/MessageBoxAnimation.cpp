#include "kit/core/MessageBoxAnimation.h"

void MessageBoxAnimation::Start(int screenWidth, int screenHeight, int boxWidth, int boxHeight, int stepX, int stepY)
{
    m_x = screenWidth / 2;
    m_y = screenHeight / 2;
    m_width = 0;
    m_height = 0;
    m_boxWidth = boxWidth;
    m_boxHeight = boxHeight;
    m_stepX = stepX;
    m_stepY = stepY;
}

bool MessageBoxAnimation::OpeningTick(int screenWidth)
{
    if (IsFullSize())
        return true;
    if (m_width + 2 * m_stepX > m_boxWidth) {
        m_width = m_boxWidth;
    } else {
        m_width += 2 * m_stepX;
        m_x -= m_stepX;
    }
    if (m_height + 2 * m_stepY > m_boxHeight) {
        // The height finishes last or together with the width: settle the width centred.
        m_height = m_boxHeight;
        m_x = (screenWidth - m_boxWidth) / 2;
        m_width = m_boxWidth;
    } else {
        m_height += 2 * m_stepY;
        m_y -= m_stepY;
    }
    // A height that lands on its last step exactly leaves x where the width's
    // last step left it; the whole box then stands off centre, past the screen's
    // right edge.
    if (IsFullSize())
        m_x = (screenWidth - m_boxWidth) / 2;
    return IsFullSize();
}

bool MessageBoxAnimation::ClosingTick()
{
    if (m_width <= 0 || m_height <= 0)
        return true;
    m_width -= 4 * m_stepX;
    m_height -= 4 * m_stepY;
    m_y += 2 * m_stepY;
    m_x += 2 * m_stepX;
    return false;
}

void MessageBoxAnimation::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void MessageBoxAnimation::Recentre(int screenWidth, int screenHeight)
{
    m_x = (screenWidth - m_boxWidth) / 2;
    m_y = (screenHeight - m_boxHeight) / 2;
    m_width = m_boxWidth;
    m_height = m_boxHeight;
}

MessageBoxFrame MessageBoxAnimation::Frame() const
{
    return {m_x, m_y, m_width > 0 ? m_width : 0, m_height > 0 ? m_height : 0};
}
