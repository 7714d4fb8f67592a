// Where text lands, checked on pixels worked out by hand. Spaces draw no glyph, and an opaque background
// paints the cells of the text: so a line of spaces with the advances given in its record paints exactly
// the box from its start to its start plus the sum of those advances, whatever the font. Its left and
// right columns and, for text aligned by its top or bottom, its first or last row are known exactly.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kCell = 0xF0E0D0;  // the background colour the text paints
constexpr std::uint32_t kPen = 0x102030;
constexpr int kUpdatePosition = 1, kRight = 2, kCentre = 6, kBottom = 8;

// A picture 80 x 80 whose font (object 0) is 20 pixels high, turned by `escapement` tenths of a degree;
// the cells are painted kCell; pen 1 draws kPen.
MetafileWriter textPicture(int escapement = 0, int unitsAcross = 80) {
    MetafileWriter writer = MetafileWriter::placeable(80, 80);
    writer.record(kSetMapMode, {8})
        .record(kSetWindowExt, {80, unitsAcross})
        .recordWithBytes(kCreateFontIndirect, {-20, 0, escapement, escapement, 400, 0, 0, 0, 0},
                         std::string("Liberation Sans") + '\0')
        .record(kSelectObject, {0})
        .record(kCreatePenIndirect, joined({{0, 0, 0}, colorRef(kPen)}))
        .record(kSelectObject, {1})
        .record(kSetBkMode, {2})
        .record(kSetBkColor, colorRef(kCell));
    return writer;
}

// Spaces at (x, y), each advancing `advance` logical units.
MetafileWriter& spaces(MetafileWriter& writer, int x, int y, int count, int advance) {
    return writer.recordWithBytes(kExtTextOut, {y, x, count, 0}, std::string(std::size_t(count), ' '),
                                  std::vector<std::int32_t>(std::size_t(count), advance));
}

// The columns of row `y` that hold the cell colour, as the first and last of one run; {-1, -1} if none,
// {-2, -2} if they are not one run.
std::pair<int, int> cellColumns(const Surface& surface, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < surface.width(); ++x) {
        if ((surface.pixel(x, y) & 0xFFFFFF) != kCell) continue;
        if (last >= 0 && last != x - 1) return {-2, -2};
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

std::pair<int, int> cellRows(const Surface& surface, int x) {
    int first = -1, last = -1;
    for (int y = 0; y < surface.height(); ++y) {
        if ((surface.pixel(x, y) & 0xFFFFFF) != kCell) continue;
        if (last >= 0 && last != y - 1) return {-2, -2};
        if (first < 0) first = y;
        last = y;
    }
    return {first, last};
}

struct Line {
    int x, count, advance;  // logical; the y is 10
};

struct AlignCase {
    const char* name;
    int align;
    int unitsAcross;  // the window's width: 80 is a pixel a unit, 40 two pixels a unit
    std::vector<Line> lines;
    std::pair<int, int> columns;  // of row 12, in pixels
};

TEST(MetafileTextLayout, TheAlignmentPlacesTheCellsAroundTheReferencePoint) {
    const std::vector<AlignCase> cases = {
        {"left", 0, 80, {{30, 4, 5}}, {30, 49}},
        {"centred: half the width to the left", kCentre, 80, {{30, 4, 5}}, {20, 39}},
        {"right: the whole width to the left", kRight, 80, {{30, 4, 5}}, {10, 29}},
        {"centred at two pixels a unit", kCentre, 40, {{15, 4, 5}}, {10, 49}},
        {"right at two pixels a unit", kRight, 40, {{30, 3, 4}}, {36, 59}},
        {"the current position, moved on by each line",
         kUpdatePosition,
         80,
         {{60, 4, 5}, {70, 2, 5}},
         {10, 39}},
        {"the current position, right aligned: moved back",
         kUpdatePosition | kRight,
         80,
         {{0, 4, 5}, {0, 2, 5}},
         {20, 49}},
        {"the current position at two pixels a unit", kUpdatePosition, 40, {{0, 2, 5}, {0, 1, 5}}, {10, 39}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = textPicture(0, c.unitsAcross);
        // The current position starts at 10 pixels across (in units of the window) and 10 down.
        const int start = (c.align & kRight) ? 50 : 10;
        writer.record(kMoveTo, {10, start * c.unitsAcross / 80}).record(kSetTextAlign, {c.align});
        for (const Line& line : c.lines) spaces(writer, line.x, 10, line.count, line.advance);
        EXPECT_EQ(cellColumns(composedPicture(writer.bytes(), kBackground), 12), c.columns);
    }
}

// Centred text leaves the current position where it was: a second line centred there covers the first.
TEST(MetafileTextLayout, CentredTextDoesNotMoveTheCurrentPosition) {
    MetafileWriter writer = textPicture();
    writer.record(kMoveTo, {10, 40}).record(kSetTextAlign, {kUpdatePosition | kCentre});
    spaces(writer, 0, 0, 4, 5);
    spaces(writer, 0, 0, 2, 5);
    EXPECT_EQ(cellColumns(composedPicture(writer.bytes(), kBackground), 12), std::pair(30, 49));
}

// After text at the current position, a line starts where the text ended.
TEST(MetafileTextLayout, ALineGoesOnFromWhereTheTextEnded) {
    MetafileWriter writer = textPicture();
    writer.record(kMoveTo, {10, 10}).record(kSetTextAlign, {kUpdatePosition});
    spaces(writer, 0, 0, 3, 10);
    writer.record(kLineTo, {10, 70});
    const Surface surface = composedPicture(writer.bytes(), kBackground);
    for (int x = 0; x < 80; ++x) {
        const std::uint32_t expected = x < 10 ? kBackground : x < 40 ? kCell : x < 70 ? kPen : kBackground;
        EXPECT_EQ(surface.pixel(x, 10) & 0xFFFFFF, expected) << "column " << x;
    }
}

// Turned a quarter counterclockwise, text runs up the picture and its cells lie to the right of its
// reference point, the top of the characters to the left; the current position moves up by the width.
TEST(MetafileTextLayout, TurnedTextMovesTheCurrentPositionAlongItsDirection) {
    MetafileWriter writer = textPicture(900);
    writer.record(kMoveTo, {60, 20}).record(kSetTextAlign, {kUpdatePosition});
    spaces(writer, 0, 0, 4, 5);
    spaces(writer, 0, 0, 2, 5);
    const Surface surface = composedPicture(writer.bytes(), kBackground);
    EXPECT_EQ(cellRows(surface, 22), std::pair(30, 59));
    EXPECT_EQ(cellColumns(surface, 45).first, 20);
}

// The cells of text aligned by their top start on the reference point's row; aligned by their bottom they
// end on the row above it.
TEST(MetafileTextLayout, TopAndBottomAlignmentPutTheCellsBelowAndAboveThePoint) {
    struct Case {
        const char* name;
        int align;
        int row, firstRow, lastRow;  // a row that the cells must cover; -1: not known by hand
    };
    for (const Case& c : {Case{"top", 0, 40, 40, -1}, Case{"bottom", kBottom, 39, -1, 39}}) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = textPicture();
        writer.record(kSetTextAlign, {c.align});
        spaces(writer, 20, 40, 4, 5);
        const auto [first, last] = cellRows(composedPicture(writer.bytes(), kBackground), 25);
        if (c.firstRow >= 0) {
            EXPECT_EQ(first, c.firstRow);
        }
        if (c.lastRow >= 0) {
            EXPECT_EQ(last, c.lastRow);
        }
        EXPECT_GE(last - first + 1, 20) << "a cell at least as tall as the characters";
    }
}

// The extra space after each character and the justification's share for each space widen the line by
// whole pixels; the font's own advances stay what they are, so the difference is known.
TEST(MetafileTextLayout, CharacterExtraAndJustificationWidenTheLine) {
    const auto widthOf = [](std::vector<std::vector<std::int32_t>> set) {
        MetafileWriter writer = textPicture();
        for (const auto& record : set)
            writer.record(std::uint16_t(record[0]),
                          std::vector<std::int32_t>(record.begin() + 1, record.end()));
        writer.recordWithBytes(kTextOut, {4}, "    ", {10, 5});
        const auto [first, last] = cellColumns(composedPicture(writer.bytes(), kBackground), 12);
        EXPECT_EQ(first, 5);
        return last - first + 1;
    };
    const int plain = widthOf({});
    EXPECT_EQ(widthOf({{kSetTextCharExtra, 3}}) - plain, 12);
    EXPECT_EQ(widthOf({{kSetTextJustification, 4, 8}}) - plain, 8);
    EXPECT_EQ(widthOf({{kSetTextJustification, 0, 8}}) - plain, 0) << "no break characters: no share";
}

// An opaque rectangle given with the text is painted with the background colour, its right and bottom
// edges outside it.
TEST(MetafileTextLayout, TheOpaqueRectangleOfATextRecordTakesTheBackgroundColour) {
    MetafileWriter writer = textPicture();
    writer.record(kSetBkMode, {1}).record(kExtTextOut, {40, 20, 0, 2, 10, 5, 30, 15});
    EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                           HandWorkedPicture(80, 80, kBackground).fill({10, 5, 29, 14}, kCell)));
}

}  // namespace
}  // namespace lumbra
