// A skin folder that is missing or holds damaged files: every picture load
// fails or yields a picture of sane size, and never reads out of bounds (the
// sanitizer build watches that), so the programs start without pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RobustnessSupport.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/AnsiCodePage.h"
#include "kit/core/PixelImage.h"
#include "kit/core/SkinConfig.h"
#include "kit/core/SkinImageSet.h"

namespace fs = std::filesystem;

namespace {

// Ways to spoil one skin file. Folder leaves the path in place but puts a directory there, so a
// reader finds the name and gets no file contents from it.
enum class Damage { Missing, Empty, FirstHalf, Scrambled, Folder };

const char* DamageName(Damage damage)
{
    switch (damage) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::FirstHalf: return "cut to its first half";
    case Damage::Scrambled: return "scrambled";
    case Damage::Folder: return "a folder";
    }
    return "";
}

// Takes the bytes into memory, deletes the file, then writes back whatever the damage leaves of
// them. Damage adds up over repeated calls, so callers restore the file first.
void Apply(const fs::path& file, Damage damage)
{
    std::string bytes;
    {
        // The inner scope closes the reader before the file is removed and its name reused.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Removal comes before the switch: Missing is then complete, and Folder finds the name free
    // for its directory.
    fs::remove(file);
    switch (damage) {
    case Damage::Missing:
        return;
    case Damage::Folder:
        fs::create_directory(file);
        return;
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::FirstHalf:
        // Integer division rounds down, so 49 bytes become 24.
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::Scrambled: {
        // Same length, every byte changed, so sizes and offsets turn wild.
        unsigned state = 12345;
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            // The fixed seed gives the same damage on each run. Or-ing in 0x80 makes the XOR flip
            // at least the top bit, so no byte can keep its value. With 32-bit unsigned the first
            // state is 3554416254, whose bits from 16 up end in 0xDC, so a first byte of 0x00
            // becomes 0xDC.
            c = static_cast<char>(c ^ (0x80 | (state >> 16)));
        }
        break;
    }
    }
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // loader opens the file. For Empty it still creates the file, with length 0.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The two kinds are counted apart, so a test can damage the files of one kind and see that the
// other kept its count.
struct LoadCount {
    int opaque = 0;
    int masked = 0;
};

// Loads every id the skin could hold; a picture that loads must be one the
// screen can hold.
LoadCount LoadEverything(const ScratchProgram& program)
{
    CWindows1252CodePage codePage;
    CSkinConfig config(program, codePage, L"Default.inf");
    const SkinImageSet set = ResolveSkinImageSet(config);
    LoadCount count;
    // The range goes past the ids in use at both ends, so lookups of ids the skin lacks, -1 among
    // them, run against damaged indexes too.
    for (int id = -1; id <= 16; ++id) {
        CPixelImage image;
        if (LoadOpaquePicture(set, id, image)) {
            ++count.opaque;
            EXPECT_TRUE(image.HasPicture());
            EXPECT_GT(image.Width(), 0);
            // Damaged data may still load by chance, so a load is not an error here; only its size
            // is bounded.
            EXPECT_LE(image.Width(), 640) << "id " << id;
            EXPECT_GT(image.Height(), 0);
            EXPECT_LE(image.Height(), 640) << "id " << id;
        }
        CPixelImage picture;
        CAlphaMask mask;
        if (LoadMaskedPicture(set, id, picture, mask)) {
            ++count.masked;
            EXPECT_TRUE(mask.IsLoaded());
            EXPECT_GE(mask.Size(), 0);
            EXPECT_LE(picture.Width(), 640) << "id " << id;
            EXPECT_LE(picture.Height(), 640) << "id " << id;
        }
    }
    return count;
}

class SkinFaults : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests can rely on
    // the copy being there. They damage this copy, not the packed skin itself.
    void SetUp() override
    {
        if (!fs::exists(PackedSkinFolder() / "interfaces" / "Default.inf"))
            GTEST_SKIP() << "the host build has not packed the skin";
        fs::copy(PackedSkinFolder() / "interfaces", program.Root() / "interfaces", fs::copy_options::recursive);
    }

    ScratchProgram program;
};

TEST_F(SkinFaults, IntactSkinLoadsItsPictures)
{
    const LoadCount count = LoadEverything(program);
    // These counts are the baseline: the damage test below expects the untouched kind to stay at
    // 11 or 3.
    EXPECT_EQ(11, count.opaque);
    EXPECT_EQ(3, count.masked);
}

TEST_F(SkinFaults, MissingSkinFolderLoadsNothing)
{
    fs::remove_all(program.Root() / "interfaces");
    const LoadCount count = LoadEverything(program);
    EXPECT_EQ(0, count.opaque);
    EXPECT_EQ(0, count.masked);
}

TEST_F(SkinFaults, DamagedFilesFailTheirPicturesAndSpareTheOthers)
{
    struct Case {
        const char* file;
        bool opaque;         // an opaque picture's file, else a masked one's
        int loadsWhenEmpty;  // mask bytes the data lacks count as 0, so empty masks still load
    } files[] = {
        {"Skin24.dat", true, 0},   {"Skin24.idx", true, 0},  {"Skin32.dat", false, 0},
        {"Skin32.idx", false, 0},  {"Alpha32.dat", false, 3}, {"Alpha32.idx", false, 0},
    };
    // The backup lies beside "interfaces", so clearing that folder spares it, and it goes away
    // with the program folder.
    const fs::path backup = program.Root() / "intact";
    fs::copy(program.Root() / "interfaces", backup, fs::copy_options::recursive);
    for (const Case& c : files) {
        for (Damage damage : {Damage::Missing, Damage::Empty, Damage::FirstHalf, Damage::Scrambled, Damage::Folder}) {
            SCOPED_TRACE(std::string(c.file) + " " + DamageName(damage));
            // The old tree must go first: fs::copy without an overwrite option fails on files that
            // exist, and Folder leaves a directory where a file belongs.
            fs::remove_all(program.Root() / "interfaces");
            fs::copy(backup, program.Root() / "interfaces", fs::copy_options::recursive);
            Apply(program.Root() / "interfaces" / c.file, damage);

            const LoadCount count = LoadEverything(program);
            // The other kind of picture is untouched.
            EXPECT_EQ(c.opaque ? 3 : 11, c.opaque ? count.masked : count.opaque);
            const int damagedKind = c.opaque ? count.opaque : count.masked;
            if (damage == Damage::Missing) {
                EXPECT_EQ(0, damagedKind);
            }
            // Half or scrambled files get no exact count, since some pictures may survive.
            // Alpha32.dat shows the difference between the rest: missing gives 0 masked pictures,
            // empty or a folder gives 3.
            if (damage == Damage::Empty || damage == Damage::Folder) {
                EXPECT_EQ(c.loadsWhenEmpty, damagedKind);
            }
        }
    }
}

TEST_F(SkinFaults, DamagedSkinFileLeavesEveryPictureUnloaded)
{
    // FirstHalf is not in this list: half of the 49 bytes written below is 24, exactly the first
    // line, which would stay readable.
    for (Damage damage : {Damage::Missing, Damage::Empty, Damage::Scrambled, Damage::Folder}) {
        SCOPED_TRACE(DamageName(damage));
        // remove_all also copes with a directory or with nothing at that path.
        fs::remove_all(program.Root() / "interfaces" / "Default.inf");
        std::ofstream(program.Root() / "interfaces" / "Default.inf", std::ios::binary)
            << "Imagedata24=Skin24.dat\r\nImageindex24=Skin24.idx\r\n";
        Apply(program.Root() / "interfaces" / "Default.inf", damage);
        const LoadCount count = LoadEverything(program);
        EXPECT_EQ(0, count.opaque);
        EXPECT_EQ(0, count.masked);
        fs::remove_all(program.Root() / "interfaces" / "Default.inf");
    }
}

} // namespace
