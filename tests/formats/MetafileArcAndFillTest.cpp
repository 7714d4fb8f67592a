// Pies and flood fills on pixels worked out by hand. A pie runs counterclockwise from its start to its
// end as the picture shows it, unless the mapping turns one axis over; its point is the box's centre. A
// flood fill spreads to a border colour, or over the area of one colour.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kBrush = 0x20A0F0;
constexpr std::uint32_t kBorder = 0x102030;

// A null pen (object 0) and a solid brush (object 1), selected.
MetafileWriter& withBrushOnly(MetafileWriter& writer) {
    return writer.record(kCreatePenIndirect, joined({{5, 0, 0}, colorRef(0)}))
        .record(kSelectObject, {0})
        .record(kCreateBrushIndirect, joined({{0}, colorRef(kBrush), {0}}))
        .record(kSelectObject, {1});
}

struct PieCase {
    const char* name;
    bool turned;                      // y up: the window from (0, 40) with an extent of 40 by -40
    std::vector<std::int32_t> words;  // end y, x, start y, x, bottom, right, top, left
    std::vector<std::pair<int, int>> inside, outside;
};

// The box is (5, 5) to (35, 35) on the picture, the start its right point (35, 20), the end its top (20, 5).
const std::vector<PieCase> kPies = {
    {"upright: counterclockwise from the right to the top is the upper right quarter",
     false,
     {5, 20, 20, 35, 35, 35, 5, 5},
     {{28, 11}, {22, 17}},
     {{11, 28}, {28, 28}, {11, 11}, {12, 16}}},
    {"turned over: clockwise on the picture, three quarters",
     true,
     {35, 20, 20, 35, 5, 35, 35, 5},
     {{11, 28}, {28, 28}, {11, 11}},
     {{28, 11}}},
};

TEST(MetafileArcs, APieCoversTheQuartersItsDirectionSweeps) {
    for (const PieCase& c : kPies) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = MetafileWriter::placeable(40, 40);
        if (c.turned)
            writer.record(kSetMapMode, {8}).record(kSetWindowExt, {-40, 40}).record(kSetWindowOrg, {40, 0});
        withBrushOnly(writer).record(kPie, c.words);
        const Surface surface = composedPicture(writer.bytes(), kBackground);
        for (const auto& [x, y] : c.inside)
            EXPECT_EQ(surface.pixel(x, y) & 0xFFFFFF, kBrush) << x << ", " << y;
        for (const auto& [x, y] : c.outside)
            EXPECT_EQ(surface.pixel(x, y) & 0xFFFFFF, kBackground) << x << ", " << y;
    }
}

// A thin outline in kBorder round columns 5 to 14 and rows 4 to 9, then a fill from (8, 6).
MetafileWriter outlinedBox() {
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    writer.record(kCreatePenIndirect, joined({{0, 0, 0}, colorRef(kBorder)}))
        .record(kSelectObject, {0})
        .record(kCreateBrushIndirect, joined({{1}, colorRef(0), {0}}))
        .record(kSelectObject, {1})
        .record(kRectangle, {10, 15, 4, 5})
        .record(kCreateBrushIndirect, joined({{0}, colorRef(kBrush), {0}}))
        .record(kSelectObject, {2});
    return writer;
}

TEST(MetafileFloodFill, FillsToTheBorderOrOverTheSeedsColour) {
    struct Case {
        const char* name;
        std::uint16_t function;
        std::vector<std::int32_t> words;
        bool insideFilled, outsideFilled;
    };
    const std::vector<Case> cases = {
        {"flood fill to the border", kFloodFill, joined({colorRef(kBorder), {6, 8}}), true, false},
        {"extended, to the border", kExtFloodFill, joined({{0}, colorRef(kBorder), {6, 8}}), true, false},
        {"extended, over the background's colour from outside", kExtFloodFill,
         joined({{1}, colorRef(kBackground), {20, 30}}), false, true},
        {"extended, over a colour the seed is not", kExtFloodFill, joined({{1}, colorRef(kBorder), {6, 8}}),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = outlinedBox();
        writer.record(c.function, c.words);
        HandWorkedPicture expected(40, 30, c.outsideFilled ? kBrush : kBackground);
        expected.fill({6, 5, 13, 8}, c.insideFilled ? kBrush : kBackground).outline({5, 4, 14, 9}, kBorder);
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
    }
}

}  // namespace
}  // namespace lumbra
