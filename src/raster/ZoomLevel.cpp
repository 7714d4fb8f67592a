#include "raster/ZoomLevel.h"

#include <algorithm>

namespace lumbra {
namespace {

// Division that rounds toward minus infinity, for positions left of or above the canvas.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

}  // namespace

ZoomLevel ZoomLevel::fitting(int pictureWidth, int pictureHeight, int spaceWidth, int spaceHeight) {
    const int width = std::max(pictureWidth, 1);
    const int height = std::max(pictureHeight, 1);
    const int across = std::max(spaceWidth, 1);
    const int down = std::max(spaceHeight, 1);
    // The tighter of across/width and down/height, compared without rounding.
    const bool widthDecides = std::int64_t(across) * height <= std::int64_t(down) * width;
    const int room = widthDecides ? across : down;
    const int size = widthDecides ? width : height;
    if (room >= size) return times(std::min(room / size, kDeepestIn));
    // Never further out than the deepest level, however large the picture.
    if (std::int64_t(room) * kDeepestOut < size) return over(kDeepestOut);
    return ZoomLevel(room, size);
}

// The powers of two, from the deepest level out (k = -6) to the deepest in (k = 5).
ZoomLevel ZoomLevel::power(int k) { return k >= 0 ? times(1 << k) : over(1 << -k); }

bool ZoomLevel::below(const ZoomLevel& other) const {
    return std::int64_t(numerator_) * other.denominator_ < std::int64_t(other.numerator_) * denominator_;
}

ZoomLevel ZoomLevel::in() const {
    for (int k = -6; k <= 5; ++k)
        if (below(power(k))) return power(k);
    return power(5);
}

ZoomLevel ZoomLevel::out() const {
    for (int k = 5; k >= -6; --k)
        if (power(k).below(*this)) return power(k);
    return power(-6);
}

std::int64_t ZoomLevel::onScreen(std::int64_t pixels) const {
    return floorDivide(pixels * numerator_, denominator_);
}

std::int64_t ZoomLevel::firstPixelOf(std::int64_t screen) const {
    // The smallest pixel x with floor(x * n / d) >= screen: ceil(screen * d / n).
    return -floorDivide(-screen * denominator_, numerator_);
}

std::int64_t ZoomLevel::pixelAt(std::int64_t screen) const {
    return magnifies() ? floorDivide(screen * denominator_, numerator_) : firstPixelOf(screen);
}

}  // namespace lumbra
