/*
 * Checks what loadPicture makes of files on disk: which reader the bytes select, which image of an
 * icon or frame of a GIF is shown, and which error number and reason a failure carries. Helpers
 * build the bytes in memory, some from genuine encodings and some with headers that claim more
 * than the data hold. Most tests write those bytes to a temporary folder, load them by path, and
 * compare either the error or a text dump of size and ARGB pixels. Parameterised tables hold the
 * failure, content and size cases. The last test limits its own address space, so that part runs
 * in a child process.
 */
#include "pictures/PictureLoader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "formats/BmpReader.h"
#include "formats/ImageBridge.h"
#include "runtime/RuntimeError.h"
#include "support/BmpBytes.h"
#include "support/ByteArrays.h"
#include "support/ErrorNumberOf.h"
#include "support/GifBytes.h"
#include "support/IconBytes.h"
#include "support/PngBytes.h"

namespace lumbra {
namespace {

// ---- Files made for the tests --------------------------------------------------------------------------

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// QImage::fill takes the raw pixel value here, and in ARGB32 that value is the colour itself. In
// an indexed format it would be a palette index, which is why pngIcon fills first and converts
// afterwards.
QImage filled(int width, int height, QRgb colour, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// Four colours that JPEG keeps near enough: a picture that shows which way up and round it is.
QImage quarters() {
    // Each quarter is 8 x 4 pixels: red top left, green bottom left, blue top right, white bottom
    // right. Pixel (3, 5), for example, is green. No two quarters match, so a flip or a turn
    // changes the dump.
    QImage image(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y,
                           x < 8 ? (y < 4 ? 0xFFFF0000 : 0xFF00FF00) : (y < 4 ? 0xFF0000FF : 0xFFFFFFFF));
    return image;
}

// A PNG whose header claims width x height RGBA pixels and whose image data are cut after a few bytes.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // The explicit length keeps the zero bytes, at which a plain C string would end. The 17 bytes
    // are the chunk type and its 13 bytes of data; width starts at offset 4, height at 8, and
    // depth 8 with colour type 6 means RGBA.
    QByteArray header("IHDR\0\0\0\0\0\0\0\0\x08\x06\0\0\0", 17);
    putBigEndian32(header, 4, width);
    putBigEndian32(header, 8, height);
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\x0D", 12);
    png += header;
    png += QByteArray(4, '\0');
    // A PNG chunk's checksum covers its type and data but not its length, so it is taken over
    // header alone, and only after width and height are in place. A wrong sum would make the
    // header itself the fault.
    putBigEndian32(png, png.size() - 4, crc32(header));
    // The chunk announces 0x40 = 64 bytes of data and only two follow: the header reads well and
    // the failure comes later, at the pixels.
    png += QByteArray("\0\0\0\x40IDAT\x78\x9C", 10);
    return png;
}

// A real JPEG whose frame header is changed to claim width x height.
QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = encoded(quarters(), "JPEG");
    // FF C0 opens a baseline frame header. Two bytes of marker, two of length and one of precision
    // come first, so the size starts at offset 5, height before width, high byte first: 60000 is
    // written as EA 60.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    const quint8 size[4] = {quint8(height >> 8), quint8(height), quint8(width >> 8), quint8(width)};
    for (int i = 0; i < 4; ++i) jpeg[frame + 5 + i] = char(size[i]);
    return jpeg;
}

// Asking for Indexed8 gives a PNG that is shallow in itself, to go with an icon directory entry of
// 8 bits.
QByteArray pngIcon(int size, QRgb colour, QImage::Format format = QImage::Format_ARGB32) {
    return encoded(filled(size, size, colour).convertToFormat(format), "PNG");
}

// ---- Checks --------------------------------------------------------------------------------------------

// The picture's size and pixels as text, alpha included, so that a failure shows what differs.
std::string describe(const Picture& picture) {
    std::string text = std::to_string(picture.width()) + "x" + std::to_string(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        text += "\n";
        for (int x = 0; x < picture.width(); ++x) {
            // Eight hex digits, a space and the terminating zero: exactly ten bytes.
            char pixel[10];
            std::snprintf(pixel, sizeof pixel, "%08x ", picture.pixels().pixel(x, y));
            text += pixel;
        }
    }
    return text;
}

// Expected images go through pictureFromImage first, so both sides of a comparison are dumped from
// a Picture, whatever format the QImage had.
std::string describe(const QImage& image) { return describe(pictureFromImage(image)); }

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with its
// files when the fixture goes.
class PictureLoaderTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        // An ASSERT would not compile in a function that returns a value, so a failed write is
        // recorded and the path still returned. The file is closed, and its buffer flushed, when
        // this function returns, before a caller can load it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            << name.toStdString();
        return path;
    }

    QTemporaryDir folder_;
};

// ---- Files that cannot be read -------------------------------------------------------------------------

struct ReadFailure {
    const char* name;
    // Called with the test's own temporary folder, in which it may first create what the path
    // needs.
    std::function<QString(const QString& folder)> path;
    int error;
    std::string reason;
};

// GoogleTest finds PrintTo through the parameter's type and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const ReadFailure& c, std::ostream* os) { *os << c.name; }

const ReadFailure kReadFailures[] = {
    {"a missing file", [](const QString& folder) { return folder + "/absent.bmp"; }, kFileNotFound,
     "No existe el archivo o la carpeta"},
    {"a path through a file",
     [](const QString& folder) {
         // Opening for writing creates an empty regular file, and the temporary QFile closes it at
         // once. The path returned then uses that file as if it were a folder.
         QFile(folder + "/plain").open(QIODevice::WriteOnly);
         return folder + "/plain/picture.bmp";
     },
     kFileNotFound, "Una parte de la ruta no es una carpeta"},
    {"a folder", [](const QString& folder) { return folder; }, kPathFileAccessError,
     "Es una carpeta, no un archivo"},
    // Reading a process's memory from address 0 fails with an I/O error, for root too.
    {"a file whose reading fails", [](const QString&) { return QStringLiteral("/proc/self/mem"); },
     kPathFileAccessError, "Error de entrada/salida"},
};

class PictureLoaderReadFailure : public testing::TestWithParam<ReadFailure> {};

TEST_P(PictureLoaderReadFailure, RaisesTheFileErrorWithTheSystemsReason) {
    QTemporaryDir folder;
    const RuntimeError failure = failureOf([&] { loadPicture(GetParam().path(folder.path())); });
    EXPECT_EQ(failure.number, GetParam().error);
    EXPECT_EQ(failure.reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureLoaderReadFailure, testing::ValuesIn(kReadFailures));

TEST_F(PictureLoaderTest, AFileWithoutReadPermissionIsAPathFileAccessError) {
    if (geteuid() == 0) GTEST_SKIP() << "Root reads a file whatever its permissions say.";
    const QString path = write("locked.bmp", byteArrayOf(BmpFile{}.bytes()));
    // Replaces the whole permission set, leaving the owner write access alone. The file can still
    // be deleted with the folder, since deletion depends on the folder's permissions.
    QFile::setPermissions(path, QFile::WriteOwner);
    const RuntimeError failure = failureOf([&] { loadPicture(path); });
    EXPECT_EQ(failure.number, kPathFileAccessError);
    EXPECT_EQ(failure.reason, "Permiso denegado");
}

// ---- What is not a picture -----------------------------------------------------------------------------

struct NotAPicture {
    const char* name;
    QByteArray bytes;
    // How the reason starts: whole where it is ours, up to the library's own words where they follow.
    const char* reason;
};

void PrintTo(const NotAPicture& c, std::ostream* os) { *os << c.name; }

constexpr const char* kUnknown = "no empieza como ningún formato de imagen conocido";

// Entries with zero bytes inside pass their length explicitly; without it QByteArray would stop at
// the first zero, and the icon header, which starts with one, would turn into a second empty file.
const NotAPicture kNotPictures[] = {
    {"an empty file", QByteArray(), kUnknown},
    {"a text file", QByteArray("Lumbra pinta.\n"), kUnknown},
    {"a PPM, which Qt reads and Lumbra does not", QByteArray("P6 1 1 255\n\xFF\0\0", 14), kUnknown},
    {"an XPM, which Qt reads and Lumbra does not",
     QByteArray("/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"), kUnknown},
    {"the start of a JPEG", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), "JPEG ilegible (libjpeg: "},
    {"the signature of a PNG", QByteArray("\x89PNG\r\n\x1A\n", 8),
     "cabecera PNG ilegible (libpng: file cut short)"},
    {"the header of a GIF", QByteArray("GIF89a\1\0\1\0\0\0\0", 13),
     "el lector de Qt no pudo leer la imagen (Qt: "},
    {"the header of an icon", QByteArray("\0\0\1\0\1\0", 6), "directorio de icono más largo que el archivo"},
    {"the signature of a BMP", QByteArray("BM"), "BMP cortado antes de su cabecera"},
};

class PictureLoaderNotAPicture : public testing::TestWithParam<NotAPicture> {};

TEST_P(PictureLoaderNotAPicture, IsAnInvalidPictureThatSaysWhy) {
    QTemporaryDir folder;
    // The same .bmp name serves for each case, so the differing reasons can come only from the
    // content.
    const QString path = folder.filePath("picture.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // The QFile is still in scope during the load, so it must be closed here for the bytes to have
    // reached the disk.
    file.close();
    const RuntimeError failure = failureOf([&] { loadPicture(path); });
    EXPECT_EQ(failure.number, kInvalidPicture);
    EXPECT_TRUE(failure.reason.starts_with(GetParam().reason)) << failure.reason;
}

INSTANTIATE_TEST_SUITE_P(Contents, PictureLoaderNotAPicture, testing::ValuesIn(kNotPictures));

// ---- The content decides -------------------------------------------------------------------------------

struct Content {
    const char* fileName;
    // A function, so that the bytes are encoded when a test asks for them and not while the table
    // is being initialised.
    std::function<QByteArray()> bytes;
    const char* qtFormat;  // how Qt would read the bytes; nullptr for a BMP, which our reader reads
};

void PrintTo(const Content& c, std::ostream* os) { *os << c.fileName; }

QByteArray rleBmp() {
    // Compression 1 is RLE8, read as pairs: 3,1 is three pixels of index 1; 0,0 ends the row; 2,0
    // is two pixels of index 0; 0,1 ends the bitmap. Rows run from the bottom up, so the top row
    // is the short one, its third pixel never coded.
    return byteArrayOf(BmpFile{
        .width = 3,
        .height = 2,
        .bitsPerPixel = 8,
        .compression = 1,
        .coloursUsed = 2,
        .palette = {0xFF0000, 0x0000FF},
        .pixels = {3, 1, 0, 0, 2, 0, 0,
                   1}}.bytes());
}

const Content kContents[] = {
    {"picture.rle", rleBmp, nullptr},
    {"picture.dib", rleBmp, nullptr},
    {"picture", rleBmp, nullptr},
    {"photo.gif", [] { return encoded(quarters(), "JPEG"); }, "jpeg"},
    {"picture.bmp", [] { return encoded(quarters(), "PNG"); }, "png"},
    {"animation.jpg",
     [] {
         return gif(2, 1, {0xFF0000FF, 0xFFFF0000}, {{.width = 2, .indexes = {0, 1}}});
     },
     "gif"},
    {"icon.png",
     [] {
         return iconFile({{16, 32, pngIcon(16, 0x80FF8000)}});
     },
     "ico"},
};

// PictureLoaderTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class PictureLoaderContent : public PictureLoaderTest, public testing::WithParamInterface<Content> {};

TEST_P(PictureLoaderContent, DecidesTheReaderWhateverTheName) {
    const QByteArray bytes = GetParam().bytes();
    const std::span content(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            std::size_t(bytes.size()));
    // The expected picture comes from a reader named outright, with no detection involved. A
    // loader that trusted the file name would fail on photo.gif, which holds a JPEG.
    const Picture expected = GetParam().qtFormat == nullptr
                                 ? Picture(readBmp(content))
                                 : pictureFromImage(QImage::fromData(bytes, GetParam().qtFormat));
    EXPECT_EQ(describe(loadPicture(write(GetParam().fileName, bytes))), describe(expected));
}

INSTANTIATE_TEST_SUITE_P(Names, PictureLoaderContent, testing::ValuesIn(kContents));

// ---- Icons, GIF, PNG, embedded pictures ----------------------------------------------------------------

TEST_F(PictureLoaderTest, AnIconShowsItsLargestImageTheDeepestOfThatSize) {
    // Size ranks before depth: both 32-pixel images beat the 24-pixel one, then 32 bits beat 8.
    // The shallow green one is listed first, so taking the first of the largest would show green
    // instead of half-transparent blue.
    const std::vector<IconImage> images = {
        {16, 32, pngIcon(16, 0xFFFF0000)},
        {32, 8, pngIcon(32, 0xFF00FF00, QImage::Format_Indexed8)},
        {32, 32, pngIcon(32, 0x800000FF)},
        {24, 32, pngIcon(24, 0xFFFFFF00)},
    };
    for (const int type : {1, 2}) {
        const Picture picture = loadPicture(write("icon", iconFile(images, type)));
        EXPECT_EQ(describe(picture), describe(filled(32, 32, 0x800000FF))) << (type == 1 ? "icon" : "cursor");
    }
}

TEST_F(PictureLoaderTest, AnIconImageThatDoesNotDecodeGivesWayToTheNextBest) {
    // The directory ranks the 48-pixel entry first, but its PNG stops after 40 bytes: 8 of
    // signature, 25 of header chunk and 7 of whatever follows, so no pixels. The 32-pixel image is
    // next in rank.
    const Picture picture = loadPicture(write("icon.ico", iconFile({
                                                              {16, 32, pngIcon(16, 0xFFFF0000)},
                                                              {48, 32, encoded(quarters(), "PNG").left(40)},
                                                              {32, 32, pngIcon(32, 0xFF0000FF)},
                                                          })));
    EXPECT_EQ(describe(picture), describe(filled(32, 32, 0xFF0000FF)));
}

// A PNG stream of a header chunk and the end chunk: its chunks are all there, it names width x height and
// holds no pixels.
QByteArray pngWithoutPixels(quint32 width, quint32 height) {
    // Keeps the 8-byte signature and the whole header chunk: 4 bytes of length, 17 of type and
    // data, 4 of checksum. The unfinished IDAT is dropped.
    QByteArray png = pngClaiming(width, height).left(8 + 25);
    png += QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return png;
}

// When no image of an icon decodes, the icon fails as its richest image did, not as the last one tried. The
// directory ranks them (0 is 256 pixels); a genuine PNG 70000 pixels wide decodes and is beyond the guard.
TEST_F(PictureLoaderTest, AnIconWhoseImagesAllFailReportsTheFailureOfItsRichest) {
    struct Case {
        const char* name;
        std::vector<IconImage> images;
        int error;
    };
    // Only 70000 pixels in all, so it is the width and not the pixel count that exceeds the guard.
    const QByteArray tooWide = encoded(filled(70000, 1, 0xFF102030), "PNG");
    // The first two cases hold the same two kinds of failure with the ranks swapped. A loader that
    // preferred one error number over the other would fail one of them, and one that reported the
    // first image listed would fail both.
    const std::vector<Case> cases = {
        {"the richest beyond the guard, the next without pixels",
         {{16, 32, pngWithoutPixels(16, 16)}, {0, 32, tooWide}},
         kOutOfMemory},
        {"the richest without pixels, the next beyond the guard",
         {{16, 32, tooWide}, {0, 32, pngWithoutPixels(256, 256)}},
         kInvalidPicture},
        {"no image whose chunks are all there",
         {{16, 32, encoded(quarters(), "PNG").left(40)}},
         kInvalidPicture},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorNumberOf([&] { loadPicture(write("icon.ico", iconFile(c.images))); }), c.error)
            << c.name;
}

TEST_F(PictureLoaderTest, AGifShowsItsFirstFrameWithItsTransparencyKept) {
    // The first frame is red beside index 3, marked transparent; the second is blue throughout.
    // Blue in the result would mean that the wrong frame was shown.
    const QByteArray animation =
        gif(2, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
            {{.width = 2, .indexes = {0, 3}, .transparent = 3}, {.width = 2, .indexes = {2, 2}}});
    const Picture picture = loadPicture(write("animation.gif", animation));
    ASSERT_EQ(picture.width(), 2);
    EXPECT_EQ(picture.pixels().pixel(0, 0), 0xFFFF0000u);
    // Only the alpha is compared, because a fully transparent pixel has no colour that matters.
    EXPECT_EQ(picture.pixels().pixel(1, 0) >> 24, 0u);
}

TEST_F(PictureLoaderTest, APngKeepsItsAlphaUnpremultiplied) {
    QImage image = filled(3, 1, 0xFF102030);
    // With the alpha multiplied in, this pixel would read 80804020 instead of 80FF8040, so the
    // dump tells the two forms apart.
    image.setPixel(1, 0, 0x80FF8040);
    image.setPixel(2, 0, 0x00000000);
    EXPECT_EQ(describe(loadPicture(write("picture.png", encoded(image, "PNG")))), describe(image));
}

TEST_F(PictureLoaderTest, JpegAndPngInsideABmpAreDecodedAsTheirOwnFilesAre) {
    // In a BMP header, compression 4 marks an embedded JPEG stream and 5 an embedded PNG. The bit
    // depth is 0 in both, as the stream carries its own.
    for (const auto& [compression, format] : {std::pair{4u, "JPEG"}, std::pair{5u, "PNG"}}) {
        const QByteArray stream = encoded(quarters(), format);
        const BmpFile file{.headerSize = 124,
                           .width = 16,
                           .height = 8,
                           .bitsPerPixel = 0,
                           .compression = compression,
                           .pixels = ByteVector(stream.begin(), stream.end())};
        // Compared with the decoded stream and not with quarters(), since JPEG does not give back
        // the exact colours.
        EXPECT_EQ(describe(loadPicture(write("embedded.bmp", byteArrayOf(file.bytes())))),
                  describe(QImage::fromData(stream, format)))
            << format;
    }
}

// ---- The size guard ------------------------------------------------------------------------------------

struct Claim {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const Claim& c, std::ostream* os) { *os << c.name; }

// 65500 x 4099 is 268,484,500 pixels, 49,044 more than 2^28, while 20000 x 20000 passes that count
// with modest sides. The 70000 x 1 case has few pixels and tests the width alone.
const Claim kClaims[] = {
    {"a JPEG of 60000 x 60000", [] { return jpegClaiming(60000, 60000); }},
    {"a JPEG of 65500 x 4099, more than 2^28 pixels", [] { return jpegClaiming(65500, 4099); }},
    {"a PNG 70000 pixels wide", [] { return pngClaiming(70000, 1); }},
    {"a PNG of 20000 x 20000", [] { return pngClaiming(20000, 20000); }},
    {"a GIF of 65535 x 65535",
     [] { return gif(65535, 65535, {}, {{.width = 65535, .height = 65535, .indexes = {0}}}); }},
};

class PictureLoaderClaim : public PictureLoaderTest, public testing::WithParamInterface<Claim> {};

TEST_P(PictureLoaderClaim, BeyondTheGuardIsOutOfMemoryBeforeAnyPixelIsAllocated) {
    // The PNG claims have cut data too, which on its own gives kInvalidPicture, as the 8000 x 8000
    // case below shows. Getting kOutOfMemory means that the size was judged before the data.
    EXPECT_EQ(errorNumberOf([&] { loadPicture(write("claim", GetParam().bytes())); }), kOutOfMemory);
}

INSTANTIATE_TEST_SUITE_P(Guard, PictureLoaderClaim, testing::ValuesIn(kClaims));

// Qt refuses images over 256 MB unless told otherwise; 8193 x 8193 pixels are just over and well inside
// the guard.
TEST_F(PictureLoaderTest, APictureOverQtsDefaultAllocationLimitLoads) {
    // At four bytes a pixel this takes 268,500,996 bytes, 65,540 more than 256 MiB.
    const Picture picture = loadPicture(
        write("large.gif", gif(8193, 8193, {0xFF00FF00}, {{.width = 8193, .height = 8193, .indexes = {0}}})));
    EXPECT_EQ(picture.width(), 8193);
    EXPECT_EQ(picture.height(), 8193);
    EXPECT_EQ(picture.pixels().pixel(0, 0), 0xFF00FF00u);
}

// How much address space the process holds now, in bytes.
rlim_t addressSpaceInUse() {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    rlim_t kib = 0;
    // Reads line by line until the VmSize entry matches. If the file cannot be opened or has no
    // such line, kib stays 0 and so does the result.
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmSize: %lu kB", &kib) == 1) break;
    if (status != nullptr) std::fclose(status);
    return kib * 1024;
}

// Loads the file with 64 MiB of address space to spare.
int errorNumberWithLittleMemoryLeft(const QString& path) {
    // 64 MiB is about 67 million bytes, while 8000 x 8000 pixels of four bytes need 256 million,
    // so the pixels cannot be allocated. The limit is counted from current use because RLIMIT_AS
    // covers what is already mapped. It is not lifted again, so call this only in a process about
    // to end.
    const rlimit limit{addressSpaceInUse() + (rlim_t{64} << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    return errorNumberOf([&] { loadPicture(path); });
}

#if defined(__SANITIZE_ADDRESS__)
// A constant instead of an #if inside the test keeps the death test compiled in both builds.
constexpr bool kSanitizedAddressSpace = true;
#else
constexpr bool kSanitizedAddressSpace = false;
#endif

// A PNG header of 8000 x 8000 pixels (256 MB), its data cut: with memory to spare the data are at fault;
// when the process cannot hold the pixels, Qt's reader fails just the same, and that is out of memory.
TEST_F(PictureLoaderTest, AFineHeaderWhosePixelsCannotBeHeldIsOutOfMemory) {
    const QString path = write("cut.png", pngClaiming(8000, 8000));
    // Loaded first without a limit, to show that the same file is otherwise an invalid picture and
    // that only the lack of memory changes the error.
    EXPECT_EQ(errorNumberOf([&] { loadPicture(path); }), kInvalidPicture);
    if (kSanitizedAddressSpace)
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves.";
    // In this style the child starts the test program afresh and runs this test again up to the
    // EXPECT_EXIT, instead of continuing from a bare fork, which is unreliable once other threads
    // exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The error number travels back as the exit status, which keeps only eight bits, so it must
    // stay below 256. _Exit skips destructors and exit handlers, which would otherwise run under
    // the memory limit.
    EXPECT_EXIT(std::_Exit(errorNumberWithLittleMemoryLeft(path)), testing::ExitedWithCode(kOutOfMemory), "");
}

}  // namespace
}  // namespace lumbra
