#include "formats/ImageBridge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace lumbra {
namespace {

qsizetype rowBytes(const Surface& surface) { return qsizetype(surface.width()) * 4; }

}  // namespace

QImage imageView(const Surface& surface) {
    if (surface.isEmpty()) return {};
    return QImage(reinterpret_cast<const uchar*>(surface.bits()), surface.width(), surface.height(),
                  rowBytes(surface), QImage::Format_RGB32);
}

QImage writableImageView(Surface& surface, QImage::Format format) {
    if (surface.isEmpty()) return {};
    return QImage(reinterpret_cast<uchar*>(surface.bits()), surface.width(), surface.height(),
                  rowBytes(surface), format);
}

QImage imageView(const Picture& picture) {
    if (picture.isEmpty() || picture.isRecording()) return {};
    const Surface& pixels = picture.pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.bits()), pixels.width(), pixels.height(),
                  rowBytes(pixels), QImage::Format_ARGB32);
}

QImage pictureImage(const Picture& picture, std::uint32_t background) {
    if (!picture.isRecording() || picture.isEmpty()) return imageView(picture);
    // The image owns the surface it views and lets it go with its last copy.
    auto owned = std::make_unique<Surface>(picture.width(), picture.height());
    composeOnBackground(picture, background, *owned);
    Surface* played = owned.release();
    return QImage(
        reinterpret_cast<uchar*>(played->bits()), played->width(), played->height(), rowBytes(*played),
        QImage::Format_RGB32, [](void* surface) { delete static_cast<Surface*>(surface); }, played);
}

Picture pictureFromImage(const QImage& image) {
    if (image.isNull()) return {};
    // Pixels already in our layout are copied as they are; others are converted a band at a time, so that
    // no third copy of the picture is ever made. Qt reports a failed conversion by a null image: that is
    // running out of memory.
    const bool ours = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    constexpr int kBandRows = 64;
    Surface pixels = Surface::unfilled(image.width(), image.height());  // every row is copied into it
    const std::size_t rowBytes = std::size_t(image.width()) * 4;
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        const QImage band =
            ours ? QImage() : image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        if (!ours && band.isNull()) throw std::bad_alloc();
        for (int y = 0; y < rows; ++y)
            std::memcpy(pixels.bits() + std::size_t(top + y) * std::size_t(image.width()),
                        ours ? image.constScanLine(top + y) : band.constScanLine(y), rowBytes);
    }
    // Qt's RGB32 pixels carry full alpha in their top byte.
    return Picture(std::move(pixels),
                   image.format() == QImage::Format_RGB32 ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
}

}  // namespace lumbra
