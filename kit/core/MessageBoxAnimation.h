#pragma once
// Position and size of the message box window while it grows from the
// screen centre, is dragged, re-centred and shrinks back to its centre.
// Each tick returns whether its timer is done; the window layer moves the
// window to Frame() after every change.
#include "base/Geometry.h"

struct MessageBoxFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class MessageBoxAnimation {
public:
    // The box starts as a point at the centre of the screen.
    void Start(int screenWidth, int screenHeight, int boxWidth, int boxHeight, int stepX, int stepY);

    // One tick of the opening timer; true once the box has its full size.
    bool OpeningTick(int screenWidth);
    // One tick of the closing timer; true when the box has vanished and the dialog ends.
    bool ClosingTick();

    // The title bar drag places the window's top-left corner.
    void MoveTo(int x, int y);
    // After a change of screen size: full size, centred.
    void Recentre(int screenWidth, int screenHeight);

    bool IsFullSize() const { return m_width >= m_boxWidth && m_height >= m_boxHeight; }
    // The window's rectangle; a shrinking box never reports a negative size.
    MessageBoxFrame Frame() const;

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_boxWidth = 0;
    int m_boxHeight = 0;
    int m_stepX = 0;
    int m_stepY = 0;
};
