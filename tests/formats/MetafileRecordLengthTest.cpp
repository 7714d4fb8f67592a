// Each record kind needs a number of parameter words: from there it plays, below it the record is
// skipped as if it were not there. A probe box drawn after the record shows what it changed.
#include <gtest/gtest.h>

#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

constexpr std::uint32_t kBackground = 0xFFFFFF;

struct LengthCase {
    const char* name;
    std::uint16_t function;
    std::vector<std::int32_t> words;  // exactly as many as the record needs
};

// A 40 x 40 picture with a black pen (object 0), a blue brush (1), a region from (10, 10) to (30, 30)
// (2) and a red brush (3), the pen and the blue brush selected; then `records`; then the probe, a box
// from (0, 0) to (4, 4) at the top left.
Surface played(const std::vector<LengthCase>& records) {
    MetafileWriter writer = MetafileWriter::placeable(40, 40);
    writer.record(kCreatePenIndirect, joined({{0, 1, 0}, colorRef(0x000000)}))
        .record(kCreateBrushIndirect, joined({{0}, colorRef(0x0000FF), {0}}))
        .record(kCreateRegion, {30, 30, 10, 10})
        .record(kCreateBrushIndirect, joined({{0}, colorRef(0xFF0000), {0}}))
        .record(kSelectObject, {0})
        .record(kSelectObject, {1});
    for (const LengthCase& record : records) writer.record(record.function, record.words);
    writer.record(kRectangle, {4, 4, 0, 0});
    return composedPicture(writer.bytes(), kBackground);
}

TEST(MetafileRecordLength, ARecordPlaysFromTheWordsItNeedsAndIsSkippedWithOneLess) {
    // PATCOPY, the brush alone, is 0x00F00021 as the record stores it: low word, then high.
    const std::vector<LengthCase> cases = {
        {"SetRop2 (the probe inverts)", kSetRop2, {6}},
        {"SetWindowOrg (the probe moves)", kSetWindowOrg, {-10, -10}},
        {"SetViewportOrg", kSetViewportOrg, {10, 10}},
        {"OffsetWindowOrg", kOffsetWindowOrg, {-10, -10}},
        {"OffsetViewportOrg", kOffsetViewportOrg, {10, 10}},
        {"SelectObject (the probe turns red)", kSelectObject, {3}},
        {"IntersectClipRect (the probe is cut)", kIntersectClipRect, {2, 2, 0, 0}},
        {"ExcludeClipRect", kExcludeClipRect, {2, 2, 0, 0}},
        {"LineTo", kLineTo, {30, 30}},
        {"Rectangle", kRectangle, {30, 30, 10, 10}},
        {"RoundRect", kRoundRect, {6, 6, 30, 30, 10, 10}},
        {"Ellipse", kEllipse, {30, 30, 10, 10}},
        {"Arc", kArc, {10, 30, 30, 10, 30, 30, 10, 10}},
        {"Pie", kPie, {10, 30, 30, 10, 30, 30, 10, 10}},
        {"Chord", kChord, {10, 30, 30, 10, 30, 30, 10, 10}},
        {"SetPixel", kSetPixel, joined({colorRef(0x00FF00), {20, 20}})},
        {"FloodFill to a black border", kFloodFill, joined({colorRef(0x000000), {20, 20}})},
        {"ExtFloodFill over white", kExtFloodFill, joined({{1}, colorRef(0xFFFFFF), {20, 20}})},
        {"PatBlt", kPatBlt, {0x0021, 0x00F0, 10, 10, 20, 20}},
        {"FillRegion", kFillRegion, {2, 3}},
        {"PaintRegion", kPaintRegion, {2}},
        {"InvertRegion", kInvertRegion, {2}},
        {"FrameRegion", kFrameRegion, {2, 3, 2, 2}},
    };
    const Surface probeAlone = played({});
    for (const LengthCase& record : cases) {
        SCOPED_TRACE(record.name);
        EXPECT_FALSE(samePixels(played({record}), probeAlone)) << "with all its words it changes nothing";
        LengthCase cut = record;
        cut.words.pop_back();
        EXPECT_TRUE(samePixels(played({cut}), probeAlone)) << "one word short, it still plays";
    }
}

}  // namespace
}  // namespace lumbra
