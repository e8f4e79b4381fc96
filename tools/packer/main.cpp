// skinpack: builds the skin's archives from rasterised pictures.
//
//   skinpack pack MANIFEST PICTURES OUT [SHEET.svg]
//       PICTURES holds SOURCE@1.png and SOURCE@2.png for every picture of the
//       manifest; OUT receives the archives and Default.inf.
//   skinpack tone OUT.wav HZ:MS [HZ:MS ...]
//
// Any bad input stops the run with a message naming the file.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Archive.h"
#include "ContactSheet.h"
#include "Manifest.h"
#include "Prepare.h"
#include "Tone.h"

namespace {

const char* const INF_HEADER = "// Default skin: archive files by key, made by skinpack from skin/skin.manifest.";

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// Gives the contact sheet's line for a set: its key=name pairs joined by commas, then how the
// layout keeps the two scales apart.
std::string DescribeSet(const PictureSet& set)
{
    std::string text;
    for (const ArchiveFile& file : set.files)
        text += (text.empty() ? "" : ", ") + file.key + "=" + file.name;
    return text + (set.layout == ScaleLayout::VgaFiles ? "; scale 2 in _VGA files"
                                                       : "; id n at scale 1, n + 1 at scale 2");
}

std::string DescribePicture(const PictureEntry& p)
{
    std::string text = std::to_string(p.width) + "x" + std::to_string(p.height);
    // A picture of a single cell gets no cell note; a keyed 96 x 32 strip of three cells reads
    // "96x32, cells 3x1, key colour".
    if (p.columns > 1 || p.rows > 1)
        text += ", cells " + std::to_string(p.columns) + "x" + std::to_string(p.rows);
    if (p.keyed)
        text += ", key colour";
    return text;
}

class Packer {
public:
    Packer(const Manifest& manifest, const std::string& pictures, const std::string& out)
        : m_manifest(manifest), m_pictures(pictures), m_out(out)
    {
    }

    // Packs every picture at both scales into memory before touching the output folder, so a bad
    // picture stops the run with nothing written. Call it once per Packer, since the archives and
    // sheet sections pile up in the members.
    bool Run(const std::string& sheetPath, std::string& error)
    {
        for (const PictureSet& set : m_manifest.sets) {
            SheetSection section{"set " + set.name, DescribeSet(set), {}};
            for (const PictureEntry& entry : set.pictures) {
                SheetItem item{std::to_string(entry.id) + "  " + entry.source, DescribePicture(entry), {}};
                for (int scale = 1; scale <= 2; ++scale) {
                    PreparedPicture prepared;
                    if (!Pack(set, entry, scale, prepared, error))
                        return false;
                    // Scales are 1 and 2, preview slots 0 and 1. The preview is made here because
                    // the prepared pixels last only for this pass.
                    item.previews[scale - 1] = MakePreview(set, entry, prepared, scale);
                }
                section.items.push_back(std::move(item));
            }
            m_sections.push_back(std::move(section));
        }
        std::error_code failure;
        std::filesystem::create_directories(m_out, failure);
        // The writers come in file name order, not manifest order. Pack has recorded an index name
        // for each of them, so the m_indexOf lookup finds an entry rather than adding an empty
        // one.
        for (const auto& [name, writer] : m_images)
            if (!writer.Write(Join(m_out, name), Join(m_out, m_indexOf[name]), error))
                return false;
        for (const auto& [name, writer] : m_alphas)
            if (!writer.Write(Join(m_out, name), Join(m_out, m_indexOf[name]), error))
                return false;
        if (!WriteSkinFile(error))
            return false;
        // The sheet comes last and is optional: an empty path counts as success.
        return sheetPath.empty() || WriteContactSheet(sheetPath, m_sections, error);
    }

private:
    // Reads and prepares one picture at one scale, then files it under the same id in the colour
    // archive and, for masked sets, in the alpha archive. The caller gets the prepared picture
    // back for its preview.
    bool Pack(const PictureSet& set, const PictureEntry& entry, int scale, PreparedPicture& prepared,
              std::string& error)
    {
        const std::string path = Join(m_pictures, entry.source + "@" + std::to_string(scale) + ".png");
        RgbaPicture source;
        if (!ReadPng(path, source, error) || !PreparePicture(set, entry, scale, source, path, prepared, error))
            return false;
        // The layout decides whether the two scales differ by id or by file name, so both are
        // asked for with the scale.
        const int id = set.ArchiveId(entry, scale);
        const std::string data = set.FileName("data", scale);
        m_indexOf[data] = set.FileName("index", scale);
        // The lookup creates the writer on first use, and pictures whose data name is the same
        // share one archive. The path goes in front of the message so that the user learns which
        // picture was refused.
        if (!m_images[data].Add(id, EncodeRgbPng(prepared.pixels), error)) {
            error = path + ": " + error;
            return false;
        }
        if (set.kind == SetKind::Masked) {
            const std::string alpha = set.FileName("alphadata", scale);
            m_indexOf[alpha] = set.FileName("alphaindex", scale);
            if (!m_alphas[alpha].Add(id, prepared.pixels.width, prepared.pixels.height, prepared.mask, error)) {
                error = path + ": " + error;
                return false;
            }
        }
        return true;
    }

    // Keys in manifest order: the programs look them up in that order, and
    // the two "Imagedata32" lines must come data first, index second.
    bool WriteSkinFile(std::string& error)
    {
        std::string text = std::string(INF_HEADER) + "\r\n";
        // Lines are written straight from the list, not through a map, which would merge repeated
        // keys and lose their order.
        for (const PictureSet& set : m_manifest.sets)
            for (const ArchiveFile& file : set.files)
                text += file.key + "=" + file.name + "\r\n";
        return WriteFile(Join(m_out, "Default.inf"), std::vector<uint8_t>(text.begin(), text.end()), error);
    }

    // Held by reference, so the manifest must outlive the Packer; PackCommand declares it first
    // for that.
    const Manifest& m_manifest;
    std::string m_pictures;
    std::string m_out;
    std::map<std::string, ImageArchiveWriter> m_images;
    std::map<std::string, AlphaArchiveWriter> m_alphas;
    // Index file name by data file name, for colour and alpha archives alike. Filled by Pack, read
    // when Run writes the archives.
    std::map<std::string, std::string> m_indexOf;
    std::vector<SheetSection> m_sections;
};

// Exit code 2 means a wrong command line; Fail returns 1 for input or output that went wrong.
int Usage()
{
    std::fprintf(stderr,
                 "usage: skinpack pack MANIFEST PICTURES OUT [SHEET.svg]\n"
                 "       skinpack tone OUT.wav HZ:MS [HZ:MS ...]\n");
    return 2;
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "skinpack: %s\n", error.c_str());
    return 1;
}

int PackCommand(int argc, char** argv)
{
    // The count includes the program name and "pack": 5 without a sheet, 6 with one.
    if (argc != 5 && argc != 6)
        return Usage();
    Manifest manifest;
    std::string error;
    if (!LoadManifest(argv[2], manifest, error))
        return Fail(error);
    Packer packer(manifest, argv[3], argv[4]);
    if (!packer.Run(argc == 6 ? argv[5] : "", error))
        return Fail(error);
    return 0;
}

int ToneCommand(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    std::vector<Note> notes;
    // Notes start at the fourth argument. All are parsed before the file is written, so a bad one
    // leaves an existing OUT.wav as it was.
    for (int i = 3; i < argc; ++i) {
        Note note;
        if (!ParseNote(argv[i], note))
            return Fail(std::string(argv[2]) + ": \"" + argv[i] + "\" is not HZ:MS");
        notes.push_back(note);
    }
    std::string error;
    if (!WriteFile(argv[2], MakeToneWav(notes), error))
        return Fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // argc is tested first because without arguments argv[1] is null, which std::string must not
    // be given.
    if (argc >= 2 && std::string(argv[1]) == "pack")
        return PackCommand(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "tone")
        return ToneCommand(argc, argv);
    return Usage();
}
