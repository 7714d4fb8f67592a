#pragma once

#include <memory>

#include "canvas/Surface.h"

namespace lumbra {

// A picture as loaded from a file or the clipboard: shared, never changed once made. Its pixels are
// 0xAARRGGBB; where alpha is below full the canvas's background shows through.
class Picture {
public:
    Picture() = default;
    explicit Picture(Surface pixels) : pixels_(std::make_shared<const Surface>(std::move(pixels))) {}

    bool isEmpty() const { return !pixels_ || pixels_->isEmpty(); }
    int width() const { return pixels_ ? pixels_->width() : 0; }
    int height() const { return pixels_ ? pixels_->height() : 0; }
    const Surface& pixels() const { return *pixels_; }

private:
    std::shared_ptr<const Surface> pixels_;
};

// Paints the picture over a surface of the background colour, from the top left corner, cropped to the
// surface; translucent pixels are blended with the background.
void composeOnBackground(const Picture& picture, std::uint32_t background, Surface& target);

}  // namespace lumbra
