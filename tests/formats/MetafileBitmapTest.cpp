// Bitmap records on pixels worked out by hand: which rows of a bitmap a record takes (a device-independent
// bitmap stored bottom row first counts its source rows from the bottom in StretchDIB and
// SetDIBitsToDevice, from the top in the blits), where they land, and the colours of 1-bit bitmaps.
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
constexpr std::uint32_t kBrush = 0x20A0F0;

// The colour of row r, column c of the test bitmaps: each pixel its own.
constexpr std::uint32_t cellColour(int row, int column) {
    return std::uint32_t(0x30 * (row + 1)) << 16 | std::uint32_t(0x50 * (column + 1)) << 8 | 0x0F;
}

// A 2 x 3 bitmap of 24 bits a pixel whose rows, top first, are cellColour(0..2, 0..1): stored bottom row
// first, or top row first under a negative height.
std::string dib2x3(bool topDown) {
    QByteArray dib;
    MetafileWriter::put32(dib, 40);
    MetafileWriter::put32(dib, 2);
    MetafileWriter::put32(dib, std::uint32_t(topDown ? -3 : 3));
    MetafileWriter::put16(dib, 1);
    MetafileWriter::put16(dib, 24);
    for (int i = 0; i < 6; ++i) MetafileWriter::put32(dib, 0);
    for (int stored = 0; stored < 3; ++stored) {
        const int row = topDown ? stored : 2 - stored;
        for (int column = 0; column < 2; ++column) {
            const std::uint32_t rgb = cellColour(row, column);
            dib.append(char(rgb & 0xFF)).append(char(rgb >> 8 & 0xFF)).append(char(rgb >> 16));
        }
        dib.append(2, '\0');
    }
    return dib.toStdString();
}

MetafileWriter picture() {
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    return writer.record(kCreateBrushIndirect, joined({{0}, colorRef(kBrush), {0}}))
        .record(kSelectObject, {0});
}

struct SourceCase {
    const char* name;
    bool topDown;
    int sourceX, sourceY, width, height;
    int firstRow;  // of the bitmap, counted from its top, that lands on the target's row 5
};

// The source rectangles asked for, and the top row of the bitmap each comes to.
const std::vector<SourceCase> kSources = {
    {"bottom up, the bottom row", false, 0, 0, 2, 1, 2},
    {"bottom up, the two rows above the bottom", false, 0, 1, 2, 2, 0},
    {"bottom up, the right column of the middle row", false, 1, 1, 1, 1, 1},
    {"top down, the top row", true, 0, 0, 2, 1, 0},
    {"top down, the two rows below the top", true, 0, 1, 2, 2, 1},
    {"top down, the right column of the bottom row", true, 1, 2, 1, 1, 2},
};

HandWorkedPicture landed(const SourceCase& c, int x, int y) {
    HandWorkedPicture expected(40, 30, kBackground);
    for (int row = 0; row < c.height; ++row)
        for (int column = 0; column < c.width; ++column)
            expected.pixel(x + column, y + row, cellColour(c.firstRow + row, c.sourceX + column));
    return expected;
}

TEST(MetafileBitmapRows, StretchDibCountsSourceRowsFromTheBottomOfABottomUpBitmap) {
    for (const SourceCase& c : kSources) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = picture();
        // Op (SRCCOPY), colour usage, source height, width, y, x, target height, width, y, x, the bitmap.
        writer.recordWithBytes(
            kStretchDib, {0x20, 0xCC, 0, c.height, c.width, c.sourceY, c.sourceX, c.height, c.width, 5, 7},
            dib2x3(c.topDown));
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), landed(c, 7, 5)));
    }
}

TEST(MetafileBitmapRows, SetDibToDeviceCountsSourceRowsFromTheBottomOfABottomUpBitmap) {
    for (const SourceCase& c : kSources) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = picture();
        // Colour usage, scan count, first scan, source y and x, height, width, target y and x, the bitmap.
        writer.recordWithBytes(kSetDibToDev, {0, 3, 0, c.sourceY, c.sourceX, c.height, c.width, 5, 7},
                               dib2x3(c.topDown));
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), landed(c, 7, 5)));
    }
}

// Asking for more than the bitmap holds sets what it holds, from the source corner on.
TEST(MetafileBitmapRows, SetDibToDeviceStopsAtTheBitmapsEdges) {
    MetafileWriter writer = picture();
    writer.recordWithBytes(kSetDibToDev, {0, 3, 0, 1, 1, 9, 9, 5, 7}, dib2x3(true));
    EXPECT_TRUE(
        samePixels(composedPicture(writer.bytes(), kBackground), landed({"", true, 1, 1, 1, 2, 1}, 7, 5)));
}

// A blit's bitmap was a device's, top row first: its source rows count from the top whatever the DIB's
// order.
TEST(MetafileBitmapRows, DibBlitsCountSourceRowsFromTheTop) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top down" : "bottom up");
        MetafileWriter writer = picture();
        // Op, source height, width, y, x, target height, width, y, x, the bitmap.
        writer.recordWithBytes(kDibStretchBlt, {0x20, 0xCC, 1, 2, 1, 0, 1, 2, 5, 7}, dib2x3(topDown));
        // Op, source y, x, height, width, target y, x, the bitmap.
        writer.recordWithBytes(kDibBitBlt, {0x20, 0xCC, 2, 1, 1, 1, 10, 20}, dib2x3(topDown));
        EXPECT_TRUE(
            samePixels(composedPicture(writer.bytes(), kBackground), HandWorkedPicture(40, 30, kBackground)
                                                                         .pixel(7, 5, cellColour(1, 0))
                                                                         .pixel(8, 5, cellColour(1, 1))
                                                                         .pixel(20, 10, cellColour(2, 1))));
    }
}

// Stretched to twice its size, each source pixel covers two by two.
TEST(MetafileBitmapRows, AStretchDoublesEachRowAndColumnInOrder) {
    MetafileWriter writer = picture();
    writer.recordWithBytes(kStretchDib, {0x20, 0xCC, 0, 3, 2, 0, 0, 6, 4, 5, 7}, dib2x3(false));
    HandWorkedPicture expected(40, 30, kBackground);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            expected.fill({7 + 2 * column, 5 + 2 * row, 8 + 2 * column, 6 + 2 * row},
                          cellColour(row, column));
    EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
}

// A 1-bit device bitmap takes the text colour for its 0 bits and the background colour for its 1 bits.
TEST(MetafileBitmapRows, AOneBitDeviceBitmapTakesTheTextAndBackgroundColours) {
    constexpr std::uint32_t kText = 0x112233, kCellBackground = 0xCCBBAA;
    MetafileWriter writer = picture();
    writer.record(kSetTextColor, colorRef(kText)).record(kSetBkColor, colorRef(kCellBackground));
    // Op, source y, x, height, width, target y, x, then the bitmap: type, width, height, row bytes, planes
    // and bits a pixel, the bits (1010 0000, then padding).
    writer.recordWithBytes(kBitBlt, {0x20, 0xCC, 0, 0, 1, 3, 5, 7, 0, 8, 1, 2, 0x0101},
                           std::string("\xA0\0", 2));
    EXPECT_TRUE(
        samePixels(composedPicture(writer.bytes(), kBackground), HandWorkedPicture(40, 30, kBackground)
                                                                     .pixel(7, 5, kCellBackground)
                                                                     .pixel(8, 5, kText)
                                                                     .pixel(9, 5, kCellBackground)));
}

// A 24-bit device bitmap stores each pixel as blue, green, red.
TEST(MetafileBitmapRows, ADeviceBitmapOf24BitsStoresBlueGreenRed) {
    MetafileWriter writer = picture();
    // Op, source y, x, height, width, target y, x, then the bitmap: type, width, height, row bytes, planes
    // and bits a pixel (1 and 24), the two pixels and the row's padding.
    writer.recordWithBytes(kBitBlt, {0x20, 0xCC, 0, 0, 1, 2, 5, 7, 0, 2, 1, 6, 0x1801},
                           std::string("\x30\x20\x10\x60\x50\x40", 6));
    EXPECT_TRUE(
        samePixels(composedPicture(writer.bytes(), kBackground),
                   HandWorkedPicture(40, 30, kBackground).pixel(7, 5, 0x102030).pixel(8, 5, 0x405060)));
}

// Pattern blits: the brush copied, xored, or the picture inverted, over the box given.
TEST(MetafileBitmapRows, PatternBlitsCoverTheirBoxInTheirOperation) {
    struct Case {
        const char* name;
        std::uint32_t rop;
        std::uint32_t result;
    };
    for (const Case& c :
         {Case{"pattern copy", 0xF00021, kBrush}, Case{"pattern invert", 0x5A0049, kBrush ^ kBackground},
          Case{"destination invert", 0x550009, ~kBackground & 0xFFFFFF}, Case{"blackness", 0x000042, 0}}) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = picture();
        // Op, height, width, y, x.
        writer.record(kPatBlt, {std::int32_t(c.rop & 0xFFFF), std::int32_t(c.rop >> 16), 6, 10, 4, 5});
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                               HandWorkedPicture(40, 30, kBackground).fill({5, 4, 14, 9}, c.result)));
    }
}

}  // namespace
}  // namespace lumbra
