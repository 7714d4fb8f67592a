#pragma once

#include "formats/ByteSink.h"
#include "raster/Surface.h"

namespace lumbra {

// A saved JPEG's quality: what photo tools offer as "high", with no visible loss.
inline constexpr int kSavedJpegQuality = 95;
// No side of a JPEG is longer.
inline constexpr int kLongestJpegSide = 65500;

// Writes the image as a baseline JFIF JPEG at this quality (libjpeg's tables scaled) to `out`, in pieces.
// Colour is kept at full resolution (4:4:4): the pictures are drawings as often as photos, and halving the
// colour resolution smears a one-pixel coloured line into its neighbours. The rows are read straight from
// the surface, without a copy. Throws std::length_error for an empty image or a side over
// kLongestJpegSide, std::bad_alloc when the encoder has no memory, and passes on what `out` throws.
void encodeJpeg(const Surface& image, int quality, const ByteSink& out);

}  // namespace lumbra
