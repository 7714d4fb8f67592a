#include "raster/Picture.h"

#include <algorithm>

#include "raster/PixelBuffers.h"

// GCC leaves this loop scalar at -O2 unless asked; clang vectorises it by itself and knows no such
// request.
#if defined(__clang__)
#define LUMBRA_VECTORISED
#else
#define LUMBRA_VECTORISED __attribute__((optimize("tree-vectorize")))
#endif

namespace lumbra {

namespace {

// The blend of a row, without a branch: with full alpha it gives the picture's pixel and with none the
// background, exactly, so every pixel takes the same arithmetic and the loop runs in vector registers.
// Red and blue go together in the two halves of one number, whose sums stay below 65536 each.
__attribute__((target_clones("avx2", "default"))) LUMBRA_VECTORISED void blendRow(const std::uint32_t* from,
                                                                                  std::uint32_t* to,
                                                                                  int count,
                                                                                  std::uint32_t background) {
    const std::uint32_t backRedBlue = background & 0x00FF00FFu, backGreen = background >> 8 & 0xFF;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t over = from[x];
        const std::uint32_t alpha = over >> 24, rest = 255 - alpha;
        const std::uint32_t redBlue =
            pairDividedBy255((over & 0x00FF00FFu) * alpha + backRedBlue * rest + 0x007F007Fu);
        const std::uint32_t green = dividedBy255((over >> 8 & 0xFF) * alpha + backGreen * rest + 127);
        to[x] = 0xFF000000u | redBlue | green << 8;
    }
}

}  // namespace

Picture::Picture(Surface pixels, Alpha alpha) {
    const std::uint32_t* first = pixels.bits();
    const std::uint32_t* last =
        first + std::size_t(std::max(pixels.width(), 0)) * std::size_t(std::max(pixels.height(), 0));
    opaque_ = alpha == Alpha::Opaque ||
              std::all_of(first, last, [](std::uint32_t pixel) { return pixel >= 0xFF000000u; });
    // A picture is never changed once made: frozen, its pixels can be the start of the canvas's image
    // without a copy (see PixelMemory::copy).
    pixels.freeze();
    pixels_ = std::make_shared<const Surface>(std::move(pixels));
}

namespace {

// How rows are copied and filled: with plain stores into a target that the cache holds, streamed into a
// larger one. (Blending is bound by its arithmetic more than by memory: it writes with plain stores.)
struct RowWrites {
    void (*fill)(std::uint32_t* to, std::size_t count, std::uint32_t value);
    void (*copy)(const std::uint32_t* from, std::uint32_t* to, std::size_t count);
};

constexpr RowWrites kCachedWrites{
    [](std::uint32_t* to, std::size_t count, std::uint32_t value) { std::fill_n(to, count, value); },
    [](const std::uint32_t* from, std::uint32_t* to, std::size_t count) { std::copy_n(from, count, to); }};
constexpr RowWrites kStreamedWrites{streamFill, streamCopy};

}  // namespace

// Each pixel of the target is written once: rows of the picture are copied where the picture is opaque
// and blended where it is not, and only the margin that the picture leaves is filled.
void composeOnBackground(const Picture& picture, std::uint32_t background, Surface& target) {
    if (picture.isEmpty() || picture.isRecording()) {
        target.fill(background);
        if (picture.isRecording()) picture.recording()->play(target);
        return;
    }
    const Surface& source = picture.pixels();
    const std::size_t targetWidth = std::size_t(target.width());
    const RowWrites& writes =
        outgrowsCache(targetWidth * std::size_t(target.height()) * sizeof(std::uint32_t)) ? kStreamedWrites
                                                                                          : kCachedWrites;
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    for (int y = 0; y < target.height(); ++y) {
        std::uint32_t* to = target.bits() + std::size_t(y) * targetWidth;
        if (y >= height) {
            writes.fill(to, targetWidth, background);
            continue;
        }
        const std::uint32_t* from = source.bits() + std::size_t(y) * std::size_t(source.width());
        if (picture.isOpaque())
            writes.copy(from, to, std::size_t(width));
        else
            blendRow(from, to, width, background);
        writes.fill(to + width, targetWidth - std::size_t(width), background);
    }
}

}  // namespace lumbra
