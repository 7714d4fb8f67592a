#pragma once

#include <cstdint>
#include <new>

namespace lumbra {

// The largest picture Lumbra agrees to hold: no side over 65535 pixels and 2^28 pixels in all (1 GiB at
// four bytes a pixel). Every reader asks the guard as soon as a file's header has named its size and
// before anything is allocated, so a few bytes that lie about their size cannot exhaust memory.
inline constexpr std::int64_t kLargestPictureSide = 65535;
inline constexpr std::int64_t kLargestPicturePixels = std::int64_t{1} << 28;

// Qt's readers may decode into eight bytes a pixel before we convert; their allocation limit (in MiB)
// lets through everything the guard does.
inline constexpr int kQtAllocationLimitMiB = int(kLargestPicturePixels * 8 >> 20);

// Pictures are read whole. No file of a picture the guard lets through is longer than its largest pixels
// (eight bytes a pixel) plus room for headers, palette and colour profile.
inline constexpr std::int64_t kLongestPictureFile = kLargestPicturePixels * 8 + (std::int64_t{1} << 24);

inline bool fitsSizeGuard(std::int64_t width, std::int64_t height) {
    return width <= kLargestPictureSide && height <= kLargestPictureSide &&
           width * height <= kLargestPicturePixels;
}

// A picture that claims to be larger than Lumbra holds is out of memory, however few its bytes: a bad_alloc
// like any other, and a type of its own so that a reader choosing among images can tell it from a real one.
class PictureTooLarge : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "picture larger than the size guard lets through"; }
};

inline void guardPictureSize(std::int64_t width, std::int64_t height) {
    if (!fitsSizeGuard(width, height)) throw PictureTooLarge();
}

}  // namespace lumbra
