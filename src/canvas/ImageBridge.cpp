/*
 * Passes pixels between QImage and the program's surfaces, four bytes each with no gap between
 * rows. The views wrap a surface's memory without owning it, so the surface must outlive them and
 * keep its buffer in place; the way back from a QImage copies.
 */
#include "canvas/ImageBridge.h"

#include <cstring>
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

// Painting on this image changes the surface itself.
QImage writableImageView(Surface& surface) {
    if (surface.isEmpty()) return {};
    return QImage(reinterpret_cast<uchar*>(surface.bits()), surface.width(), surface.height(),
                  rowBytes(surface), QImage::Format_RGB32);
}

// A recording gives a null image, as an empty picture does. Unlike a surface's view, this one
// keeps the top byte as alpha.
QImage imageView(const Picture& picture) {
    if (picture.isEmpty() || picture.isRecording()) return {};
    const Surface& pixels = picture.pixels();
    return QImage(reinterpret_cast<const uchar*>(pixels.bits()), pixels.width(), pixels.height(),
                  rowBytes(pixels), QImage::Format_ARGB32);
}

Picture pictureFromImage(const QImage& image) {
    if (image.isNull()) return {};
    // Qt reports a failed conversion by a null image; that is running out of memory.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) throw std::bad_alloc();
    Surface pixels(argb.width(), argb.height());
    // Copied row by row, so the image's own line length does not matter.
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.bits() + std::size_t(y) * std::size_t(argb.width()), argb.constScanLine(y),
                    std::size_t(argb.width()) * 4);
    return Picture(std::move(pixels));
}

}  // namespace lumbra
