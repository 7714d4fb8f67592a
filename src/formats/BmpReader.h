#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "raster/Surface.h"

namespace lumbra {

// Lumbra reads BMP (and DIB, RLE: the same bytes under other names) with its own reader: the Windows
// headers from the 40-byte one to version 5, both OS/2 headers and the first picture of an OS/2 bitmap
// array; 1, 2, 4, 8, 16, 24, 32 and 64 bits a pixel, RLE4, RLE8, RLE24, bit fields and embedded JPEG or PNG.
// Pixels come out as 0xAARRGGBB. A file that is not a BMP or contradicts itself is refused with a
// FormatError that says why; one that claims more pixels than the size guard lets through, with
// PictureTooLarge (SizeGuard.h).
//
// Decisions for files that the format leaves open:
// - A palette index past the end of the palette is opaque black.
// - Pixels that RLE never writes (skipped by a delta, or by an early end of line or of the picture) are
//   transparent (alpha 0), so the canvas's background shows there.
// - Pixel data shorter than the picture needs are refused, not shown in part: uncompressed pixels must all
//   be there (only the last row's padding may be missing), and RLE data must end the picture, fill it,
//   or stop with its last row full. Both are checked with the headers, before anything is allocated.
// - A palette that claims more entries than the whole file holds is refused; one cut short by the pixel
//   offset keeps the entries before it.
// - The file size in the file header and the image size in the info header are ignored; the bytes
//   present and the pixel offset (bfOffBits) decide.
// - Alpha comes only from an alpha mask in a version 3 or later header, from BI_ALPHABITFIELDS, or from
//   the 64-bit format, which always has it. Otherwise the top byte of 32-bit pixels is ignored.
// - 64-bit pixels are linear light in signed 2.13 fixed point; they are converted to sRGB.
// - OS/2 Huffman 1D pictures and RLE pictures stored top-down are refused.

// How a BMP file stores its pixels.
enum class BmpEncoding { Indexed, Rgb24, BitFields, Rgba64, Rle4, Rle8, Rle24, Jpeg, Png };

// Where one channel of a bit-field pixel lies. A channel whose mask is 0 is absent: colour 0, or opaque
// for alpha.
struct BmpChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t largest = 0;  // the channel's largest value, all its bits set
};

// What the headers of a BMP file say, read and checked before a single pixel is decoded: enough to make
// the surface the pixels go into.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    BmpEncoding encoding = BmpEncoding::Indexed;
    std::vector<std::uint32_t> palette;  // 0xFFRRGGBB, at most 2^bitsPerPixel entries
    BmpChannel red, green, blue, alpha;  // for BitFields
    std::size_t pixelOffset = 0;         // where the pixel data start in the file
    std::size_t pixelBytes = 0;          // how many bytes of pixel data there are from there
};

// Decodes a JPEG or PNG picture embedded in a BMP file into 0xAARRGGBB pixels; the reader knows no such
// codec and borrows the caller's. It throws a FormatError when the stream is not a picture.
using EmbeddedPictureDecoder = std::function<Surface(BmpEncoding, std::span<const std::uint8_t>)>;

// Whether the bytes begin as a BMP file or an OS/2 bitmap array does.
bool isBmpFile(std::span<const std::uint8_t> file);

// Reads and checks the headers. Throws a FormatError for a malformed or truncated file, PictureTooLarge for
// a size beyond the guard.
BmpLayout readBmpLayout(std::span<const std::uint8_t> file);

// An icon's or cursor's image: a DIB without the file header, its pixels right after the palette, and its
// height counting the rows of the AND mask (one bit a pixel, rows padded to four bytes) that follows them.
struct IconBitmapLayout {
    BmpLayout pixels;  // the picture's alone: half the rows, pixelBytes ending where the mask starts
    std::size_t maskOffset = 0;
    // To the end of the image, or to an embedded colour profile that starts inside the mask: what the mask
    // holds, possibly fewer rows than the picture has.
    std::size_t maskBytes = 0;
};

// Reads and checks the headers of an icon's image. Only uncompressed pixels are taken, and the top byte
// of a plain 32-bit pixel is its alpha, as Windows draws icons.
IconBitmapLayout readIconBitmapLayout(std::span<const std::uint8_t> dib);

// Every header and palette a BMP file can have lies within its first kBmpHeadBytes bytes (the largest
// reach: an OS/2 array header, a file header, a version 5 header, bit masks and 256 palette entries).
inline constexpr std::size_t kBmpHeadBytes = 4096;

// For a picture whose pixels are stored uncompressed, which can be read from the file row by row: its
// headers, read and checked from the file's first bytes (`head`: at least kBmpHeadBytes of them, or the
// whole file) and its size. Nothing for a file that is not a BMP or stores its pixels otherwise (RLE, an
// embedded picture). Throws what readBmpLayout throws.
std::optional<BmpLayout> readUncompressedBmpLayout(std::span<const std::uint8_t> head, std::size_t fileSize);

// The bytes that stored rows firstRow to firstRow + count - 1 (in the file's order) take from the first of
// them: whole rows, the picture's last row without the padding it may lack.
std::size_t bmpRowBytes(const BmpLayout& layout, std::size_t firstRow, std::size_t count);

// Decodes `count` uncompressed stored rows from firstRow on, read from the file into `rows`, into target
// (layout.width x layout.height; std::invalid_argument otherwise, or when rows holds too few bytes).
void decodeBmpRows(std::span<const std::uint8_t> rows, const BmpLayout& layout, std::size_t firstRow,
                   std::size_t count, Surface& target);

// Decodes the pixels of `file`, whose headers gave `layout`, into `target`, which must be
// layout.width x layout.height (std::invalid_argument otherwise). Every pixel of target is written.
void decodeBmpPixels(std::span<const std::uint8_t> file, const BmpLayout& layout, Surface& target,
                     const EmbeddedPictureDecoder& decodeEmbedded = {});

// Whether every pixel decoded from this layout has full alpha: no alpha channel, and no pixel that RLE may
// leave unwritten. (An embedded picture is not known before it is decoded.)
bool hasOnlyOpaquePixels(const BmpLayout& layout);

// The whole picture: the layout, then a surface of its size, then the pixels.
Surface readBmp(std::span<const std::uint8_t> file, const EmbeddedPictureDecoder& decodeEmbedded = {});

}  // namespace lumbra
