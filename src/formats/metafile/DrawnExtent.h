#pragma once

#include "formats/metafile/MetafileFrame.h"
#include "formats/metafile/MetafileReader.h"
#include "raster/Grid.h"

namespace lumbra::metafile {

// How far right and down from the origin the records draw, in pixels, played with the frame's mapping
// on no pixels at all (within the player's budget of records): the larger of 0 and the rightmost and
// lowest edges that they reach. A box (a shape's, a blit's, the opaque box of a text) reaches its right
// and bottom edges, which it leaves out; a point that a line or outline goes through reaches the pixel
// there, and a wide pen half its width beyond; a text reaches the pixel at its reference point (its
// letters are not measured). Regions and flood fills reach nothing of their own.
PixelPoint drawnExtent(const Metafile& metafile, const Frame& frame);

}  // namespace lumbra::metafile
