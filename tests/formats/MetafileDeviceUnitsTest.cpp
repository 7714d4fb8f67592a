// How a metafile's logical units become whole pixels: text laid out at the whole advances of the font
// realised at its pixel size, wide pens on lines, and the size of a metafile that names none.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "canvas/PictureBox.h"
#include "formats/metafile/MetafileRecords.h"
#include "pictures/PictureLoader.h"
#include "raster/Surface.h"
#include "runtime/RuntimeError.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x802040;

// Office documents write 2540 units an inch: at 96 pixels an inch, 24 pixels are 635 units.
constexpr int kUnitsPerInch = 2540;
constexpr int units(int pixels) { return pixels * kUnitsPerInch / 96; }

Surface played(const QByteArray& bytes) {
    const Picture picture = readPicture(bytes);
    Surface surface(picture.width(), picture.height());
    composeOnBackground(picture, kWhite, surface);
    return surface;
}

bool inked(const Surface& surface, int x, int y) { return (surface.pixel(x, y) & 0xFFFFFF) != kWhite; }

// ---- Text ------------------------------------------------------------------------------------------------

// A picture of 120 x 48 pixels in the anisotropic mode at 2540 units an inch, with Courier New (whose
// widths Liberation Mono has: 1229/2048 of the em for every character) 423 units high: 15.99 pixels,
// realised at 16, whose advance is 9.6 pixels, 10 in whole pixels.
MetafileWriter scaledText() {
    MetafileWriter writer = MetafileWriter::placeable(units(120), units(48), kUnitsPerInch);
    writer.record(kSetMapMode, {8})
        .record(kSetWindowExt, {units(48), units(120)})
        .recordWithBytes(kCreateFontIndirect, {-423, 0, 0, 0, 400, 0, 0, 0, 0},
                         std::string("Courier New") + '\0')
        .record(kSelectObject, {0})
        .record(kSetBkMode, {1});
    return writer;
}

// The first column of each glyph: where ink starts after a column without any.
std::vector<int> glyphLeftEdges(const Surface& surface) {
    std::vector<int> edges;
    bool before = false;
    for (int x = 0; x < surface.width(); ++x) {
        bool any = false;
        for (int y = 0; y < surface.height() && !any; ++y) any = inked(surface, x, y);
        if (any && !before) edges.push_back(x);
        before = any;
    }
    return edges;
}

std::vector<int> fromFirst(std::vector<int> edges) {
    for (std::size_t i = edges.size(); i-- > 0;) edges[i] -= edges.front();
    return edges;
}

TEST(MetafileDeviceUnitsTest, TextStepsByTheWholeAdvancesOfTheFontAtItsPixelSize) {
    struct Case {
        const char* name;
        MetafileWriter writer;
        std::vector<int> edges;  // from the first glyph's
    };
    const std::string run = "IIIII";
    const int at = units(24);
    const std::vector<Case> cases = {
        // 10 whole pixels each, where 9.6 laid end to end gave gaps of 9 and 10.
        {"a run of one letter",
         scaledText().recordWithBytes(kTextOut, {std::int32_t(run.size())}, run, {at, at}),
         {0, 10, 20, 30, 40}},
        // 53 units are 2.003 pixels: 2 more after each character.
        {"character extra",
         scaledText()
             .record(kSetTextCharExtra, {53})
             .recordWithBytes(kTextOut, {std::int32_t(run.size())}, run, {at, at}),
         {0, 12, 24, 36, 48}},
        // 79 units are 2.99 pixels, 3 shared by 2 breaks: 1 each and the pixel left over to the first.
        // I at 0, a space at 10 and 10 + 1 + 1, I at 22, a space at 32 and 10 + 1, I at 43.
        {"justification",
         scaledText()
             .record(kSetTextJustification, {2, 79})
             .recordWithBytes(kTextOut, {5}, "I I I", {at, at}),
         {0, 22, 43}},
        // Advances of 250 units (9.449 pixels) from 24 pixels: each position mapped and rounded, 24,
        // 33.45, 42.90, 52.35, 61.80, not each advance (9 every time).
        {"a spacing array",
         scaledText().recordWithBytes(kExtTextOut, {at, at, std::int32_t(run.size()), 0}, run,
                                      {250, 250, 250, 250, 250}),
         {0, 9, 19, 28, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromFirst(glyphLeftEdges(played(c.writer.bytes()))), c.edges);
    }
}

// ---- Wide pens -------------------------------------------------------------------------------------------

// 144 x 144 pixels at 2540 units an inch; a pen of 55 units, 2.08 pixels, 2 on the picture.
MetafileWriter widePen() {
    MetafileWriter writer = MetafileWriter::placeable(units(144), units(144), kUnitsPerInch);
    writer.record(kSetMapMode, {8})
        .record(kSetWindowExt, {units(144), units(144)})
        .record(kCreatePenIndirect, joined({{0, 55, 0}, colorRef(kInk)}))
        .record(kSelectObject, {0});
    return writer;
}

// The rows of column x inked from row `first` to before row `end`.
std::vector<int> inkedRows(const Surface& surface, int x, int first, int end) {
    std::vector<int> rows;
    for (int y = first; y < end; ++y)
        if (inked(surface, x, y)) rows.push_back(y);
    return rows;
}

// A pen 2 pixels wide is centred half a pixel up and to the left of the points. Along a row it covers
// the 2 rows of a rectangle's edge with the same pen; along a slope of 1/3, from (24, 24) to (96, 48),
// the band 2 pixels across is 2 * sqrt(10) / 3 = 2.108 rows high, about its centre line y = 23.5 + (x -
// 23.5) / 3, a row on its upper edge in and on its lower one out: column 30 (centre 25.67) has rows 25
// and 26, column 31 (centre 26) 25 to 27, column 32 (centre 26.33) 26 and 27, and so on every three
// columns; never a single row, which is all that a band 1.41 pixels across leaves in column 31.
TEST(MetafileDeviceUnitsTest, AWidePenOnALineIsAsThickAcrossAsOnARectangle) {
    const Surface lines = played(widePen()
                                     .record(kRectangle, {units(120), units(96), units(72), units(24)})
                                     .record(kMoveTo, {units(24), units(24)})
                                     .record(kLineTo, {units(48), units(96)})
                                     .record(kMoveTo, {units(132), units(24)})
                                     .record(kLineTo, {units(132), units(96)})
                                     .bytes());
    EXPECT_EQ(inkedRows(lines, 60, 60, lines.height()), (std::vector<int>{71, 72, 118, 119, 131, 132}))
        << "the rectangle's top and bottom edges (at 72 and 119) and the line along row 132, 2 rows each";
    struct Column {
        int x;
        std::vector<int> rows;
    };
    for (const Column& c : {Column{30, {25, 26}}, Column{31, {25, 26, 27}}, Column{32, {26, 27}},
                            Column{33, {26, 27}}, Column{34, {26, 27, 28}}, Column{35, {27, 28}}})
        EXPECT_EQ(inkedRows(lines, c.x, 0, 60), c.rows) << "column " << c.x;
}

// ---- Metafiles that name no size
// ---------------------------------------------------------------------------

// Without a placeable box or a window extent, a picture is as large as what its records draw from the
// origin. A rectangle from (10, 10) to (60, 40) leaves its right and bottom edges out: it reaches 60 and
// 40. A line from (5, 5) to (30, 70) goes through the pixel (30, 70), reaching 31 and 71; a pen 5 pixels
// wide reaches 2 more each way.
TEST(MetafileDeviceUnitsTest, AMetafileThatNamesNoSizeIsAsLargeAsWhatItDraws) {
    const auto rectangleAndLine = [](int penWidth) {
        MetafileWriter writer = MetafileWriter::plain();
        writer.record(kCreatePenIndirect, joined({{0, penWidth, 0}, colorRef(kInk)}))
            .record(kSelectObject, {0})
            .record(kRectangle, {40, 60, 10, 10})
            .record(kMoveTo, {5, 5})
            .record(kLineTo, {70, 30});
        return writer;
    };
    struct Case {
        const char* name;
        MetafileWriter writer;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"a rectangle and a line", rectangleAndLine(1), 60, 71},
        {"with a pen 5 pixels wide", rectangleAndLine(5), 62, 73},
        {"a blit beyond them", rectangleAndLine(1).record(kPatBlt, {0x0009, 0x00F0, 20, 90, 4, 8}), 98, 71},
        // Tenths of a millimetre with y up: 254 units right and 127 down are 96 and 48 pixels.
        {"in a mode of fixed units",
         MetafileWriter::plain().record(kSetMapMode, {2}).record(kRectangle, {-127, 254, 0, 0}), 96, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = readPicture(c.writer.bytes());
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
    const Surface drawn = played(rectangleAndLine(1).bytes());
    EXPECT_TRUE(inked(drawn, 59, 39)) << "the rectangle's corner shows";
    EXPECT_TRUE(inked(drawn, 29, 69) || inked(drawn, 30, 69)) << "the line's last row shows";
}

// Nothing drawn to the right of and below the origin leaves no picture, as a window of size 0 does (481);
// a drawing beyond the size guard is too large to hold (7).
TEST(MetafileDeviceUnitsTest, AMetafileThatNamesNoSizeAndDrawsNothingOrTooMuchIsRefused) {
    struct Case {
        const char* name;
        MetafileWriter writer;
        int error;
        const char* reason;  // the runtime's description says all of out of memory
    };
    const std::vector<Case> cases = {
        {"no drawing", MetafileWriter::plain().record(kSetBkMode, {1}), kInvalidPicture,
         "metarchivo de tamaño 0"},
        {"only above and to the left of the origin",
         MetafileWriter::plain().record(kRectangle, {-5, -5, -40, -40}), kInvalidPicture,
         "metarchivo de tamaño 0"},
        {"a line to (32767, 32767), 2^30 pixels", MetafileWriter::plain().record(kLineTo, {32767, 32767}),
         kOutOfMemory, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readPicture(c.writer.bytes());
            ADD_FAILURE() << "a picture";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, c.error);
            EXPECT_EQ(error.reason, c.reason);
        }
    }
}

}  // namespace
}  // namespace lumbra
