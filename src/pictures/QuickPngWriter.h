#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lumbra {

// Rows of 0x..RRGGBB pixels in memory, `stride` pixels apart.
struct PixelRows {
    const std::uint32_t* first = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

// A PNG file of the pixels, 8-bit RGB, made for speed rather than size, for a picture that another program
// is waiting for: each row Sub-filtered, and the rows cut into stripes that are deflated at the fastest
// level on threads of their own, one stripe each. The stripes' streams end on a byte boundary of their
// own (a sync flush), so that laid one after the other they are one deflate stream, whose checksum is
// combined from theirs. Empty for an empty image, or once `cancelled` turns true.
QByteArray encodePngQuickly(const PixelRows& rows, int threads, const std::atomic<bool>& cancelled);

}  // namespace lumbra
