#include "canvas/Picture.h"

#include <algorithm>

namespace lumbra {

namespace {

// The blend of a row, without a branch: with full alpha it gives the picture's pixel and with none the
// background, exactly, so every pixel takes the same arithmetic and the loop runs in vector registers.
__attribute__((target_clones("avx2", "default"), optimize("tree-vectorize"))) void blendRow(
    const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t background) {
    const std::uint32_t backRed = background >> 16 & 0xFF, backGreen = background >> 8 & 0xFF,
                        backBlue = background & 0xFF;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t over = from[x];
        const std::uint32_t alpha = over >> 24, rest = 255 - alpha;
        const std::uint32_t red = dividedBy255((over >> 16 & 0xFF) * alpha + backRed * rest + 127);
        const std::uint32_t green = dividedBy255((over >> 8 & 0xFF) * alpha + backGreen * rest + 127);
        const std::uint32_t blue = dividedBy255((over & 0xFF) * alpha + backBlue * rest + 127);
        to[x] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
}

}  // namespace

Picture::Picture(Surface pixels, Alpha alpha) {
    const std::uint32_t* first = pixels.bits();
    const std::uint32_t* last =
        first + std::size_t(std::max(pixels.width(), 0)) * std::size_t(std::max(pixels.height(), 0));
    opaque_ = alpha == Alpha::Opaque ||
              std::all_of(first, last, [](std::uint32_t pixel) { return pixel >= 0xFF000000u; });
    pixels_ = std::make_shared<const Surface>(std::move(pixels));
}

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
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    for (int y = 0; y < target.height(); ++y) {
        std::uint32_t* to = target.bits() + std::size_t(y) * targetWidth;
        if (y >= height) {
            std::fill(to, to + targetWidth, background);
            continue;
        }
        const std::uint32_t* from = source.bits() + std::size_t(y) * std::size_t(source.width());
        if (picture.isOpaque())
            std::copy(from, from + width, to);
        else
            blendRow(from, to, width, background);
        std::fill(to + width, to + targetWidth, background);
    }
}

}  // namespace lumbra
