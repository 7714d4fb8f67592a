// JPEG photos decoded in stripes on several threads against Qt's reader, which decodes the same file from
// top to bottom with the same libjpeg-turbo: the pixels must be the very same, whatever the sampling, the
// restart markers or the number of stripes.
#include "pictures/JpegInStripes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"
#include "support/CodecRefusal.h"
#include "support/ErrorNumberOf.h"
#include "support/JpegBytes.h"

namespace lumbra {
namespace {

QString written(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// Qt's decode, in our pixels' values: 0xFF above the colour.
QImage qtDecode(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The first pixel that differs, or nothing.
std::optional<QPoint> firstDifference(const Surface& pixels, const QImage& expected) {
    if (pixels.width() != expected.width() || pixels.height() != expected.height()) return QPoint(-1, -1);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (pixels.pixel(x, y) != expected.pixel(x, y)) return QPoint(x, y);
    return std::nullopt;
}

struct Shape {
    const char* name;
    JpegRecipe recipe;
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// Tall enough for five stripes, the shortest (the last) of at least 256 rows, odd in both sides so that the
// last block row and column are partly outside the picture.
const Shape kShapes[] = {
    {"4:2:0 colour", {.width = 97, .height = 3237}},
    {"4:2:2 colour", {.width = 131, .height = 3301, .lumaAcross = 2, .lumaDown = 1}},
    {"4:4:4 colour", {.width = 75, .height = 3253, .lumaAcross = 1, .lumaDown = 1}},
    {"4:4:0 colour, luma sampled twice down only", {.width = 66, .height = 3290, .lumaAcross = 1}},
    {"grey", {.width = 83, .height = 3231, .colours = JCS_GRAYSCALE}},
    {"4:2:0 colour with a restart marker every 3 block rows",
     {.width = 90, .height = 3240, .restartRows = 3}},
};

class JpegStripes : public testing::TestWithParam<Shape> {};

TEST_P(JpegStripes, GiveQtsPixelsInAnyNumberOfStripes) {
    QTemporaryDir folder;
    const QString path = written(folder, "foto.jpg", jpegOf(GetParam().recipe));
    ASSERT_FALSE(path.isEmpty());
    const QImage expected = qtDecode(path);
    ASSERT_FALSE(expected.isNull());
    for (int stripes = 1; stripes <= 5; ++stripes) {
        const std::optional<Surface> pixels = decodeJpegInStripes(PictureFile(path), stripes);
        ASSERT_TRUE(pixels.has_value()) << stripes << " stripes";
        EXPECT_EQ(firstDifference(*pixels, expected), std::nullopt) << stripes << " stripes";
    }
}

// A file cut short decodes as far as it goes and the rest as libjpeg makes it up, the same in every
// stripe as in one decoder from the top.
TEST_P(JpegStripes, CutShortGiveQtsPixels) {
    QTemporaryDir folder;
    const QByteArray whole = jpegOf(GetParam().recipe);
    const QString path = written(folder, "cortada.jpg", whole.left(whole.size() * 11 / 20));
    const QImage expected = qtDecode(path);
    ASSERT_FALSE(expected.isNull());
    for (int stripes : {1, 4}) {
        const std::optional<Surface> pixels = decodeJpegInStripes(PictureFile(path), stripes);
        ASSERT_TRUE(pixels.has_value()) << stripes << " stripes";
        EXPECT_EQ(firstDifference(*pixels, expected), std::nullopt) << stripes << " stripes";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, JpegStripes, testing::ValuesIn(kShapes));

// An APP1 segment whose EXIF orientation (a SHORT) is 6: a quarter turn clockwise.
QByteArray turnedAQuarter() {
    return QByteArray("Exif\0\0II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32);
}

// What libjpeg cannot start at any row, or cannot give in our layout, is left to Qt's reader, which reads
// the file whole: opening it gives what Qt's path gives.
TEST(JpegStripes, LeaveProgressiveAndCmykFilesToQt) {
    const Shape others[] = {
        {"progressive", {.width = 40, .height = 30, .progressive = true}},
        {"CMYK", {.width = 40, .height = 30, .colours = JCS_CMYK}},
    };
    QTemporaryDir folder;
    for (const Shape& other : others) {
        const QByteArray bytes = jpegOf(other.recipe);
        const QString path = written(folder, "otra.jpg", bytes);
        EXPECT_EQ(decodeJpegInStripes(PictureFile(path), 4), std::nullopt) << other.name;
        EXPECT_EQ(imageView(loadPicture(path)), imageView(readPicture(bytes))) << other.name;
    }
}

// The orientation is read from the APP1 segment that libjpeg keeps: a photo turned a quarter clockwise
// (orientation 6, stored as a SHORT) opens as readPicture, which reads the whole file, turns it.
TEST(JpegStripes, TurnThePhotoByItsExifOrientation) {
    const QByteArray bytes = jpegOf({.width = 50, .height = 20, .app1 = turnedAQuarter()});
    QTemporaryDir folder;
    const QString path = written(folder, "girada.jpg", bytes);
    const Picture opened = loadPicture(path);
    EXPECT_EQ(opened.width(), 20);
    EXPECT_EQ(opened.height(), 50);
    EXPECT_EQ(imageView(opened), imageView(readPicture(bytes)));
}

// The first rows are shown while the rest decodes: once, as many as asked for, as the picture has them at
// the end; a photo that its camera turned shows none, its stored top rows not being its top.
TEST(JpegStripes, ShowTheirTopRowsOnceDecoded) {
    QTemporaryDir folder;
    const QString upright = written(folder, "foto.jpg", jpegOf(kShapes[0].recipe));
    JpegRecipe turnedRecipe = kShapes[0].recipe;
    turnedRecipe.app1 = turnedAQuarter();
    const QString turned = written(folder, "girada.jpg", jpegOf(turnedRecipe));
    struct Seen {
        int calls = 0;
        int rows = 0;
        QImage top;
    };
    const auto readSeeing = [](const QString& path, Seen& seen) {
        const TopRows top{100, [&](const Surface& pixels, int decodedRows) {
                              ++seen.calls;
                              seen.rows = decodedRows;
                              seen.top = imageView(pixels).copy(0, 0, pixels.width(), decodedRows);
                          }};
        return readJpegInStripes(PictureFile(path), top);
    };
    Seen seenUpright, seenTurned;
    const std::optional<Picture> picture = readSeeing(upright, seenUpright);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(seenUpright.calls, 1);
    EXPECT_EQ(seenUpright.rows, 100);
    EXPECT_EQ(seenUpright.top, imageView(picture->pixels()).copy(0, 0, picture->width(), 100));
    ASSERT_TRUE(readSeeing(turned, seenTurned).has_value());
    EXPECT_EQ(seenTurned.calls, 0);
}

// The reason is libjpeg's message for the precision (JERR_BAD_PRECISION in its jerror.h).
TEST(JpegStripes, AHeaderThatLibjpegRefusesIsRefusedInLibjpegsWords) {
    QByteArray bytes = jpegOf({});
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    bytes[frame + 4] = 12;  // 12 bits a sample: not what this libjpeg decodes
    QTemporaryDir folder;
    const QString path = written(folder, "rota.jpg", bytes);
    const std::string reason = "JPEG ilegible (libjpeg: Unsupported JPEG data precision 12)";
    EXPECT_EQ(refusalOf([&] { decodeJpegInStripes(PictureFile(path), 2); }), reason);
    const RuntimeError opened = failureOf([&] { loadPicture(path); });
    EXPECT_EQ(opened.number, kInvalidPicture);
    EXPECT_EQ(opened.reason, reason);
}

// Worked by hand: the row groups are counted and shared out so that each stripe is 7/10 of the one above
// (n stripes: 1, 0.7, 0.49, ... parts of 1 + 0.7 + ... + 0.7^(n-1)), each start rounded to the nearest group;
// fewer stripes are made when the last would have fewer groups than the fewest rows need.
struct StartsCase {
    int height, rowGroup, stripes, fewestRows;
    std::vector<int> starts;
};

TEST(JpegStripes, StartOnWholeRowGroupsEachStripeShorterThanTheOneAbove) {
    const StartsCase cases[] = {
        // 313 groups of 16 (the last one half full) in four, parts of 2.533: 123.57, 210.07 and 270.62
        // groups in, so stripes of 124, 86, 61 and 42 groups.
        {5000, 16, 4, 256, {0, 124 * 16, 210 * 16, 271 * 16}},
        // The 40-megapixel photo: 644 groups of 8 in six, parts of 2.941: 218.96, 372.23, 479.52, 554.63
        // and 607.20 groups in; the last has 37 groups, 296 rows.
        {5152, 8, 6, 256, {0, 219 * 8, 372 * 8, 480 * 8, 555 * 8, 607 * 8}},
        // 38 groups of 16, 16 the fewest a stripe may have: four would leave the last 38 - 33 = 5 groups,
        // three 38 - 29 = 9; two stripes, the second 22.35 groups in, leave it 16.
        {600, 16, 4, 256, {0, 22 * 16}},
        // 38 groups of 8 and 32 the fewest: two would leave the last 16; one stripe.
        {300, 8, 4, 256, {0}},
        // Never more stripes than asked for (625 groups of 8 in two: the second 367.65 groups in), and one
        // when asked for none.
        {5000, 8, 2, 256, {0, 368 * 8}},
        {5000, 8, 0, 256, {0}},
        // A picture of one group.
        {5, 16, 4, 256, {0}},
    };
    for (const StartsCase& c : cases)
        EXPECT_EQ(stripeStarts(c.height, c.rowGroup, c.stripes, c.fewestRows), c.starts)
            << c.height << " rows in groups of " << c.rowGroup << ", " << c.stripes << " stripes";
}

}  // namespace
}  // namespace lumbra
