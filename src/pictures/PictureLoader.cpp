#include "pictures/PictureLoader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "formats/BmpReader.h"
#include "formats/ByteSpan.h"
#include "formats/ExifOrientation.h"
#include "formats/FormatError.h"
#include "formats/GifScreen.h"
#include "formats/IconDirectory.h"
#include "formats/IconReader.h"
#include "formats/ImageBridge.h"
#include "formats/PngChunks.h"
#include "formats/PngReader.h"
#include "formats/SizeGuard.h"
#include "formats/UprightTurn.h"
#include "formats/metafile/MetafilePicture.h"
#include "pictures/BmpInBands.h"
#include "pictures/CodecErrors.h"
#include "pictures/JpegInStripes.h"
#include "pictures/PictureFile.h"

namespace lumbra {
namespace {

using namespace std::string_view_literals;

// ---- Qt's readers --------------------------------------------------------------------------------------

// The formats that Qt reads for us, known by their first bytes.
struct Signature {
    std::string_view start;
    const char* qtFormat;
};

constexpr Signature kQtSignatures[] = {
    {"\xFF\xD8\xFF"sv, "jpeg"},
    {"GIF87a"sv, "gif"},
    {"GIF89a"sv, "gif"},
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
    QImage image = writableImageView(pixels, format);
    if (reader.read(&image)) {
        const bool intoOurs =
            !pixels.isEmpty() && image.constBits() == reinterpret_cast<uchar*>(pixels.bits());
        if (!intoOurs) {
            // Larger than the header said: Qt's GIF reader names the first frame's size. The pixels it was
            // read into go before the copy is made, so that two copies are the most held.
            pixels = Surface();
            guardPictureSize(image.width(), image.height());
            return pictureFromImage(image);
        }
        return Picture(std::move(pixels),
                       format == QImage::Format_RGB32 ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
    }
    // Qt says little more than that it failed. When the header was fine and its pixels cannot be held, the
    // failure was the allocation's, not the file's.
    const QSize held = decoded.isEmpty() ? size : decoded;
    if (!held.isEmpty() && QImage(held, QImage::Format_ARGB32).isNull()) throw std::bad_alloc();
    refusePicture("el lector de Qt no pudo leer la imagen (Qt: " + reader.errorString().toStdString() + ")");
}

// The guard hears the size a PNG's header chunk names before the chunks are looked at: a PNG whose chunks
// run past its end is refused before libpng sets memory aside for them.
void guardPngStream(std::span<const std::uint8_t> stream) {
    if (const std::optional<PngSize> size = pngHeaderSize(stream))
        guardPictureSize(size->width, size->height);
    if (!pngChunksFit(stream)) refusePicture("bloques PNG que pasan del final del archivo");
}

// A PNG is decoded by our own reader on libpng, straight into the picture's pixels.
DecodedPng readPng(std::span<const std::uint8_t> stream) {
    guardPngStream(stream);
    return decodePng(stream);
}

Picture readWithQt(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // Qt reads a photograph's orientation only when it is stored as a SHORT: ours is read below.
    reader.setAutoTransform(false);
    QImageReader::setAllocationLimit(kQtAllocationLimitMiB);
    const std::string_view name(format);
    if (name == "gif") {
        const QSize screen = guardGifScreen(bytesOf(bytes), reader.size());
        return firstFrameOnClearScreen(readGuarded(reader, screen), bytesOf(bytes));
    }
    // A photograph shows the way up its camera recorded; the BMP we save keeps that view.
    if (name == "jpeg") return uprightAsShot(readGuarded(reader), exifOrientation(bytesOf(bytes)));
    return readGuarded(reader);
}

// The JPEG or PNG stream that a BMP file may carry, decoded for our BMP reader.
Surface decodeEmbeddedPicture(BmpEncoding encoding, std::span<const std::uint8_t> stream) {
    if (encoding == BmpEncoding::Png) return readPng(stream).pixels;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    return readWithQt(bytes, "jpeg").pixels();
}

// A PNG file, or an icon's PNG image.
Picture pictureOfPng(std::span<const std::uint8_t> stream) {
    DecodedPng png = readPng(stream);
    return Picture(std::move(png.pixels), png.opaque ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
}

// The content of a picture file, read by the codec its first bytes name; their refusals as they throw them.
Picture readContent(const QByteArray& bytes) {
    if (isBmpFile(bytesOf(bytes))) {
        const BmpLayout layout = readBmpLayout(bytesOf(bytes));
        Surface pixels = Surface::unfilled(layout.width, layout.height);  // the decode writes every pixel
        decodeBmpPixels(bytesOf(bytes), layout, pixels, decodeEmbeddedPicture);
        return Picture(std::move(pixels),
                       hasOnlyOpaquePixels(layout) ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
    }
    if (metafile::isMetafileContent(bytesOf(bytes))) return metafile::metafilePicture(bytes);
    if (isIconFile(bytesOf(bytes))) return readIcon(bytesOf(bytes), pictureOfPng);
    if (startsAsPng(bytesOf(bytes))) return pictureOfPng(bytesOf(bytes));
    const char* format = qtFormatOf(bytes);
    if (format == nullptr) refusePicture("no empieza como ningún formato de imagen conocido");
    return readWithQt(bytes, format);
}

}  // namespace

std::optional<Picture> readWithOwnDecoders(const PictureFile& file, const TopRows& top) {
    return withPictureErrors([&]() -> std::optional<Picture> {
        if (std::optional<Picture> bmp = readBmpInBands(file)) return bmp;
        return readJpegInStripes(file, top);
    });
}

Picture loadPicture(const QString& path) {
    const PictureFile file(path);
    if (std::optional<Picture> picture = readWithOwnDecoders(file)) return std::move(*picture);
    return readPicture(file.readWhole());
}

Picture readPicture(const QByteArray& bytes) {
    return withPictureErrors([&] { return readContent(bytes); });
}

}  // namespace lumbra
