/*
 * Checks the program's pictures both as the pixmaps the program loads and as the icon files the
 * build makes under LUMBRA_ICON_DIR. The table kPictures feeds the test of size, colours and mask
 * as well as the search for repeats. The .ico file is first walked field by field from its raw
 * bytes, then read back through Qt's decoders together with the PNG files. Images compared whole
 * go through normalised first.
 */
#include "shell/Artwork.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QList>
#include <QSet>
#include <QString>

namespace lumbra {
namespace {

// The standard 16-colour VGA palette, which the 32x32 program picture keeps to.
const QSet<QRgb> kStandardColours = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Transparent pixels compare equal whatever colour a decoder leaves in them.
QImage normalised(const QImage& image) {
    // QImage's == wants both sides in one format, and ARGB32 also keeps colour and alpha apart. A
    // clear pixel held as 0x00FFFFFF becomes 0, while a pixel with any alpha keeps its value.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(result.pixel(x, y)) == 0) result.setPixel(x, y, 0);
        }
    }
    return result;
}

struct PictureCase {
    const char* name;
    // A function and not a ready pixmap: the table is built before main, and a QPixmap needs the
    // application object to exist.
    QPixmap (*load)();
    int size;
    bool transparent;
    bool standardColoursOnly;
};

const PictureCase kPictures[] = {
    {"command1", [] { return buttonArt(1); }, 21, true, false},
    {"command2", [] { return buttonArt(2); }, 19, true, false},
    {"command3", [] { return buttonArt(3); }, 19, true, false},
    {"command4", [] { return buttonArt(4); }, 19, true, false},
    {"command5", [] { return buttonArt(5); }, 19, true, false},
    {"command6", [] { return buttonArt(6); }, 19, false, false},
    {"command7", [] { return buttonArt(7); }, 19, true, false},
    {"command8", [] { return buttonArt(8); }, 19, true, false},
    {"program32", programArt32, 32, true, true},
    {"program16", programArt16, 16, true, false},
};

// GoogleTest finds this by the argument's namespace. Without it, a failing case would be printed
// as raw bytes.
void PrintTo(const PictureCase& picture, std::ostream* os) { *os << picture.name; }

class PictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, LoadsAtItsSizeWithSixteenColoursAtMostAndTheRightMask) {
    const PictureCase& picture = GetParam();
    const QPixmap pixmap = picture.load();
    ASSERT_FALSE(pixmap.isNull()) << "the picture did not load";
    EXPECT_EQ(pixmap.size(), QSize(picture.size, picture.size));
    EXPECT_EQ(pixmap.hasAlpha(), picture.transparent);

    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Clear pixels are counted apart, so a masked picture may use sixteen colours besides its
    // transparency.
    QSet<QRgb> opaqueColours;
    int transparentPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A one-bit mask, such as the icon file holds, knows only clear and opaque, so any
            // alpha in between is a failure.
            ASSERT_TRUE(qAlpha(pixel) == 0 || qAlpha(pixel) == 255) << "at " << x << "," << y;
            if (qAlpha(pixel) == 0)
                ++transparentPixels;
            else
                opaqueColours.insert(pixel);
        }
    }
    EXPECT_LE(opaqueColours.size(), 16);
    // hasAlpha above tells only that the pixmap can hold transparency; this count shows whether
    // some pixel really is clear.
    EXPECT_EQ(transparentPixels > 0, picture.transparent);
    if (picture.standardColoursOnly) {
        // qRgb sets the alpha to 255, as in the opaque pixels gathered above, so the values can be
        // looked up whole.
        for (const QRgb colour : opaqueColours) {
            EXPECT_TRUE(kStandardColours.contains(colour)) << std::hex << colour << " is no standard colour";
        }
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllPictures, PictureTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(Pictures, EachPictureIsItsOwn) {
    QList<QImage> seen;
    for (const PictureCase& picture : kPictures) {
        const QImage image = normalised(picture.load().toImage());
        // Images of different sizes are never equal, so a picture can only repeat one of its own
        // size.
        EXPECT_FALSE(seen.contains(image)) << picture.name << " repeats an earlier picture";
        seen.append(image);
    }
}

TEST(Pictures, CommandNumbersOutsideTheButtonsHaveNoPicture) {
    EXPECT_TRUE(buttonArt(0).isNull());
    EXPECT_TRUE(buttonArt(kButtonArtCount + 1).isNull());
}

TEST(Pictures, ProgramIconOffersBothSizes) {
    const QList<QSize> sizes = programIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

// A file that cannot be opened comes back as an empty array, which the caller has to check for.
QByteArray iconFileBytes() {
    QFile file(QStringLiteral(LUMBRA_ICON_DIR "/lumbra.ico"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes in one bitmap row, padded to a multiple of four. Sixteen pixels at 4 bits are 64 bits: (64
// + 31) / 32 * 4 = 8 bytes. At 1 bit they still take (16 + 31) / 32 * 4 = 4 bytes.
int rowStride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// The Windows icon as a Windows build expects it: one classic 4-bit entry for each program size.
TEST(ProgramIconFile, HoldsTheTwoSizesAsFourBitImagesWithMasks) {
    const QByteArray bytes = iconFileBytes();
    ASSERT_FALSE(bytes.isEmpty()) << "the build did not make " LUMBRA_ICON_DIR "/lumbra.ico";
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved = 1, type = 0, count = 0;
    in >> reserved >> type >> count;
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(count, 2);

    const int expectedSizes[] = {16, 32};
    // The directory entries follow one another in the stream, so the order of the sizes matters:
    // 16 first, then 32.
    for (const int size : expectedSizes) {
        SCOPED_TRACE(size);
        quint8 width = 0, height = 0, colours = 0, zero = 1;
        quint16 planes = 0, bits = 0;
        quint32 length = 0, offset = 0;
        in >> width >> height >> colours >> zero >> planes >> bits >> length >> offset;
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        EXPECT_EQ(colours, 16);
        EXPECT_EQ(planes, 1);
        EXPECT_EQ(bits, 4);
        // Header, sixteen palette entries of four bytes, colour rows and mask rows. For size 16
        // that is 40 + 64 + 128 + 64 = 296 bytes, for size 32 it is 40 + 64 + 512 + 128 = 744.
        EXPECT_EQ(length, quint32(40 + 16 * 4 + size * rowStride(size, 4) + size * rowStride(size, 1)));
        // The sum is made in 64 bits so that a large offset cannot wrap. Going on past a bad range
        // would let mid() quietly cut the image short.
        ASSERT_LE(qint64(offset) + length, bytes.size());

        // The image gets a stream of its own, which leaves the first one standing at the next
        // directory entry.
        QDataStream dib(bytes.mid(offset, length));
        dib.setByteOrder(QDataStream::LittleEndian);
        quint32 headerSize = 0, compression = 1;
        qint32 dibWidth = 0, dibHeight = 0;
        quint16 dibPlanes = 0, dibBits = 0;
        dib >> headerSize >> dibWidth >> dibHeight >> dibPlanes >> dibBits >> compression;
        EXPECT_EQ(headerSize, 40u);
        EXPECT_EQ(dibWidth, size);
        EXPECT_EQ(dibHeight, 2 * size) << "the height counts the colour bitmap and the mask";
        EXPECT_EQ(dibPlanes, 1);
        EXPECT_EQ(dibBits, 4);
        EXPECT_EQ(compression, 0u);
    }
}

struct IconSizeCase {
    int size;
    QPixmap (*picture)();
    // Position in the .ico file counted from 0, in the order that the directory test above
    // expects.
    int icoEntry;
};

void PrintTo(const IconSizeCase& icon, std::ostream* os) { *os << icon.size << "x" << icon.size; }

class ProgramIconImageTest : public testing::TestWithParam<IconSizeCase> {};

// Read back through Qt's own decoders, so a fault in our writer's rows, nibbles or mask shows.
TEST_P(ProgramIconImageTest, HicolorPngAndIcoEntryShowExactlyTheProgramPicture) {
    const IconSizeCase& icon = GetParam();
    const QImage expected = normalised(icon.picture().toImage());

    // arg fills in both places marked %1, so size 16 reads icons/hicolor/16x16/apps/lumbra.png.
    const QString png = QStringLiteral(LUMBRA_ICON_DIR "/icons/hicolor/%1x%1/apps/lumbra.png").arg(icon.size);
    const QImage fromPng(png);
    ASSERT_FALSE(fromPng.isNull()) << "cannot read " << png.toStdString();
    EXPECT_EQ(normalised(fromPng), expected);

    QByteArray bytes = iconFileBytes();
    // The buffer works on bytes itself and not on a copy, so bytes must outlive the reader.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_TRUE(reader.jumpToImage(icon.icoEntry));
    const QImage fromIco = reader.read();
    ASSERT_FALSE(fromIco.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(normalised(fromIco), expected);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ProgramIconImageTest,
                         testing::Values(IconSizeCase{16, programArt16, 0},
                                         IconSizeCase{32, programArt32, 1}),
                         [](const testing::TestParamInfo<IconSizeCase>& info) {
                             return std::to_string(info.param.size);
                         });

}  // namespace
}  // namespace lumbra
