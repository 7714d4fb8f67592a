#include "formats/ExifOrientation.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/ImageBridge.h"
#include "pictures/PictureLoader.h"

namespace lumbra {
namespace {

// ---- A photograph that shows which way up and round it is ----------------------------------------------

// Six blocks of 16 x 16 pixels, three across and two down, each of its own colour:
//   A B C
//   D E F
constexpr int kBlock = 16;
const std::map<char, QRgb> kBlockColours = {{'A', 0xFFFF0000}, {'B', 0xFF00FF00}, {'C', 0xFF0000FF},
                                            {'D', 0xFFFFFF00}, {'E', 0xFFFF00FF}, {'F', 0xFF00FFFF}};

QByteArray storedPhoto() {
    const char* rows[] = {"ABC", "DEF"};
    QImage image(3 * kBlock, 2 * kBlock, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, kBlockColours.at(rows[y / kBlock][x / kBlock]));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return jpeg;
}

// ---- EXIF blocks ------------------------------------------------------------------------------------------

// A TIFF structure in either byte order whose first directory holds the camera's make and then the
// orientation, of the given type and count, its value in the entry's four value bytes.
struct Orientation {
    bool bigEndian = false;
    int type = 3;  // 3 SHORT, 4 LONG, 9 signed LONG
    std::uint32_t value = 1;
    std::uint32_t count = 1;
};

class TiffBytes {
public:
    explicit TiffBytes(bool bigEndian) : big_(bigEndian) {}
    TiffBytes& number(std::uint32_t value, int length) {
        for (int i = 0; i < length; ++i) bytes_ += char(value >> (8 * (big_ ? length - 1 - i : i)));
        return *this;
    }
    TiffBytes& u16(std::uint32_t value) { return number(value, 2); }
    TiffBytes& u32(std::uint32_t value) { return number(value, 4); }
    TiffBytes& text(const char* text, int length) {
        bytes_.append(text, length);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    bool big_;
    QByteArray bytes_;
};

constexpr int kOrientationEntryEnd = 8 + 2 + 2 * 12;  // header, entry count, two entries

QByteArray tiffWith(const Orientation& orientation) {
    TiffBytes tiff(orientation.bigEndian);
    tiff.text(orientation.bigEndian ? "MM" : "II", 2).u16(42).u32(8);
    tiff.u16(2);
    tiff.u16(0x010F).u16(2).u32(4).text("Cam", 4);
    tiff.u16(0x0112).u16(std::uint32_t(orientation.type)).u32(orientation.count);
    if (orientation.type == 3)
        tiff.u16(orientation.value).u16(0);
    else
        tiff.u32(orientation.value);
    tiff.u32(0);  // no further directory
    return tiff.bytes();
}

const QByteArray kExifHeader("Exif\0\0", 6);

// The JPEG with an APP1 segment of this content put right after its start of image.
QByteArray withApp1(QByteArray jpeg, const QByteArray& content) {
    const int length = int(content.size()) + 2;
    jpeg.insert(2, QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length) + content);
    return jpeg;
}

QByteArray photoWith(const Orientation& orientation) {
    return withApp1(storedPhoto(), kExifHeader + tiffWith(orientation));
}

// ---- Checks -------------------------------------------------------------------------------------------

// The picture as blocks, row by row ("AB/CD"), each block known by the colour at its centre.
std::string blocksOf(const Picture& picture) {
    std::string blocks;
    for (int row = 0; row < picture.height() / kBlock; ++row) {
        if (row > 0) blocks += '/';
        for (int column = 0; column < picture.width() / kBlock; ++column) {
            const QRgb seen = picture.pixels().pixel(column * kBlock + kBlock / 2, row * kBlock + kBlock / 2);
            char found = '?';
            for (const auto& [name, colour] : kBlockColours)
                if (std::abs(qRed(seen) - qRed(colour)) <= 24 &&
                    std::abs(qGreen(seen) - qGreen(colour)) <= 24 &&
                    std::abs(qBlue(seen) - qBlue(colour)) <= 24)
                    found = name;
            blocks += found;
        }
    }
    return blocks;
}

struct Turn {
    int orientation;
    const char* blocks;  // the picture as it shows
};

// Worked from the orientation's meaning: where the stored picture's first row and column end up.
const Turn kTurns[] = {
    {1, "ABC/DEF"},   // as stored
    {2, "CBA/FED"},   // mirrored left to right
    {3, "FED/CBA"},   // half a turn
    {4, "DEF/ABC"},   // mirrored top to bottom
    {5, "AD/BE/CF"},  // mirrored along the diagonal from the top left
    {6, "DA/EB/FC"},  // a quarter turn clockwise
    {7, "FC/EB/DA"},  // mirrored along the other diagonal
    {8, "CF/BE/AD"},  // a quarter turn anticlockwise
};

struct Storage {
    const char* name;
    bool bigEndian;
    int type;
};

const Storage kStorages[] = {
    {"SHORT, little-endian", false, 3},       {"SHORT, big-endian", true, 3},
    {"LONG, little-endian", false, 4},        {"LONG, big-endian", true, 4},
    {"signed LONG, little-endian", false, 9}, {"signed LONG, big-endian", true, 9},
};

TEST(ExifOrientation, EveryOrientationTurnsThePhotographInEveryWayItIsStored) {
    for (const Storage& storage : kStorages) {
        for (const Turn& turn : kTurns) {
            const QByteArray photo = photoWith({.bigEndian = storage.bigEndian,
                                                .type = storage.type,
                                                .value = std::uint32_t(turn.orientation)});
            EXPECT_EQ(exifOrientation({reinterpret_cast<const std::uint8_t*>(photo.constData()),
                                       std::size_t(photo.size())}),
                      turn.orientation)
                << storage.name;
            EXPECT_EQ(blocksOf(readPicture(photo)), turn.blocks)
                << storage.name << ", orientation " << turn.orientation;
        }
    }
}

// Qt turns a photograph whose orientation is a SHORT by itself: ours must give the very same pixels.
TEST(ExifOrientation, TurnsExactlyAsQtDoesWhereQtReadsTheOrientation) {
    for (const Turn& turn : kTurns) {
        const QByteArray photo = photoWith({.value = std::uint32_t(turn.orientation)});
        QBuffer buffer;
        buffer.setData(photo);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(true);
        const QImage qtTurned = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(qtTurned.isNull());
        EXPECT_EQ(imageView(readPicture(photo)), qtTurned) << "orientation " << turn.orientation;
    }
}

struct Malformed {
    const char* name;
    std::function<QByteArray()> photo;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

// The little-endian block with orientation 6, changed.
QByteArray withTiffChanged(const std::function<void(QByteArray&)>& change) {
    QByteArray tiff = tiffWith({.value = 6});
    change(tiff);
    return withApp1(storedPhoto(), kExifHeader + tiff);
}

const Malformed kMalformed[] = {
    {"a byte order that is neither II nor MM",
     [] { return withTiffChanged([](QByteArray& t) { t[1] = 'M'; }); }},
    {"a TIFF number that is not 42", [] { return withTiffChanged([](QByteArray& t) { t[2] = 43; }); }},
    {"a directory beyond the block",
     [] { return withTiffChanged([](QByteArray& t) { t[4] = char(0xF0); }); }},
    {"a directory that counts only the entry before the orientation",
     [] { return withTiffChanged([](QByteArray& t) { t[8] = 1; }); }},
    {"a block of 7 bytes",
     [] { return withApp1(storedPhoto(), kExifHeader + tiffWith({.value = 6}).left(7)); }},
    {"an orientation of 0", [] { return photoWith({.value = 0}); }},
    {"an orientation of 9", [] { return photoWith({.value = 9}); }},
    {"a LONG orientation whose low half alone would be 6",
     [] { return photoWith({.type = 4, .value = 0x10006}); }},
    {"a big-endian SHORT whose value bytes hold 6 in their second half only",
     [] {
         QByteArray tiff = tiffWith({.bigEndian = true, .type = 4, .value = 6});
         tiff[8 + 2 + 12 + 3] = 3;  // the orientation's type, 4 made 3
         return withApp1(storedPhoto(), kExifHeader + tiff);
     }},
    {"two orientation values", [] { return photoWith({.value = 6, .count = 2}); }},
    {"an orientation of type ASCII", [] { return photoWith({.type = 2, .value = 6}); }},
    {"a TIFF structure in an APP1 segment that is not EXIF",
     [] {
         return withApp1(storedPhoto(),
                         QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + tiffWith({.value = 6}));
     }},
};

class ExifOrientationMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(ExifOrientationMalformed, LeavesThePhotographAsStored) {
    EXPECT_EQ(blocksOf(readPicture(GetParam().photo())), "ABC/DEF");
}

INSTANTIATE_TEST_SUITE_P(Blocks, ExifOrientationMalformed, testing::ValuesIn(kMalformed));

int orientationOf(const QByteArray& jpeg) {
    return exifOrientation(
        {reinterpret_cast<const std::uint8_t*>(jpeg.constData()), std::size_t(jpeg.size())});
}

// Every read is checked against the end of what holds it: the EXIF block cut at every length, and the
// file cut at every length through its APP1 segment.
TEST(ExifOrientation, ACutBlockOrFileCountsOnlyWhatItHoldsWhole) {
    const QByteArray tiff = tiffWith({.type = 4, .value = 6});
    for (qsizetype length = 0; length <= tiff.size(); ++length)
        EXPECT_EQ(orientationOf(withApp1(storedPhoto(), kExifHeader + tiff.left(length))),
                  length >= kOrientationEntryEnd ? 6 : 1)
            << "block of " << length << " bytes";
    const QByteArray photo = photoWith({.type = 4, .value = 6});
    const qsizetype app1End = 2 + 2 + kExifHeader.size() + 2 + tiff.size();
    for (qsizetype length = 0; length <= app1End; ++length)
        EXPECT_EQ(orientationOf(photo.left(length)), length == app1End ? 6 : 1)
            << "file of " << length << " bytes";
}

}  // namespace
}  // namespace lumbra
