// The styles of a metafile's thin pens, pixel by pixel: the lengths of dashes, dots and gaps, the gaps in
// the background colour when the background is opaque, the pattern carried on round a corner, and wide
// or null pens.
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
constexpr std::uint32_t kPen = 0xE0C020;
constexpr std::uint32_t kGap = 0x405060;

MetafileWriter withPen(int style, int width, bool opaque) {
    MetafileWriter writer = MetafileWriter::placeable(48, 30);
    return writer.record(kCreatePenIndirect, joined({{style, width, 0}, colorRef(kPen)}))
        .record(kSelectObject, {0})
        .record(kSetBkColor, colorRef(kGap))
        .record(kSetBkMode, {opaque ? 2 : 1});
}

struct DashCase {
    const char* name;
    int style;
    const char* row;  // columns 0 to 39 of the line along row 5: P the pen, . a gap
};

const std::vector<DashCase> kDashes = {
    {"solid", 0, "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"},
    {"dash: 18 on, 6 off", 1, "PPPPPPPPPPPPPPPPPP......PPPPPPPPPPPPPPPP"},
    {"dot: 3 on, 3 off", 2, "PPP...PPP...PPP...PPP...PPP...PPP...PPP."},
    {"dash-dot: 9, 6, 3, 6", 3, "PPPPPPPPP......PPP......PPPPPPPPP......P"},
    {"dash-dot-dot: 9, 3, 3, 3, 3, 3", 4, "PPPPPPPPP...PPP...PPP...PPPPPPPPP...PPP."},
    {"inside frame: solid", 6, "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"},
    {"null: nothing", 5, "........................................"},
};

TEST(MetafilePenDash, AThinLineShowsItsStylesRunsAndItsGapsInTheBackgroundColour) {
    for (const DashCase& c : kDashes) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (opaque ? ", opaque" : ", transparent"));
            MetafileWriter writer = withPen(c.style, 0, opaque);
            writer.record(kMoveTo, {5, 0}).record(kLineTo, {5, 40});
            HandWorkedPicture expected(48, 30, kBackground);
            const bool drawsGaps = opaque && c.style != 5;
            for (int x = 0; x < 40; ++x) {
                if (c.row[x] == 'P') expected.pixel(x, 5, kPen);
                if (c.row[x] == '.' && drawsGaps) expected.pixel(x, 5, kGap);
            }
            EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
        }
    }
}

// A background mode other than 1 (transparent) and 2 (opaque) is refused: the mode before it stays.
TEST(MetafilePenDash, AnUnknownBackgroundModeKeepsTheOneBefore) {
    for (const bool opaque : {false, true}) {
        for (const int unknown : {0, 3}) {
            SCOPED_TRACE(testing::Message() << (opaque ? "opaque" : "transparent") << ", then " << unknown);
            MetafileWriter writer = withPen(2, 0, opaque);
            writer.record(kSetBkMode, {unknown}).record(kMoveTo, {5, 0}).record(kLineTo, {5, 6});
            HandWorkedPicture expected(48, 30, kBackground);
            expected.fill({0, 5, 2, 5}, kPen);
            if (opaque) expected.fill({3, 5, 5, 5}, kGap);
            EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
        }
    }
}

// One polyline is one chain: the dots go on round the corner, counted along each segment's major axis.
// Columns 0 to 3 of row 5 are steps 0 to 3; rows 5 to 14 of column 4 are steps 4 to 13.
TEST(MetafilePenDash, TheDotsGoOnRoundACornerOfAPolyline) {
    MetafileWriter writer = withPen(2, 0, false);
    writer.record(kPolyline, {3, 0, 5, 4, 5, 4, 15});
    HandWorkedPicture expected(48, 30, kBackground);
    for (const int x : {0, 1, 2}) expected.pixel(x, 5, kPen);
    for (const int y : {7, 8, 9, 13, 14}) expected.pixel(4, y, kPen);
    EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
}

// A pen wider than a pixel draws solid whatever its style.
TEST(MetafilePenDash, AWidePenDrawsSolid) {
    MetafileWriter writer = withPen(1, 3, false);
    writer.record(kMoveTo, {5, 10}).record(kLineTo, {5, 40});
    const Surface surface = composedPicture(writer.bytes(), kBackground);
    for (int x = 10; x < 40; ++x)
        for (const int y : {4, 5, 6}) EXPECT_EQ(surface.pixel(x, y) & 0xFFFFFF, kPen) << x << ", " << y;
}

}  // namespace
}  // namespace lumbra
