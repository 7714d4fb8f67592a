#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "canvas/Surface.h"

namespace lumbra {

// Lumbra saves every picture as a Windows BMP: the file header, the 40-byte info header, no palette,
// 24-bit pixels in rows from the bottom up, each row padded to a multiple of 4 bytes, at 96 dpi. The top
// byte of each pixel is not saved.

// The 32-bit size fields of the headers describe no larger file.
inline constexpr std::uint64_t kLargestBmpFile = 0xFFFFFFFFu;

// The size in bytes of the BMP file of an image of this size; an empty image is the headers alone.
std::uint64_t bmpFileSize(int width, int height);

// Writes the image's BMP file into `file`, which holds exactly bmpFileSize() bytes, so that a caller can
// encode straight into memory of its own. Throws std::length_error when `file` has another size or the
// file would be larger than kLargestBmpFile.
void encodeBmpInto(const Surface& image, std::span<std::uint8_t> file);

// The image's BMP file. Throws std::length_error when it would be larger than kLargestBmpFile.
std::vector<std::uint8_t> encodeBmp(const Surface& image);

}  // namespace lumbra
