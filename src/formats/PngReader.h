#pragma once

#include <cstdint>
#include <span>

#include "raster/Surface.h"

namespace lumbra {

// A PNG stream's pixels, decoded straight into a surface, and whether every one of them is opaque.
struct DecodedPng {
    Surface pixels;
    bool opaque = false;
};

// Decodes a PNG stream with libpng into 0xAARRGGBB pixels (alpha not premultiplied), the pixels Qt's PNG
// reader gave Lumbra before, converted to that layout: palette and grey pictures through their colour table
// (an index past the palette shows entry 0; the transparent grey of a tRNS chunk is transparent black,
// except in a 1-bit picture), 16-bit samples rounded to the nearest of 8 bits, no gamma applied. The
// surface is the only copy of the pixels: libpng writes each row into it, all seven passes of an
// interlaced picture included; the rows of a picture of 16-bit samples that is not interlaced are
// unfiltered and converted by PngSixteenBitRows.h instead, two rows at a time, libpng reading the chunks
// around them. Throws a FormatError for a malformed or cut stream, and for image data that would inflate
// beyond the decode budget (see PngReader.cpp); PictureTooLarge for a size beyond the guard.
DecodedPng decodePng(std::span<const std::uint8_t> png);

}  // namespace lumbra
