#include "pictures/ClipboardFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <span>

#include "formats/BmpWriter.h"
#include "formats/QuickPngWriter.h"
#include "raster/Surface.h"
#include "runtime/UsableCores.h"

namespace lumbra {
namespace {

// Rows at a time that go through a surface of their own to the BMP writer.
constexpr int kBmpBandRows = 64;

QImage opaque(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

QByteArray pngFile(const QImage& image, const std::atomic<bool>& cancelled) {
    if (image.hasAlphaChannel()) {
        // A picture with translucent pixels (pasted from a file) keeps them: Qt's writer writes alpha.
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setCompression(1);
        return writer.write(image) ? file : QByteArray();
    }
    const QImage rgb = opaque(image);
    const PixelRows rows{reinterpret_cast<const std::uint32_t*>(rgb.constBits()), rgb.width(), rgb.height(),
                         std::size_t(rgb.bytesPerLine()) / sizeof(std::uint32_t)};
    return encodePngQuickly(rows, usableCores(), cancelled);
}

QByteArray bmpFile(const QImage& image, const std::atomic<bool>& cancelled) {
    const QImage rgb = opaque(image);
    const int width = rgb.width(), height = rgb.height();
    if (bmpFileSize(width, height) > kLargestBmpFile) return {};
    QByteArray file(qsizetype(bmpFileSize(width, height)), Qt::Uninitialized);
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    encodeBmpHeaders(width, height, std::span<std::uint8_t, kBmpHeaderBytes>(bytes, kBmpHeaderBytes));
    const std::size_t rowBytes = bmpRowBytes(width);
    Surface band;
    // The file's rows go from the image's bottom up: each band is the image's rows just above the last.
    for (int fileRow = 0; fileRow < height; fileRow += kBmpBandRows) {
        if (cancelled) return {};
        const int count = std::min(kBmpBandRows, height - fileRow);
        if (band.height() != count) band = Surface::unfilled(width, count);
        const int top = height - fileRow - count;
        for (int i = 0; i < count; ++i)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(top + i)), width,
                        band.bits() + std::size_t(i) * std::size_t(width));
        encodeBmpRows(band, 0, count,
                      std::span(bytes + kBmpHeaderBytes + std::size_t(fileRow) * rowBytes,
                                std::size_t(count) * rowBytes));
    }
    return file;
}

}  // namespace

std::vector<ImageFileType> clipboardFileTypes() {
    return {{QStringLiteral("image/png"), pngFile, true}, {QStringLiteral("image/bmp"), bmpFile, false}};
}

}  // namespace lumbra
