#pragma once

#include <cstdint>
#include <span>

#include "raster/Picture.h"

namespace lumbra {

// Decodes an icon's or cursor's DIB image through our BMP reader: any header size, 1 to 32 bits a pixel,
// then the AND mask that follows the pixels, one bit a pixel in rows padded to four bytes. A pixel whose
// mask bit is set is transparent (0x00000000): Windows leaves the screen there, or inverts it where the
// colour is not black, which a picture cannot show. A 32-bit image carries its own alpha and its mask is
// not looked at, unless every alpha is 0: such an image was made before icons had alpha, and Windows
// then draws it by its mask. Rows of the mask that the image data do not reach leave their pixels
// opaque. Throws a FormatError for a malformed image, PictureTooLarge for one
// beyond the size guard.
Picture readIconBitmap(std::span<const std::uint8_t> dib);

}  // namespace lumbra
