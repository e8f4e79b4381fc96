#pragma once
// Geometry of the monitor's main frame: its place on the screen, the title
// strip, the column header, the Terminate button and the list's rectangle,
// and the slicing that stretches the button picture to its width.
#include <functional>
#include <vector>

#include "base/Geometry.h"

enum class FrameShape { Portrait, Landscape, Square };

struct ImageSize {
    int width = 0;
    int height = 0;
    bool loaded = false;
};

struct FrameLayout {
    Rect frame; // screen coordinates
    Rect terminate;
    Rect title;
    Point corner;
    Rect headerBand;
    Rect processCell;
    Rect pidCell;
    Rect valueCell;
    Rect list;
    Rect menuArrow;
};

FrameLayout ComputeFrameLayout(FrameShape shape, int scale, ImageSize title, ImageSize corner);

// Where a tap opens the view menu: the arrow enlarged by 4s across and 6s down.
Rect MenuArrowHitRect(const FrameLayout& layout, int scale);

// Width left for a header label inside its cell: the cell less its outline and
// a pixel of background on each side, both times the scale.
int HeaderLabelRoom(const Rect& cell, int scale);
// The largest font height, from preferred down to minimum, at which a text of
// widthAt(height) pixels fits room; minimum when none does.
int FitFontHeight(int preferred, int minimum, int room, const std::function<int(int)>& widthAt);

enum class FramePart { None, Terminate, Process, Pid, Value };
FramePart HitFramePart(const FrameLayout& layout, Point p);

// One piece of a sliced button: source column range drawn at a destination x.
struct SlicePiece {
    int destX = 0;
    int srcX = 0;
    int width = 0;
};

std::vector<SlicePiece> SliceButton(int destX, int destWidth, int srcX, int srcWidth, int leftEnd, int rightEnd);
