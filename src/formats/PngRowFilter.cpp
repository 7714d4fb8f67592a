#include "formats/PngRowFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lumbra {
namespace {

constexpr std::size_t kPixelBytes = 3;

void toRgb(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, out += kPixelBytes) {
        const std::uint32_t pixel = pixels[x];
        out[0] = std::uint8_t(pixel >> 16);
        out[1] = std::uint8_t(pixel >> 8);
        out[2] = std::uint8_t(pixel);
    }
}

// Each colour byte less the same colour's byte one pixel to the left, straight from the pixels: the
// clipboard's quick file needs no row above.
void subFromPixels(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    std::uint32_t left = 0;
    for (int x = 0; x < width; ++x, out += kPixelBytes) {
        const std::uint32_t pixel = pixels[x];
        out[0] = std::uint8_t((pixel >> 16) - (left >> 16));
        out[1] = std::uint8_t((pixel >> 8) - (left >> 8));
        out[2] = std::uint8_t(pixel - left);
        left = pixel;
    }
}

// The predictors of the PNG format, with a the byte to the left, b the byte above and c the byte above
// the left one; all zero outside the picture. Each loop reads only unfiltered bytes, so it vectorises.
void sub(const std::uint8_t* row, const std::uint8_t*, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < kPixelBytes && i < n; ++i) out[i] = row[i];
    for (std::size_t i = kPixelBytes; i < n; ++i) out[i] = std::uint8_t(row[i] - row[i - kPixelBytes]);
}

void up(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(row[i] - above[i]);
}

void average(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out) {
    for (std::size_t i = 0; i < kPixelBytes && i < n; ++i) out[i] = std::uint8_t(row[i] - (above[i] >> 1));
    for (std::size_t i = kPixelBytes; i < n; ++i)
        out[i] = std::uint8_t(row[i] - ((row[i - kPixelBytes] + above[i]) >> 1));
}

// Of left, above and upper left, the one nearest to left + above - upper left; ties in that order.
std::uint8_t paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void paeth(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::uint8_t* out) {
    // Left of the first pixel, a and c are zero: the predictor is the byte above.
    for (std::size_t i = 0; i < kPixelBytes && i < n; ++i) out[i] = std::uint8_t(row[i] - above[i]);
    for (std::size_t i = kPixelBytes; i < n; ++i)
        out[i] =
            std::uint8_t(row[i] - paethPredictor(row[i - kPixelBytes], above[i], above[i - kPixelBytes]));
}

// The bytes read as signed numbers, summed by magnitude.
std::uint64_t cost(const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += bytes[i] < 128 ? bytes[i] : 256u - bytes[i];
    return sum;
}

using Predictor = void (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
// In the order of their filter bytes, from Sub.
constexpr Predictor kPredictors[] = {sub, up, average, paeth};

}  // namespace

PngRowFilter::PngRowFilter(int width, PngFiltering filtering) : width_(width), filtering_(filtering) {
    if (filtering_ == PngFiltering::Sub) return;
    const std::size_t bytes = kPixelBytes * std::size_t(width_);
    above_.assign(bytes, 0);
    current_.assign(bytes, 0);
    for (std::vector<std::uint8_t>& trial : trials_) trial.assign(bytes, 0);
}

void PngRowFilter::follow(const std::uint32_t* above) {
    if (filtering_ == PngFiltering::Sub) return;
    if (above == nullptr)
        std::fill(above_.begin(), above_.end(), 0);
    else
        toRgb(above, width_, above_.data());
}

void PngRowFilter::filter(const std::uint32_t* row, std::uint8_t* out) {
    if (filtering_ == PngFiltering::Sub) {
        out[0] = std::uint8_t(PngFilter::Sub);
        subFromPixels(row, width_, out + 1);
        return;
    }
    toRgb(row, width_, current_.data());
    filterAdaptively(out);
    above_.swap(current_);
}

void PngRowFilter::filterAdaptively(std::uint8_t* out) {
    const std::size_t n = current_.size();
    const std::uint8_t* best = current_.data();
    std::uint64_t bestCost = cost(best, n);
    PngFilter chosen = PngFilter::None;
    for (std::size_t i = 0; i < trials_.size(); ++i) {
        kPredictors[i](current_.data(), above_.data(), n, trials_[i].data());
        const std::uint64_t trialCost = cost(trials_[i].data(), n);
        // Strictly less: on a tie the lower filter number stays, as libpng decides.
        if (trialCost < bestCost) {
            bestCost = trialCost;
            best = trials_[i].data();
            chosen = PngFilter(i + 1);
        }
    }
    out[0] = std::uint8_t(chosen);
    if (n != 0) std::memcpy(out + 1, best, n);
}

}  // namespace lumbra
