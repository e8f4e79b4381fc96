#pragma once
// Shortening of task titles to the width of a row.
#include <string>

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int MeasureWidth(const std::wstring& text) = 0;
};

// The text itself when it fits maxWidth; otherwise its longest head that fits
// together with the dots, followed by "...". Ends even when "..." alone is too wide.
std::wstring FitText(TextMeasurer& measurer, const std::wstring& text, int maxWidth);
