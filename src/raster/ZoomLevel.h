#pragma once

#include <cstdint>

namespace lumbra {

// How large the canvas shows its pixels: a ratio of whole numbers, so that where a pixel lands on the
// screen, and which pixels a screen pixel covers, are exact. The levels are the powers of two from 1/64 to
// 32, and the one that fits a picture in its frame.
class ZoomLevel {
public:
    static constexpr int kDeepestOut = 64;  // 1/64
    static constexpr int kDeepestIn = 32;

    constexpr ZoomLevel() = default;
    static ZoomLevel times(int factor) { return ZoomLevel(factor, 1); }
    static ZoomLevel over(int divisor) { return ZoomLevel(1, divisor); }
    // The largest level that shows a picture of this size whole inside a space of this size: below 1 as
    // the exact ratio of the tighter side, above 1 a whole number, so that every pixel stays a square block.
    static ZoomLevel fitting(int pictureWidth, int pictureHeight, int spaceWidth, int spaceHeight);

    // The next power of two in or out, from any level; the deepest levels stay where they are.
    ZoomLevel in() const;
    ZoomLevel out() const;

    bool isActualSize() const { return numerator_ == denominator_; }
    bool magnifies() const { return numerator_ >= denominator_; }
    double factor() const { return double(numerator_) / double(denominator_); }
    // How many whole screen pixels `pixels` picture pixels take: where picture pixel `pixels` starts.
    std::int64_t onScreen(std::int64_t pixels) const;
    // The first picture pixel that starts at or after screen pixel `screen`.
    std::int64_t firstPixelOf(std::int64_t screen) const;
    // The picture pixel that screen pixel `screen` shows: the one it lies in when the level magnifies, the
    // first of those it averages when it reduces.
    std::int64_t pixelAt(std::int64_t screen) const;

    friend bool operator==(const ZoomLevel& a, const ZoomLevel& b) {
        return std::int64_t(a.numerator_) * b.denominator_ == std::int64_t(b.numerator_) * a.denominator_;
    }

private:
    static ZoomLevel power(int k);
    bool below(const ZoomLevel& other) const;
    constexpr ZoomLevel(int numerator, int denominator) : numerator_(numerator), denominator_(denominator) {}

    int numerator_ = 1;
    int denominator_ = 1;
};

}  // namespace lumbra
