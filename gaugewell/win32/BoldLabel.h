#pragma once
// Bold text that shows as bold at every size. Wine's own Tahoma Bold holds
// bold pictures up to 16 pixels only and draws larger text from outlines no
// heavier than the regular face's; where a bold font draws no darker than the
// regular one, its text is struck a second time, a pixel to the right.
#include <windows.h>

class BoldLabel {
public:
    // Measures the bold font against the regular weight of the same face and height.
    void Prepare(HFONT bold, int height, const wchar_t* face);
    // DrawTextW with the bold font already selected into dc.
    void Draw(HDC dc, const wchar_t* text, RECT rect, UINT format) const;
    bool Overstrikes() const { return m_overstrike; }

private:
    bool m_overstrike = false;
};
