#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumbra {

// How the rows of a PNG are filtered before deflate. Sub alone costs least; adaptive tries the five filters
// on each row and keeps the one whose bytes, read as signed, sum to the least in magnitude (libpng's and
// Pillow's choice), so that deflate sees the smallest numbers.
enum class PngFiltering { Sub, Adaptive };

// The PNG filter types, numbered as the filter byte of a row says.
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Filters the rows of a picture of 0x..RRGGBB pixels into 8-bit RGB scanlines, one after the other, from
// any row down.
class PngRowFilter {
public:
    PngRowFilter(int width, PngFiltering filtering);

    // Bytes of a filtered row: the filter byte, then three a pixel.
    std::size_t rowBytes() const { return 1 + 3 * std::size_t(width_); }
    // The row above the next one filtered; nullptr above the picture's first row.
    void follow(const std::uint32_t* above);
    // Filters `row` into rowBytes() bytes at `out`; the row becomes the one above the next.
    void filter(const std::uint32_t* row, std::uint8_t* out);

private:
    void filterAdaptively(std::uint8_t* out);

    int width_;
    PngFiltering filtering_;
    // Adaptive only: the RGB bytes of the row above (zeros above the first) and of the row being filtered,
    // and the row under each filter but None.
    std::vector<std::uint8_t> above_, current_;
    std::array<std::vector<std::uint8_t>, 4> trials_;
};

}  // namespace lumbra
