// The device context's state as records leave it, on pixels worked out by hand: which saved state a
// restore brings back, where the current position stands after a line, and the raster operation that a
// set pixel ignores.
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
constexpr std::uint32_t kFirst = 0xE0C020, kSecond = 0x20E0C0, kThird = 0xC020E0;

// Thin pens 0, 1 and 2 in three colours.
MetafileWriter withThreePens() {
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    for (const std::uint32_t colour : {kFirst, kSecond, kThird})
        writer.record(kCreatePenIndirect, joined({{0, 0, 0}, colorRef(colour)}));
    return writer;
}

// Pen 0 selected and saved, pen 1 selected and saved, pen 2 selected; then the restore, and a line along
// row 5 from column 2 to 9 in the pen that the restore brought back.
TEST(MetafileState, ARestoreBringsBackTheStateItsLevelNames) {
    struct Case {
        const char* name;
        int level;
        std::uint32_t pen;
    };
    for (const Case& c : {Case{"the latest save", -1, kSecond}, Case{"two saves back", -2, kFirst},
                          Case{"the first save", 1, kFirst}, Case{"the second save", 2, kSecond},
                          Case{"a level no save made", 3, kThird}, Case{"three saves back", -3, kThird},
                          Case{"level 0", 0, kThird}}) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = withThreePens();
        writer.record(kSelectObject, {0})
            .record(kSaveDc, {})
            .record(kSelectObject, {1})
            .record(kSaveDc, {})
            .record(kSelectObject, {2})
            .record(kRestoreDc, {c.level})
            .record(kMoveTo, {5, 2})
            .record(kLineTo, {5, 10});
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                               HandWorkedPicture(40, 30, kBackground).fill({2, 5, 9, 5}, c.pen)));
    }
}

// A line leaves the current position at its end: the next one starts there, the end pixel of each left out.
TEST(MetafileState, ALineToMovesTheCurrentPositionToItsEnd) {
    MetafileWriter writer = withThreePens();
    writer.record(kSelectObject, {0})
        .record(kMoveTo, {5, 2})
        .record(kLineTo, {5, 10})
        .record(kLineTo, {15, 10});
    EXPECT_TRUE(samePixels(
        composedPicture(writer.bytes(), kBackground),
        HandWorkedPicture(40, 30, kBackground).fill({2, 5, 9, 5}, kFirst).fill({10, 5, 10, 14}, kFirst)));
}

// A set pixel takes its colour whatever the raster operation.
TEST(MetafileState, ASetPixelIgnoresTheRasterOperation) {
    for (const int mode : {6, 7, 13}) {
        SCOPED_TRACE(mode);
        MetafileWriter writer = MetafileWriter::placeable(40, 30);
        writer.record(kSetRop2, {mode}).record(kSetPixel, joined({colorRef(kSecond), {4, 3}}));
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground),
                               HandWorkedPicture(40, 30, kBackground).pixel(3, 4, kSecond)));
    }
}

}  // namespace
}  // namespace lumbra
