/*
 * Collects the six archive paths of a skin through a lookup function and loads pictures and masks
 * from them by id.
 */
#include "kit/core/SkinImageSet.h"

#include "kit/core/AlphaMask.h"
#include "kit/core/PixelImage.h"
#include "kit/core/SkinConfig.h"

SkinImageSet ResolveSkinImageSet(const SkinPathLookup& imagePath)
{
    SkinImageSet set;
    set.opaqueData = imagePath(L"Imagedata24");
    set.opaqueIndex = imagePath(L"Imageindex24");
    // The same key is asked for twice on purpose: the lookup moves on between calls, so swapping
    // or merging these two lines would mix up data and index file.
    set.maskedData = imagePath(L"Imagedata32");
    set.maskedIndex = imagePath(L"Imagedata32");
    set.alphaData = imagePath(L"Alphadata32");
    set.alphaIndex = imagePath(L"Alphaindex32");
    return set;
}

SkinImageSet ResolveSkinImageSet(CSkinConfig& config)
{
    return ResolveSkinImageSet([&config](const std::wstring& key) { return config.GetSkinImagePath(key, L""); });
}

bool LoadOpaquePicture(const SkinImageSet& set, int id, CPixelImage& image)
{
    return image.LoadFromArchive(set.opaqueIndex, id, set.opaqueData);
}

bool LoadMaskedPicture(const SkinImageSet& set, int id, CPixelImage& image, CAlphaMask& mask)
{
    const bool pictureLoaded = image.LoadFromArchive(set.maskedIndex, id, set.maskedData);
    const std::size_t pixels = pictureLoaded ? static_cast<std::size_t>(image.Width()) * image.Height() : 0;
    // Kept apart from the && below, which would skip the mask after a failed picture; the mask
    // then gets a pixel count of 0.
    const bool maskLoaded = mask.Load(set.alphaIndex, id, set.alphaData, pixels);
    return pictureLoaded && maskLoaded;
}
