// Brushes and raster operations of a metafile on pixels worked out by hand: the six hatches, colours
// that name an entry of the selected palette, a monochrome pattern in the text and background colours,
// and the raster operations that ignore the brush's colour.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kColour = 0xE0C020;

// A pattern blit (PATCOPY) of the selected brush over columns 0 to 15 and rows 0 to 15.
MetafileWriter& patternCopy(MetafileWriter& writer) {
    return writer.record(kPatBlt, {0x21, 0xF0, 16, 16, 0, 0});
}

// The hatches repeat every eight pixels from the picture's top left corner; their lines cross cell 4.
TEST(MetafileBrush, EachHatchDrawsItsLinesOverATransparentBackground) {
    struct Case {
        const char* name;
        int style;
        std::function<bool(int, int)> onLine;  // of x % 8 and y % 8
    };
    const std::vector<Case> cases = {
        {"horizontal", 0, [](int, int y) { return y == 4; }},
        {"vertical", 1, [](int x, int) { return x == 4; }},
        {"forward diagonal", 2, [](int x, int y) { return x == y; }},
        {"backward diagonal", 3, [](int x, int y) { return x == 7 - y; }},
        {"cross", 4, [](int x, int y) { return x == 4 || y == 4; }},
        {"diagonal cross", 5, [](int x, int y) { return x == y || x == 7 - y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = MetafileWriter::placeable(40, 30);
        writer.record(kSetBkMode, {1})
            .record(kCreateBrushIndirect, joined({{2}, colorRef(kColour), {c.style}}))
            .record(kSelectObject, {0});
        HandWorkedPicture expected(40, 30, kBackground);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (c.onLine(x % 8, y % 8)) expected.pixel(x, y, kColour);
        EXPECT_TRUE(samePixels(composedPicture(patternCopy(writer).bytes(), kBackground), expected));
    }
}

// A colour whose top byte is 1 is an entry of the selected palette; one past its end is black.
TEST(MetafileBrush, AColourMayNameAnEntryOfTheSelectedPalette) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> colour;  // as the record stores it
        std::uint32_t shown;
    };
    const std::vector<Case> cases = {
        {"entry 1", {0x0001, 0x0100}, 0xA0B0C0},
        {"entry 0", {0x0000, 0x0100}, 0x112233},
        {"entry 5 of 2", {0x0005, 0x0100}, 0x000000},
        {"red, green and blue", colorRef(0x405060), 0x405060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = MetafileWriter::placeable(40, 30);
        // Version, count, then each entry: red, green, blue and flags, a byte each.
        writer.record(kCreatePalette, {0x300, 2, 0x2211, 0x0033, 0xB0A0, 0x00C0})
            .record(kSelectPalette, {0})
            .record(kCreateBrushIndirect, joined({{0}, c.colour, {0}}))
            .record(kSelectObject, {1});
        EXPECT_TRUE(samePixels(composedPicture(patternCopy(writer).bytes(), kBackground),
                               HandWorkedPicture(40, 30, kBackground).fill({0, 0, 15, 15}, c.shown)));
    }
}

// A 1-bit pattern takes the background colour for its 1 bits and the text colour for its 0 bits: rows of
// 1111 0000 paint four columns of each and repeat every eight.
TEST(MetafileBrush, AMonochromePatternTakesTheBackgroundAndTextColours) {
    constexpr std::uint32_t kText = 0x102030, kCellBackground = 0xD0E0F0;
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    std::vector<std::int32_t> header = {0, 8, 8, 2,
                                        0x0101};  // type, width, height, row bytes, planes and bits
    header.resize(16, 0);                         // the pointer and the reserved bytes
    std::string rows;
    for (int row = 0; row < 8; ++row) rows += std::string("\xF0\0", 2);
    writer.record(kSetTextColor, colorRef(kText))
        .record(kSetBkColor, colorRef(kCellBackground))
        .recordWithBytes(kCreatePatternBrush, header, rows)
        .record(kSelectObject, {0});
    HandWorkedPicture expected(40, 30, kBackground);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) expected.pixel(x, y, x % 8 < 4 ? kCellBackground : kText);
    EXPECT_TRUE(samePixels(composedPicture(patternCopy(writer).bytes(), kBackground), expected));
}

// The raster operations that set every bit or none, and the one that keeps the picture, whatever the
// brush. Without a pen a rectangle is a pixel smaller across and down, as on the classic platform: from
// (5, 4) to (15, 10) it covers columns 5 to 13 and rows 4 to 8.
TEST(MetafileBrush, TheRasterOperationsThatIgnoreTheBrushColour) {
    struct Case {
        int mode;
        std::uint32_t result;
    };
    for (const Case& c :
         {Case{1, 0x000000}, Case{16, 0xFFFFFF}, Case{11, kBackground}, Case{6, ~kBackground & 0xFFFFFF}}) {
        SCOPED_TRACE(c.mode);
        MetafileWriter writer = MetafileWriter::placeable(40, 30);
        writer.record(kCreatePenIndirect, joined({{5, 0, 0}, colorRef(0)}))
            .record(kSelectObject, {0})
            .record(kCreateBrushIndirect, joined({{0}, colorRef(kColour), {0}}))
            .record(kSelectObject, {1})
            .record(kSetRop2, {c.mode})
            .record(kRectangle, {10, 15, 4, 5});
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                               HandWorkedPicture(40, 30, kBackground).fill({5, 4, 13, 8}, c.result)));
    }
}

}  // namespace
}  // namespace lumbra
