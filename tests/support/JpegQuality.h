#pragma once

// How far a JPEG saved at quality 95 may stray from its picture, worked from the format rather than from
// the encoder:
// - At quality 95 libjpeg scales the standard tables by 10 / 100, rounding: the luminance steps run from
//   2 to 12, the chrominance steps from 2 to 10. Rounding a coefficient to its step errs by half the step
//   at most, and the 8 x 8 DCT is orthonormal, so a block's root-mean-square error is at most that of the
//   halved steps: 3.36 in Y, 4.56 in Cb and Cr (from the two tables).
// - Back to RGB, B = Y + 1.772 Cb is the channel that gathers the most: 3.36 + 1.772 x 4.56 = 11.44, and the
//   rounding of Y, Cb, Cr on the way in and of B on the way out adds at most 0.5 x 2.772 + 0.5 = 1.89.
// A mean absolute error is at most the root-mean-square one, so no channel's mean absolute error exceeds
// 13.4. A picture with strong, different gradients in each channel makes a swapped channel, a flip or a
// shift cost several times that.

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace lumbra {

inline constexpr double kMostMeanErrorAtQuality95 = 13.4;

// The mean absolute error of each channel (red, green, blue) of `read` against `expected`; -1 each when
// the sizes differ.
inline std::array<double, 3> meanAbsoluteErrors(const QImage& read, const QImage& expected) {
    if (read.size() != expected.size() || expected.isNull()) return {-1, -1, -1};
    const QImage one = read.convertToFormat(QImage::Format_RGB32);
    const QImage other = expected.convertToFormat(QImage::Format_RGB32);
    std::array<double, 3> sums{};
    for (int y = 0; y < one.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(one.constScanLine(y));
        const auto* wanted = reinterpret_cast<const std::uint32_t*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                sums[std::size_t(c)] +=
                    std::abs(int((line[x] >> shift) & 0xFF) - int((wanted[x] >> shift) & 0xFF));
            }
    }
    const double pixels = double(one.width()) * one.height();
    for (double& sum : sums) sum /= pixels;
    return sums;
}

inline double worstMeanAbsoluteError(const QImage& read, const QImage& expected) {
    const std::array<double, 3> errors = meanAbsoluteErrors(read, expected);
    return errors[0] < 0 ? 1e9 : *std::max_element(errors.begin(), errors.end());
}

}  // namespace lumbra
