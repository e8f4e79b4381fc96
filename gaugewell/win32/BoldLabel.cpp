/*
 * Decides by measurement whether a bold font really looks bold, and draws its text twice if not.
 * Prepare renders one sample in both weights, counts the dark pixels and keeps the verdict that
 * Draw reads, so it must run before Draw; until then text is drawn once.
 */
#include "gaugewell/win32/BoldLabel.h"

#include <cstdint>

#include "base/win32/Handles.h"

namespace {

const wchar_t SAMPLE[] = L"Terminate";
// Real bold darkens a text by far more than this; the same outlines not at all.
constexpr int BOLDER_PERCENT = 115;

// Dark pixels of the sample drawn black on white in a font.
int InkOf(HFONT font, int height)
{
    const int width = height * 10;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -2 * height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    MemoryDc dc(::CreateCompatibleDC(nullptr));
    GdiBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits)
        return 0;
    ScopedSelect useBitmap(dc, bitmap);
    ScopedSelect useFont(dc, font);
    RECT all{0, 0, width, 2 * height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::DrawTextW(dc, SAMPLE, -1, &all, DT_LEFT | DT_TOP | DT_SINGLELINE);
    ::GdiFlush();
    // GdiFlush has completed any batched drawing, so the bitmap memory can now be read directly.
    int ink = 0;
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < width * 2 * height; ++i) {
        const std::uint32_t p = pixel[i];
        // A pixel is dark when its three channels average below 128, which also counts the darker
        // part of smoothed edges.
        if (((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) < 3 * 128)
            ++ink;
    }
    return ink;
}

} // namespace

void BoldLabel::Prepare(HFONT bold, int height, const wchar_t* face)
{
    LOGFONTW regular{};
    if (!bold || !::GetObjectW(bold, sizeof(regular), &regular))
        return;
    // Height and the other attributes stay those of the bold font, so weight is what the
    // comparison measures.
    regular.lfWeight = FW_NORMAL;
    lstrcpynW(regular.lfFaceName, face, LF_FACESIZE);
    GdiFont normal(::CreateFontIndirectW(&regular));
    const int normalInk = InkOf(normal, height);
    // With 200 regular pixels the limit is 230: a bold count of 210 is struck twice, 240 is not. A
    // regular count of 0 gives no basis and turns overstriking off.
    m_overstrike = normalInk > 0 && InkOf(bold, height) * 100 < normalInk * BOLDER_PERCENT;
}

void BoldLabel::Draw(HDC dc, const wchar_t* text, RECT rect, UINT format) const
{
    ::DrawTextW(dc, text, -1, &rect, format);
    if (m_overstrike) {
        ::OffsetRect(&rect, 1, 0);
        ::DrawTextW(dc, text, -1, &rect, format);
    }
}
