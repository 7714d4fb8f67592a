#include "formats/UprightTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumbra {
namespace {

// Pixel (x, y) of the turned picture is the stored pixel at start + x * right + y * down, counted in
// pixels from the stored picture's first.
struct Walk {
    std::ptrdiff_t start;
    std::ptrdiff_t right;
    std::ptrdiff_t down;
};

std::optional<Walk> walkFor(int orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
    const std::ptrdiff_t lastRow = (height - 1) * width, lastColumn = width - 1;
    switch (orientation) {
        case 2:  // (width - 1 - x, y)
            return Walk{lastColumn, -1, width};
        case 3:  // (width - 1 - x, height - 1 - y)
            return Walk{lastRow + lastColumn, -1, -width};
        case 4:  // (x, height - 1 - y)
            return Walk{lastRow, 1, -width};
        case 5:  // (y, x)
            return Walk{0, width, 1};
        case 6:  // (y, height - 1 - x)
            return Walk{lastRow, -width, 1};
        case 7:  // (width - 1 - y, height - 1 - x)
            return Walk{lastRow + lastColumn, -width, -1};
        case 8:  // (width - 1 - y, x)
            return Walk{lastColumn, width, -1};
        default:
            return std::nullopt;
    }
}

// Square tiles, so that a quarter turn reads and writes a few cache lines a row at a time, not one
// pixel of each of thousands of rows.
constexpr int kTile = 64;

}  // namespace

Picture uprightAsShot(const Picture& stored, int orientation) {
    if (stored.isEmpty() || stored.isRecording()) return stored;
    const Surface& from = stored.pixels();
    const std::optional<Walk> walk = walkFor(orientation, from.width(), from.height());
    if (!walk) return stored;
    const bool sidesSwap = orientation >= 5;
    const int width = sidesSwap ? from.height() : from.width();
    const int height = sidesSwap ? from.width() : from.height();
    Surface turned = Surface::unfilled(width, height);  // every pixel is written below
    const std::uint32_t* source = from.bits();
    std::uint32_t* target = turned.bits();
    for (int tileTop = 0; tileTop < height; tileTop += kTile) {
        const int tileBottom = std::min(tileTop + kTile, height);
        for (int tileLeft = 0; tileLeft < width; tileLeft += kTile) {
            const int tileRight = std::min(tileLeft + kTile, width);
            for (int y = tileTop; y < tileBottom; ++y) {
                std::ptrdiff_t at = walk->start + y * walk->down + tileLeft * walk->right;
                std::uint32_t* row = target + std::ptrdiff_t(y) * width;
                for (int x = tileLeft; x < tileRight; ++x, at += walk->right) row[x] = source[at];
            }
        }
    }
    return Picture(std::move(turned), stored.isOpaque() ? Picture::Alpha::Opaque : Picture::Alpha::Unknown);
}

}  // namespace lumbra
