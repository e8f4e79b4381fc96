#pragma once
// The portable Rect and Point of the cores to and from their Win32 twins.
#include <windows.h>

#include "base/Geometry.h"

inline RECT ToRECT(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }
inline POINT ToPOINT(Point p) { return POINT{p.x, p.y}; }
inline Point ToPoint(POINT p) { return Point{p.x, p.y}; }
