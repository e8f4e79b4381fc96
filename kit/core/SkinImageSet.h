#pragma once
// A program's image sets: the archive files that the skin names for its
// opaque pictures, its pictures drawn through masks, and their masks.
#include <functional>
#include <string>

class CAlphaMask;
class CPixelImage;
class CSkinConfig;

struct SkinImageSet {
    std::wstring opaqueData;   // "Imagedata24"
    std::wstring opaqueIndex;  // "Imageindex24"
    // The masked pictures' archive has no index key: the first "Imagedata32"
    // line names its data file, the next one its index file.
    std::wstring maskedData;
    std::wstring maskedIndex;
    std::wstring alphaData;   // "Alphadata32"
    std::wstring alphaIndex;  // "Alphaindex32"
};

// key -> full path of the skin file it names (with the high-resolution rule).
using SkinPathLookup = std::function<std::wstring(const std::wstring& key)>;

// Looks the keys up in the order the configuration's cursor expects.
SkinImageSet ResolveSkinImageSet(const SkinPathLookup& imagePath);
SkinImageSet ResolveSkinImageSet(CSkinConfig& config);

bool LoadOpaquePicture(const SkinImageSet& set, int id, CPixelImage& image);
// Loads the picture and, whatever became of it, replaces the mask of the same
// id. True when both loaded.
bool LoadMaskedPicture(const SkinImageSet& set, int id, CPixelImage& image, CAlphaMask& mask);
