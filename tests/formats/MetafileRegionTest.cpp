// Regions and clipping on pixels worked out by hand. A region's scans and a clip record's box leave their
// right and bottom edges out; overlapping boxes of one region are one set of pixels, so an inverting
// paint inverts each pixel once.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "HandWorkedPicture.h"
#include "formats/metafile/MetafileRecords.h"
#include "support/MetafileWriter.h"

namespace lumbra {
namespace {

using namespace metafile;

// Plays small metafiles that paint, frame and clip through regions, and compares each result with
// a picture filled in by hand. withRegion starts each file alike, with the brush as object 0 and
// the region as object 1, and a case adds its own records, which name the two by number. The
// expected side is a list of boxes over the same background, so a pixel painted outside them fails
// a case as surely as one left out.
constexpr std::uint32_t kBackground = 0x336699;
constexpr std::uint32_t kBrush = 0x20A0F0;
// The complement also sets the top byte, so the mask brings it back to a 24-bit colour: 0x336699
// becomes 0xCC9966.
constexpr std::uint32_t kInverted = ~kBackground & 0xFFFFFF;

// Rows run from top up to but not including bottom, and each pair of xs works the same way: {5,
// 10, {5, 15}} is rows 5 to 9, columns 5 to 14.
struct Scan {
    int top, bottom;
    std::vector<int> xs;  // left, right, left, right...
};

// A region record: 11 words of header (the scan count at word 5), then each scan as its count of x
// values, top, bottom, the x values and the count again.
std::vector<std::int32_t> regionWords(const std::vector<Scan>& scans) {
    std::vector<std::int32_t> words = {0, 0, 0, 0, 0, std::int32_t(scans.size()), 0, 0, 0, 0, 0};
    for (const Scan& scan : scans) {
        // The count is of x values, not of pairs, so {5, 10, {5, 15}} is written as 2, 5, 10, 5,
        // 15, 2.
        words.push_back(std::int32_t(scan.xs.size()));
        words.push_back(scan.top);
        words.push_back(scan.bottom);
        words.insert(words.end(), scan.xs.begin(), scan.xs.end());
        words.push_back(std::int32_t(scan.xs.size()));
    }
    return words;
}

// Brush 0 solid kBrush, selected; region object 1 from the words given.
MetafileWriter withRegion(const std::vector<std::int32_t>& region) {
    MetafileWriter writer = MetafileWriter::placeable(40, 30);
    return writer.record(kCreateBrushIndirect, joined({{0}, colorRef(kBrush), {0}}))
        .record(kSelectObject, {0})
        .record(kCreateRegion, region);
}

// The box holds left, top, right and bottom with all four edges included, so the scan {5, 10, {5,
// 15}} reads {5, 5, 14, 9} here.
struct Painted {
    Pixels box;
    std::uint32_t colour;
};

struct RegionCase {
    const char* name;
    std::vector<std::int32_t> region;
    std::vector<std::vector<std::int32_t>> records;  // each {function, words...}
    std::vector<Painted> painted;
};

// Box and offset records give y before x. The clip {20, 30, 8, 12} is bottom, right, top, left:
// columns 12 to 29, rows 8 to 19. The hole {14, 20, 10, 15} takes out columns 15 to 19 of rows 10
// to 13, which leaves four boxes. The two overlapping scans share columns 10 to 14 of rows 8 and
// 9; inverted twice, these would show the background again.
const std::vector<RegionCase> kRegionCases = {
    {"inverted: a scan ends before its right x",
     regionWords({{5, 10, {5, 15}}}),
     {{kInvertRegion, 1}},
     {{{5, 5, 14, 9}, kInverted}}},
    {"inverted: overlapping scans, each pixel once",
     regionWords({{5, 10, {5, 15}}, {8, 12, {10, 20}}}),
     {{kInvertRegion, 1}},
     {{{5, 5, 14, 9}, kInverted}, {{15, 8, 19, 9}, kInverted}, {{10, 10, 19, 11}, kInverted}}},
    {"inverted: overlapping pairs in one scan",
     regionWords({{5, 10, {5, 15, 10, 20}}}),
     {{kInvertRegion, 1}},
     {{{5, 5, 19, 9}, kInverted}}},
    {"filled with the brush in the inverting mode",
     regionWords({{5, 10, {5, 15}}, {8, 12, {10, 20}}}),
     {{kSetRop2, 6}, {kFillRegion, 1, 0}},
     {{{5, 5, 14, 9}, kInverted}, {{15, 8, 19, 9}, kInverted}, {{10, 10, 19, 11}, kInverted}}},
    {"painted with the selected brush",
     regionWords({{5, 10, {5, 15}}}),
     {{kPaintRegion, 1}},
     {{{5, 5, 14, 9}, kBrush}}},
    {"a region of four words is a box, stored as a rectangle record stores it",
     {10, 15, 5, 5},
     {{kPaintRegion, 1}},
     {{{5, 5, 14, 9}, kBrush}}},
    {"framed 2 across and 1 down",
     regionWords({{5, 10, {5, 15}}}),
     {{kFrameRegion, 1, 0, 1, 2}},
     {{{5, 5, 14, 5}, kBrush}, {{5, 9, 14, 9}, kBrush}, {{5, 6, 6, 8}, kBrush}, {{13, 6, 14, 8}, kBrush}}},
    {"selected as the clip: a pattern blit over the picture stops at the right edge",
     regionWords({{5, 10, {5, 15}}}),
     {{kSelectClipRegion, 1}, {kPatBlt, 0x21, 0xF0, 30, 40, 0, 0}},
     {{{5, 5, 14, 9}, kBrush}}},
    {"selected by SelectObject as the clip",
     regionWords({{5, 10, {5, 15}}}),
     {{kSelectObject, 1}, {kPatBlt, 0x21, 0xF0, 30, 40, 0, 0}},
     {{{5, 5, 14, 9}, kBrush}}},
    {"the clip offset by (3, 2)",
     regionWords({{5, 10, {5, 15}}}),
     {{kSelectClipRegion, 1}, {kOffsetClipRgn, 2, 3}, {kPatBlt, 0x21, 0xF0, 30, 40, 0, 0}},
     {{{8, 7, 17, 11}, kBrush}}},
    {"a clip rectangle, and a hole excluded from it",
     regionWords({{5, 10, {5, 15}}}),
     {{kIntersectClipRect, 20, 30, 8, 12},
      {kExcludeClipRect, 14, 20, 10, 15},
      {kPatBlt, 0x21, 0xF0, 30, 40, 0, 0}},
     {{{12, 8, 29, 9}, kBrush},
      {{12, 14, 29, 19}, kBrush},
      {{12, 10, 14, 13}, kBrush},
      {{20, 10, 29, 13}, kBrush}}},
    {"no region selected as the clip: the whole picture again",
     regionWords({{5, 10, {5, 15}}}),
     {{kSelectClipRegion, 1}, {kSelectClipRegion, 0xFFFF}, {kPatBlt, 0x21, 0xF0, 30, 40, 0, 0}},
     {{{0, 0, 39, 29}, kBrush}}},
};

TEST(MetafileRegions, PaintAndClipThePixelsOfTheirBoxes) {
    for (const RegionCase& c : kRegionCases) {
        SCOPED_TRACE(c.name);
        MetafileWriter writer = withRegion(c.region);
        for (const std::vector<std::int32_t>& record : c.records)
            writer.record(std::uint16_t(record[0]),
                          std::vector<std::int32_t>(record.begin() + 1, record.end()));
        // The size must be the one that withRegion writes.
        HandWorkedPicture expected(40, 30, kBackground);
        for (const Painted& p : c.painted) expected.fill(p.box, p.colour);
        EXPECT_TRUE(samePixels(composedPicture(writer.bytes(), kBackground), expected));
    }
}

}  // namespace
}  // namespace lumbra
