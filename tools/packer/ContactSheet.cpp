/*
 * Turns prepared pictures into previews and lays these out as cards on one SVG page, with the
 * pixels embedded as base64 PNG data. MakePreview works on a copy of the prepared pixels and
 * changes only colour bytes. WriteContactSheet moves a pen (x, y) through the sections, wrapping
 * cards into rows. It collects the elements in a separate stream, because the page height in the
 * svg tag is known only after the last row.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <sstream>

namespace {

const int PAGE_WIDTH = 1160;
const int MARGIN = 24;
const int GAP = 14;
const int PAD = 10;
const int LABEL_HEIGHT = 30;
const int CAPTION_HEIGHT = 16;
const int MIN_COLUMN = 44;

uint8_t CheckerAt(int x, int y, int scale)
{
    // Squares grow with the scale, so both previews show the same pattern: x = 5 at scale 1 and x
    // = 10 at scale 2 both fall in the second square.
    const int square = 4 * scale;
    return ((x / square + y / square) % 2) ? 0xD2 : 0xF4;
}

// The kit's blend of a picture flattened over white onto a background byte.
uint8_t BlendLikeKit(int c, int a, int b)
{
    // Takes out the white that flattening added and lets the background through instead. With a =
    // 0, c = 255 and b = 210 this gives (65025 - 11475) >> 8 = 209; the shift divides by 256, not
    // 255, so results can come out one lower. A negative difference becomes 0 instead of wrapping
    // in the byte.
    const int lifted = c * 255, white = (255 - b) * (255 - a);
    return uint8_t(lifted >= white ? (lifted - white) >> 8 : 0);
}

// Quotes pass unchanged, so the result fits element text but not the quoted attributes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits, with zeros for those past the end. A lone last
        // byte 0x4D gives the digits 19 and 16, then two pad signs: "TQ==".
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A rough estimate from the byte count, as no font is measured here: 11 bytes at 6.0 give 67.
// Characters of several UTF-8 bytes count more than once.
int TextWidth(const std::string& text, double perChar) { return int(text.size() * perChar) + 1; }

} // namespace

RgbaPicture MakePreview(const PictureSet& set, const PictureEntry& entry, const PreparedPicture& prepared, int scale)
{
    RgbaPicture preview = prepared.pixels;
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x) {
            uint8_t* p = preview.At(x, y);
            const uint8_t back = CheckerAt(x, y, scale);
            if (set.kind == SetKind::Masked) {
                // The mask has one byte per pixel for masked sets only; PreparePicture leaves it
                // empty for others, so it must not be read outside this branch.
                const int a = prepared.mask[size_t(y) * preview.width + x];
                for (int c = 0; c < 3; ++c)
                    p[c] = BlendLikeKit(p[c], a, back);
            } else if (entry.keyed && Rgb{p[0], p[1], p[2]} == entry.key) {
                // Over the colour it is drawn on, checkered to show what the key leaves out.
                const int shade = back == 0xF4 ? 255 : 228;
                // Light squares keep the matte, dark ones scale it by 228/255: a channel of 200
                // becomes 178.
                p[0] = uint8_t(entry.matte.r * shade / 255);
                p[1] = uint8_t(entry.matte.g * shade / 255);
                p[2] = uint8_t(entry.matte.b * shade / 255);
            }
        }
    }
    return preview;
}

bool WriteContactSheet(const std::string& path, const std::vector<SheetSection>& sections, std::string& error)
{
    std::ostringstream body;
    int y = MARGIN;
    body << "<text x='" << MARGIN << "' y='" << y + 20 << "' class='title'>Default skin</text>\n";
    body << "<text x='" << MARGIN + 150 << "' y='" << y + 20
         << "' class='note'>every picture at scale 1 and scale 2 as the programs draw it: masked pictures over a checkerboard, sprite keys over their matte, checkered</text>\n";
    y += 44;
    for (const SheetSection& section : sections) {
        body << "<text x='" << MARGIN << "' y='" << y + 14 << "' class='section'>" << Escape(section.title)
             << "</text>\n";
        body << "<text x='" << MARGIN << "' y='" << y + 30 << "' class='note'>" << Escape(section.detail)
             << "</text>\n";
        y += 42;
        int x = MARGIN, rowHeight = 0;
        for (const SheetItem& item : section.items) {
            const RgbaPicture& one = item.previews[0];
            const RgbaPicture& two = item.previews[1];
            // The narrow first column is widened to MIN_COLUMN here just as in the px step below;
            // the two must agree or the second picture leaves its card. Widths of 16 and 32 give
            // 44 + 14 + 32 = 90.
            const int pictures = std::max(one.width, MIN_COLUMN) + GAP + two.width;
            const int width = std::max({pictures, TextWidth(item.label, 7.4), TextWidth(item.detail, 6.0)}) + 2 * PAD;
            const int height = LABEL_HEIGHT + std::max(one.height, two.height) + CAPTION_HEIGHT + 2 * PAD;
            // The first card of a row is placed even if it is too wide for the page; without the x
            // > MARGIN test it would leave an empty row above it.
            if (x > MARGIN && x + width > PAGE_WIDTH - MARGIN) {
                x = MARGIN;
                y += rowHeight + GAP;
                rowHeight = 0;
            }
            body << "<rect x='" << x << "' y='" << y << "' width='" << width << "' height='" << height
                 << "' rx='6' class='card'/>\n";
            body << "<text x='" << x + PAD << "' y='" << y + PAD + 11 << "' class='label'>" << Escape(item.label)
                 << "</text>\n";
            body << "<text x='" << x + PAD << "' y='" << y + PAD + 24 << "' class='note'>" << Escape(item.detail)
                 << "</text>\n";
            int px = x + PAD;
            const int py = y + PAD + LABEL_HEIGHT;
            for (int s = 0; s < 2; ++s) {
                const RgbaPicture& p = item.previews[s];
                // The half-unit offset puts the one-unit stroke just outside the picture, so it
                // covers no pixels.
                body << "<rect x='" << px - 0.5 << "' y='" << py - 0.5 << "' width='" << p.width + 1
                     << "' height='" << p.height + 1 << "' class='frame'/>\n";
                body << "<image x='" << px << "' y='" << py << "' width='" << p.width << "' height='" << p.height
                     << "' href='data:image/png;base64," << Base64(EncodeRgbaPng(p)) << "'/>\n";
                // Both captions hang below the taller picture, so they share a baseline.
                body << "<text x='" << px << "' y='" << py + std::max(one.height, two.height) + 13
                     << "' class='caption'>" << (s == 0 ? "scale 1" : "scale 2") << "</text>\n";
                px += std::max(p.width, s == 0 ? MIN_COLUMN : 0) + GAP;
            }
            x += width + GAP;
            rowHeight = std::max(rowHeight, height);
        }
        // Closes the last row, which the wrap above has not added to y. A section without items
        // adds only the gap.
        y += rowHeight + 28;
    }
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << PAGE_WIDTH << "' height='" << y << "'>\n"
        << "<style>text{font-family:'DejaVu Sans',sans-serif;fill:#24324a}"
           ".title{font-size:20px;font-weight:bold}.section{font-size:15px;font-weight:bold}"
           ".label{font-size:12px;font-weight:bold}.note{font-size:10px;fill:#5d6b80}"
           ".caption{font-size:9px;fill:#7a869a}.card{fill:#ffffff;stroke:#c9d2de}"
           ".frame{fill:none;stroke:#b8c2d0}image{image-rendering:pixelated}</style>\n"
        << "<rect width='100%' height='100%' fill='#e9edf3'/>\n"
        << body.str() << "</svg>\n";
    const std::string text = svg.str();
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}
