/*
 * Checks a source picture against its manifest entry and produces the pixels to be stored. Size
 * and key corner are tested first, then one pass over the pixels flattens them, fills in the key
 * colour or copies alpha into the mask, depending on the set and entry. An error during that pass
 * leaves the output partly filled, so it is usable only after true.
 */
#include "Prepare.h"

namespace {

std::string Where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

void Flatten(const uint8_t* src, const Rgb& matte, uint8_t* dst)
{
    const int a = src[3];
    dst[0] = FlattenChannel(src[0], a, matte.r);
    dst[1] = FlattenChannel(src[1], a, matte.g);
    dst[2] = FlattenChannel(src[2], a, matte.b);
    dst[3] = 255;
}

} // namespace

bool PreparePicture(const PictureSet& set, const PictureEntry& entry, int scale, const RgbaPicture& source,
                    const std::string& sourcePath, PreparedPicture& prepared, std::string& error)
{
    const int width = entry.width * scale, height = entry.height * scale;
    if (source.width != width || source.height != height) {
        error = sourcePath + ": is " + std::to_string(source.width) + "x" + std::to_string(source.height) +
                ", picture " + std::to_string(entry.id) + " of set " + set.name + " must be " +
                std::to_string(width) + "x" + std::to_string(height) + " at scale " + std::to_string(scale);
        return false;
    }
    // Reading pixel (0, 0) relies on the size check above having passed.
    if (entry.keyed && source.At(0, 0)[3] >= KEY_OPACITY_THRESHOLD) {
        error = sourcePath + ": the top-left pixel must be left transparent: it carries the key colour";
        return false;
    }
    prepared.pixels.width = width;
    prepared.pixels.height = height;
    prepared.pixels.rgba.assign(size_t(width) * height * 4, 0);
    // Cleared for opaque sets too, so a reused object keeps no mask from an earlier picture.
    prepared.mask.clear();
    if (set.kind == SetKind::Masked)
        prepared.mask.resize(size_t(width) * height);
    // Masked colours are flattened over white because the kit's blend, as in BlendLikeKit,
    // subtracts that white again using the mask.
    const Rgb white{255, 255, 255};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* src = source.At(x, y);
            uint8_t* dst = prepared.pixels.At(x, y);
            if (set.kind == SetKind::Masked) {
                Flatten(src, white, dst);
                prepared.mask[size_t(y) * width + x] = src[3];
            } else if (entry.keyed && src[3] < KEY_OPACITY_THRESHOLD) {
                // Pixels below the threshold become exactly the key colour, with no blending, so
                // that they compare equal to it.
                dst[0] = entry.key.r, dst[1] = entry.key.g, dst[2] = entry.key.b, dst[3] = 255;
            } else if (src[3] < 255 && !entry.matted && !entry.keyed) {
                // With neither matte nor key, even alpha 254 is refused, so nothing gets blended
                // over the default white unnoticed.
                error = sourcePath + ": transparent pixel at " + Where(x, y) +
                        " in an opaque picture: give it a matte colour or paint it fully";
                return false;
            } else {
                Flatten(src, entry.matte, dst);
                // Tested after flattening, since a blend with the matte can also land on the key.
                // Such a pixel would be taken for a transparent one.
                if (entry.keyed && Rgb{dst[0], dst[1], dst[2]} == entry.key) {
                    error = sourcePath + ": the art uses the key colour at " + Where(x, y);
                    return false;
                }
            }
        }
    }
    return true;
}
