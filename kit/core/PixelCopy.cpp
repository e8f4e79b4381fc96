/*
 * Copies pixels straight between the row buffers of two pictures, 3 bytes at a time or in whole
 * spans. TransparentCopy maps each destination pixel back to a source pixel through Sample and
 * tests it against the key, while CopyPixels clips once and moves the rest of a row in one go.
 * Both do nothing when either picture has no buffer.
 */
#include "kit/core/PixelCopy.h"

#include <cstdint>
#include <cstring>

#include "kit/core/PixelImage.h"

namespace {

// The source coordinate a destination offset samples: floor(offset * from / to).
int Sample(int start, int offset, int from, int to)
{
    // The product is taken in 64 bits so that large sizes cannot overflow it. Shrinking 10 pixels
    // to 4 samples offsets 0, 2, 5 and 7.
    return start + static_cast<int>(static_cast<std::int64_t>(offset) * from / to);
}

}  // namespace

void TransparentCopy(CPixelImage& target, const Rect& dest, const CPixelImage& source, const Rect& sourceRect,
                     Color key)
{
    if (!target.HasPicture() || !source.HasPicture() || dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    const std::uint8_t keyBlue = static_cast<std::uint8_t>(ColorBlue(key));
    const std::uint8_t keyGreen = static_cast<std::uint8_t>(ColorGreen(key));
    const std::uint8_t keyRed = static_cast<std::uint8_t>(ColorRed(key));
    for (int dy = 0; dy < dest.Height(); ++dy) {
        const int ty = dest.top + dy;
        const int sy = Sample(sourceRect.top, dy, sourceRect.Height(), dest.Height());
        // Clipping comes after sampling, so a destination partly outside the target keeps its
        // scale and alignment.
        if (ty < 0 || ty >= target.Height() || sy < 0 || sy >= source.Height())
            continue;
        std::uint8_t* targetRow = target.Row(ty);
        const std::uint8_t* sourceRow = source.Row(sy);
        for (int dx = 0; dx < dest.Width(); ++dx) {
            const int tx = dest.left + dx;
            const int sx = Sample(sourceRect.left, dx, sourceRect.Width(), dest.Width());
            if (tx < 0 || tx >= target.Width() || sx < 0 || sx >= source.Width())
                continue;
            const std::uint8_t* from = sourceRow + static_cast<std::size_t>(sx) * 3;
            // Only an exact match of the three channels is left out; a shade next to the key is
            // copied.
            if (from[0] == keyBlue && from[1] == keyGreen && from[2] == keyRed)
                continue;
            std::uint8_t* to = targetRow + static_cast<std::size_t>(tx) * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

void CopyPixels(CPixelImage& target, Point at, const CPixelImage& source)
{
    if (!target.HasPicture() || !source.HasPicture())
        return;
    // left and right are source columns. With at.x = -3, a source 10 wide and a target 5 wide,
    // they are 3 and 8, which fill target columns 0 to 4.
    const int left = at.x < 0 ? -at.x : 0;
    const int right = at.x + source.Width() > target.Width() ? target.Width() - at.x : source.Width();
    if (right <= left)
        return;
    for (int y = 0; y < source.Height(); ++y) {
        const int ty = at.y + y;
        if (ty < 0 || ty >= target.Height())
            continue;
        // Rows are addressed one by one because the two pictures can differ in stride. memcpy
        // needs source and target to be different pictures.
        std::memcpy(target.Row(ty) + static_cast<std::size_t>(at.x + left) * 3,
                    source.Row(y) + static_cast<std::size_t>(left) * 3, static_cast<std::size_t>(right - left) * 3);
    }
}
