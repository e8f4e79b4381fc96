/*
 * Shortens a title by measuring it with the dots in front, dropping characters from the end, then
 * putting the dots behind.
 */
#include "flipdeck/core/PanelText.h"

std::wstring FitText(TextMeasurer& measurer, const std::wstring& text, int maxWidth)
{
    if (measurer.MeasureWidth(text) <= maxWidth)
        return text;
    const std::wstring dots = L"...";
    std::wstring fitted = dots + text;
    // The size test ends the loop once only the dots remain.
    while (fitted.size() > dots.size() && measurer.MeasureWidth(fitted) > maxWidth)
        fitted.pop_back();
    const size_t firstOther = fitted.find_first_not_of(L'.');
    fitted.erase(0, firstOther == std::wstring::npos ? fitted.size() : firstOther);
    return fitted + dots;
}
