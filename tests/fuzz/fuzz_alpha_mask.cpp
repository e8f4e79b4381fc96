// Alpha mask loading and the masked blend on hostile bytes.
// Input: [id][width][height][index length][index bytes][data file bytes]; the
// data file is read as gzip, or as is when it has no gzip header.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/PixelImage.h"

// Freed decode buffers would otherwise pile up in the sanitizer's quarantine
// past the runner's memory limit.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int id = static_cast<std::int8_t>(data[0]);
    const int width = 1 + data[1] % 64;
    const int height = 1 + data[2] % 64;
    std::size_t indexLength = data[3];
    data += 4;
    size -= 4;
    if (indexLength > size)
        indexLength = size;

    static const std::string indexPath = FuzzFolder() + "/index.dat";
    static const std::string dataPath = FuzzFolder() + "/data.dat";
    static const std::wstring kitIndex = ToKitPath(indexPath);
    static const std::wstring kitData = ToKitPath(dataPath);
    WriteFuzzFile(indexPath, data, indexLength);
    WriteFuzzFile(dataPath, data + indexLength, size - indexLength);

    unsigned char* mask = nullptr;
    int maskSize = 0;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (!LoadAlphaMask(kitIndex, id, kitData, pixels, mask, maskSize))
        return 0;
    // Never more than the picture, whatever the record claims.
    if (maskSize < 0 || static_cast<std::size_t>(maskSize) > pixels)
        __builtin_trap();
    // The block carries maskSize bytes and 4 zero bytes after them.
    volatile unsigned sum = 0;
    for (int i = 0; i < maskSize + 4; ++i)
        sum = sum + mask[i];

    // The mask may be shorter or longer than the picture needs.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
    CPixelImage picture;
    picture.SetRgbPixels(rgb.data(), width, height);
    CPixelImage background;
    background.SetRgbPixels(rgb.data(), width, height);
    BlendMaskedPixels(background, picture, mask, static_cast<std::size_t>(maskSize));
    std::free(mask);
    return 0;
}
