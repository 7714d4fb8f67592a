#pragma once

#include <optional>

#include "pictures/PictureFile.h"
#include "raster/Picture.h"

namespace lumbra {

// A BMP file whose pixels are stored uncompressed, read into its picture's pixels band by band, so that
// the file's bytes are never held whole beside the pixels: the headers first, then the surface, then the
// rows as they come from the file. Nothing for every other file, which is read whole. Throws what the BMP
// reader throws, and the file's read errors.
std::optional<Picture> readBmpInBands(const PictureFile& file);

}  // namespace lumbra
