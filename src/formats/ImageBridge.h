#pragma once

#include <QImage>

#include "raster/Picture.h"
#include "raster/Surface.h"

namespace lumbra {

// The one crossing between Qt's QImage and our pixels. Views share the pixels, never copy them; a view
// of a const surface copies only if someone paints on it.

// The surface's pixels as an opaque image (Format_RGB32): for painting, saving and the clipboard.
QImage imageView(const Surface& surface);
// A writable view of the surface's pixels: a QImage reader or painter fills the surface itself. The format
// is Format_RGB32 or Format_ARGB32, our layout either way.
QImage writableImageView(Surface& surface, QImage::Format format = QImage::Format_RGB32);
// The picture's pixels with their alpha (Format_ARGB32, not premultiplied); null for a recording.
QImage imageView(const Picture& picture);
// Pixels for wherever a picture must leave the program (the clipboard): imageView's for pixels, and for
// a recording an image of its own, the recording played on the background colour (0xRRGGBB).
QImage pictureImage(const Picture& picture, std::uint32_t background);

// A picture holding a copy of the image's pixels, converted to 0xAARRGGBB. A null image gives an empty
// picture. Throws std::bad_alloc when the pixels cannot be held.
Picture pictureFromImage(const QImage& image);

}  // namespace lumbra
