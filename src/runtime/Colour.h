#pragma once

#include <cstdint>

namespace lumbra {

// A colour as the program stores it: RGB with red in the low byte, or 0x80000000 + n for the system
// colour n, which is looked up only when something is drawn with it.
class Colour {
public:
    static constexpr std::uint32_t kSystemFlag = 0x80000000u;
    static constexpr int kWindowBackground = 5;
    static constexpr int kWindowText = 8;
    static constexpr int kButtonFace = 15;

    constexpr Colour() = default;
    constexpr explicit Colour(std::uint32_t value) : value_(value) {}
    static constexpr Colour rgb(int red, int green, int blue) {
        return Colour(std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 |
                      std::uint32_t(blue & 0xFF) << 16);
    }
    static constexpr Colour system(int index) { return Colour(kSystemFlag + std::uint32_t(index)); }

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool isSystem() const { return (value_ & kSystemFlag) != 0; }
    constexpr int systemIndex() const { return int(value_ & 0xFFu); }
    // The 0xRRGGBB layout of a surface pixel; only for colours that are not system colours.
    constexpr std::uint32_t toPixel() const {
        return (value_ & 0xFFu) << 16 | (value_ & 0xFF00u) | (value_ >> 16 & 0xFFu);
    }
    static constexpr Colour fromPixel(std::uint32_t pixel) {
        return rgb(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF));
    }

    friend constexpr bool operator==(Colour, Colour) = default;

private:
    std::uint32_t value_ = 0;
};

}  // namespace lumbra
