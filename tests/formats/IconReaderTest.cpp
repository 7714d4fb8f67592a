#include "formats/IconReader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/ByteSpan.h"
#include "pictures/PictureLoader.h"
#include "runtime/RuntimeError.h"
#include "support/BmpBytes.h"
#include "support/CodecRefusal.h"
#include "support/ErrorNumberOf.h"
#include "support/IconBytes.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

// ---- Pictures as text ----------------------------------------------------------------------------------

std::string hex(const std::vector<std::uint32_t>& pixels) {
    std::string text;
    for (const std::uint32_t pixel : pixels) {
        char one[10];
        std::snprintf(one, sizeof one, "%08x ", pixel);
        text += one;
    }
    return text;
}

// A 2 x 2 picture's pixels: top left, top right, bottom left, bottom right.
std::string corners(const Picture& picture) {
    if (picture.width() != 2 || picture.height() != 2)
        return std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    const Surface& p = picture.pixels();
    return hex({p.pixel(0, 0), p.pixel(1, 0), p.pixel(0, 1), p.pixel(1, 1)});
}

// ---- Bitmap images: every header size and depth, with their masks --------------------------------------

// Palettes hold every entry their depth allows, so that a 12-byte header, which cannot say how many it
// holds, finds its pixels after them.
std::vector<std::uint32_t> fullPalette(int bits) {
    std::vector<std::uint32_t> palette(std::size_t{1} << bits, 0);
    const std::uint32_t first[] = {0x102030, 0xA0B0C0, 0x405060};
    for (std::size_t i = 0; i < std::min<std::size_t>(palette.size(), 3); ++i) palette[i] = first[i];
    return palette;
}

// The mask of every case below sets the top left and bottom right pixels.
const ByteVector kMaskBottom = {0x40}, kMaskTop = {0x80};

struct BitmapCase {
    const char* name;
    int bits;
    ByteVector bottomRow, topRow;  // stored bottom-up
    std::vector<ByteVector> mask;  // its rows as stored, bottom-up
    const char* expected;          // top left, top right, bottom left, bottom right
};

const BitmapCase kBitmapCases[] = {
    {"1 bit", 1, {0x80}, {0x40}, {kMaskBottom, kMaskTop}, "00000000 ffa0b0c0 ffa0b0c0 00000000 "},
    {"4 bits", 4, {0x21}, {0x12}, {kMaskBottom, kMaskTop}, "00000000 ff405060 ff405060 00000000 "},
    {"8 bits", 8, {2, 0}, {1, 2}, {kMaskBottom, kMaskTop}, "00000000 ff405060 ff405060 00000000 "},
    {"24 bits",
     24,
     {0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0},
     {0x60, 0x50, 0x40, 3, 2, 1},
     {kMaskBottom, kMaskTop},
     "00000000 ff010203 ff102030 00000000 "},
    {"24 bits, the mask cut after its first row",
     24,
     {0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0},
     {0x60, 0x50, 0x40, 3, 2, 1},
     {kMaskBottom},
     "ff405060 ff010203 ff102030 00000000 "},
    {"24 bits, no mask at all",
     24,
     {0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0},
     {0x60, 0x50, 0x40, 3, 2, 1},
     {},
     "ff405060 ff010203 ff102030 ffa0b0c0 "},
    // Its own alpha, the mask not looked at: the masked top left pixel keeps its colour at alpha 0, the
    // masked bottom right one its alpha 0x80.
    {"32 bits with alpha",
     32,
     {0x30, 0x20, 0x10, 0xFF, 0xC0, 0xB0, 0xA0, 0x80},
     {0x60, 0x50, 0x40, 0x00, 3, 2, 1, 0x40},
     {kMaskBottom, kMaskTop},
     "00405060 40010203 ff102030 80a0b0c0 "},
    {"32 bits whose every alpha is 0, drawn by the mask",
     32,
     {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0},
     {0x60, 0x50, 0x40, 0, 3, 2, 1, 0},
     {kMaskBottom, kMaskTop},
     "00000000 ff010203 ff102030 00000000 "},
};

struct BitmapHeaderCase {
    const BitmapCase* bitmap;
    std::uint32_t headerSize;
};

void PrintTo(const BitmapHeaderCase& c, std::ostream* os) { *os << c.bitmap->name << ", " << c.headerSize; }

// Each case under every header size; the 12-byte OS/2 header knows no 32-bit pixels.
std::vector<BitmapHeaderCase> bitmapHeaderCases() {
    std::vector<BitmapHeaderCase> cases;
    for (const BitmapCase& bitmap : kBitmapCases)
        for (const std::uint32_t size : {12u, 40u, 52u, 56u, 108u, 124u})
            if (size != 12 || bitmap.bits != 32) cases.push_back({&bitmap, size});
    return cases;
}

BmpFile twoByTwo(const BitmapCase& c, std::uint32_t headerSize) {
    ByteVector pixels = paddedRows({c.bottomRow, c.topRow});
    for (const ByteVector& row : c.mask) {
        const ByteVector padded = paddedRows({row});
        pixels.insert(pixels.end(), padded.begin(), padded.end());
    }
    return {.headerSize = headerSize,
            .width = 2,
            .height = 4,
            .bitsPerPixel = std::uint32_t(c.bits),
            .palette = c.bits <= 8 ? fullPalette(c.bits) : std::vector<std::uint32_t>{},
            .pixels = pixels};
}

class IconBitmapImage : public testing::TestWithParam<BitmapHeaderCase> {};

TEST_P(IconBitmapImage, ShowsItsPixelsWithTheMaskApplied) {
    const BitmapCase& c = *GetParam().bitmap;
    const QByteArray icon =
        iconFile({{2, std::uint32_t(c.bits), iconBitmap(twoByTwo(c, GetParam().headerSize))}});
    EXPECT_EQ(corners(readPicture(icon)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryHeader, IconBitmapImage, testing::ValuesIn(bitmapHeaderCases()));

// Some writers put a version 5 header's colour profile right after the pixels, where the mask belongs.
TEST(IconBitmap, AColourProfileWhereTheMaskBelongsIsNoMask) {
    const BitmapCase& masked24 = kBitmapCases[3];  // 24 bits, the mask whole
    QByteArray bitmap = iconBitmap(twoByTwo(masked24, 124));
    const QByteArray colourSpace("DEBM", 4);    // 'MBED', little-endian: a profile is embedded
    const std::uint32_t profile = 124 + 2 * 8;  // from the header's start: right after the two rows
    bitmap.replace(56, 4, colourSpace);
    for (int i = 0; i < 4; ++i) bitmap[112 + i] = char(profile >> (8 * i));
    EXPECT_EQ(corners(readPicture(iconFile({{2, 24, bitmap}}))), "ff405060 ff010203 ff102030 ffa0b0c0 ");
}

struct RefusedBitmap {
    const char* name;
    BmpFile bitmap;
    std::string reason;
};

void PrintTo(const RefusedBitmap& c, std::ostream* os) { *os << c.name; }

const RefusedBitmap kRefusedBitmaps[] = {
    // Two rows of 24-bit pixels take 8 bytes and 6 more for the last row, its padding left out.
    {"colour rows cut short",
     {.width = 2, .height = 4, .pixels = paddedRows({{1, 2, 3, 4, 5, 6}})},
     "píxeles cortados: 8 bytes de 14"},
    {"RLE8 pixels, whose mask nothing places",
     {.width = 2,
      .height = 4,
      .bitsPerPixel = 8,
      .compression = 1,
      .coloursUsed = 1,
      .palette = {0xFF},
      .pixels = {0, 1}},
     "imagen de icono comprimida no admitida"},
    {"a height of one row, half of which is no row",
     {.width = 2, .height = 1, .pixels = paddedRows({{1, 2, 3, 4, 5, 6}, {0}})},
     "altura 0"},
    {"two colour planes",
     {.width = 2, .height = 4, .planes = 2, .pixels = ByteVector(40, 0)},
     "2 planos de color, no 1"},
    {"an unknown compression",
     {.width = 2, .height = 4, .compression = 56832, .pixels = ByteVector(40, 0)},
     "compresión 56832 desconocida"},
};

class IconRefusedBitmap : public testing::TestWithParam<RefusedBitmap> {};

TEST_P(IconRefusedBitmap, IsAnInvalidPictureThatSaysWhy) {
    const RuntimeError failure = failureOf([&] {
        readPicture(iconFile({{2, 24, iconBitmap(GetParam().bitmap)}}));
    });
    EXPECT_EQ(failure.number, kInvalidPicture);
    EXPECT_EQ(failure.reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, IconRefusedBitmap, testing::ValuesIn(kRefusedBitmaps));

TEST(IconBitmap, ClaimingMoreThanTheGuardAllowsIsOutOfMemory) {
    const BmpFile huge{.width = 70000, .height = 4, .pixels = ByteVector(64, 0)};
    EXPECT_EQ(errorNumberOf([&] { readPicture(iconFile({{0, 24, iconBitmap(huge)}})); }), kOutOfMemory);
}

// ---- The choice of image -------------------------------------------------------------------------------

// A 2 x 2 image of one colour (0xRRGGBB) at this depth, its mask clear.
QByteArray solidBitmap(int bits, std::uint32_t colour) {
    const ByteVector bgr = {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)};
    ByteVector row(bits <= 8 ? 1 : 0, 0);
    for (int x = 0; x < 2 && bits > 8; ++x) {
        row.insert(row.end(), bgr.begin(), bgr.end());
        if (bits == 32) row.push_back(0xFF);
    }
    return iconBitmap({.width = 2,
                       .height = 4,
                       .bitsPerPixel = std::uint32_t(bits),
                       .palette = bits <= 8 ? std::vector<std::uint32_t>(std::size_t{1} << bits, colour)
                                            : std::vector<std::uint32_t>{},
                       .pixels = paddedRows({row, row, {0}, {0}})});
}

QByteArray solidPng(int side, QRgb colour) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Choice {
    const char* name;
    std::vector<IconImage> images;
    int type;
    std::uint32_t shown;  // the colour of the image that shows
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

const Choice kChoices[] = {
    {"the most pixels the directory names, whatever their depth",
     {{16, 32, solidBitmap(32, 0x111111)},
      {32, 4, solidBitmap(4, 0x222222)},
      {24, 32, solidBitmap(32, 0x333333)}},
     1,
     0x222222},
    {"of those, the most bits",
     {{32, 8, solidBitmap(8, 0x111111)},
      {32, 24, solidBitmap(24, 0x222222)},
      {32, 4, solidBitmap(4, 0x333333)}},
     1,
     0x222222},
    {"of those, the first in the directory",
     {{32, 8, solidBitmap(8, 0x111111)}, {32, 8, solidBitmap(8, 0x222222)}},
     1,
     0x111111},
    {"a bitmap before a PNG image of fewer pixels",
     {{16, 32, solidPng(16, 0xFF111111)}, {48, 24, solidBitmap(24, 0x222222)}},
     1,
     0x222222},
    {"bits the directory leaves 0 are those of the bitmap's header",
     {{32, 0, solidBitmap(4, 0x111111)}, {32, 0, solidBitmap(8, 0x222222)}},
     1,
     0x222222},
    // A cursor keeps its hot spot where an icon names bits: a hot spot y of 40 is no depth.
    {"a cursor's depth is its images'",
     {{32, 40, solidBitmap(4, 0x111111), 3}, {32, 0, solidBitmap(32, 0x222222), 3}},
     2,
     0x222222},
    {"the same entries in an icon go by the directory's bits",
     {{32, 40, solidBitmap(4, 0x111111)}, {32, 0, solidBitmap(32, 0x222222)}},
     1,
     0x111111},
    {"the richest broken, the next one shows",
     {{48, 32, solidBitmap(32, 0x111111).left(50)}, {32, 32, solidBitmap(32, 0x222222)}},
     1,
     0x222222},
};

class IconChoice : public testing::TestWithParam<Choice> {};

TEST_P(IconChoice, ShowsTheRichestImageThatDecodes) {
    const Picture picture = readPicture(iconFile(GetParam().images, GetParam().type));
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_EQ(hex({picture.pixels().pixel(0, 0)}), hex({0xFF000000u | GetParam().shown}));
}

INSTANTIATE_TEST_SUITE_P(Images, IconChoice, testing::ValuesIn(kChoices));

// ---- Directories that do not hold together -------------------------------------------------------------

QByteArray withCount(QByteArray icon, std::uint16_t count) {
    icon[4] = char(count);
    icon[5] = char(count >> 8);
    return icon;
}

const QByteArray kGood = solidBitmap(24, 0x00FF00);

struct BadDirectory {
    const char* name;
    std::function<QByteArray()> file;
    const char* reason;  // of the invalid picture; nullptr: the good image shows, the bad entry passed over
};

void PrintTo(const BadDirectory& c, std::ostream* os) { *os << c.name; }

const BadDirectory kBadDirectories[] = {
    {"a count the file has no room for",
     [] {
         return withCount(iconFile({{2, 24, kGood}}), 0xFFFF);
     },
     "directorio de icono más largo que el archivo"},
    {"a count of 0",
     [] {
         return withCount(iconFile({{2, 24, kGood}}), 0);
     },
     "directorio de icono sin imágenes"},
    {"only an image past the end",
     [] {
         return iconFile({{2, 24, kGood, 1, {}, 4000}});
     },
     "ninguna imagen del icono está dentro del archivo"},
    {"an image past the end",
     [] {
         return iconFile({{48, 24, solidBitmap(24, 0xFF0000), 1, {}, 4000}, {2, 24, kGood}});
     },
     nullptr},
    {"an image running past the end",
     [] {
         return iconFile({{48, 24, solidBitmap(24, 0xFF0000), 1, 4000}, {2, 24, kGood}});
     },
     nullptr},
    {"an image of 0 bytes",
     [] {
         return iconFile({{48, 24, solidBitmap(24, 0xFF0000), 1, 0}, {2, 24, kGood}});
     },
     nullptr},
    {"an image overlapping the directory",
     [] {
         return iconFile({{48, 24, solidBitmap(24, 0xFF0000), 1, {}, 6}, {2, 24, kGood}});
     },
     nullptr},
};

class IconBadDirectory : public testing::TestWithParam<BadDirectory> {};

TEST_P(IconBadDirectory, IsRefusedOrPassesOverTheBadEntry) {
    const QByteArray file = GetParam().file();
    if (GetParam().reason != nullptr) {
        const RuntimeError failure = failureOf([&] { readPicture(file); });
        EXPECT_EQ(failure.number, kInvalidPicture);
        EXPECT_EQ(failure.reason, GetParam().reason);
        return;
    }
    EXPECT_EQ(corners(readPicture(file)), "ff00ff00 ff00ff00 ff00ff00 ff00ff00 ");
}

INSTANTIATE_TEST_SUITE_P(Directories, IconBadDirectory, testing::ValuesIn(kBadDirectories));

// ---- Bounded work --------------------------------------------------------------------------------------

// An icon of `count` entries, each 256 x 256 and 32 bits as its directory says, entry i holding image(i).
QByteArray iconOfEntries(int count, const std::function<QByteArray(int)>& image) {
    std::vector<IconImage> images;
    for (int i = 0; i < count; ++i) images.push_back({0, 32, image(i)});
    return iconFile(images);
}

// Entries whose directory says they share their data, all pointing at the first entry's image.
QByteArray iconSharingOneImage(int count, const QByteArray& image) {
    std::vector<IconImage> images;
    const std::uint32_t first = 6 + 16 * std::uint32_t(count);
    for (int i = 0; i < count; ++i)
        images.push_back({0, 32, i == 0 ? image : QByteArray(), 1, std::uint32_t(image.size()), first});
    return iconFile(images);
}

// A PNG decoder that counts its calls and refuses each, naming the call ("call 1", "call 2"...), or as too
// large to hold the streams that `tooLarge` picks.
struct CountingDecoder {
    int calls = 0;
    std::function<bool(std::span<const std::uint8_t>)> tooLarge = [](auto) { return false; };

    IconPngDecoder decoder() {
        return [this](std::span<const std::uint8_t> stream) -> Picture {
            ++calls;
            if (tooLarge(stream)) throw PictureTooLarge();
            refusePicture("call " + std::to_string(calls));
        };
    }
};

TEST(IconBound, ImageDataSharedByEveryEntryAreDecodedOnce) {
    const QByteArray icon = iconSharingOneImage(255, kPngSignature + QByteArray("broken"));
    CountingDecoder png;
    EXPECT_EQ(refusalOf([&] { readIcon(bytesOf(icon), png.decoder()); }), "call 1");
    EXPECT_EQ(png.calls, 1);
}

// The first failure is the one thrown again, reason and all.
TEST(IconBound, NoImageIsTriedAfterThreeHaveFailed) {
    const QByteArray icon = iconOfEntries(
        255, [](int i) { return kPngSignature + QByteArray::number(i).rightJustified(4, '0'); });
    CountingDecoder png;
    EXPECT_EQ(refusalOf([&] { readIcon(bytesOf(icon), png.decoder()); }), "call 1");
    EXPECT_EQ(png.calls, 3);
}

// The richest image's failure is the one that counts: a genuine image too large to hold stays so.
TEST(IconBound, TheRichestImagesFailureIsRaised) {
    const QByteArray icon = iconFile({{16, 32, kPngSignature + "small"}, {0, 32, kPngSignature + "richest"}});
    CountingDecoder png;
    png.tooLarge = [](std::span<const std::uint8_t> stream) {
        return stream.size() == std::size_t(kPngSignature.size()) + 7;
    };
    EXPECT_EQ(refusalOf([&] { readIcon(bytesOf(icon), png.decoder()); }), kTooLargeToHold);
    EXPECT_EQ(png.calls, 2);
}

// A 1-bit grey PNG of side x side whose image data stop a row short: libpng decodes every row before it
// finds out.
QByteArray pngARowShort(std::uint32_t side) {
    QByteArray header(13, '\0');
    putBigEndian32(header, 0, side);
    putBigEndian32(header, 4, side);
    header[8] = 1;  // one bit a pixel, grey
    const QByteArray rows(qsizetype(1 + (side + 7) / 8) * (side - 1), '\0');
    return kPngSignature + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(rows).mid(4)) +
           pngChunk("IEND", {});
}

// 255 entries naming one 16000 x 16000 image that does not decode took 61 s, one decode each; now one
// decode. The bound leaves room for sanitizers on a loaded machine.
TEST(IconBound, AnIconListingOneBrokenHugeImage255TimesEndsInSeconds) {
    const QByteArray icon = iconSharingOneImage(255, pngARowShort(16000));
    ASSERT_LT(icon.size(), 1 << 20);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(errorNumberOf([&] { readPicture(icon); }), kInvalidPicture);
    EXPECT_LT(timer.elapsed(), 10000);
}

}  // namespace
}  // namespace lumbra
