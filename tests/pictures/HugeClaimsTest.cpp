#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "support/BmpBytes.h"
#include "support/ByteArrays.h"
#include "support/IconBytes.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

// Pictures whose few bytes claim sizes that no file of theirs backs, each loaded by a process of its own
// with 4 GB of address space: every one ends in an error the program shows (7 out of memory, 481 invalid
// picture), or, at the guard's very limit, in the picture; never in a crash or an exhausted machine.
constexpr qint64 kAddressSpace = qint64{4} << 30;

// ---- Files that claim more than they hold --------------------------------------------------------------

// An 8 x 8 picture as Qt writes it in the format.
QByteArray writtenByQt(const char* format) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 40, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void putBigEndian(QByteArray& bytes, qsizetype at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = char(value >> (8 * (count - 1 - i)));
}

// Qt's PNG with its header saying width x height, and that header's check sum to match.
QByteArray pngClaiming(std::uint32_t width, std::uint32_t height) {
    QByteArray png = writtenByQt("PNG");
    constexpr qsizetype kHeaderChunk = 12;  // after the signature and the chunk's length
    putBigEndian(png, kHeaderChunk + 4, width, 4);
    putBigEndian(png, kHeaderChunk + 8, height, 4);
    putBigEndian(png, kHeaderChunk + 17, crc32(png.mid(kHeaderChunk, 17)), 4);
    return png;
}

// Qt's PNG with a text chunk after its header that claims a gigabyte and holds a few bytes.
QByteArray pngWithHugeText() {
    QByteArray png = writtenByQt("PNG");
    QByteArray text("\0\0\0\0tEXtComment\0", 16);
    putBigEndian(text, 0, 1u << 30, 4);
    constexpr qsizetype kAfterHeaderChunk = 8 + 25;
    return png.insert(kAfterHeaderChunk, text);
}

// Qt's JPEG with its frame header saying width x height.
QByteArray jpegClaiming(std::uint16_t width, std::uint16_t height) {
    QByteArray jpeg = writtenByQt("JPEG");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// A GIF whose logical screen is width x height and whose one frame is a single pixel.
QByteArray gifOnScreen(std::uint16_t width, std::uint16_t height) {
    LittleEndianBytes gif;
    gif.u8('G').u8('I').u8('F').u8('8').u8('9').u8('a').u16(width).u16(height).u8(0x80).u8(0).u8(0);
    gif.u8(0).u8(0).u8(0).u8(255).u8(255).u8(255);     // two colours
    gif.u8(0x2C).u16(0).u16(0).u16(1).u16(1).u8(0);    // the frame
    gif.u8(2).u8(2).u8(0x44).u8(0x01).u8(0).u8(0x3B);  // its pixel, the end
    return byteArrayOf(gif.bytes());
}

// An icon or cursor file of one image, whose directory leaves the size to the image itself.
QByteArray iconHolding(const QByteArray& image, int type = 1) { return iconFile({{0, 32, image}}, type); }

// The BMP header of an icon image: 32 bits a pixel, the height counting the mask's rows too.
QByteArray iconBitmapClaiming(std::int32_t width, std::int32_t height) {
    LittleEndianBytes header;
    header.u32(40).u32(std::uint32_t(width)).u32(std::uint32_t(height) * 2).u16(1).u16(32);
    header.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    return byteArrayOf(header.bytes()) + QByteArray(64, '\x7F');
}

// A placeable metafile whose box is right x bottom units at `unitsPerInch` units an inch.
QByteArray placeableMetafile(std::int16_t right, std::int16_t bottom, std::uint16_t unitsPerInch) {
    LittleEndianBytes placeable;
    placeable.u32(0x9AC6CDD7u).u16(0).u16(0).u16(0).u16(std::uint16_t(right)).u16(std::uint16_t(bottom));
    placeable.u16(unitsPerInch).u32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < placeable.bytes().size(); i += 2)
        checksum ^= std::uint16_t(placeable.bytes()[i] | placeable.bytes()[i + 1] << 8);
    placeable.u16(checksum);
    LittleEndianBytes metafile;
    metafile.u16(1).u16(9).u16(0x300).u32(9 + 4 + 3).u16(0).u32(4).u16(0);  // header
    metafile.u32(4).u16(0x0102).u16(1);                                     // SETBKMODE transparent
    metafile.u32(3).u16(0);                                                 // the end
    return byteArrayOf(placeable.bytes()) + byteArrayOf(metafile.bytes());
}

BmpFile rle8EndingAtOnce(std::int32_t width, std::int32_t height) {
    return {.width = width,
            .height = height,
            .bitsPerPixel = 8,
            .compression = 1,
            .palette = {0xFFFFFF},
            .pixels = {0, 1}};
}

// ---- The cases -----------------------------------------------------------------------------------------

struct HugeClaim {
    const char* name;
    std::function<QByteArray()> file;
    std::set<std::string> outcomes;  // what load_under_limit may print
};

void PrintTo(const HugeClaim& claim, std::ostream* os) { *os << claim.name; }

const std::string kOutOfMemory = "error 7";
const std::string kInvalid = "error 481";

const HugeClaim kHugeClaims[] = {
    {"a 24-bit BMP of 65535 x 65535 in a few bytes",
     [] { return byteArrayOf(BmpFile{.width = 65535, .height = 65535}.bytes()); },
     {kOutOfMemory}},
    {"a BMP 65536 pixels wide",
     [] { return byteArrayOf(BmpFile{.width = 65536, .height = 1}.bytes()); },
     {kOutOfMemory}},
    {"a top-down BMP of 2^31 rows",
     [] { return byteArrayOf(BmpFile{.width = 1, .height = INT_MIN}.bytes()); },
     {kOutOfMemory, kInvalid}},
    {"a 24-bit BMP at the guard's limit with one row of pixels",
     [] {
         return byteArrayOf(
             BmpFile{.width = 65535, .height = 4096, .pixels = ByteVector(65535 * 3 + 3, 0)}.bytes());
     },
     {kInvalid}},
    {"an RLE8 BMP at the guard's limit (65535 x 4096) that ends at once",
     [] { return byteArrayOf(rle8EndingAtOnce(65535, 4096).bytes()); },
     {"loaded 65535 x 4096"}},
    {"an RLE8 BMP a row past the guard that ends at once",
     [] { return byteArrayOf(rle8EndingAtOnce(65535, 4097).bytes()); },
     {kOutOfMemory}},
    {"a PNG of 65535 x 65535", [] { return pngClaiming(65535, 65535); }, {kOutOfMemory}},
    {"a PNG at the guard's limit with the data of 8 x 8",
     [] { return pngClaiming(65535, 4096); },
     {kInvalid}},
    {"a PNG whose text chunk claims a gigabyte", [] { return pngWithHugeText(); }, {kInvalid}},
    {"an icon whose PNG has a text chunk that claims a gigabyte",
     [] { return iconHolding(pngWithHugeText()); },
     {kInvalid}},
    {"a JPEG of 65500 x 65500, the largest libjpeg reads",
     [] { return jpegClaiming(65500, 65500); },
     {kOutOfMemory}},
    {"a GIF on a screen of 65535 x 65535 with a frame of one pixel",
     [] { return gifOnScreen(65535, 65535); },
     {kOutOfMemory}},
    {"a GIF on a screen of 20000 x 20000 with a frame of one pixel",
     [] { return gifOnScreen(20000, 20000); },
     {kOutOfMemory}},
    {"an icon whose PNG claims 65535 x 65535",
     [] { return iconHolding(pngClaiming(65535, 65535)); },
     {kOutOfMemory, kInvalid}},
    {"a cursor whose bitmap claims 65535 x 65535",
     [] { return iconHolding(iconBitmapClaiming(65535, 65535), 2); },
     {kOutOfMemory, kInvalid}},
    {"a placeable metafile of 32767 inches square",
     [] { return placeableMetafile(32767, 32767, 1); },
     {kOutOfMemory}},
};

class HugeClaimUnderLimit : public testing::TestWithParam<HugeClaim> {};

TEST_P(HugeClaimUnderLimit, EndsInOutOfMemoryOrInvalidPictureNeverInACrash) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit of 4 GB can hold it.";
#endif
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("claim")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file());
    file.close();

    QProcess child;
    child.start(QStringLiteral(LUMBRA_LOAD_UNDER_LIMIT), {QString::number(kAddressSpace), file.fileName()});
    ASSERT_TRUE(child.waitForFinished(60000)) << "still loading after a minute";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    const std::string outcome = child.readAllStandardOutput().trimmed().toStdString();
    EXPECT_TRUE(GetParam().outcomes.contains(outcome)) << outcome;
}

INSTANTIATE_TEST_SUITE_P(Limits, HugeClaimUnderLimit, testing::ValuesIn(kHugeClaims));

// A genuine GIF within the guard, on a screen of 12000 x 12000 (576 MB as Qt decodes it), loaded with 400 MB
// of address space: Qt's allocation fails, and the picture is out of memory (7), not invalid (481), though
// the frame the reader names is one pixel.
TEST(GenuinePictureUnderLimit, IsOutOfMemoryWhenItsPixelsCannotBeHeld) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit of 400 MB can hold it.";
#endif
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("screen.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gifOnScreen(12000, 12000));
    file.close();

    QProcess child;
    child.start(QStringLiteral(LUMBRA_LOAD_UNDER_LIMIT),
                {QString::number(qint64{400} << 20), file.fileName()});
    ASSERT_TRUE(child.waitForFinished(60000)) << "still loading after a minute";
    EXPECT_EQ(child.readAllStandardOutput().trimmed().toStdString(), "error 7");
}

}  // namespace
}  // namespace lumbra
