#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "formats/ByteSink.h"
#include "formats/PngRowFilter.h"

namespace lumbra {

// Rows of 0x..RRGGBB pixels in memory, `stride` pixels apart.
struct PixelRows {
    const std::uint32_t* first = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

struct PngEncoding {
    int level;  // zlib's, 1 (fastest) to 9 (smallest)
    PngFiltering filtering;
    // The filtered bytes of a stripe of rows, at least one row: the unit of work of a thread. The stripes
    // depend on the picture alone, so the file is the same whatever the number of threads.
    std::size_t stripeBytes;
};

// For a picture another program is waiting for: the fastest level, Sub filters.
inline constexpr PngEncoding kQuickPng{1, PngFiltering::Sub, std::size_t(1) << 20};
// For a saved file: zlib's default level and adaptive filters, the work that libpng and Pillow do by
// default.
inline constexpr PngEncoding kSmallPng{6, PngFiltering::Adaptive, std::size_t(1) << 20};

// Writes the PNG file of the pixels (8-bit RGB, not interlaced) to `out`, from the signature to IEND, in
// pieces. The rows are cut into stripes that are filtered and deflated on up to `threads` threads; each
// stripe starts from the last 32 KB of the one before as its dictionary and ends on a byte boundary (a sync
// flush), so that, laid one after the other as IDAT chunks, they are one deflate stream nearly as small as
// a single thread makes, whose checksum is combined from theirs. Only a few stripes ahead of the one being
// written are held (two a thread), so memory stays a small part of the picture's.
// Writes nothing for an empty picture, and returns false for it or once `cancelled` turns true (what was
// written then is not a whole file). Throws std::bad_alloc when deflate cannot have its memory, and passes
// on what `out` throws.
bool encodePng(const PixelRows& rows, const PngEncoding& how, int threads, const ByteSink& out,
               const std::atomic<bool>& cancelled);

}  // namespace lumbra
