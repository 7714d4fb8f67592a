/*
 * Turns images into the bytes of one icon file in two passes. First each image is reduced to
 * palette indices and one transparency flag a pixel; an image that does not fit is refused here by
 * an exception, before a byte is written. Then the directory entries and the bitmaps go out in the
 * same order through one little-endian stream. The directory comes first, so it relies on sizes
 * computed ahead of the bitmaps themselves.
 */
#include "IcoWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QList>
#include <QString>
#include <stdexcept>

namespace lumbra {
namespace {

constexpr int kPaletteSize = 16;
constexpr int kBitsPerPixel = 4;
constexpr int kIconDirSize = 6;
constexpr int kIconDirEntrySize = 16;
constexpr int kBitmapInfoHeaderSize = 40;

// DIB rows are padded to whole 32-bit words.
int rowStride(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

struct IndexedImage {
    int width = 0;
    int height = 0;
    QList<QRgb> palette;
    QList<quint8> indices;    // row by row from the top
    QList<bool> transparent;  // likewise

    // Must equal, byte for byte, what writeDib puts out, or the offsets after this image point
    // into the wrong place. A 16x16 image takes 40 + 64 + 16 * 8 + 16 * 4 = 296 bytes.
    int dibSize() const {
        return kBitmapInfoHeaderSize + kPaletteSize * 4 + height * rowStride(width, kBitsPerPixel) +
               height * rowStride(width, 1);
    }
};

[[noreturn]] void refuse(const QImage& image, const char* reason) {
    throw std::invalid_argument(QStringLiteral("%1x%2 icon image: %3")
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(QLatin1String(reason))
                                    .toStdString());
}

// Adds a colour the first time it is met, so indices follow the order of appearance from the top
// left. The image serves only the message of a refusal.
int paletteIndex(QList<QRgb>& palette, QRgb colour, const QImage& image) {
    const qsizetype found = palette.indexOf(colour);
    if (found >= 0) return int(found);
    if (palette.size() == kPaletteSize) refuse(image, "more than 16 colours");
    palette.append(colour);
    return int(palette.size() - 1);
}

IndexedImage indexed(const QImage& source) {
    if (source.isNull() || source.width() > 256 || source.height() > 256)
        refuse(source, "not 1 to 256 pixels");
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage result;
    result.width = image.width();
    result.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Whatever colour a fully transparent pixel carries is dropped, so such pixels share
            // one palette entry however much they differ.
            const bool clear = qAlpha(pixel) == 0;
            if (!clear && qAlpha(pixel) != 255) refuse(source, "partly transparent pixels");
            // Windows draws an icon as (screen AND mask) XOR colour: a masked pixel must be black to vanish.
            const QRgb colour = clear ? qRgb(0, 0, 0) : pixel;
            result.transparent.append(clear);
            result.indices.append(quint8(paletteIndex(result.palette, colour, source)));
        }
    }
    return result;
}

void writeDib(QDataStream& out, const IndexedImage& image) {
    const int colourStride = rowStride(image.width, kBitsPerPixel);
    const int maskStride = rowStride(image.width, 1);
    out << quint32(kBitmapInfoHeaderSize) << qint32(image.width)
        << qint32(2 * image.height)                            // colour bitmap and mask one above the other
        << quint16(1) << quint16(kBitsPerPixel) << quint32(0)  // planes, bits, uncompressed
        << quint32(image.height * (colourStride + maskStride)) << qint32(0) << qint32(0)
        << quint32(kPaletteSize) << quint32(0);
    // The table has 16 entries even for an image with fewer colours, as the header and dibSize
    // count on; the rest are black.
    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb colour = i < image.palette.size() ? image.palette[i] : qRgb(0, 0, 0);
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    // Both bitmaps run from the bottom row up; the leftmost pixel takes the high bits of its byte.
    for (int y = image.height - 1; y >= 0; --y) {
        // Sized to the full stride and zeroed, so the padding at the row's end is written with it.
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < image.width; ++x) {
            // Two pixels share a byte: indices 3 and 10 side by side give 0x3A.
            row[x / 2] = char(row[x / 2] | image.indices[y * image.width + x] << (x % 2 == 0 ? 4 : 0));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < image.width; ++x) {
            // A set bit marks a transparent pixel. For x = 10 it is 0x20 in byte 1.
            if (image.transparent[y * image.width + x]) row[x / 8] = char(row[x / 8] | 0x80 >> (x % 8));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
}

}  // namespace

QByteArray encodeIcon(const QList<QImage>& images) {
    QList<IndexedImage> entries;
    for (const QImage& image : images) entries.append(indexed(image));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(entries.size());  // reserved, type icon, count
    // The first bitmap starts right after the directory: at 6 + 2 * 16 = 38 for two images.
    quint32 offset = kIconDirSize + kIconDirEntrySize * quint32(entries.size());
    for (const IndexedImage& entry : entries) {
        // A dimension of 256 is written as 0.
        out << quint8(entry.width % 256) << quint8(entry.height % 256) << quint8(kPaletteSize) << quint8(0)
            << quint16(1) << quint16(kBitsPerPixel) << quint32(entry.dibSize()) << offset;
        offset += quint32(entry.dibSize());
    }
    for (const IndexedImage& entry : entries) writeDib(out, entry);
    return bytes;
}

}  // namespace lumbra
