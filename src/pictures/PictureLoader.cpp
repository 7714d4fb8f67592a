#include "pictures/PictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixelFormat>
#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>
#include <vector>

#include "canvas/ImageBridge.h"
#include "pictures/BmpReader.h"
#include "pictures/PngChunks.h"
#include "pictures/SizeGuard.h"
#include "pictures/metafile/MetafilePicture.h"
#include "runtime/IoFailure.h"
#include "runtime/RuntimeError.h"

namespace lumbra {
namespace {

using namespace std::string_view_literals;

// ---- The file, read whole ------------------------------------------------------------------------------

class OpenFile {
public:
    // Non-blocking, so that opening a pipe cannot hang the program.
    explicit OpenFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_ < 0) throw fileFailure(errno);
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return fd_; }

private:
    int fd_;
};

QByteArray readWholeFile(const QString& path) {
    const OpenFile file(path);
    struct stat info {};
    if (::fstat(file.descriptor(), &info) != 0) throw fileFailure(errno);
    if (S_ISDIR(info.st_mode)) throw fileFailure(EISDIR);
    // A device or a pipe holds no picture file, and reading one might never end.
    if (!S_ISREG(info.st_mode)) raiseError(kInvalidPicture);
    if (info.st_size > kLongestPictureFile) raiseError(kOutOfMemory);
    // Some files (those of /proc among them) say they are empty and are not: read to the end.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > kLongestPictureFile) raiseError(kOutOfMemory);
            bytes.resize(
                std::min<qsizetype>(std::max<qsizetype>(2 * length, 1 << 16), kLongestPictureFile + 1));
        }
        const ssize_t got =
            ::read(file.descriptor(), bytes.data() + length, std::size_t(bytes.size() - length));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileFailure(errno);
        if (got == 0) break;
        length += got;
    }
    bytes.resize(length);
    return bytes;
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// ---- Qt's readers --------------------------------------------------------------------------------------

// The formats that Qt reads for us, known by their first bytes.
struct Signature {
    std::string_view start;
    const char* qtFormat;
};

constexpr Signature kQtSignatures[] = {
    {"\xFF\xD8\xFF"sv, "jpeg"}, {"\x89PNG\r\n\x1A\n"sv, "png"}, {"GIF87a"sv, "gif"},
    {"GIF89a"sv, "gif"},        {"\0\0\1\0"sv, "ico"},          {"\0\0\2\0"sv, "cur"},
};

const char* qtFormatOf(const QByteArray& bytes) {
    const std::string_view content(bytes.constData(), std::size_t(bytes.size()));
    for (const Signature& signature : kQtSignatures)
        if (content.starts_with(signature.start)) return signature.qtFormat;
    return nullptr;
}

// Reads the reader's current image into a picture, after asking the size guard about the size its header
// claims. `decoded` is the size Qt decodes onto when that is not the image's own (a GIF's screen). Pixels
// that Qt decodes in our own layout (a JPEG's) go straight into the picture's surface: Qt's reader fills an
// image that views it when size and format match, so the decode is the only copy.
Picture readGuarded(QImageReader& reader, QSize decoded = QSize()) {
    const QSize size = reader.size();
    if (!size.isEmpty()) guardPictureSize(size.width(), size.height());
    // Qt's JPEG reader leaves the format it reports unset when the header could not be read.
    const QImage::Format format = size.isEmpty() ? QImage::Format_Invalid : reader.imageFormat();
    const bool ourLayout = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    Surface pixels = ourLayout && !size.isEmpty() ? Surface(size.width(), size.height()) : Surface();
    QImage image = pixels.isEmpty() ? QImage()
                                    : QImage(reinterpret_cast<uchar*>(pixels.bits()), pixels.width(),
                                             pixels.height(), qsizetype(pixels.width()) * 4, format);
    if (reader.read(&image)) {
        const bool intoOurs =
            !pixels.isEmpty() && image.constBits() == reinterpret_cast<uchar*>(pixels.bits());
        if (!intoOurs) {
            // Turned by the camera's orientation, say, or larger than the header said: Qt's GIF reader
            // names the first frame's size and an icon's the size its directory gives a PNG image.
            guardPictureSize(image.width(), image.height());
            return pictureFromImage(image);
        }
        return Picture(std::move(pixels),
                       format == QImage::Format_RGB32 ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
    }
    // Qt says no more than that it failed. When the header was fine and its pixels cannot be held, the
    // failure was the allocation's, not the file's.
    const QSize held = decoded.isEmpty() ? size : decoded;
    if (!held.isEmpty() && QImage(held, QImage::Format_ARGB32).isNull()) raiseError(kOutOfMemory);
    raiseError(kInvalidPicture);
}

constexpr qint64 kMostIconImages = 256;

// How much of a picture an icon image holds: pixels first, then bits a pixel, then alpha.
struct IconRank {
    qint64 pixels = 0;
    int bits = 0;
    bool alpha = false;
    friend auto operator<=>(const IconRank&, const IconRank&) = default;
};

IconRank rankOf(const QImageReader& reader) {
    const QSize size = reader.size();
    const QPixelFormat format =
        QImage::toPixelFormat(size.isEmpty() ? QImage::Format_Invalid : reader.imageFormat());
    return {qint64(std::max(size.width(), 0)) * std::max(size.height(), 0), int(format.bitsPerPixel()),
            format.alphaUsage() == QPixelFormat::UsesAlpha};
}

// Whether an icon's image, when it is a PNG stream, has all its chunks inside the file; Qt hands the
// stream to libpng from where the directory says it starts.
bool iconImageFits(const QByteArray& file, int index) {
    const std::span<const std::uint8_t> bytes = bytesOf(file);
    const std::size_t entry = 6 + 16 * std::size_t(index);
    if (entry + 16 > bytes.size()) return true;
    const std::size_t start = std::size_t(bytes[entry + 12]) | std::size_t(bytes[entry + 13]) << 8 |
                              std::size_t(bytes[entry + 14]) << 16 | std::size_t(bytes[entry + 15]) << 24;
    if (start >= bytes.size()) return true;
    const std::span<const std::uint8_t> image = bytes.subspan(start);
    return !startsAsPng(image) || pngChunksFit(image);
}

// An icon file holds one picture in several sizes and depths; the largest, deepest one is the one worth
// editing. When it does not decode, the next one in that order is taken.
Picture readRichestIcon(QImageReader& reader, const QByteArray& file) {
    struct Entry {
        int index;
        IconRank rank;
    };
    // Each entry of the directory takes 16 bytes after a header of 6: a count the file has no room for is
    // a header that lies. Qt reads an entry's image header each time it is asked about it, so tens of
    // thousands of entries would take seconds; real icons hold a few dozen, and the first 256 are looked at.
    const qint64 room = std::max<qint64>(reader.device()->size() - 6, 0) / 16;
    const int listed = int(std::min<qint64>({reader.imageCount(), room, kMostIconImages}));
    std::vector<Entry> entries;
    for (int i = 0; i < listed; ++i)
        if (iconImageFits(file, i) && reader.jumpToImage(i)) entries.push_back({i, rankOf(reader)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.rank > b.rank; });
    RuntimeError firstFailure{kInvalidPicture};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        reader.jumpToImage(entries[i].index);
        try {
            return readGuarded(reader);
        } catch (const RuntimeError& failure) {
            if (i == 0) firstFailure = failure;
        }
    }
    throw firstFailure;
}

// Qt's GIF reader decodes onto the whole logical screen, which only the file's header gives, grown where
// needed to hold the first frame, whose size is what the reader names. Returns the screen's size.
QSize guardGifScreen(const QByteArray& bytes, QSize frame) {
    if (bytes.size() < 10) return frame;
    const auto word = [&bytes](int at) { return std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8; };
    const QSize screen(std::max(word(6), frame.width()), std::max(word(8), frame.height()));
    guardPictureSize(screen.width(), screen.height());
    return screen;
}

// The guard hears the size a PNG's header chunk names, as it would from Qt, before the chunks are looked
// at: a PNG whose chunks run past its end is refused before libpng sets memory aside for them.
void guardPngStream(const QByteArray& bytes) {
    if (const std::optional<PngSize> size = pngHeaderSize(bytesOf(bytes)))
        guardPictureSize(size->width, size->height);
    if (!pngChunksFit(bytesOf(bytes))) raiseError(kInvalidPicture);
}

Picture readWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A photograph shows the way up its camera recorded; the BMP we save keeps that view.
    reader.setAutoTransform(true);
    QImageReader::setAllocationLimit(kQtAllocationLimitMiB);
    const std::string_view name(format);
    if (name == "gif") return readGuarded(reader, guardGifScreen(bytes, reader.size()));
    if (name == "png") guardPngStream(bytes);
    if (name == "ico" || name == "cur") return readRichestIcon(reader, bytes);
    return readGuarded(reader);
}

// The JPEG or PNG stream that a BMP file may carry, decoded by Qt for our reader.
Surface decodeEmbeddedPicture(BmpEncoding encoding, std::span<const std::uint8_t> stream) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    return readWithQt(bytes, encoding == BmpEncoding::Jpeg ? "jpeg" : "png").pixels();
}

}  // namespace

Picture loadPicture(const QString& path) { return readPicture(readWholeFile(path)); }

Picture readPicture(const QByteArray& bytes) {
    if (isBmpFile(bytesOf(bytes))) {
        const BmpLayout layout = readBmpLayout(bytesOf(bytes));
        Surface pixels = Surface::unfilled(layout.width, layout.height);  // the decode writes every pixel
        decodeBmpPixels(bytesOf(bytes), layout, pixels, decodeEmbeddedPicture);
        return Picture(std::move(pixels),
                       hasOnlyOpaquePixels(layout) ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
    }
    if (metafile::isMetafileContent(bytesOf(bytes))) return metafile::metafilePicture(bytes);
    const char* format = qtFormatOf(bytes);
    if (format == nullptr) raiseError(kInvalidPicture);
    return readWithQt(bytes, format);
}

}  // namespace lumbra
