/*
 * Checks the BMP reader by building small files in memory and comparing the decoded pixels, or the
 * refusal text, with what is expected. A BmpFile holds the fields of a file and bytes() lays them
 * out, so a test can make one field wrong and leave the rest as they were. Expected pictures are
 * drawn as text or listed as pixels, and both sides are compared as text by way of hexPixels.
 * Tables of cases feed the parameterised tests; the tests at the end call the reader with a
 * decoder or a surface of their own.
 */
#include "formats/BmpReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/BmpBytes.h"
#include "support/CodecRefusal.h"

namespace lumbra {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                        kAlphaBitFields = 6;
// Under the 64-byte OS/2 header the numbers 3 and 4 mean Huffman 1D and RLE24, not bit fields and
// JPEG, so the tests set headerSize to 64 along with them.
constexpr std::uint32_t kOs2Rle24 = 4, kOs2Huffman = 3;

// Entry i of the test palette: sixteen colours that differ in every channel.
std::uint32_t colourOf(int i) {
    // Only 0 to 15 fit: entry 1 is 0x15E10C, entry 15 is 0xF50FA6, and at 16 the red value 0x105
    // would run into the top byte. That byte stays zero; drawn() adds the opaque alpha.
    return std::uint32_t(0x10 * i + 5) << 16 | std::uint32_t(0xF0 - 0x0F * i) << 8 |
           std::uint32_t(0x0B * i + 1);
}

std::vector<std::uint32_t> testPalette(int entries) {
    std::vector<std::uint32_t> palette;
    // Longer palettes repeat the sixteen colours, so entry 255 of a 300-entry palette looks like
    // entry 15 and is drawn as 'f'.
    for (int i = 0; i < entries; ++i) palette.push_back(colourOf(i % 16));
    return palette;
}

// A picture drawn as text, top row first: '.' transparent, 'K' opaque black, '0'-'9' and 'a'-'f' entries
// of the test palette.
Surface drawn(std::initializer_list<std::string_view> rows) {
    // The first row sets the width, so the rows must be equally long.
    Surface picture(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const std::string_view row : rows) {
        for (int x = 0; x < int(row.size()); ++x) {
            const char c = row[std::size_t(x)];
            // For '.' and 'K' this value means nothing; the line that sets the pixel tests for
            // them before it uses the index.
            const int index = c >= 'a' ? c - 'a' + 10 : c - '0';
            picture.setPixel(x, y, c == '.' ? 0u : c == 'K' ? 0xFF000000u : 0xFF000000u | colourOf(index));
        }
        ++y;
    }
    return picture;
}

// One row of pixels given as 0xAARRGGBB.
Surface pixelRow(std::initializer_list<std::uint32_t> pixels) {
    Surface picture(int(pixels.size()), 1);
    int x = 0;
    for (const std::uint32_t pixel : pixels) picture.setPixel(x++, 0, pixel);
    return picture;
}

// Size and pixels as text, so that a failure shows which pixel differs and how.
std::string hexPixels(const Surface& picture) {
    std::string text = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + "\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            char pixel[10];
            std::snprintf(pixel, sizeof pixel, "%08x ", picture.pixel(x, y));
            text += pixel;
        }
        text += "\n";
    }
    return text;
}

std::string decoded(const BmpFile& file) { return hexPixels(readBmp(file.bytes())); }

// A 3 x 2 picture of 8 bits a pixel over a four-colour palette: "301" above "123".
BmpFile plainPicture() {
    // The rows are listed as stored, bottom row first, so {1, 2, 3} is the lower row of the
    // picture. Each three-byte row is padded to four.
    return BmpFile{.width = 3,
                   .height = 2,
                   .bitsPerPixel = 8,
                   .coloursUsed = 4,
                   .palette = testPalette(4),
                   .pixels = paddedRows({{1, 2, 3}, {3, 0, 1}})};
}

struct FileCase {
    const char* name;
    std::function<void(BmpFile&)> change;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// ---- Headers -------------------------------------------------------------------------------------------

const FileCase kHeaderKinds[] = {
    {"OS/2 1.x, 12 bytes, palette of 3-byte entries", [](BmpFile& f) { f.headerSize = 12; }},
    {"OS/2 2.x cut to 16 bytes", [](BmpFile& f) { f.headerSize = 16; }},
    {"OS/2 2.x of 64 bytes", [](BmpFile& f) { f.headerSize = 64; }},
    {"Windows INFO, 40 bytes", [](BmpFile& f) { f.headerSize = 40; }},
    {"Windows V2, 52 bytes", [](BmpFile& f) { f.headerSize = 52; }},
    {"Windows V3, 56 bytes", [](BmpFile& f) { f.headerSize = 56; }},
    {"Windows V4, 108 bytes", [](BmpFile& f) { f.headerSize = 108; }},
    {"Windows V5, 124 bytes", [](BmpFile& f) { f.headerSize = 124; }},
    {"first picture of an OS/2 bitmap array",
     [](BmpFile& f) { f.arrayHeader = LittleEndianBytes().u8('B').u8('A').u32(40).u32(0).u32(0).bytes(); }},
    {"stored top-down", [](BmpFile& f) {
         // A negative height means that the top row is stored first, so the rows change places and
         // the picture stays the same.
         f.height = -2;
         f.pixels = paddedRows({{3, 0, 1}, {1, 2, 3}});
     }}};

class BmpHeaderKind : public testing::TestWithParam<FileCase> {};

// Each kind of header must yield the same six pixels. Palette and pixels stay those of
// plainPicture(), except that the top-down case reorders its rows, so a difference points to how
// the header, or the place of what follows it, is read.
TEST_P(BmpHeaderKind, GivesThePictureAsTheINFOHeaderDoes) {
    BmpFile file = plainPicture();
    GetParam().change(file);
    EXPECT_EQ(decoded(file), hexPixels(drawn({"301", "123"})));
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpHeaderKind, testing::ValuesIn(kHeaderKinds));

// ---- Bit depths ----------------------------------------------------------------------------------------

struct PixelCase {
    const char* name;
    BmpFile file;
    Surface expected;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

// Worked examples: 0xB1 0x80 starts with the bits 10110001 1, the nine pixels 101100011. 0x1B 0x80
// in pairs of bits is 0, 1, 2, 3, 2. The 64-bit channels are stored blue, green, red, alpha, and
// 8192 stands for 1.0: red 8192 gives 0xFF, alpha 4096 gives 0x80 and blue 20 gives 0x08 on the
// straight part of the sRGB curve. In the second pixel 0xFFFB is negative (-5) and 9000 exceeds
// 1.0, and they are held at 0 and 255.
const PixelCase kBitDepths[] = {
    {"1 bit, most significant bit first",
     {.width = 9, .bitsPerPixel = 1, .palette = testPalette(2), .pixels = paddedRows({{0xB1, 0x80}})},
     drawn({"101100011"})},
    {"2 bits",
     {.width = 5, .bitsPerPixel = 2, .palette = testPalette(4), .pixels = paddedRows({{0x1B, 0x80}})},
     drawn({"01232"})},
    {"4 bits",
     {.width = 3, .bitsPerPixel = 4, .palette = testPalette(16), .pixels = paddedRows({{0x9F, 0x30}})},
     drawn({"9f3"})},
    {"8 bits",
     {.width = 3, .bitsPerPixel = 8, .palette = testPalette(16), .pixels = paddedRows({{7, 0, 15}})},
     drawn({"70f"})},
    {"16 bits, 5-5-5 by default, the top bit unused",
     {.width = 3, .bitsPerPixel = 16, .pixels = paddedRows({{0xFF, 0x7F, 0x1F, 0x00, 0x00, 0x80}})},
     pixelRow({0xFFFFFFFF, 0xFF0000FF, 0xFF000000})},
    {"24 bits, blue green red",
     {.width = 2, .bitsPerPixel = 24, .pixels = paddedRows({{0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA}})},
     pixelRow({0xFF112233, 0xFFAABBCC})},
    {"32 bits without masks: the top byte is not alpha",
     {.width = 2,
      .bitsPerPixel = 32,
      .pixels = paddedRows({{0x33, 0x22, 0x11, 0x7F, 0x66, 0x55, 0x44, 0x00}})},
     pixelRow({0xFF112233, 0xFF445566})},
    {"64 bits, linear light converted to sRGB, alpha kept",
     {.width = 2,
      .bitsPerPixel = 64,
      .pixels = LittleEndianBytes()
                    .u16(20)
                    .u16(124)
                    .u16(8192)
                    .u16(4096)
                    .u16(0xFFFB)
                    .u16(9000)
                    .u16(0)
                    .u16(8192)
                    .bytes()},
     pixelRow({0x80FF2108, 0xFF00FF00})},
};

class BmpBitDepth : public testing::TestWithParam<PixelCase> {};

TEST_P(BmpBitDepth, DecodesEachPixel) { EXPECT_EQ(decoded(GetParam().file), hexPixels(GetParam().expected)); }

INSTANTIATE_TEST_SUITE_P(Depths, BmpBitDepth, testing::ValuesIn(kBitDepths));

// ---- Bit fields ----------------------------------------------------------------------------------------

struct BitFieldCase {
    const char* name;
    std::uint32_t headerSize;
    std::uint32_t compression;
    std::uint32_t bits;
    std::vector<std::uint32_t> masks;  // inside headers of 52 bytes and more, after smaller ones
    std::uint32_t pixel;
    // As 0xAARRGGBB, with 0xFF as alpha where the file gives none.
    std::uint32_t expected;
};

void PrintTo(const BitFieldCase& c, std::ostream* os) { *os << c.name; }

BmpFile onePixel(const BitFieldCase& c) {
    BmpFile file{.headerSize = c.headerSize, .bitsPerPixel = c.bits, .compression = c.compression};
    (c.headerSize >= 52 ? file.headerMasks : file.masksAfterHeader) = c.masks;
    LittleEndianBytes pixel;
    // A 24-bit file comes this way too and gets four bytes; its header is refused before the pixel
    // matters.
    if (c.bits == 16)
        pixel.u16(c.pixel);
    else
        pixel.u32(c.pixel);
    file.pixels = paddedRows({pixel.bytes()});
    return file;
}

// A channel of value v in a mask whose largest value is m becomes v * 255 / m, rounded to the
// nearest. 16 of 31 is 131.6, so 132 (0x84); 1 of 63 is 4.05, so 4. The wide masks show that the
// division must be exact: 131071 of 262143 is just under 127.5 and gives 127, while 0x80000000 of
// 0xFFFFFFFF is just over it and gives 128. Multiplying by 255 there takes more than 32 bits.
const BitFieldCase kBitFieldCases[] = {
    {"5 bits all set are 255, not 248", 40, kRgb, 16, {}, 0x7FFF, 0xFFFFFFFF},
    {"5 bits of value 16 are 132", 40, kRgb, 16, {}, 0x4000, 0xFF840000},
    {"6 bits all set are 255, not 252", 40, kBitFields, 16, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0xFF00FF00},
    {"6 bits of value 1 are 4", 40, kBitFields, 16, {0xF800, 0x07E0, 0x001F}, 0x0020, 0xFF000400},
    {"2, 3 and 1 bits", 40, kBitFields, 16, {0x0030, 0x000E, 0x0001}, 0x0017, 0xFF556DFF},
    {"10 bits a colour and 2 of alpha",
     124,
     kBitFields,
     32,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
     0x600FFC00,
     0x5580FF00},
    {"7, 18 and 7 bits", 40, kBitFields, 32, {0xFE000000, 0x01FFFF80, 0x0000007F}, 0xFEFFFF81, 0xFFFF7F02},
    {"one mask of all 32 bits", 40, kBitFields, 32, {0xFFFFFFFF, 0, 0}, 0x80000000, 0xFF800000},
    {"masks in the top bits",
     124,
     kBitFields,
     32,
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
     0x11223344,
     0xFF112233},
    {"a zero mask gives a zero channel", 40, kBitFields, 16, {0xFF00, 0x00FF, 0}, 0xABCD, 0xFFABCD00},
    {"the alpha mask of a V3 header",
     56,
     kBitFields,
     16,
     {0x0F00, 0x00F0, 0x000F, 0xF000},
     0x8F0F,
     0x88FF00FF},
    {"BI_ALPHABITFIELDS after a 40-byte header",
     40,
     kAlphaBitFields,
     32,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     0x80112233,
     0x80112233},
    {"no alpha under a 40-byte header", 40, kBitFields, 32, {0xFF0000, 0xFF00, 0xFF}, 0x80112233, 0xFF112233},
    {"a V2 header holds three masks",
     52,
     kBitFields,
     32,
     {0xFF00, 0xFF0000, 0xFF000000},
     0x11223344,
     0xFF332211},
    {"BI_RGB under V5 takes the alpha mask",
     124,
     kRgb,
     32,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
     0x7F112233,
     0x7F112233},
    {"BI_RGB under V5 ignores the colour masks",
     124,
     kRgb,
     32,
     {0xFF, 0xFF00, 0xFF0000, 0},
     0x00112233,
     0xFF112233},
    {"BI_RGB ignores an alpha mask over a colour",
     124,
     kRgb,
     32,
     {0, 0, 0, 0x00FF0000},
     0x7F112233,
     0xFF112233},
};

class BmpBitFields : public testing::TestWithParam<BitFieldCase> {};

// The BI_RGB cases under V5 settle which masks count: the alpha mask is taken unless it overlaps a
// default colour channel, and the colour masks are ignored, so the bytes keep their blue, green,
// red order.
TEST_P(BmpBitFields, ScaleEachChannelExactlyToEightBits) {
    EXPECT_EQ(decoded(onePixel(GetParam())), hexPixels(pixelRow({GetParam().expected})));
}

INSTANTIATE_TEST_SUITE_P(Masks, BmpBitFields, testing::ValuesIn(kBitFieldCases));

struct RefusedMasks {
    BitFieldCase file;
    std::string reason;
};

void PrintTo(const RefusedMasks& c, std::ostream* os) { *os << c.file.name; }

// 0xF00F has a gap between its two groups of bits. 0x7C00 and 0x07E0 both hold 0x0400. 0x1F0000
// starts at bit 16, one past a 16-bit pixel. In the alpha case 0xFF00 is the green mask again;
// under BI_ALPHABITFIELDS that is refused, whereas BI_RGB ignores such an alpha mask.
const RefusedMasks kRefusedMasks[] = {
    {{"a mask with a hole", 40, kBitFields, 16, {0xF00F, 0x0F00, 0x00F0}, 0, 0},
     "máscara de bits con huecos o fuera del píxel"},
    {{"masks that share a bit", 40, kBitFields, 16, {0x7C00, 0x07E0, 0x001F}, 0, 0},
     "máscaras de bits que se solapan"},
    {{"a mask beyond a 16-bit pixel", 40, kBitFields, 16, {0x1F0000, 0x07E0, 0x001F}, 0, 0},
     "máscara de bits con huecos o fuera del píxel"},
    {{"alpha over a colour", 40, kAlphaBitFields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF00}, 0, 0},
     "máscaras de bits que se solapan"},
    {{"bit fields on 24-bit pixels", 40, kBitFields, 24, {0xFF0000, 0xFF00, 0xFF}, 0, 0},
     "compresión 3 con 24 bits por píxel no admitida"},
};

class BmpRefusedMasks : public testing::TestWithParam<RefusedMasks> {};

TEST_P(BmpRefusedMasks, AreRefusedWithTheirReason) {
    EXPECT_EQ(refusalOf([&] { readBmp(onePixel(GetParam().file).bytes()); }), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Masks, BmpRefusedMasks, testing::ValuesIn(kRefusedMasks));

// ---- RLE -----------------------------------------------------------------------------------------------

struct RleCase {
    const char* name;
    std::uint32_t compression;
    int width;
    int height;
    ByteVector data;
    // Copies of a case share the rows, which live as long as the array kRle itself; a case built
    // inside a function could leave its copy with dangling rows.
    std::initializer_list<std::string_view> expected;
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

// A pair whose first byte is not zero is a run: count, then value. After a zero, 0 ends the line,
// 1 ends the picture, 2 is a move right and up by the next two bytes, and 3 or more is that many
// literal pixels, padded to an even number of bytes. In the first delta case 1, 5 draws '5' at x
// 0, then 2, 1 moves from x 1 to x 3 one row up, where '6' lands. What falls outside the picture
// is dropped, not wrapped to the next row.
const RleCase kRle[] = {
    {"RLE8 runs and the end of the picture", kRle8, 4, 2, {4, 1, 0, 0, 2, 2, 2, 3, 0, 1}, {"2233", "1111"}},
    {"RLE8 literal padded to an even length", kRle8, 3, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {"123"}},
    {"RLE8 delta leaves the pixels it skips transparent",
     kRle8,
     4,
     3,
     {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},
     {"....", "...6", "5..."}},
    {"RLE8 early end of line", kRle8, 4, 2, {2, 7, 0, 0, 1, 8, 0, 1}, {"8...", "77.."}},
    {"RLE8 early end of the picture", kRle8, 2, 2, {2, 9, 0, 1, 2, 9}, {"..", "99"}},
    {"RLE8 data that stop with the last row full", kRle8, 2, 2, {2, 1, 0, 0, 2, 2}, {"22", "11"}},
    {"RLE8 run past the right edge is cut, not wrapped", kRle8, 2, 2, {5, 3, 0, 0, 1, 4, 0, 1}, {"4.", "33"}},
    {"RLE8 literal past the right edge is cut", kRle8, 2, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {"12"}},
    {"RLE8 delta past the right edge", kRle8, 2, 2, {0, 2, 200, 1, 1, 5, 0, 1}, {"..", ".."}},
    {"RLE8 delta past the top ends the picture", kRle8, 2, 2, {1, 1, 0, 2, 0, 5, 1, 2, 0, 1}, {"..", "1."}},
    {"RLE8 rows past the top are dropped", kRle8, 1, 1, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3}, {"1"}},
    {"RLE8 index past the palette is black", kRle8, 1, 1, {1, 200, 0, 1}, {"K"}},
    {"RLE4 runs alternate two nibbles", kRle4, 5, 1, {5, 0x12, 0, 1}, {"12121"}},
    {"RLE4 literal of odd length", kRle4, 3, 1, {0, 3, 0x34, 0x50, 0, 1}, {"345"}},
    {"RLE4 literal padded to an even number of bytes",
     kRle4,
     6,
     1,
     {0, 5, 0x12, 0x34, 0x50, 0, 1, 0x60, 0, 1},
     {"123456"}},
    {"RLE4 delta and end of line", kRle4, 3, 2, {0, 2, 1, 0, 1, 0xA0, 0, 0, 3, 0xBC, 0, 1}, {"bcb", ".a."}},
};

class BmpRle : public testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, DecodesAndLeavesUnwrittenPixelsTransparent) {
    const RleCase& c = GetParam();
    // Sixteen entries are given at both depths, so index 200 in an RLE8 case is past the palette
    // and must come out black.
    const BmpFile file{.width = c.width,
                       .height = c.height,
                       .bitsPerPixel = c.compression == kRle8 ? 8u : 4u,
                       .compression = c.compression,
                       .coloursUsed = 16,
                       .palette = testPalette(16),
                       .pixels = c.data};
    EXPECT_EQ(decoded(file), hexPixels(drawn(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Rle, BmpRle, testing::ValuesIn(kRle));

// Runs and literals count pixels, not bytes: 2 repeats the colour 0x33 0x22 0x11, blue first, as
// 0x112233 twice, and 3 takes nine bytes plus one of padding, since a literal must be even in
// length. Two and three pixels fill the row of five.
TEST(BmpRle24, RunsAndLiteralsOfThreeByteColoursUnderAnOs2Header) {
    const BmpFile file{.headerSize = 64,
                       .width = 5,
                       .height = 1,
                       .bitsPerPixel = 24,
                       .compression = kOs2Rle24,
                       .pixels = {2, 0x33, 0x22, 0x11,                 // run of two
                                  0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0,  // literal, padded
                                  0, 1}};
    EXPECT_EQ(decoded(file),
              hexPixels(pixelRow({0xFF112233, 0xFF112233, 0xFF030201, 0xFF060504, 0xFF090807})));
}

// ---- Palettes ------------------------------------------------------------------------------------------

const PixelCase kPalettes[] = {
    {"an index past a short palette is opaque black",
     {.width = 4, .bitsPerPixel = 8, .coloursUsed = 2, .palette = testPalette(2), .pixels = {0, 1, 2, 255}},
     drawn({"01KK"})},
    {"1 bit with a single entry",
     {.width = 2,
      .bitsPerPixel = 1,
      .coloursUsed = 1,
      .palette = testPalette(1),
      .pixels = paddedRows({{0x40}})},
     drawn({"0K"})},
    {"more than 256 entries: the first 256 count",
     {.width = 2,
      .bitsPerPixel = 8,
      .coloursUsed = 300,
      .palette = testPalette(300),
      .pixels = {255, 1, 0, 0}},
     drawn({"f1"})},
    {"an entry count beyond the pixel offset is cut there",
     {.width = 3,
      .height = 2,
      .bitsPerPixel = 8,
      .coloursUsed = 4,
      .palette = testPalette(2),
      .pixels = paddedRows({{0, 1, 2}, {2, 1, 0}})},
     drawn({"K10", "01K"})},
    // With no pixel offset the pixels follow the entries that the depth can index: 2 of the 4 counted.
    {"a 1-bit palette counting 4 entries, 2 of them there",
     {.width = 9,
      .height = 2,
      .bitsPerPixel = 1,
      .coloursUsed = 4,
      .palette = testPalette(2),
      .pixels = paddedRows({{0xB1, 0x80}, {0x40, 0}}),
      .pixelOffset = 0},
     drawn({"010000000", "101100011"})},
    {"a 4-bit palette counting 20 entries, 16 of them there",
     {.width = 3,
      .height = 4,
      .bitsPerPixel = 4,
      .coloursUsed = 20,
      .palette = testPalette(16),
      .pixels = paddedRows({{0x9F, 0x30}, {0x12, 0x34}, {0x56, 0x78}, {0xAB, 0xCD}}),
      .pixelOffset = 0},
     drawn({"abc", "567", "123", "9f3"})},
    {"a 1-bit palette of 4 entries at a pixel offset after all of them",
     {.width = 2,
      .bitsPerPixel = 1,
      .coloursUsed = 4,
      .palette = testPalette(4),
      .pixels = paddedRows({{0x40}})},
     drawn({"01"})},
    {"an OS/2 1.x palette ends where the pixels begin",
     {.headerSize = 12, .width = 3, .bitsPerPixel = 8, .palette = testPalette(2), .pixels = {1, 0, 2, 0}},
     drawn({"10K"})},
    {"unused bytes between palette and pixels",
     {.width = 2,
      .bitsPerPixel = 8,
      .coloursUsed = 4,
      .palette = testPalette(4),
      .gap = {9, 9, 9, 9, 9, 9, 9, 9},
      .pixels = {3, 2, 0, 0}},
     drawn({"32"})},
    {"a palette beside 24-bit pixels is ignored",
     {.width = 1,
      .bitsPerPixel = 24,
      .coloursUsed = 4,
      .palette = testPalette(4),
      .pixels = {0x33, 0x22, 0x11, 0}},
     pixelRow({0xFF112233})},
};

class BmpPalette : public testing::TestWithParam<PixelCase> {};

// Indices without an entry come out as 'K'. With no pixel offset the reader has to work out where
// the palette ends: the 4-bit file counts 20 entries, but a 4-bit index reaches 16, and taking
// four more would swallow 16 bytes, the whole of its four padded rows. An offset that is given
// decides instead: the two surplus entries before a 1-bit picture are skipped, and entries counted
// beyond the offset are not read as colours.
TEST_P(BmpPalette, ColoursComeFromThePaletteThatIsThere) {
    EXPECT_EQ(decoded(GetParam().file), hexPixels(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Palettes, BmpPalette, testing::ValuesIn(kPalettes));

// ---- Sizes that lie, truncations, refusals -------------------------------------------------------------

const FileCase kHarmlessLies[] = {
    {"file size 0", [](BmpFile& f) { f.fileSize = 0; }},
    {"file size of 4 GiB", [](BmpFile& f) { f.fileSize = 0xFFFFFFFF; }},
    {"image size of 4 GiB", [](BmpFile& f) { f.imageSize = 0xFFFFFFFF; }},
    {"pixel offset 0: the pixels follow the palette", [](BmpFile& f) { f.pixelOffset = 0; }},
    {"pixel offset inside the header", [](BmpFile& f) { f.pixelOffset = 20; }},
    {"the last row's padding missing", [](BmpFile& f) { f.pixels.pop_back(); }},
};

class BmpHarmlessLie : public testing::TestWithParam<FileCase> {};

// The sizes stored in the file do not decide; what counts is the bytes that are there. Offset 20
// lies inside the header, which ends at byte 54, so it is treated like offset 0 and the pixels are
// taken from byte 70, after the palette. The final padding byte can be missing because the last
// row needs three bytes.
TEST_P(BmpHarmlessLie, LeavesThePictureAsItIs) {
    BmpFile file = plainPicture();
    GetParam().change(file);
    EXPECT_EQ(decoded(file), hexPixels(drawn({"301", "123"})));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpHarmlessLie, testing::ValuesIn(kHarmlessLies));

struct RefusalCase {
    const char* name;
    // A function, so that the bytes are built when the test asks for them.
    std::function<ByteVector()> file;
    std::string reason;  // or kTooLargeToHold
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Starting from a file that reads well leaves the change as the sole reason for a refusal.
ByteVector changed(const std::function<void(BmpFile&)>& change) {
    BmpFile file = plainPicture();
    change(file);
    return file.bytes();
}

ByteVector cutTo(std::size_t length) {
    ByteVector bytes = plainPicture().bytes();
    bytes.resize(length);
    return bytes;
}

// The data can be short whatever size is claimed, since RLE does not tie the number of pixels to
// the number of bytes. That lets the size limit be tested with tiny files. No colours are set, as
// these cases do not depend on them.
ByteVector rle(std::int32_t width, std::int32_t height, ByteVector data) {
    return BmpFile{.width = width, .height = height, .bitsPerPixel = 8, .compression = kRle8, .pixels = data}
        .bytes();
}

// RLE data that end the picture at once: a legitimate picture whose pixels are all left transparent.
ByteVector rleClaim(std::int32_t width, std::int32_t height) { return rle(width, height, {0, 1}); }

// File header, INFO header, four palette entries of 4 bytes, and two rows of 3 pixels padded to 4:
// 78 bytes, with the pixels from byte 70.
const std::size_t kPlainLength = 14 + 40 + 16 + 8;

// The cuts follow from the layout of plainPicture(). At 60 bytes the palette, bytes 54 to 69, is
// incomplete; at 70 no pixel byte is left; at 76 there are 6 pixel bytes of the 7 needed, a full
// row of 4 and 3 of the last, whose padding is not required. The size cases turn on sides of 65535
// and on 2^28 = 268435456 pixels: 16385 x 16385 is 268468225 and 65535 x 4097 is 268496895, both
// above.
const RefusalCase kRefusals[] = {
    {"an empty file", [] { return ByteVector{}; }, "falta la firma BM"},
    {"the signature alone", [] { return cutTo(2); }, "BMP cortado antes de su cabecera"},
    {"cut inside the file header", [] { return cutTo(13); }, "BMP cortado antes de su cabecera"},
    {"the file header alone", [] { return cutTo(14); }, "BMP cortado antes de su cabecera"},
    {"cut inside the header size", [] { return cutTo(16); }, "BMP cortado antes de su cabecera"},
    {"cut inside the palette", [] { return cutTo(60); }, "paleta de 4 colores más larga que el archivo"},
    {"no pixels at all", [] { return cutTo(kPlainLength - 8); },
     "los píxeles empezarían en el byte 70, tras el final del archivo"},
    {"the last pixel missing", [] { return cutTo(kPlainLength - 2); }, "píxeles cortados: 6 bytes de 7"},
    {"another signature", [] { return changed([](BmpFile& f) {
                                   f.signature = {'M', 'B'};
                               }); },
     "falta la firma BM"},
    {"a bitmap array without a BMP inside",
     [] {
         return changed([](BmpFile& f) {
             // The array header itself is in order; what follows it does not start with BM.
             f.arrayHeader = {'B', 'A', 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             f.signature = {'C', 'I'};
         });
     },
     "matriz de mapas de bits de OS/2 sin un BM dentro"},
    {"header size 66", [] { return changed([](BmpFile& f) { f.headerSize = 66; }); },
     "cabecera BMP de 66 bytes desconocida"},
    {"header size 8", [] { return changed([](BmpFile& f) { f.headerSize = 8; }); },
     "cabecera BMP de 8 bytes desconocida"},
    {"a header longer than the file", [] { return cutTo(14 + 30); },
     "BMP cortado dentro de su cabecera de 40 bytes"},
    {"planes 0", [] { return changed([](BmpFile& f) { f.planes = 0; }); }, "0 planos de color, no 1"},
    {"planes 2", [] { return changed([](BmpFile& f) { f.planes = 2; }); }, "2 planos de color, no 1"},
    {"width 0", [] { return changed([](BmpFile& f) { f.width = 0; }); }, "anchura 0 no válida"},
    {"negative width", [] { return changed([](BmpFile& f) { f.width = -3; }); }, "anchura -3 no válida"},
    {"height 0", [] { return changed([](BmpFile& f) { f.height = 0; }); }, "altura 0"},
    {"0 bits a pixel", [] { return changed([](BmpFile& f) { f.bitsPerPixel = 0; }); },
     "0 bits por píxel no admitidos"},
    {"3 bits a pixel", [] { return changed([](BmpFile& f) { f.bitsPerPixel = 3; }); },
     "3 bits por píxel no admitidos"},
    {"48 bits a pixel", [] { return changed([](BmpFile& f) { f.bitsPerPixel = 48; }); },
     "48 bits por píxel no admitidos"},
    {"RLE8 on 4-bit pixels",
     [] {
         return changed([](BmpFile& f) {
             f.bitsPerPixel = 4;
             f.compression = kRle8;
         });
     },
     "compresión 1 con 4 bits por píxel no admitida"},
    {"RLE4 on 8-bit pixels", [] { return changed([](BmpFile& f) { f.compression = kRle4; }); },
     "compresión 2 con 8 bits por píxel no admitida"},
    {"RLE stored top-down",
     [] {
         return changed([](BmpFile& f) {
             f.height = -2;
             f.compression = kRle8;
         });
     },
     "RLE guardado de arriba abajo"},
    {"OS/2 Huffman 1D",
     [] {
         return changed([](BmpFile& f) {
             // The header size gives compression 3 its meaning here: after a 40-byte header it
             // would stand for bit fields.
             f.headerSize = 64;
             f.bitsPerPixel = 1;
             f.compression = kOs2Huffman;
         });
     },
     "compresión Huffman 1D de OS/2 no admitida"},
    {"RLE24 on 8-bit pixels",
     [] {
         return changed([](BmpFile& f) {
             f.headerSize = 64;
             f.compression = kOs2Rle24;
         });
     },
     "compresión 4 con 8 bits por píxel no admitida"},
    {"an unknown compression", [] { return changed([](BmpFile& f) { f.compression = 7; }); },
     "compresión 7 desconocida"},
    {"CMYK", [] { return changed([](BmpFile& f) { f.compression = 11; }); }, "compresión 11 desconocida"},
    {"masks cut off by the end of the file",
     [] {
         // Three masks take 12 bytes, and the file ends after the first 4.
         return BmpFile{.bitsPerPixel = 16, .compression = kBitFields, .masksAfterHeader = {0xF800}}.bytes();
     },
     "BMP cortado dentro de sus máscaras de bits"},
    {"a palette longer than the file", [] { return changed([](BmpFile& f) { f.coloursUsed = 1000; }); },
     "paleta de 1000 colores más larga que el archivo"},
    {"RLE data that stop before the picture ends",
     [] {
         // The first row is full and ended; the second has one of its three pixels. Rows are
         // counted as stored, from the bottom.
         return rle(3, 2, {3, 1, 0, 0, 1, 2});
     },
     "datos RLE cortados en la fila 2 de 2"},
    {"an RLE literal cut short",
     [] {
         return rle(5, 1, {0, 5, 1, 2});
     },
     "datos RLE cortados en la fila 1 de 1"},
    {"an RLE delta cut short",
     [] {
         // The move has its step to the right but not its step up.
         return rle(5, 2, {1, 1, 0, 2, 3});
     },
     "datos RLE cortados en la fila 1 de 2"},
    {"an RLE24 run cut short",
     [] {
         // One pixel needs three colour bytes, and two are there.
         return BmpFile{
             .headerSize = 64, .bitsPerPixel = 24, .compression = kOs2Rle24, .pixels = {1, 0x33, 0x22}}
             .bytes();
     },
     "datos RLE cortados en la fila 1 de 1"},
    {"16000 x 16000 RLE pixels whose data stop at once",
     [] {
         // 256,000,000 pixels are within the size limit, so the refusal has to come from the data,
         // which stop after a single pixel.
         return rle(16000, 16000, {1, 1});
     },
     "datos RLE cortados en la fila 1 de 16000"},
    {"top-down RLE8: run-length data are stored bottom up only",
     [] {
         return rle(2, -2, {2, 1, 0, 1});
     },
     "RLE guardado de arriba abajo"},
    {"top-down RLE4",
     [] {
         return BmpFile{
             .width = 2, .height = -1, .bitsPerPixel = 4, .compression = kRle4, .pixels = {2, 0x12, 0, 1}}
             .bytes();
     },
     "RLE guardado de arriba abajo"},
    {"a pixel offset past the end", [] { return changed([](BmpFile& f) { f.pixelOffset = 5000; }); },
     "los píxeles empezarían en el byte 5000, tras el final del archivo"},
    {"16384 x 16384 pixels of which four bytes are there",
     [] {
         // Exactly 2^28 pixels, which the size limit admits. At 24 bits a row takes 49152 bytes,
         // and 16384 rows take 805306368.
         return BmpFile{.width = 16384, .height = 16384, .pixels = {1, 2, 3, 4}}.bytes();
     },
     "píxeles cortados: 4 bytes de 805306368"},
    {"a side of 65536", [] { return rleClaim(65536, 1); }, kTooLargeToHold},
    {"a height of 65536", [] { return rleClaim(1, 65536); }, kTooLargeToHold},
    {"16385 x 16385, more than 2^28 pixels", [] { return rleClaim(16385, 16385); }, kTooLargeToHold},
    {"65535 x 4097", [] { return rleClaim(65535, 4097); }, kTooLargeToHold},
    {"the most negative height", [] { return rleClaim(1, INT_MIN); }, kTooLargeToHold},
    {"the largest width", [] { return rleClaim(INT_MAX, 1); }, kTooLargeToHold},
};

class BmpRefusal : public testing::TestWithParam<RefusalCase> {};

// The headers alone decide, before any pixel is allocated, and the reason names what was wrong.
TEST_P(BmpRefusal, IsRaisedByTheHeadersWithItsReason) {
    const ByteVector file = GetParam().file();
    // readBmpLayout must find the broken RLE data as well, although it is given no surface to
    // decode into, and readBmp must give the same reason.
    EXPECT_EQ(refusalOf([&] { readBmpLayout(file); }), GetParam().reason);
    EXPECT_EQ(refusalOf([&] { readBmp(file); }), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Refusals, BmpRefusal, testing::ValuesIn(kRefusals));

// 65535 x 4096 is 268431360 pixels, 4096 short of 2^28. Reading the layout alone checks the limit
// without making a surface of that size.
TEST(BmpSizeGuard, LetsThroughThe65535By4096PictureThatRleMayHold) {
    const BmpLayout layout = readBmpLayout(rleClaim(65535, 4096));
    EXPECT_EQ(layout.width, 65535);
    EXPECT_EQ(layout.height, 4096);
}

// ---- Embedded JPEG and PNG -----------------------------------------------------------------------------

BmpFile embedded(std::uint32_t compression) {
    // The depth is 0 because the embedded stream describes its own pixels. The three bytes are no
    // real JPEG or PNG; the decoders in these tests do not parse them.
    return BmpFile{.headerSize = 124,
                   .width = 2,
                   .height = 1,
                   .bitsPerPixel = 0,
                   .compression = compression,
                   .pixels = {0xAB, 0xCD, 0xEF}};
}

TEST(BmpEmbedded, JpegAndPngStreamsGoToTheDecoderGivenAndComeBackAsItsPixels) {
    for (const auto& [compression, encoding] :
         {std::pair{kJpeg, BmpEncoding::Jpeg}, std::pair{kPng, BmpEncoding::Png}}) {
        std::vector<std::uint8_t> seen;
        BmpEncoding seenEncoding{};
        // Records what the reader passes on and returns fixed pixels, one of them half
        // transparent, so that lost or altered alpha would show.
        const EmbeddedPictureDecoder decoder = [&](BmpEncoding e, std::span<const std::uint8_t> stream) {
            seenEncoding = e;
            seen.assign(stream.begin(), stream.end());
            return pixelRow({0x80112233, 0xFF445566});
        };
        EXPECT_EQ(hexPixels(readBmp(embedded(compression).bytes(), decoder)),
                  hexPixels(pixelRow({0x80112233, 0xFF445566})));
        EXPECT_EQ(seenEncoding, encoding);
        EXPECT_EQ(seen, (ByteVector{0xAB, 0xCD, 0xEF}));
    }
}

TEST(BmpEmbedded, IsRefusedWithoutADecoderOrWhenTheStreamHasAnotherSize) {
    const ByteVector file = embedded(kJpeg).bytes();
    EXPECT_EQ(refusalOf([&] { readBmp(file); }), "JPEG o PNG incrustado sin decodificador");
    // Returns two rows where the header states one; the reader must compare the sizes after
    // decoding instead of adopting the decoder's.
    const EmbeddedPictureDecoder taller = [](BmpEncoding, std::span<const std::uint8_t>) {
        return Surface(2, 2);
    };
    EXPECT_EQ(refusalOf([&] { readBmp(file, taller); }),
              "la imagen incrustada mide 2x2 y la cabecera dice 2x1");
}

// ---- Decoding into a surface of the caller's -----------------------------------------------------------

TEST(BmpIntoSurface, WritesEveryPixelWhateverTheSurfaceHeld) {
    // One pixel is written and the picture ends, so two of the three stay unwritten and must
    // become transparent.
    BmpFile rle{.width = 3,
                .height = 1,
                .bitsPerPixel = 8,
                .compression = kRle8,
                .coloursUsed = 4,
                .palette = testPalette(4),
                .pixels = {1, 2, 0, 1}};
    for (const BmpFile& file : {plainPicture(), rle}) {
        const ByteVector bytes = file.bytes();
        const BmpLayout layout = readBmpLayout(bytes);
        // A filling that neither picture contains, so a pixel left alone would differ from
        // readBmp's.
        Surface target(layout.width, layout.height, 0x12345678);
        decodeBmpPixels(bytes, layout, target);
        EXPECT_EQ(hexPixels(target), hexPixels(readBmp(bytes)));
    }
}

TEST(BmpIntoSurface, RefusesASurfaceOfAnotherSize) {
    const ByteVector bytes = plainPicture().bytes();
    // Two by three holds as many pixels as three by two, so comparing the number of pixels would
    // not be enough.
    Surface target(2, 3);
    EXPECT_THROW(decodeBmpPixels(bytes, readBmpLayout(bytes), target), std::invalid_argument);
}

}  // namespace
}  // namespace lumbra
