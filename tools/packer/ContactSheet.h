#pragma once
// The review sheet: every picture at both scales as the programs draw it,
// sprite keys and masks shown over a checkerboard. Written as SVG with the
// previews embedded; the build renders it to PNG.
#include <string>
#include <vector>

#include "Manifest.h"
#include "Prepare.h"

struct SheetItem {
    std::string label;
    std::string detail;
    RgbaPicture previews[2];  // scale 1, scale 2
};

struct SheetSection {
    std::string title;
    std::string detail;
    std::vector<SheetItem> items;
};

// What the program shows of a prepared picture: masked ones blended with the
// kit's arithmetic, sprite keys left out, both over a checkerboard.
RgbaPicture MakePreview(const PictureSet& set, const PictureEntry& entry, const PreparedPicture& prepared, int scale);

bool WriteContactSheet(const std::string& path, const std::vector<SheetSection>& sections, std::string& error);
