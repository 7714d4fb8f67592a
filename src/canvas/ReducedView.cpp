/*
 * Shrinks an image for a zoomed-out view by averaging the image pixels under each screen pixel,
 * and keeps the results as tiles. A tile is computed when first asked for and then returned as it
 * stands, without another look at the image. Whoever changes the image must therefore forget the
 * changed rectangle, and a new zoom level needs a reset, before tiles are asked for again. The
 * byte count moves with every tile added or dropped, since it decides when the whole store is
 * emptied.
 */
#include "canvas/ReducedView.h"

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
        // From the reduced length on, entries are the image's end, so the last screen pixel takes
        // whatever is left over and those beyond get an empty range. With image length 5, reduced
        // length 2 and firstPixelOf giving 0 and 2, three pixels from 0 get starts 0, 2, 5, 5: two
        // image pixels, three, none.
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
    // At least 1, so that an image thinner than one screen pixel still shows.
    return int(std::max<std::int64_t>(level.onScreen(pixels), 1));
}

void averageOnto(const Surface& image, ZoomLevel level, int left, int top, Surface& out) {
    const std::vector<int> columns = coveredStarts(level, left, out.width(), image.width());
    const std::vector<int> rows = coveredStarts(level, top, out.height(), image.height());
    // Which screen column each image pixel of the tile's span falls in, and the sums of one screen row.
    const int firstX = columns.front(), endX = columns.back();
    std::vector<int> columnOf(std::size_t(endX - firstX));
    for (int i = 0; i < out.width(); ++i)
        std::fill(columnOf.begin() + (columns[std::size_t(i)] - firstX),
                  columnOf.begin() + (columns[std::size_t(i) + 1] - firstX), i);
    // The sums are 32-bit, with values up to 255 each, which leaves room for some 16.8 million
    // image pixels under one screen pixel.
    std::vector<std::uint32_t> red(std::size_t(out.width())), green(red.size()), blue(red.size());
    for (int j = 0; j < out.height(); ++j) {
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        const int rowStart = rows[std::size_t(j)], rowEnd = rows[std::size_t(j) + 1];
        for (int y = rowStart; y < rowEnd; ++y) {
            const std::uint32_t* line = image.bits() + std::size_t(y) * std::size_t(image.width());
            for (int x = firstX; x < endX; ++x) {
                const std::uint32_t pixel = line[x];
                const std::size_t column = std::size_t(columnOf[std::size_t(x - firstX)]);
                red[column] += pixel >> 16 & 0xFF;
                green[column] += pixel >> 8 & 0xFF;
                blue[column] += pixel & 0xFF;
            }
        }
        std::uint32_t* target = out.bits() + std::size_t(j) * std::size_t(out.width());
        for (int i = 0; i < out.width(); ++i) {
            const std::uint32_t count = std::uint32_t(columns[std::size_t(i) + 1] - columns[std::size_t(i)]) *
                                        std::uint32_t(rowEnd - rowStart);
            // A screen pixel beyond the image covers nothing: it becomes opaque black, and the
            // division by count is avoided.
            if (count == 0) {
                target[i] = 0xFF000000u;
                continue;
            }
            // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4. The
            // result stays within 255, so no channel spills into the next when shifted.
            const auto mean = [count](std::uint32_t sum) { return (sum + count / 2) / count; };
            target[i] = 0xFF000000u | mean(red[std::size_t(i)]) << 16 | mean(green[std::size_t(i)]) << 8 |
                        mean(blue[std::size_t(i)]);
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
            // Must come before the erase, which destroys the surface whose size is read.
            heldBytes_ -= bytesOf(found->second);
            tiles_.erase(found);
        }
}

// The reference points into the kept tiles, so a reset, a forget that covers the tile or a later
// call that empties the store ends its use.
const Surface& ReducedView::tile(const Surface& image, int column, int row) {
    const auto found = tiles_.find(keyOf(column, row));
    if (found != tiles_.end()) return found->second;
    const int left = column * kTile, top = row * kTile;
    // Tiles at the right and bottom edges are cut short, and those past the image are empty. If
    // kTile were 256, a reduced width of 600 would give widths 256, 256, 88 and 0.
    const int width = std::clamp(reducedLength(level_, image.width()) - left, 0, kTile);
    const int height = std::clamp(reducedLength(level_, image.height()) - top, 0, kTile);
    // Can start unwritten because averageOnto writes every pixel of it, those beyond the image
    // included.
    Surface made = Surface::unfilled(width, height);
    if (!made.isEmpty()) averageOnto(image, level_, left, top, made);
    if (heldBytes_ + bytesOf(made) > kMostHeldBytes) reset(level_);
    heldBytes_ += bytesOf(made);
    return tiles_.emplace(keyOf(column, row), std::move(made)).first->second;
}

}  // namespace lumbra
