#pragma once
// The skin manifest: which pictures go into which archives, the sizes and
// cell grids the programs rely on, and the Default.inf keys naming the files.
//
//   set NAME opaque|masked vga-files|paired-ids
//   file data|index|alphadata|alphaindex KEY FILENAME
//   picture ID SOURCE WxH [grid=CxR] [key=RRGGBB] [matte=RRGGBB]
//
// Sizes are at scale 1. "vga-files" keeps scale 2 in files named with "_VGA"
// before the extension; "paired-ids" keeps both scales in one archive, id n at
// scale 1 and n + 1 at scale 2. A key colour makes a sprite sheet: pixels the
// art leaves transparent take the key, the rest is flattened over the matte.
#include <string>
#include <vector>

#include "Pixels.h"

enum class SetKind { Opaque, Masked };
enum class ScaleLayout { VgaFiles, PairedIds };

struct ArchiveFile {
    std::string role;  // data, index, alphadata, alphaindex
    std::string key;   // Default.inf key
    std::string name;  // file name at scale 1
};

struct PictureEntry {
    int id = 0;
    std::string source;
    int width = 0;
    int height = 0;
    int columns = 1;
    int rows = 1;
    bool keyed = false;
    Rgb key;
    bool matted = false;
    Rgb matte{255, 255, 255};
    int line = 0;
};

struct PictureSet {
    std::string name;
    SetKind kind = SetKind::Opaque;
    ScaleLayout layout = ScaleLayout::VgaFiles;
    std::vector<ArchiveFile> files;
    std::vector<PictureEntry> pictures;

    // File name of a role at a scale; empty when the set has no such file.
    std::string FileName(const std::string& role, int scale) const;
    // Archive id of a picture at a scale.
    int ArchiveId(const PictureEntry& picture, int scale) const;
};

struct Manifest {
    std::vector<PictureSet> sets;
};

bool LoadManifest(const std::string& path, Manifest& manifest, std::string& error);

// The "_VGA" file-name rule: before the last "." unless it is the first character.
std::string VgaFileName(const std::string& name);
