// Saving a 40-megapixel photo (8000 x 5000, made here) by name as PNG: our encoder on the threads this
// process may use against the same work on one thread (zlib's level 6 with the same adaptive filters, the
// work libpng and Pillow do), both into memory that is thrown away; then the whole save into a file
// against the whole save as BMP, the format such a name got before; the sizes of the files; and the memory
// that the PNG save holds at its peak, above what the process held before, against the picture's pixels.
// With --write-photo FILE it only saves the photo as FILE (by its name) for png-against-pillow.py.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ProcessMemory.h"
#include "RatioReporter.h"
#include "formats/PngEncoder.h"
#include "pictures/PictureSaver.h"
#include "raster/Surface.h"
#include "runtime/UsableCores.h"

namespace lumbra {
namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 5000;

std::uint8_t clampByte(double value) { return std::uint8_t(std::lround(std::clamp(value, 0.0, 255.0))); }

// Like a photograph for deflate: broad soft shading, finer texture, a few hard-edged objects and a
// sensor's grain of a few levels, so that neither a flat picture's runs nor pure noise decide the result.
Surface photo() {
    Surface image = Surface::unfilled(kWidth, kHeight);
    std::vector<double> across(std::size_t(kWidth) * 3), down(std::size_t(kHeight) * 3);
    for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < kWidth; ++x)
            across[std::size_t(x) * 3 + std::size_t(c)] =
                50 * std::sin(x / 900.0 + c) + 12 * std::sin(x / 37.0 + 2 * c);
        for (int y = 0; y < kHeight; ++y)
            down[std::size_t(y) * 3 + std::size_t(c)] =
                40 * std::cos(y / 700.0 + 0.5 * c) + 10 * std::sin(y / 23.0 + c);
    }
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* row = image.bits() + std::size_t(y) * kWidth;
        for (int x = 0; x < kWidth; ++x) {
            // xorshift32: the grain.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const bool object = ((x / 640) + (y / 480)) % 5 == 0 && (x % 640) > 120 && (y % 480) > 90;
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                const double grain = double((state >> (8 * c)) & 7) - 3.5;
                const double base = object ? 60.0 + 50 * c : 128.0;
                pixel = pixel << 8 | clampByte(base + across[std::size_t(x) * 3 + std::size_t(c)] +
                                               down[std::size_t(y) * 3 + std::size_t(c)] + grain);
            }
            row[x] = pixel;
        }
    }
    return image;
}

std::size_t pngBytesInMemory(const Surface& image, int threads) {
    std::size_t bytes = 0;
    const std::atomic<bool> never{false};
    encodePng(
        {image.bits(), image.width(), image.height(), std::size_t(image.width())}, kSmallPng, threads,
        [&bytes](std::span<const std::uint8_t> piece) { bytes += piece.size(); }, never);
    return bytes;
}

}  // namespace
}  // namespace lumbra

int main(int argc, char** argv) {
    using namespace lumbra;
    if (argc == 3 && std::strcmp(argv[1], "--write-photo") == 0) {
        saveSurface(QString::fromLocal8Bit(argv[2]), photo());
        return 0;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    const Surface picture = photo();
    const QString png = folder.filePath("foto.png"), bmp = folder.filePath("foto.bmp");
    const int threads = usableCores();

    {
        const long before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        saveSurface(png, picture);
        const long peak = statusKilobytes("VmHWM:");
        std::printf("peak memory saving the PNG, above the process before: %.0f MB, %.2f x its pixels\n",
                    double(peak - before) / 1024,
                    double(peak - before) * 1024 / (double(kWidth) * kHeight * 4));
    }
    const double raw = double(kWidth) * kHeight * 3;
    std::printf("threads: %d; PNG %lld bytes (%.1f%% of the RGB bytes), by one thread %zu bytes\n", threads,
                static_cast<long long>(QFileInfo(png).size()), 100 * double(QFileInfo(png).size()) / raw,
                pngBytesInMemory(picture, 1));

    const auto slow = [](benchmark::internal::Benchmark* bench) { bench->Repetitions(5); };
    slow(registerRepeated(
        "png into memory", [&] { benchmark::DoNotOptimize(pngBytesInMemory(picture, threads)); },
        benchmark::kMillisecond));
    slow(registerRepeated(
        "png into memory on one thread", [&] { benchmark::DoNotOptimize(pngBytesInMemory(picture, 1)); },
        benchmark::kMillisecond));
    slow(registerRepeated(
        "save as png", [&] { saveSurface(png, picture); }, benchmark::kMillisecond));
    slow(registerRepeated(
        "save as bmp", [&] { saveSurface(bmp, picture); }, benchmark::kMillisecond));

    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter)) return 1;
    reporter.printRatio("png / the same on one thread", "png into memory", "png into memory on one thread");
    reporter.printRatio("save as png / save as bmp", "save as png", "save as bmp");
    benchmark::Shutdown();
    return 0;
}
