#include "raster/ReducedView.h"

#include <algorithm>
#include <vector>

namespace lumbra {
namespace {

// Past this the kept tiles are let go at once: a screenful of them is a few megabytes.
constexpr std::size_t kMostHeldBytes = std::size_t(64) << 20;

// For each of `count` screen pixels from `first`, where its image pixels start; one more entry ends the
// last of them.
std::vector<int> coveredStarts(ZoomLevel level, int first, int count, int imageLength) {
    const int screenLength = reducedLength(level, imageLength);
    std::vector<int> starts(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const int screen = first + i;
        starts[std::size_t(i)] =
            screen >= screenLength
                ? imageLength
                : int(std::clamp<std::int64_t>(level.firstPixelOf(screen), 0, imageLength));
    }
    return starts;
}

std::size_t bytesOf(const Surface& surface) {
    return std::size_t(surface.width()) * std::size_t(surface.height()) * sizeof(std::uint32_t);
}

}  // namespace

int reducedLength(ZoomLevel level, int pixels) {
    return int(std::max<std::int64_t>(level.onScreen(pixels), 1));
}

void averageOnto(const Surface& image, ZoomLevel level, int left, int top, Surface& out) {
    const std::vector<int> columns = coveredStarts(level, left, out.width(), image.width());
    const std::vector<int> rows = coveredStarts(level, top, out.height(), image.height());
    // The sums of one screen row, a screen column each; each image row adds the run of pixels that every
    // screen column covers, in registers, so that the pass over the image is one sequential read.
    std::vector<std::uint32_t> red(std::size_t(out.width())), green(red.size()), blue(red.size());
    for (int j = 0; j < out.height(); ++j) {
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        const int rowStart = rows[std::size_t(j)], rowEnd = rows[std::size_t(j) + 1];
        for (int y = rowStart; y < rowEnd; ++y) {
            const std::uint32_t* line = image.bits() + std::size_t(y) * std::size_t(image.width());
            for (std::size_t i = 0; i < red.size(); ++i) {
                // Red and blue side by side in one word: a run is under 128 pixels (64 at the deepest level,
                // with the rest of the image in the last), and 127 x 255 stays clear of a carry into red.
                std::uint32_t redBlue = 0, greens = 0;
                for (int x = columns[i]; x < columns[i + 1]; ++x) {
                    redBlue += line[x] & 0x00FF00FFu;
                    greens += line[x] & 0x0000FF00u;
                }
                red[i] += redBlue >> 16;
                green[i] += greens >> 8;
                blue[i] += redBlue & 0xFFFFu;
            }
        }
        std::uint32_t* target = out.bits() + std::size_t(j) * std::size_t(out.width());
        for (std::size_t i = 0; i < red.size(); ++i) {
            const std::uint32_t count =
                std::uint32_t(columns[i + 1] - columns[i]) * std::uint32_t(rowEnd - rowStart);
            if (count == 0) {
                target[i] = 0xFF000000u;
                continue;
            }
            const auto mean = [count](std::uint32_t sum) { return (sum + count / 2) / count; };
            target[i] = 0xFF000000u | mean(red[i]) << 16 | mean(green[i]) << 8 | mean(blue[i]);
        }
    }
}

void ReducedView::reset(ZoomLevel level) {
    level_ = level;
    tiles_.clear();
    heldBytes_ = 0;
}

void ReducedView::forget(const PixelRect& pixels) {
    if (pixels.isEmpty() || tiles_.empty()) return;
    const auto tileOf = [this](int pixel) { return int(level_.onScreen(std::max(pixel, 0)) / kTile); };
    for (int row = tileOf(pixels.top); row <= tileOf(pixels.top + pixels.height - 1); ++row)
        for (int column = tileOf(pixels.left); column <= tileOf(pixels.left + pixels.width - 1); ++column) {
            const auto found = tiles_.find(keyOf(column, row));
            if (found == tiles_.end()) continue;
            heldBytes_ -= bytesOf(found->second);
            tiles_.erase(found);
        }
}

const Surface& ReducedView::tile(const Surface& image, int column, int row) {
    const auto found = tiles_.find(keyOf(column, row));
    if (found != tiles_.end()) return found->second;
    const int left = column * kTile, top = row * kTile;
    const int width = std::clamp(reducedLength(level_, image.width()) - left, 0, kTile);
    const int height = std::clamp(reducedLength(level_, image.height()) - top, 0, kTile);
    Surface made = Surface::unfilled(width, height);
    if (!made.isEmpty()) averageOnto(image, level_, left, top, made);
    if (heldBytes_ + bytesOf(made) > kMostHeldBytes) reset(level_);
    heldBytes_ += bytesOf(made);
    return tiles_.emplace(keyOf(column, row), std::move(made)).first->second;
}

}  // namespace lumbra
