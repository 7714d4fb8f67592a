#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "raster/Surface.h"

namespace lumbra {

// Lumbra saves every picture as a Windows BMP: the file header, the 40-byte info header, no palette,
// 24-bit pixels in rows from the bottom up, each row padded to a multiple of 4 bytes, at 96 dpi. The top
// byte of each pixel is not saved.

// The 32-bit size fields of the headers describe no larger file.
inline constexpr std::uint64_t kLargestBmpFile = 0xFFFFFFFFu;

// The size in bytes of the BMP file of an image of this size; an empty image is the headers alone.
std::uint64_t bmpFileSize(int width, int height);

// The file and info headers come first, then the rows.
inline constexpr std::size_t kBmpHeaderBytes = 54;

// Bytes of one row of the file: three a pixel, padded to a multiple of four.
std::size_t bmpRowBytes(int width);

// The file in parts, so that a large one can go out through a small buffer: the headers, then rows of
// the file from `firstRow` (the file's row 0 is the image's bottom row), `rows` holding exactly
// rowCount * bmpRowBytes() bytes. Throw std::length_error when a part does not fit or the file would be
// larger than kLargestBmpFile.
void encodeBmpHeaders(const Surface& image, std::span<std::uint8_t, kBmpHeaderBytes> headers);
// The same headers for an image of this size whose pixels are not in a surface.
void encodeBmpHeaders(int width, int height, std::span<std::uint8_t, kBmpHeaderBytes> headers);
void encodeBmpRows(const Surface& image, int firstRow, int rowCount, std::span<std::uint8_t> rows);

// Writes the image's BMP file into `file`, which holds exactly bmpFileSize() bytes, so that a caller can
// encode straight into memory of its own. Throws std::length_error when `file` has another size or the
// file would be larger than kLargestBmpFile.
void encodeBmpInto(const Surface& image, std::span<std::uint8_t> file);

// The image's BMP file. Throws std::length_error when it would be larger than kLargestBmpFile.
std::vector<std::uint8_t> encodeBmp(const Surface& image);

}  // namespace lumbra
