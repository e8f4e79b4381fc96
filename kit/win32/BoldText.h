#pragma once
// Bold text that shows as bold. A font file may keep its bold glyphs only as
// bitmaps for small sizes and fall back to the regular outlines, spaced as bold,
// above them: Wine's metric-compatible Tahoma Bold does so above 16 pixels.
// Where a bold font draws no more ink than the regular font of its face and
// height, its text is drawn a second time one pixel to the right, as a
// synthesised bold is.
#include <windows.h>

#include <string>

// Whether text in font needs the second pass; measured once per face, height and
// weight on the first call (user-interface thread only). False for a font lighter
// than semibold and for a font that cannot be read.
bool NeedsSyntheticBold(HFONT font);

// DrawTextW with format; with syntheticBold, drawn again one pixel to the right,
// clipped to the same right edge.
void DrawBoldText(HDC dc, const std::wstring& text, const RECT& rect, UINT format, bool syntheticBold);
