#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pictures/PictureFile.h"
#include "raster/Picture.h"

namespace lumbra {

// A JPEG photo decoded by libjpeg-turbo straight into its picture's pixels, in horizontal stripes on
// threads of their own: each thread has its own decompressor, which reads the file through a small buffer
// and skips the rows above its stripe (it still reads their coded data, but spends none of the costly
// steps on them). The pixels are exactly those of one decoder from top to bottom. The photo is then
// turned the way up its camera recorded. Nothing for a file that is no JPEG, or a JPEG that is not decoded
// by rows (a progressive or CMYK one): those are read whole, by Qt's reader. Throws a FormatError for a JPEG
// whose header libjpeg refuses, PictureTooLarge for one larger than the size guard lets through, the file's
// read errors.
//
// A photo shown as stored (not turned by its camera) shows its first `top.rows` rows to `top.seen` as soon
// as they are decoded, or as many as the first stripe has when it has fewer: `seen` runs on the decoding
// thread with the pixels and the count of rows decoded from the top, while other threads write the rows
// below, which it must not read.
struct TopRows {
    int rows = 0;
    std::function<void(const Surface& pixels, int decodedRows)> seen;
};
std::optional<Picture> readJpegInStripes(const PictureFile& file, const TopRows& top = {});

// The same decode into as many stripes as `stripes` allows (at least one, of whole row groups), unturned.
std::optional<Surface> decodeJpegInStripes(const PictureFile& file, int stripes);

// Where each stripe starts, for a picture of `height` rows decoded `rowGroup` rows at a time in up to
// `stripes` stripes: the first at 0, the others on whole row groups, each stripe 7/10 as long as the one
// above it (as near as whole groups come), which skips fewer rows; as many stripes as asked for whose
// last, the shortest, still has `fewestRows` rows, and at least one.
std::vector<int> stripeStarts(int height, int rowGroup, int stripes, int fewestRows);

}  // namespace lumbra
