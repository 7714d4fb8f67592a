#pragma once

#include <atomic>
#include <memory>

#include "raster/Surface.h"

namespace lumbra {

// A picture that is not pixels but a recording of drawing (a metafile): it is played onto the background it
// is composed on, so that its raster operations meet what is really underneath. The canvas plays it once
// and keeps the pixels (see CanvasContent).
class RecordedDrawing {
public:
    virtual ~RecordedDrawing() = default;
    // Plays the recording onto the target, which already holds the background, from its top left corner.
    void play(Surface& target) const {
        ++plays_;
        playOnto(target);
    }
    // How often it has been played. Playing is what a recording costs; whoever shows one plays it once and
    // keeps the pixels.
    long plays() const { return plays_; }

private:
    virtual void playOnto(Surface& target) const = 0;

    mutable std::atomic<long> plays_ = 0;
};

// A picture as loaded from a file or the clipboard: shared, never changed once made. Its pixels are
// 0xAARRGGBB; where alpha is below full the canvas's background shows through. A recorded picture has a
// size and no pixels of its own.
class Picture {
public:
    enum class Alpha { Unknown, Opaque };

    Picture() = default;
    // Pixels whose alpha is not known are looked at once, here: a picture without translucent pixels can
    // be the canvas's image itself. A reader that knows every pixel is opaque says so and spares the look.
    explicit Picture(Surface pixels, Alpha alpha = Alpha::Unknown);
    Picture(std::shared_ptr<const RecordedDrawing> recording, int width, int height)
        : recording_(std::move(recording)), width_(width), height_(height) {}

    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    int width() const { return pixels_ ? pixels_->width() : width_; }
    int height() const { return pixels_ ? pixels_->height() : height_; }
    bool isRecording() const { return recording_ != nullptr; }
    // Every pixel has full alpha: composed on any background, the picture is its own pixels.
    bool isOpaque() const { return opaque_; }
    // The pixels of a picture that is not a recording.
    const Surface& pixels() const { return *pixels_; }
    const RecordedDrawing* recording() const { return recording_.get(); }
    // The pixels that this picture shares with its copies (none for a recording or an empty picture), and
    // how many pictures share them: whoever counts memory counts them once.
    const Surface* sharedPixels() const { return pixels_.get(); }
    long sharers() const { return pixels_.use_count(); }

private:
    std::shared_ptr<const Surface> pixels_;
    std::shared_ptr<const RecordedDrawing> recording_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

// x / 255 rounded down, for x up to 255 * 255 + 255, by a multiply and a shift.
constexpr std::uint32_t dividedBy255(std::uint32_t x) { return (x * 0x8081u) >> 23; }
// The same for the two 16-bit halves of x at once, each below 255 * 256 (a quotient of 8 bits), by adds
// and shifts: the red and blue channels of a pixel are blended side by side in one 32-bit number.
constexpr std::uint32_t pairDividedBy255(std::uint32_t x) {
    return (x + 0x00010001u + (x >> 8 & 0x00FF00FFu)) >> 8 & 0x00FF00FFu;
}

// Paints the picture over a surface of the background colour, from the top left corner, cropped to the
// surface; translucent pixels are blended with the background, a recording is played over it.
void composeOnBackground(const Picture& picture, std::uint32_t background, Surface& target);

}  // namespace lumbra
