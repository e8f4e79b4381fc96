#include "kit/win32/BoldText.h"

#include <cstdint>
#include <map>
#include <tuple>

#include "base/win32/Handles.h"

namespace {

// Letters with stems, a bowl and diagonals, so that stroke weight shows in the
// ink. Few of them: each new glyph is drawn from its outline, and the test runs
// before a program's first text.
const wchar_t SAMPLE[] = L"Hbov";
// A bold face draws well over a third more ink than the regular one; one that
// draws less than an eighth more is taken for the regular outlines.
constexpr int BOLD_INK_PERCENT = 112;

// The darkness of text drawn in font, black on white.
std::uint64_t InkOf(HFONT font, int height)
{
    const int width = height * 6;
    const int rows = height * 2;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    MemoryDc dc(::CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    GdiBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits)
        return 0;
    ScopedSelect selectBitmap(dc, bitmap.Get());
    ScopedSelect selectFont(dc, font);
    RECT all{0, 0, width, rows};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::DrawTextW(dc, SAMPLE, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::GdiFlush();
    std::uint64_t ink = 0;
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < width * rows; ++i) {
        const std::uint32_t p = pixel[i];
        ink += 3 * 255 - ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
    }
    return ink;
}

}  // namespace

bool NeedsSyntheticBold(HFONT font)
{
    LOGFONTW bold{};
    if (!font || ::GetObjectW(font, sizeof(bold), &bold) != sizeof(bold) || bold.lfWeight < FW_SEMIBOLD)
        return false;
    using Key = std::tuple<std::wstring, LONG, LONG>;
    static std::map<Key, bool> decided;
    const Key key{bold.lfFaceName, bold.lfHeight, bold.lfWeight};
    const auto known = decided.find(key);
    if (known != decided.end())
        return known->second;

    LOGFONTW regular = bold;
    regular.lfWeight = FW_NORMAL;
    GdiFont regularFont(::CreateFontIndirectW(&regular));
    const int height = bold.lfHeight < 0 ? -bold.lfHeight : bold.lfHeight;
    const std::uint64_t boldInk = InkOf(font, height > 0 ? height : 16);
    const std::uint64_t regularInk = regularFont ? InkOf(regularFont, height > 0 ? height : 16) : 0;
    const bool needed = regularInk > 0 && boldInk * 100 < regularInk * BOLD_INK_PERCENT;
    decided.emplace(key, needed);
    return needed;
}

void DrawBoldText(HDC dc, const std::wstring& text, const RECT& rect, UINT format, bool syntheticBold)
{
    RECT first = rect;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &first, format);
    if (!syntheticBold)
        return;
    // The second pass is held to the first one's rectangle, so the text grows
    // into its cell and never past it.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    RECT second = rect;
    ::OffsetRect(&second, 1, 0);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &second, format);
    ::RestoreDC(dc, saved);
}
