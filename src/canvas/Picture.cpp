#include "canvas/Picture.h"

#include <algorithm>

namespace lumbra {
namespace {

std::uint32_t blend(std::uint32_t over, std::uint32_t under) {
    const std::uint32_t alpha = over >> 24;
    if (alpha == 0xFF) return over;
    if (alpha == 0) return under;
    auto channel = [&](int shift) {
        const std::uint32_t a = over >> shift & 0xFF, b = under >> shift & 0xFF;
        return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

void composeOnBackground(const Picture& picture, std::uint32_t background, Surface& target) {
    target.fill(background);
    if (picture.isEmpty()) return;
    if (picture.isRecording()) {
        picture.recording()->play(target);
        return;
    }
    const Surface& source = picture.pixels();
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = source.bits() + std::size_t(y) * std::size_t(source.width());
        std::uint32_t* to = target.bits() + std::size_t(y) * std::size_t(target.width());
        for (int x = 0; x < width; ++x) to[x] = blend(from[x], background);
    }
}

}  // namespace lumbra
