/*
 * Builds small PNG files in memory and checks what decodePng makes of them, against pixels worked
 * out by hand and against Qt's PNG reader as a second opinion. Tables of cases feed parameterized
 * tests: a case describes a PngPicture, pngFile turns it into bytes, decodePng reads those, and
 * pixelsOf flattens the result so that it compares as one vector. The malformed files go the same
 * way but compare the refusal text, and whether Qt refuses too. The last tests enter through
 * readPicture instead, to check opacity, pixels and the size guard at that level. The tests share
 * only constant tables and helpers that work on copies, so they can run in any order.
 */
#include "formats/PngReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"
#include "support/ByteArrays.h"
#include "support/CodecRefusal.h"
#include "support/ErrorNumberOf.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

// Copies the surface as one run of width x height values, which relies on rows following each
// other in memory without padding. The shape is lost, so 2 x 3 and 3 x 2 surfaces can compare
// equal; a test that cares must check the width itself.
std::vector<std::uint32_t> pixelsOf(const Surface& surface) {
    return {surface.bits(), surface.bits() + std::size_t(surface.width()) * std::size_t(surface.height())};
}

// What Qt's PNG reader makes of the file, in our layout: what Lumbra showed before it read PNG itself.
std::vector<std::uint32_t> qtPixelsOf(const PngByteVector& file) {
    // Format_ARGB32 is not premultiplied, so the colour under a zero alpha survives and can be
    // compared. If Qt cannot read the file the image is null, has no rows, and the result is an
    // empty vector.
    const QImage image = QImage::fromData(byteArrayOf(file), "PNG").convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
    return pixels;
}

// High byte first, as PNG stores numbers: 0x1234 gives {0x12, 0x34}. The tRNS chunk of a grey
// picture takes two such bytes whatever the depth, even for 1-bit samples.
PngByteVector bigEndian16(std::uint16_t value) { return {std::uint8_t(value >> 8), std::uint8_t(value)}; }

// ---- Every kind of PNG against its worked pixels -------------------------------------------------------

struct Kind {
    const char* name;
    PngPicture picture;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
    // The expected DecodedPng::opaque. It follows what the pixels can show, not the mere presence
    // of a tRNS chunk: a tRNS grey of 6 at 2 bits matches no sample, so that picture is still
    // opaque.
    bool opaque;
    // Entries that leave this out get nullptr and are compared with Qt; a reason here skips that
    // comparison only, and the worked pixels are still checked.
    const char* qtDiffers = nullptr;  // why Qt's reader gave other pixels, when it did
};

// GoogleTest finds this by argument-dependent lookup and shows the name for a failing case, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// The width comes from the sample count, so six RGB samples make two pixels; the count must be a
// multiple of the channels, or the division drops the remainder. The height stays at PngPicture's
// default.
PngPicture row(int depth, std::uint8_t type, std::vector<std::uint16_t> samples) {
    const std::uint32_t width = std::uint32_t(samples.size() / std::size_t(pngChannels(type)));
    PngPicture picture{.width = width, .depth = depth, .type = type};
    picture.samples = std::move(samples);
    return picture;
}

// For a palette picture tRNS holds one alpha byte per entry, starting at entry 0, and entries
// beyond its end are opaque: {0x80} over red, green and blue makes only red translucent. With no
// alphas the transparency stays empty.
PngPicture withPalette(PngPicture picture, std::vector<std::array<std::uint8_t, 3>> palette,
                       PngByteVector alphas = {}) {
    picture.palette = std::move(palette);
    picture.transparency = std::move(alphas);
    return picture;
}

// Takes the raw bytes of the tRNS chunk: two for grey, six for RGB, each sample as a big-endian
// pair. Colour 1, 2, 3 is therefore {0, 1, 0, 2, 0, 3} even at 8 bits.
PngPicture withTransparency(PngPicture picture, PngByteVector transparency) {
    picture.transparency = std::move(transparency);
    return picture;
}

const std::array<std::uint8_t, 3> kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255};

// 16-bit samples become 8 bits rounded to the nearest, v * 255 / 65535: 128 -> 0 (0.498), 129 -> 1,
// 385 -> 1 (1.498), 386 -> 2, 32896 -> 128, 65280 -> 254, 65535 -> 255. The 2- and 4-bit greys are spread
// evenly over 0..255 (steps of 85 and 17).
const Kind kKinds[] = {
    {"palette, 8 bits, tRNS for the first entry, an index past the palette showing entry 0",
     withPalette(row(8, kPngPalette, {0, 1, 2, 3, 200}), {kRed, kGreen, kBlue}, {0x80}),
     {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x80FF0000, 0x80FF0000},
     false},
    {"palette, 8 bits, opaque",
     withPalette(row(8, kPngPalette, {2, 1, 0}), {kRed, kGreen, kBlue}),
     {0xFF0000FF, 0xFF00FF00, 0xFFFF0000},
     true},
    {"palette, 4 bits",
     withPalette(row(4, kPngPalette, {1, 0, 15}), {kRed, kGreen}),
     {0xFF00FF00, 0xFFFF0000, 0xFFFF0000},
     true},
    {"palette, 2 bits",
     withPalette(row(2, kPngPalette, {3, 2, 1}), {kRed, kGreen, kBlue, {1, 2, 3}}),
     {0xFF010203, 0xFF0000FF, 0xFF00FF00},
     true},
    {"palette, 1 bit, one entry: the other index is white",
     withPalette(row(1, kPngPalette, {0, 1, 0}), {kBlue}),
     {0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF},
     true},
    {"grey, 1 bit",
     row(1, kPngGrey, {0, 1, 1, 0, 1, 0, 0, 1, 1}),
     {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
      0xFFFFFFFF},
     true},
    {"grey, 1 bit, white transparent: it keeps its colour",
     withTransparency(row(1, kPngGrey, {0, 1}), bigEndian16(1)),
     {0xFF000000, 0x00FFFFFF},
     false},
    {"grey, 2 bits", row(2, kPngGrey, {0, 1, 2, 3}), {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}, true},
    {"grey, 2 bits, tRNS: transparent black",
     withTransparency(row(2, kPngGrey, {1, 2}), bigEndian16(2)),
     {0xFF555555, 0x00000000},
     false},
    {"grey, 2 bits, a tRNS grey the depth cannot hold: nothing transparent",
     withTransparency(row(2, kPngGrey, {1, 2}), bigEndian16(6)),
     {0xFF555555, 0xFFAAAAAA},
     true},
    {"grey, 4 bits",
     row(4, kPngGrey, {0, 1, 14, 15}),
     {0xFF000000, 0xFF111111, 0xFFEEEEEE, 0xFFFFFFFF},
     true},
    {"grey, 8 bits",
     row(8, kPngGrey, {0, 7, 200, 255}),
     {0xFF000000, 0xFF070707, 0xFFC8C8C8, 0xFFFFFFFF},
     true},
    {"grey, 8 bits, tRNS",
     withTransparency(row(8, kPngGrey, {7, 8}), bigEndian16(7)),
     {0x00000000, 0xFF080808},
     false},
    {"grey, 16 bits",
     row(16, kPngGrey, {128, 129, 385, 386, 32896, 65280, 65535}),
     {0xFF000000, 0xFF010101, 0xFF010101, 0xFF020202, 0xFF808080, 0xFFFEFEFE, 0xFFFFFFFF},
     true},
    {"grey, 16 bits, tRNS compared on all 16 bits, the colour kept",
     withTransparency(row(16, kPngGrey, {0x1234, 0x1235}), bigEndian16(0x1234)),
     {0x00121212, 0xFF121212},
     false},
    {"grey and alpha, 8 bits", row(8, kPngGreyAlpha, {10, 20, 255, 255}), {0x140A0A0A, 0xFFFFFFFF}, false},
    {"grey and alpha, 16 bits",
     row(16, kPngGreyAlpha, {65535, 32896, 0, 65535}),
     {0x80FFFFFF, 0xFF000000},
     false},
    {"RGB, 8 bits", row(8, kPngRgb, {1, 2, 3, 250, 251, 252}), {0xFF010203, 0xFFFAFBFC}, true},
    {"RGB, 8 bits, tRNS",
     withTransparency(row(8, kPngRgb, {1, 2, 3, 1, 2, 4}), {0, 1, 0, 2, 0, 3}),
     {0x00010203, 0xFF010204},
     false},
    {"RGB, 16 bits", row(16, kPngRgb, {0x1234, 65280, 128, 65535, 386, 129}), {0xFF12FE00, 0xFFFF0201}, true},
    {"RGB, 16 bits, tRNS compared on all 16 bits",
     withTransparency(row(16, kPngRgb, {0x1234, 65280, 128, 0x1234, 65280, 129}),
                      {0x12, 0x34, 0xFF, 0, 0, 128}),
     {0x0012FE00, 0xFF12FE01},
     false,
     "Qt 6.4 ignores the tRNS chunk of 16-bit RGB and reads its six-byte pixels into eight-byte ones: "
     "every pixel wrong"},
    {"RGBA, 8 bits", row(8, kPngRgba, {1, 2, 3, 4, 255, 255, 255, 0}), {0x04010203, 0x00FFFFFF}, false},
    {"RGBA, 16 bits",
     row(16, kPngRgba, {65535, 0, 32896, 257, 0, 0, 0, 65535}),
     {0x01FF0080, 0xFF000000},
     false},
    {"RGB with a gAMA chunk of 1.0: no gamma applied",
     [] {
         // gAMA stores the gamma times 100000 in four big-endian bytes, and 0x000186A0 is 100000.
         // The samples are mid-tones because gamma correction would leave 0 and 255 where they are
         // and so go unnoticed.
         PngPicture picture = row(8, kPngRgb, {64, 128, 192});
         picture.before = {{"gAMA", {0, 1, 0x86, 0xA0}}};
         return picture;
     }(),
     {0xFF4080C0},
     true},
};

class PngKind : public testing::TestWithParam<Kind> {};

TEST_P(PngKind, DecodesToTheWorkedPixels) {
    const DecodedPng png = decodePng(pngFile(GetParam().picture));
    // Checked apart from the pixels, because the flattened vector does not show where a row ends.
    EXPECT_EQ(png.pixels.width(), int(GetParam().picture.width));
    EXPECT_EQ(pixelsOf(png.pixels), GetParam().pixels);
    EXPECT_EQ(png.opaque, GetParam().opaque);
}

// Qt's reader is what Lumbra read PNG with before: the same file gives the same pixels.
TEST_P(PngKind, GivesThePixelsQtsReaderGave) {
    // GTEST_SKIP returns from the test, so nothing below it runs for such a kind, and the reason
    // appears in the report.
    if (GetParam().qtDiffers != nullptr) GTEST_SKIP() << GetParam().qtDiffers;
    const PngByteVector file = pngFile(GetParam().picture);
    EXPECT_EQ(pixelsOf(decodePng(file).pixels), qtPixelsOf(file));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngKind, testing::ValuesIn(kKinds));

// ---- Adam7 ---------------------------------------------------------------------------------------------

// A 9 x 9 picture of each path (palette indexes, grey bits, 8- and 16-bit colour): every pass holds pixels,
// the last row and column included, and each pixel lands where its coordinates say.
struct Interlaced {
    const char* name;
    std::uint8_t type;
    int depth;
};

void PrintTo(const Interlaced& kind, std::ostream* os) { *os << kind.name; }

const Interlaced kInterlaced[] = {
    {"palette, 8 bits", kPngPalette, 8},
    {"grey, 1 bit", kPngGrey, 1},
    {"RGB, 8 bits", kPngRgb, 8},
    {"RGBA, 16 bits", kPngRgba, 16},
};

class PngInterlaced : public testing::TestWithParam<Interlaced> {};

TEST_P(PngInterlaced, PutsEveryPassPixelInItsPlace) {
    // Adam7 repeats every 8 pixels, so a side of 9 starts a second tile: the first pass then holds
    // four pixels, at columns and rows 0 and 8, instead of one.
    constexpr std::uint32_t kSide = 9;
    PngPicture picture{.width = kSide, .height = kSide, .depth = GetParam().depth, .type = GetParam().type};
    picture.interlaced = true;
    // Entry i is (i, 16 * i, 7), so that a pixel's colour tells its index; 16 * 15 = 240 still
    // fits a byte. The palette is filled for the other types too, whose expected pixels take
    // nothing from it.
    for (std::uint32_t i = 0; i < 16; ++i)
        picture.palette.push_back({std::uint8_t(i), std::uint8_t(16 * i), 7});
    std::vector<std::uint32_t> expected;
    for (std::uint16_t y = 0; y < kSide; ++y) {
        for (std::uint16_t x = 0; x < kSide; ++x) {
            switch (GetParam().type) {
                case kPngPalette:
                    // The index grows by 1 to the right and by 2 downwards, modulo 16, so a pixel
                    // put one column or one row off shows a wrong colour.
                    picture.samples.push_back(std::uint16_t((x + 2 * y) % 16));
                    // Multiplying by 0x00011000 puts the index in red and 16 times the index in
                    // green at once: index 5 gives 0xFF055007, which is palette entry (5, 80, 7).
                    expected.push_back(0xFF000007u | std::uint32_t((x + 2 * y) % 16) * 0x00011000u);
                    break;
                case kPngGrey:
                    // White only where x and y are both odd.
                    picture.samples.push_back(std::uint16_t((x * y) % 2));
                    expected.push_back((x * y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
                    break;
                case kPngRgb:
                    // The colour spells out the coordinates, so a failure shows where a misplaced
                    // pixel came from. The sum is at most 16, well within 8 bits.
                    picture.samples.insert(picture.samples.end(), {x, y, std::uint16_t(x + y)});
                    expected.push_back(0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8 |
                                       std::uint32_t(x + y));
                    break;
                default:  // 257 * v is v in 8 bits exactly
                    picture.samples.insert(picture.samples.end(),
                                           {std::uint16_t(257 * x), std::uint16_t(257 * y), 0, 65535});
                    expected.push_back(0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8);
                    break;
            }
        }
    }
    const PngByteVector file = pngFile(picture);
    const std::vector<std::uint32_t> decoded = pixelsOf(decodePng(file).pixels);
    EXPECT_EQ(decoded, expected);
    // The same decoded pixels are held against Qt as well. EXPECT does not stop the test, so if
    // both comparisons fail the decoder is the likely culprit, and if only the first does, the
    // expected values above are.
    EXPECT_EQ(decoded, qtPixelsOf(file));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngInterlaced, testing::ValuesIn(kInterlaced));

// ---- 16 bits, every value ------------------------------------------------------------------------------

// Every 16-bit value rounds as Qt rounded it, v * 255 / 65535 to the nearest, in grey and in each channel
// of RGBA, alpha included, without premultiplying.
TEST(PngReaderTest, EverySixteenBitValueRoundsToTheNearestEightBitOne) {
    // 256 x 256 is 65536 pixels, one for each value: v lands in row v / 256, column v % 256.
    PngPicture grey{.width = 256, .height = 256, .depth = 16, .type = kPngGrey};
    PngPicture rgba{.width = 256, .height = 256, .depth = 16, .type = kPngRgba};
    std::vector<std::uint32_t> expectedGrey;
    for (std::uint32_t v = 0; v < 65536; ++v) {
        grey.samples.push_back(std::uint16_t(v));
        // Adding 32767, half the divisor, before the truncating division rounds to the nearest:
        // 128 gives 65407 / 65535 = 0, and 129 gives 65662 / 65535 = 1. The divisor is odd, so
        // there are no ties, and the largest sum, 16744192, fits 32 bits.
        const std::uint32_t level = (v * 255 + 32767) / 65535;
        // The multiplication copies the level into red, green and blue: 0x80 becomes 0x808080.
        expectedGrey.push_back(0xFF000000u | level * 0x010101u);
        // The casts wrap to 16 bits. Since 7 and 13 are odd, v * 7 and v * 13 still pass through
        // each 16-bit value once, as ~v does, but in different orders, so the four channels of a
        // pixel rarely agree and a swapped channel shows.
        rgba.samples.insert(rgba.samples.end(), {std::uint16_t(v), std::uint16_t(~v), std::uint16_t(v * 7),
                                                 std::uint16_t(v * 13)});
    }
    EXPECT_EQ(pixelsOf(decodePng(pngFile(grey)).pixels), expectedGrey);
    EXPECT_EQ(pixelsOf(decodePng(pngFile(rgba)).pixels), qtPixelsOf(pngFile(rgba)));
}

// ---- Malformed files: refused or taken as Qt's reader did ----------------------------------------------

PngPicture smallRgb() { return row(8, kPngRgb, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }

// A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte check sum, so the sum starts at
// at + 8 + length. For IHDR, at offset 8 with 13 bytes of data, that is offset 29. The chunk must
// be in the file. XOR with a nonzero value changes the byte whatever it was.
PngByteVector spoiledCheckSum(PngByteVector file, const std::string& type) {
    const std::size_t at = pngChunkAt(file, type);
    const std::uint32_t length = std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
                                 std::uint32_t(file[at + 2]) << 8 | file[at + 3];
    file[at + 8 + length] ^= 0x55;
    return file;
}

// The case of the type's first letter decides the outcome for a chunk the reader does not know: a
// capital, as in ABCD, marks it critical and refuses the file, a small letter, as in abCD, lets it
// be skipped.
PngByteVector withChunkBeforeData(PngPicture picture, const std::string& type, PngByteVector data) {
    picture.before.push_back({type, std::move(data)});
    return pngFile(picture);
}

// The end chunk takes the last 12 bytes, so removing 4 takes only its check sum, while removing 20
// takes the whole chunk and reaches 8 bytes into the image data chunk. Removing more than the file
// holds would wrap the unsigned size.
PngByteVector cut(PngByteVector file, std::size_t removed) {
    file.resize(file.size() - removed);
    return file;
}

struct Malformed {
    const char* name;
    PngByteVector file;
    // How the reason of a refusal starts: the step that failed, then libpng's own words; nullptr when the
    // file is taken.
    const char* refusal;
};

void PrintTo(const Malformed& malformed, std::ostream* os) { *os << malformed.name; }

// The prefix for whatever fails ahead of the image data, not just IHDR: a missing palette and an
// unknown critical chunk before the data are reported with it too.
constexpr const char* kHeaderRefusal = "cabecera PNG ilegible (libpng: ";
constexpr const char* kDataRefusal = "datos de imagen PNG dañados o cortados (libpng: ";

const Malformed kMalformed[] = {
    {"image data cut in half",
     [] {
         // The compressed stream is halved before it is wrapped in a chunk, so the file still runs
         // to its end chunk and only the stream inside is short. The next case cuts the file
         // itself.
         const PngByteVector data = deflated(pngRawData(smallRgb()));
         return pngFile(smallRgb(),
                        PngByteVector(data.begin(), data.begin() + std::ptrdiff_t(data.size() / 2)));
     }(),
     kDataRefusal},
    {"the file cut inside the image data", cut(pngFile(smallRgb()), 20), kDataRefusal},
    {"the end chunk's check sum missing", cut(pngFile(smallRgb()), 4), nullptr},
    {"a wrong check sum on the header", spoiledCheckSum(pngFile(smallRgb()), "IHDR"), kHeaderRefusal},
    {"a wrong check sum on the image data", spoiledCheckSum(pngFile(smallRgb()), "IDAT"), kDataRefusal},
    {"a wrong check sum on a text chunk",
     spoiledCheckSum(withChunkBeforeData(smallRgb(), "tEXt", {'a', 0, 'b'}), "tEXt"), nullptr},
    {"an unknown critical chunk", withChunkBeforeData(smallRgb(), "ABCD", {1, 2}), kHeaderRefusal},
    {"an unknown ancillary chunk", withChunkBeforeData(smallRgb(), "abCD", {1, 2}), nullptr},
    {"a palette picture without a palette", pngFile(row(8, kPngPalette, {0, 0})), kHeaderRefusal},
    {"a header of width 0",
     [] {
         // Put together chunk by chunk, with no image data at all; the expected reason shows that
         // the width is rejected before the missing data matter.
         PngByteVector file = pngSignature();
         const PngByteVector header = pngHeaderChunk(0, 1, 8, kPngRgb, false);
         file.insert(file.end(), header.begin(), header.end());
         const PngByteVector rest = pngChunk("IEND", PngByteVector{});
         file.insert(file.end(), rest.begin(), rest.end());
         return file;
     }(),
     kHeaderRefusal},
    {"16 bits in a palette picture", pngFile(withPalette(row(16, kPngPalette, {0}), {kRed})), kHeaderRefusal},
    {"bytes after the end chunk",
     [] {
         PngByteVector file = pngFile(smallRgb());
         file.insert(file.end(), {1, 2, 3});
         return file;
     }(),
     nullptr},
    {"image data inflating to fewer rows than the header claims",
     [] {
         // Two rows of 10 bytes are promised, a filter byte and 9 samples each, but the stream is
         // made from the one-row picture and ends after 10.
         PngPicture taller = smallRgb();
         taller.height = 2;
         return pngFile(taller, deflated(pngRawData(smallRgb())));
     }(),
     kDataRefusal},
};

class PngMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(PngMalformed, IsRefusedSayingWhereOrTakenAsQtsReaderDid) {
    const PngByteVector& file = GetParam().file;
    // An empty string stands for a file that was taken, which the else branch below relies on.
    const std::string refusal = refusalOf([&] { decodePng(file); });
    const bool refused = GetParam().refusal != nullptr;
    if (refused) {
        const std::string start = GetParam().refusal;
        // libpng's own words are not pinned, as they may change between its versions. The size
        // check asks for at least one character between the prefix and the closing bracket, so an
        // empty message fails.
        EXPECT_TRUE(refusal.starts_with(start) && refusal.ends_with(")") && refusal.size() > start.size() + 1)
            << refusal;
    } else {
        EXPECT_EQ(refusal, "");
    }
    // Checked for taken and refused files alike: Qt must give a null image exactly when a refusal
    // is expected. The pixels of the taken files are not compared here.
    EXPECT_EQ(QImage::fromData(byteArrayOf(file), "PNG").isNull(), refused) << "Qt's reader differs";
}

INSTANTIATE_TEST_SUITE_P(Files, PngMalformed, testing::ValuesIn(kMalformed));

// ---- Through the loader --------------------------------------------------------------------------------

// A PNG from the clipboard is read as a file's content is, opacity known from its kind.
TEST(PngReaderTest, AClipboardPngIsReadByTheSameReader) {
    const Picture opaque = readPicture(byteArrayOf(pngFile(smallRgb())));
    EXPECT_TRUE(opaque.isOpaque());
    // The third pixel, from samples 7, 8 and 9, with the alpha filled in as 0xFF.
    EXPECT_EQ(opaque.pixels().pixel(2, 0), 0xFF070809u);
    const Picture translucent = readPicture(byteArrayOf(pngFile(row(8, kPngRgba, {1, 2, 3, 4}))));
    EXPECT_FALSE(translucent.isOpaque());
    // The colour comes back as stored beside an alpha of 4; premultiplied, 1, 2 and 3 would all
    // have shrunk to 0.
    EXPECT_EQ(translucent.pixels().pixel(0, 0), 0x04010203u);
}

TEST(PngReaderTest, AHeaderBeyondTheSizeGuardIsOutOfMemory) {
    PngPicture wide = smallRgb();
    // Only the header claims this width: the image data are a single deflated zero byte. Getting
    // kOutOfMemory rather than an error about broken data therefore needs the size to be judged
    // before the image data are read.
    wide.width = 70000;
    EXPECT_EQ(errorNumberOf([&] { readPicture(byteArrayOf(pngFile(wide, deflated({0})))); }), kOutOfMemory);
}

}  // namespace
}  // namespace lumbra
