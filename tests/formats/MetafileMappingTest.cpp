// How a metafile's logical units become pixels, checked on pixels worked out by hand: a box drawn with
// the thinnest pen and no brush is the outline of a known pixel box, so each case below gives the record's
// corners and the columns and rows they must come to. The classic platform leaves a shape's right and
// bottom edges out: a rectangle whose corners map to (L, T) and (R, B) outlines columns L to R - 1 and
// rows T to B - 1.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "runtime/RuntimeError.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kPen = 0xE0C020;

// Pen 0: solid, the thinnest (width 0 is one pixel at any scale); brush 1: null.
MetafileWriter& withThinPen(MetafileWriter& writer) {
    return writer.record(kCreatePenIndirect, joined({{0, 0, 0}, colorRef(kPen)}))
        .record(kCreateBrushIndirect, joined({{1}, colorRef(0), {0}}))
        .record(kSelectObject, {0})
        .record(kSelectObject, {1});
}

struct Corners {
    int left, top, right, bottom;  // logical, as the call that recorded them gave them
};

std::vector<std::int32_t> rectangleWords(Corners c) { return {c.bottom, c.right, c.top, c.left}; }

struct MappingCase {
    const char* name;
    std::function<MetafileWriter()> start;       // the header
    std::vector<std::vector<std::int32_t>> set;  // records before the pen, each {function, words...}
    Corners corners;
    int width, height;  // of the picture
    Pixels outline;
};

MetafileWriter placeable40x30() { return MetafileWriter::placeable(40, 30); }

const std::vector<MappingCase> kMappings = {
    {"one unit a pixel", placeable40x30, {}, {5, 4, 35, 25}, 40, 30, {5, 4, 34, 24}},
    {"the viewport origin moves the picture by pixels",
     placeable40x30,
     {{kSetViewportOrg, 3, 7}},
     {5, 4, 20, 15},
     40,
     30,
     {12, 7, 26, 17}},
    {"an offset adds to the viewport origin",
     placeable40x30,
     {{kSetViewportOrg, 3, 7}, {kOffsetViewportOrg, 2, -4}},
     {5, 4, 20, 15},
     40,
     30,
     {8, 9, 22, 19}},
    {"the window origin is the picture's top left",
     placeable40x30,
     {{kSetWindowOrg, 2, 3}},
     {5, 4, 20, 15},
     40,
     30,
     {2, 2, 16, 12}},
    {"an offset adds to the window origin",
     placeable40x30,
     {{kSetWindowOrg, 2, 3}, {kOffsetWindowOrg, 1, -1}},
     {5, 4, 20, 15},
     40,
     30,
     {3, 1, 17, 11}},
    {"a placeable box away from the origin",
     [] { return MetafileWriter::placeableBox(10, 20, 50, 50, 96); },
     {},
     {15, 24, 45, 45},
     40,
     30,
     {5, 4, 34, 24}},
    {"an anisotropic window scales each axis on its own (4 and 2)",
     placeable40x30,
     {{kSetMapMode, 8}, {kSetWindowExt, 15, 10}},
     {1, 2, 6, 10},
     40,
     30,
     {4, 4, 23, 19}},
    {"an isotropic window takes the smaller scale on both axes (2)",
     placeable40x30,
     {{kSetMapMode, 7}, {kSetWindowExt, 15, 10}},
     {1, 2, 6, 10},
     40,
     30,
     {2, 4, 11, 19}},
    {"an isotropic window turned over keeps its y axis turned",
     placeable40x30,
     {{kSetMapMode, 7}, {kSetWindowExt, -15, 10}, {kSetWindowOrg, 12, 0}},
     {1, 2, 6, 10},
     40,
     30,
     {2, 4, 11, 19}},
    {"scaling the window extent by 1/2 across and 1/3 down",
     placeable40x30,
     {{kSetMapMode, 8}, {kSetWindowExt, 30, 40}, {kScaleWindowExt, 3, 1, 2, 1}},
     {1, 1, 6, 5},
     40,
     30,
     {2, 3, 11, 14}},
    {"scaling the viewport extent by 2 across",
     placeable40x30,
     {{kSetMapMode, 8}, {kScaleViewportExt, 1, 1, 1, 2}},
     {1, 2, 6, 10},
     40,
     30,
     {2, 2, 11, 9}},
    {"a scale with a denominator of 0 leaves that axis alone",
     placeable40x30,
     {{kSetMapMode, 8}, {kScaleWindowExt, 0, 5, 2, 1}},
     {1, 2, 6, 10},
     40,
     30,
     {2, 2, 11, 9}},
    {"a window extent of 0 across is ignored",
     placeable40x30,
     {{kSetMapMode, 8}, {kSetWindowExt, 15, 0}},
     {5, 4, 35, 25},
     40,
     30,
     {5, 4, 34, 24}},
    {"a window extent of 0 down is ignored",
     placeable40x30,
     {{kSetMapMode, 8}, {kSetWindowExt, 0, 10}},
     {5, 4, 35, 25},
     40,
     30,
     {5, 4, 34, 24}},
    {"a fixed mode keeps its scale whatever window extent follows",
     placeable40x30,
     {{kSetMapMode, 6}, {kSetWindowExt, 15, 10}, {kScaleWindowExt, 1, 3, 1, 3}},
     {5, 4, 20, 15},
     40,
     30,
     {5, 4, 19, 14}},
    {"half pixels round to even: 2.5 to 2, 15.5 to 16, 14.5 to 14",
     [] { return MetafileWriter::placeable(80, 60, 192); },
     {},
     {5, 5, 31, 29},
     40,
     30,
     {2, 2, 15, 13}},
    {"twips: 15 a pixel, y up from the top edge",
     [] { return MetafileWriter::plain(); },
     {{kSetMapMode, 6}, {kSetWindowExt, 1440, 1440}},
     {150, -150, 300, -450},
     96,
     96,
     {10, 10, 19, 29}},
    {"hundredths of an inch: 96 pixels in 100, y up",
     [] { return MetafileWriter::plain(); },
     {{kSetMapMode, 4}, {kSetWindowExt, 100, 100}},
     {25, -25, 50, -75},
     96,
     96,
     {24, 24, 47, 71}},
    {"tenths of a millimetre: 96 pixels in 254, y up",
     [] { return MetafileWriter::plain(); },
     {{kSetMapMode, 2}, {kSetWindowExt, 508, 254}},
     {127, 0, 254, -254},
     96,
     192,
     {48, 0, 95, 95}},
};

TEST(MetafileMapping, BoxesLandOnThePixelsTheMappingGives) {
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = c.start();
        for (const std::vector<std::int32_t>& record : c.set)
            writer.record(std::uint16_t(record[0]),
                          std::vector<std::int32_t>(record.begin() + 1, record.end()));
        withThinPen(writer).record(kRectangle, rectangleWords(c.corners));
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                               HandWorkedPicture(c.width, c.height, kBackground).outline(c.outline, kPen)));
    }
}

// A pen's width is logical too: on an axis of 3 pixels a unit, 1 unit is 3 pixels and 2 are 6 (the odd
// pixel to the left); 0 is one pixel however the picture is scaled. The vertical line is at x = 7, column 21.
TEST(MetafileMapping, APenWidthIsScaledAlongX) {
    struct Case {
        const char* name;
        int penWidth;
        int firstColumn, lastColumn;
    };
    for (const Case& c : {Case{"width 0", 0, 21, 21}, Case{"width 1: 3 pixels", 1, 20, 22},
                          Case{"width 2: 6 pixels", 2, 18, 23}}) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = MetafileWriter::placeable(60, 30);
        writer.record(kSetMapMode, {8})
            .record(kScaleWindowExt, {1, 1, 3, 1})
            .record(kCreatePenIndirect, joined({{0, c.penWidth, 0}, colorRef(kPen)}))
            .record(kSelectObject, {0})
            .record(kMoveTo, {5, 7})
            .record(kLineTo, {25, 7});
        const Surface surface = composedPicture(writer.bytes(), kBackground);
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= c.firstColumn && x <= c.lastColumn;
            EXPECT_EQ(surface.pixel(x, 15) & 0xFFFFFF, inside ? kPen : kBackground) << "column " << x;
        }
    }
}

// ---- The picture's size ----------------------------------------------------------------------------------

struct SizeCase {
    const char* name;
    QByteArray bytes;
    int width, height;  // 0: refused as an invalid picture
};

TEST(MetafileFrame, TheSizeIsTheBoxOrFirstWindowRoundedHalfToEven) {
    const std::vector<SizeCase> cases = {
        {"2.5 x 3.5 pixels: 2 x 4", MetafileWriter::placeable(5, 7, 192).record(kSetBkMode, {1}).bytes(), 2,
         4},
        {"1.5 x 4.5 pixels: 2 x 4", MetafileWriter::placeable(3, 9, 192).record(kSetBkMode, {1}).bytes(), 2,
         4},
        {"a placeable box half a pixel wide",
         MetafileWriter::placeable(1, 8, 192).record(kSetBkMode, {1}).bytes(), 0, 0},
        {"a box from (10, 20) to (50, 50)",
         MetafileWriter::placeableBox(10, 20, 50, 50, 96).record(kSetBkMode, {1}).bytes(), 40, 30},
        {"23 x 22 twips: 1.53 x 1.47 pixels",
         MetafileWriter::plain().record(kSetMapMode, {6}).record(kSetWindowExt, {22, 23}).bytes(), 2, 1},
        {"7 twips across: less than half a pixel",
         MetafileWriter::plain().record(kSetMapMode, {6}).record(kSetWindowExt, {30, 7}).bytes(), 0, 0},
        {"hundredths of a millimetre",
         MetafileWriter::plain().record(kSetMapMode, {3}).record(kSetWindowExt, {2540, 5080}).bytes(), 192,
         96},
        {"thousandths of an inch",
         MetafileWriter::plain().record(kSetMapMode, {5}).record(kSetWindowExt, {500, 1000}).bytes(), 96, 48},
        {"the mode set after the first window does not count",
         MetafileWriter::plain().record(kSetWindowExt, {30, 40}).record(kSetMapMode, {6}).bytes(), 40, 30},
        {"only the first window counts",
         MetafileWriter::plain().record(kSetWindowExt, {30, 40}).record(kSetWindowExt, {60, 80}).bytes(), 40,
         30},
        {"an unknown mode counts a unit a pixel",
         MetafileWriter::plain().record(kSetMapMode, {9}).record(kSetWindowExt, {30, 40}).bytes(), 40, 30},
        {"version 0x100", MetafileWriter::placeable(40, 30).version(0x100).record(kSetBkMode, {1}).bytes(),
         40, 30},
        {"version 0x200", MetafileWriter::placeable(40, 30).version(0x200).record(kSetBkMode, {1}).bytes(), 0,
         0},
        // Kept as it is: a file whose only record is the end holds no picture to show, even when a
        // placeable header names a size.
        {"a placeable file without records", MetafileWriter::placeable(40, 30).bytes(), 0, 0},
        {"a plain file without records", MetafileWriter::plain().bytes(), 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width == 0) {
            try {
                readPicture(c.bytes);
                ADD_FAILURE() << "taken for a picture";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.number, kInvalidPicture);
                EXPECT_FALSE(error.reason.empty());
            }
            continue;
        }
        const Picture picture = readPicture(c.bytes);
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
    }
}

// The oldest metafiles play as the newer ones do.
TEST(MetafileFrame, AVersion0x100FileDrawsItsRecords) {
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    writer.version(0x100);
    withThinPen(writer).record(kRectangle, rectangleWords({5, 4, 35, 25}));
    EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                           HandWorkedPicture(40, 30, kBackground).outline({5, 4, 34, 24}, kPen)));
}

}  // namespace
}  // namespace lumbra
