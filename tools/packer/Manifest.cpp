/*
 * Reads the skin manifest line by line into picture sets and answers which file name and archive
 * id a picture gets at each scale. LoadManifest passes each line to a Parser, which adds file and
 * picture lines to the most recently opened set. Finish runs after the last line, since only then
 * is it known whether a set has its files and pictures. The first error stops the load with a
 * message, and whatever was parsed so far stays in the manifest.
 */
#include "Manifest.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const int MAX_SIDE = 2048;

bool ParseSize(const std::string& text, char separator, int& a, int& b)
{
    const size_t x = text.find(separator);
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        return false;
    const std::string left = text.substr(0, x), right = text.substr(x + 1);
    // Digits only and at most four of them, so std::stoi can neither throw nor overflow. "16x32"
    // passes; "1x2x3" fails because the right part still holds a separator.
    if (left.find_first_not_of("0123456789") != std::string::npos ||
        right.find_first_not_of("0123456789") != std::string::npos || left.size() > 4 || right.size() > 4)
        return false;
    a = std::stoi(left);
    b = std::stoi(right);
    // The outputs are already set when the range test fails, so callers must not use them after
    // false.
    return a > 0 && b > 0 && a <= MAX_SIDE && b <= MAX_SIDE;
}

bool IsPlainName(const std::string& name, const char* allowed)
{
    if (name.empty())
        return false;
    // The cast matters: std::isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(allowed, c))
            return false;
    return true;
}

// Serves both as the list of roles a file line may use and as the list CompleteSet requires, so a
// role added here becomes mandatory.
std::vector<std::string> RolesOf(SetKind kind)
{
    if (kind == SetKind::Opaque)
        return {"data", "index"};
    return {"data", "index", "alphadata", "alphaindex"};
}

class Parser {
public:
    // Holds the manifest by reference and expects it to be empty: sets already in it would have no
    // entry in m_setLines.
    Parser(const std::string& path, Manifest& manifest) : m_path(path), m_manifest(manifest) {}

    bool Line(int number, const std::string& text)
    {
        // Stored before any check, because Fail builds its message from it.
        m_line = number;
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        // Splitting at whitespace also drops a trailing carriage return. Only a # that begins the
        // first word makes a comment; later ones are ordinary text.
        if (words.empty() || words[0][0] == '#')
            return true;
        if (words[0] == "set")
            return Set(words);
        // File and Picture call sets.back(), which needs at least one set.
        if (m_manifest.sets.empty())
            return Fail("\"" + words[0] + "\" before the first set");
        if (words[0] == "file")
            return File(words);
        if (words[0] == "picture")
            return Picture(words);
        return Fail("unknown line \"" + words[0] + "\"");
    }

    bool Finish()
    {
        for (const PictureSet& set : m_manifest.sets)
            if (!CompleteSet(set))
                return false;
        return true;
    }

    std::string error;

private:
    // The constant false result lets callers report and leave in one statement.
    bool Fail(const std::string& message)
    {
        error = m_path + ":" + std::to_string(m_line) + ": " + message;
        return false;
    }

    bool CompleteSet(const PictureSet& set)
    {
        for (const std::string& role : RolesOf(set.kind))
            if (set.FileName(role, 1).empty()) {
                // Parsing has ended by now, so the line is set back to where the set was opened
                // and the message points there.
                m_line = m_setLines.at(set.name);
                return Fail("set " + set.name + " names no " + role + " file");
            }
        if (set.pictures.empty()) {
            m_line = m_setLines.at(set.name);
            return Fail("set " + set.name + " has no pictures");
        }
        return true;
    }

    bool Set(const std::vector<std::string>& w)
    {
        if (w.size() != 4)
            return Fail("expected: set NAME opaque|masked vga-files|paired-ids");
        if (!IsPlainName(w[1], "-_") || m_setLines.count(w[1]))
            return Fail("set name \"" + w[1] + "\" is not a new plain name");
        PictureSet set;
        set.name = w[1];
        if (w[2] == "opaque")
            set.kind = SetKind::Opaque;
        else if (w[2] == "masked")
            set.kind = SetKind::Masked;
        else
            return Fail("set kind must be opaque or masked, not \"" + w[2] + "\"");
        if (w[3] == "vga-files")
            set.layout = ScaleLayout::VgaFiles;
        else if (w[3] == "paired-ids")
            set.layout = ScaleLayout::PairedIds;
        else
            return Fail("scale layout must be vga-files or paired-ids, not \"" + w[3] + "\"");
        // Recorded only after the set has passed its checks. CompleteSet relies on each parsed set
        // having an entry.
        m_setLines[set.name] = m_line;
        m_manifest.sets.push_back(set);
        return true;
    }

    bool File(const std::vector<std::string>& w)
    {
        PictureSet& set = m_manifest.sets.back();
        if (w.size() != 4)
            return Fail("expected: file ROLE KEY FILENAME");
        const std::vector<std::string> roles = RolesOf(set.kind);
        if (std::find(roles.begin(), roles.end(), w[1]) == roles.end())
            return Fail("a " + std::string(set.kind == SetKind::Opaque ? "opaque" : "masked") +
                        " set has no \"" + w[1] + "\" file");
        // An empty name means the role is still free; this works because IsPlainName below refuses
        // empty file names.
        if (!set.FileName(w[1], 1).empty())
            return Fail("set " + set.name + " names its " + w[1] + " file twice");
        if (!IsPlainName(w[2], "_") || !IsPlainName(w[3], "-_."))
            return Fail("key and file name must be plain names");
        // Reserves both scale names across all sets, even where the layout keeps one file:
        // "icons.bin" also takes "icons_VGA.bin".
        for (const std::string& name : {w[3], VgaFileName(w[3])})
            if (!m_fileNames.insert(name).second)
                return Fail("file name " + name + " is used twice");
        set.files.push_back(ArchiveFile{w[1], w[2], w[3]});
        return true;
    }

    bool Picture(const std::vector<std::string>& w)
    {
        PictureSet& set = m_manifest.sets.back();
        if (w.size() < 4)
            return Fail("expected: picture ID SOURCE WxH [grid=CxR] [key=RRGGBB] [matte=RRGGBB]");
        PictureEntry p;
        p.line = m_line;
        // Nine digits at most keep the id, and the id plus one used for scale 2, within an int.
        if (w[1].empty() || w[1].size() > 9 || w[1].find_first_not_of("0123456789") != std::string::npos)
            return Fail("picture id \"" + w[1] + "\" is not a small non-negative number");
        p.id = std::stoi(w[1]);
        // Id 10 occupies 10 and 11, so an odd id could collide with the scale 2 picture of its
        // even neighbour.
        if (set.layout == ScaleLayout::PairedIds && p.id % 2 != 0)
            return Fail("id " + w[1] + " is odd: with paired ids, n + 1 holds the scale 2 picture");
        for (const PictureEntry& other : set.pictures)
            if (other.id == p.id)
                return Fail("id " + w[1] + " is used twice in set " + set.name);
        if (!IsPlainName(w[2], "-_"))
            return Fail("source \"" + w[2] + "\" is not a plain name");
        p.source = w[2];
        if (!ParseSize(w[3], 'x', p.width, p.height))
            return Fail("size \"" + w[3] + "\" is not WIDTHxHEIGHT");
        // Options may come in any order, and a repeated one replaces the earlier value. The set's
        // kind is checked against them after the loop.
        for (size_t i = 4; i < w.size(); ++i) {
            const std::string& option = w[i];
            if (option.rfind("grid=", 0) == 0) {
                if (!ParseSize(option.substr(5), 'x', p.columns, p.rows))
                    return Fail("grid \"" + option + "\" is not grid=COLUMNSxROWS");
                // ParseSize has ruled out zero, so the remainders are defined. A 64x16 picture
                // passes with grid=4x1, giving 16x16 cells, but fails with 5x1 as 64 % 5 is 4.
                if (p.width % p.columns || p.height % p.rows)
                    return Fail("grid " + option.substr(5) + " does not divide " + w[3] + " into equal cells");
            } else if (option.rfind("key=", 0) == 0) {
                if (!ParseRgb(option.substr(4), p.key))
                    return Fail("key colour \"" + option + "\" is not RRGGBB");
                p.keyed = true;
            } else if (option.rfind("matte=", 0) == 0) {
                if (!ParseRgb(option.substr(6), p.matte))
                    return Fail("matte colour \"" + option + "\" is not RRGGBB");
                p.matted = true;
            } else {
                return Fail("unknown picture option \"" + option + "\"");
            }
        }
        if (set.kind == SetKind::Masked && (p.keyed || p.matted))
            return Fail("masked pictures keep their soft edges: no key or matte colour");
        if (p.keyed && p.matted && p.key == p.matte)
            return Fail("key and matte colours are the same");
        set.pictures.push_back(p);
        return true;
    }

    std::string m_path;
    Manifest& m_manifest;
    int m_line = 0;
    // Line on which each set was opened, by name; also the test for repeated set names.
    std::map<std::string, int> m_setLines;
    std::set<std::string> m_fileNames;
};

} // namespace

// "icons.bin" becomes "icons_VGA.bin", "a.b.c" becomes "a.b_VGA.c", and ".bin" becomes ".bin_VGA".
std::string VgaFileName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + "_VGA";
    return name.substr(0, dot) + "_VGA" + name.substr(dot);
}

std::string PictureSet::FileName(const std::string& role, int scale) const
{
    for (const ArchiveFile& file : files)
        if (file.role == role)
            return scale == 2 && layout == ScaleLayout::VgaFiles ? VgaFileName(file.name) : file.name;
    return std::string();
}

int PictureSet::ArchiveId(const PictureEntry& picture, int scale) const
{
    // For paired ids, picture 10 gives 10 at scale 1 and 11 at scale 2. Other scales would run
    // into the ids of the next pictures.
    return layout == ScaleLayout::PairedIds ? picture.id + scale - 1 : picture.id;
}

bool LoadManifest(const std::string& path, Manifest& manifest, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open manifest";
        return false;
    }
    Parser parser(path, manifest);
    std::string text;
    // Blank and comment lines are counted too, so numbers in messages match the file.
    for (int number = 1; std::getline(in, text); ++number)
        if (!parser.Line(number, text)) {
            error = parser.error;
            return false;
        }
    if (manifest.sets.empty()) {
        error = path + ": no picture sets";
        return false;
    }
    if (!parser.Finish()) {
        error = parser.error;
        return false;
    }
    return true;
}
