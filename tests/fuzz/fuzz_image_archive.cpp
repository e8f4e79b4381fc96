// Image archive lookup and PNG decoding on hostile bytes.
// Input: [id][index length][index bytes][data file bytes]. The data bytes are
// also decoded directly as one PNG stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "kit/core/ImageArchive.h"
#include "kit/core/MemoryStream.h"
#include "kit/core/PixelImage.h"

// Freed decode buffers would otherwise pile up in the sanitizer's quarantine
// past the runner's memory limit.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int id = static_cast<std::int8_t>(data[0]);
    std::size_t indexLength = data[1];
    data += 2;
    size -= 2;
    if (indexLength > size)
        indexLength = size;
    const std::uint8_t* payload = data + indexLength;
    const std::size_t payloadSize = size - indexLength;

    {
        CPixelImage image;
        CMemoryStream stream(const_cast<std::uint8_t*>(payload), static_cast<int>(payloadSize));
        if (image.LoadPng(stream)) {
            // Touch every pixel byte the picture claims.
            volatile unsigned sum = 0;
            const std::size_t bytes = static_cast<std::size_t>(image.RowBytes()) * image.Height();
            for (std::size_t i = 0; i < bytes; ++i)
                sum = sum + image.Bits()[i];
        }
    }

    static const std::string indexPath = FuzzFolder() + "/index.dat";
    static const std::string dataPath = FuzzFolder() + "/data.dat";
    static const std::wstring kitIndex = ToKitPath(indexPath);
    static const std::wstring kitData = ToKitPath(dataPath);
    WriteFuzzFile(indexPath, data, indexLength);
    WriteFuzzFile(dataPath, payload, payloadSize);
    int offset = 0;
    int entrySize = 0;
    if (FindArchiveEntry(kitIndex, id, offset, entrySize)) {
        ArchiveBlock block;
        if (ReadArchiveEntry(kitData, offset, entrySize, block) && block.size > static_cast<int>(payloadSize))
            __builtin_trap();  // the block must never outgrow the data file
    }
    CPixelImage image;
    image.LoadFromArchive(kitIndex, id, kitData);
    return 0;
}
