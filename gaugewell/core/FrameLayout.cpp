/*
 * Works out where the parts of the frame lie, which part a point falls on and how a button picture
 * is cut to a width, as plain arithmetic without stored state. ComputeFrameLayout produces the
 * rectangles that MenuArrowHitRect and HitFramePart read, so both need the layout of the frame now
 * shown, and the former the same scale.
 */
#include "gaugewell/core/FrameLayout.h"

namespace {
constexpr int TASKBAR_HEIGHT = 26;
constexpr int HEADER_HEIGHT = 20;
}

FrameLayout ComputeFrameLayout(FrameShape shape, int scale, ImageSize title, ImageSize corner)
{
    const int s = scale;
    const bool landscape = shape == FrameShape::Landscape;
    const int w = (landscape ? 320 : 240) * s;
    const int h = (shape == FrameShape::Portrait ? 268 : 188) * s;

    FrameLayout l;
    // The other parts count from the frame's own top-left corner. Portrait at scale 1 is 240 by
    // 268, which gives {0, 26, 240, 294} here.
    l.frame = Rect{0, TASKBAR_HEIGHT * s, w, TASKBAR_HEIGHT * s + h};
    l.terminate = Rect{w - 84 * s, h - 23 * s, w - s, h - 2 * s};
    l.title = title.loaded ? Rect{0, 0, title.width, title.height} : Rect{0, 0, w, 27 * s};
    l.corner = corner.loaded ? Point{w - 3 * s - corner.width, 2 * s} : Point{w - 26 * s, 4 * s};

    const int bandTop = 3 * s + HEADER_HEIGHT * s;
    l.headerBand = Rect{2 * s, bandTop, w - 2 * s, bandTop + 21 * s};
    const int processWidth = (landscape ? 132 : 102) * s;
    const int pidWidth = (landscape ? 87 : 62) * s;
    const int valueWidth = (landscape ? 86 : 61) * s;
    l.processCell = Rect{2 * s, l.headerBand.top, 2 * s + processWidth, l.headerBand.bottom};
    // Neighbouring cells share one scaled pixel, so that their outlines coincide: portrait at
    // scale 1 gives 2 to 104, 103 to 165 and 164 to 225.
    const int pidLeft = l.processCell.right - s;
    l.pidCell = Rect{pidLeft, l.headerBand.top, pidLeft + pidWidth, l.headerBand.bottom};
    const int valueLeft = l.pidCell.right - s;
    l.valueCell = Rect{valueLeft, l.headerBand.top, valueLeft + valueWidth, l.headerBand.bottom};

    l.list = Rect{2 * s, 43 * s, w - 2 * s, h - 25 * s};
    l.menuArrow = Rect{98 * s, 12 * s, 108 * s, 17 * s};
    return l;
}

Rect MenuArrowHitRect(const FrameLayout& layout, int scale)
{
    Rect r = layout.menuArrow;
    r.left -= 4 * scale;
    r.right += 4 * scale;
    r.top -= 6 * scale;
    r.bottom += 6 * scale;
    return r;
}

int HeaderLabelRoom(const Rect& cell, int scale)
{
    return cell.Width() - 4 * scale;
}

int FitFontHeight(int preferred, int minimum, int room, const std::function<int(int)>& widthAt)
{
    // The minimum is returned without being measured: from 12 down to 9, only 12, 11 and 10 are
    // tried.
    for (int height = preferred; height > minimum; --height) {
        if (widthAt(height) <= room)
            return height;
    }
    return minimum;
}

FramePart HitFramePart(const FrameLayout& layout, Point p)
{
    if (layout.terminate.Contains(p))
        return FramePart::Terminate;
    if (layout.processCell.Contains(p))
        return FramePart::Process;
    // Tested before the id cell because the two overlap by a scaled pixel: a tap on the shared
    // strip sorts by value.
    if (layout.valueCell.Contains(p))
        return FramePart::Value;
    if (layout.pidCell.Contains(p))
        return FramePart::Pid;
    return FramePart::None;
}

std::vector<SlicePiece> SliceButton(int destX, int destWidth, int srcX, int srcWidth, int leftEnd, int rightEnd)
{
    std::vector<SlicePiece> pieces;
    if (leftEnd < 0 || rightEnd < 0 || srcWidth <= 0)
        return pieces;
    pieces.push_back(SlicePiece{destX, srcX, leftEnd});
    pieces.push_back(SlicePiece{destX + destWidth - rightEnd, srcX + srcWidth - rightEnd, rightEnd});
    const int middle = srcWidth - leftEnd - rightEnd;
    const int span = destWidth - leftEnd - rightEnd;
    // A picture without a middle piece, or a button narrower than its ends, gets its ends only.
    if (middle <= 0 || span <= 0)
        return pieces;
    // The middle is tiled, not stretched. A picture 30 wide with ends of 5 on a button 82 wide has
    // a middle of 20 and a span of 72: three copies at 5, 25 and 45, then a rest of 12 at 65,
    // which meets the right end at 77.
    const int copies = span / middle;
    const int rest = span % middle;
    for (int i = 0; i < copies; ++i)
        pieces.push_back(SlicePiece{destX + leftEnd + i * middle, srcX + leftEnd, middle});
    if (rest > 0)
        pieces.push_back(SlicePiece{destX + leftEnd + copies * middle, srcX + leftEnd, rest});
    return pieces;
}
