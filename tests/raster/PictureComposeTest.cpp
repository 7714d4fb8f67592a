/*
 * Checks the fast composing of a picture on a plain background against a slow reference, pixel by
 * pixel. The two division shortcuts are first compared with real division over their whole input
 * range. Then random pictures with fixed seeds go both through composeOnBackground and through a
 * reference that blends each channel with its own division, and the two surfaces must be equal bit
 * for bit. A last test covers the opacity flag of a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "raster/Picture.h"

namespace lumbra {
namespace {

TEST(PictureCompose, TheMultiplyAndShiftDividesBy255ExactlyOverEveryBlendSum) {
    // The largest blend sum is 255 * 255 + 127 = 65152, so the loop runs a little past it, up to
    // 65280, where the quotient first reaches 256.
    for (std::uint32_t x = 0; x <= 255 * 255 + 255; ++x) ASSERT_EQ(dividedBy255(x), x / 255) << x;
}

TEST(PictureCompose, ThePairedDivisionDividesBothHalvesBy255ExactlyOverEveryBlendSum) {
    constexpr std::uint32_t kLargest = 255 * 256 - 1;  // every blend sum, and all with an 8-bit quotient
    for (std::uint32_t x = 0; x <= kLargest; ++x)
        for (const std::uint32_t other : {0u, x, kLargest}) {
            // Two sums share one word, 16 bits each. The other half is 0, equal or the largest, so
            // a carry or borrow leaking between the halves would show.
            ASSERT_EQ(pairDividedBy255(x << 16 | other), (x / 255) << 16 | other / 255)
                << x << " over " << other;
            ASSERT_EQ(pairDividedBy255(other << 16 | x), (other / 255) << 16 | x / 255)
                << other << " over " << x;
        }
}

// The blend as it was first written, with a division for each channel: the fast path must equal it.
std::uint32_t plainBlend(std::uint32_t over, std::uint32_t under) {
    const std::uint32_t alpha = over >> 24;
    if (alpha == 0xFF) return over;
    if (alpha == 0) return under;
    auto channel = [&](int shift) {
        const std::uint32_t a = over >> shift & 0xFF, b = under >> shift & 0xFF;
        // Adding 127 rounds to the nearest value: 200 at alpha 128 over 51 gives 25600 + 6477 +
        // 127 = 32204, and 32204 / 255 = 126, where plain truncation would give 125.
        return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

Surface plainCompose(const Surface& source, std::uint32_t background, int width, int height) {
    Surface target(width, height, background);
    // Only the overlap is blended: a larger picture is cropped, and a larger target keeps the
    // background in its margin.
    for (int y = 0; y < std::min(height, source.height()); ++y)
        for (int x = 0; x < std::min(width, source.width()); ++x)
            target.setPixel(x, y, plainBlend(source.pixel(x, y), background));
    return target;
}

enum class Kind { Opaque, Transparent, Mixed };

Surface randomPicture(int width, int height, Kind kind, std::mt19937& random) {
    Surface pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Transparent pixels keep a random colour too, so any of it that leaks into the result
            // shows.
            const std::uint32_t colour = random() & 0xFFFFFFu;
            const std::uint32_t alpha = kind == Kind::Opaque ? 0xFFu
                                        : kind == Kind::Transparent
                                            ? 0u
                                            : std::uint32_t(random() % 4 == 0 ? 0xFF : random() % 256);
            pixels.setPixel(x, y, alpha << 24 | colour);
        }
    return pixels;
}

TEST(PictureCompose, EqualsThePlainBlendForEveryKindOfPictureAndSize) {
    // The seed and the order of draws matter: the 1x1 Mixed picture must draw an alpha below 255
    // for the isOpaque check to hold.
    std::mt19937 random(7);
    const std::uint32_t background = 0xFF3366CCu;
    struct Sizes {
        int pictureWidth, pictureHeight, targetWidth, targetHeight;
    };
    const Sizes sizes[] = {{1, 1, 1, 1}, {7, 5, 7, 5}, {13, 9, 20, 11}, {31, 17, 9, 6}, {33, 3, 3, 33}};
    for (const Kind kind : {Kind::Opaque, Kind::Transparent, Kind::Mixed}) {
        for (const Sizes& size : sizes) {
            const Surface source = randomPicture(size.pictureWidth, size.pictureHeight, kind, random);
            const Picture picture{Surface(source)};
            EXPECT_EQ(picture.isOpaque(), kind == Kind::Opaque);
            // Expected pixels all have alpha 0xFF, so one left at this filling cannot pass.
            Surface target(size.targetWidth, size.targetHeight, 0x12345678u);
            composeOnBackground(picture, background, target);
            const Surface expected = plainCompose(source, background, size.targetWidth, size.targetHeight);
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x)
                    ASSERT_EQ(target.pixel(x, y), expected.pixel(x, y))
                        << "kind " << int(kind) << ", " << size.pictureWidth << "x" << size.pictureHeight
                        << " on " << size.targetWidth << "x" << size.targetHeight << " at (" << x << ", " << y
                        << ")";
        }
    }
}

// A target that outgrows the cache is written by other stores, from rows that start anywhere: cropped on
// the right, with a margin below, of either kind of picture.
TEST(PictureCompose, ATargetLargerThanTheCacheTakesThePlainBlendToo) {
    std::mt19937 random(11);
    const std::uint32_t background = 0xFF3366CCu;
    for (const Kind kind : {Kind::Opaque, Kind::Mixed}) {
        SCOPED_TRACE(int(kind));
        const Surface source = randomPicture(3203, 2700, kind, random);
        const Picture picture{Surface(source)};
        // Rows of 3001 four-byte pixels take 12004 bytes, so each starts 4 bytes further along a
        // 32-byte block than the last.
        Surface target(3001, 3100, 0x12345678u);
        composeOnBackground(picture, background, target);
        const Surface expected = plainCompose(source, background, 3001, 3100);
        const std::size_t count = std::size_t(target.width()) * std::size_t(target.height());
        const std::uint32_t* differs =
            std::mismatch(target.bits(), target.bits() + count, expected.bits()).first;
        // With no difference, mismatch stops at the end, at offset count. Otherwise the offset
        // divided by 3001 gives the row, and the remainder the column.
        EXPECT_EQ(differs - target.bits(), std::ptrdiff_t(count)) << "the first pixel that differs";
    }
}

TEST(PictureCompose, WhetherAPictureIsOpaqueIsSeenInItsAlpha) {
    Surface pixels(2, 1, 0xFF000000u);
    EXPECT_TRUE(Picture(Surface(pixels)).isOpaque());
    pixels.setPixel(1, 0, 0x7F000000u);
    EXPECT_FALSE(Picture(Surface(pixels)).isOpaque());
}

}  // namespace
}  // namespace lumbra
