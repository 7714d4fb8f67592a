#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <sstream>

#include "pictures/PictureLoader.h"
#include "raster/Picture.h"
#include "raster/Surface.h"

namespace lumbra {

// An inclusive box of pixels, as a reader counts them on the picture: columns left to right, rows top
// to bottom.
struct Pixels {
    int left, top, right, bottom;
};

// A picture worked out by hand: the background, then boxes and single pixels set one by one, so that
// nothing of the drawing code under test goes into the expectation.
class HandWorkedPicture {
public:
    HandWorkedPicture(int width, int height, std::uint32_t background)
        : surface_(width, height, background) {}

    HandWorkedPicture& fill(Pixels box, std::uint32_t colour) {
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x) pixel(x, y, colour);
        return *this;
    }
    // The four edges of the box, one pixel wide.
    HandWorkedPicture& outline(Pixels box, std::uint32_t colour) {
        fill({box.left, box.top, box.right, box.top}, colour);
        fill({box.left, box.bottom, box.right, box.bottom}, colour);
        fill({box.left, box.top, box.left, box.bottom}, colour);
        return fill({box.right, box.top, box.right, box.bottom}, colour);
    }
    HandWorkedPicture& pixel(int x, int y, std::uint32_t colour) {
        if (x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height())
            surface_.setPixel(x, y, colour);
        return *this;
    }
    const Surface& surface() const { return surface_; }

private:
    Surface surface_;
};

// The picture a file gives, composed on a background of its own size.
inline Surface composedPicture(const QByteArray& bytes, std::uint32_t background) {
    const Picture picture = readPicture(bytes);
    Surface surface(picture.width(), picture.height());
    composeOnBackground(picture, background, surface);
    return surface;
}

// Equal sizes and colours (the alpha byte aside); otherwise how many pixels differ and the first few.
inline testing::AssertionResult samePixels(const Surface& actual, const Surface& wanted) {
    if (actual.width() != wanted.width() || actual.height() != wanted.height())
        return testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height()
                                           << ", not " << wanted.width() << " x " << wanted.height();
    std::ostringstream first;
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t got = actual.pixel(x, y) & 0xFFFFFF, want = wanted.pixel(x, y) & 0xFFFFFF;
            if (got == want) continue;
            if (++differing <= 5)
                first << " (" << x << ", " << y << ") is " << std::hex << got << ", not " << want << std::dec
                      << ";";
        }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ:" << first.str();
}

inline testing::AssertionResult samePixels(const Surface& actual, const HandWorkedPicture& expected) {
    return samePixels(actual, expected.surface());
}

}  // namespace lumbra
