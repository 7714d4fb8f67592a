#include "pictures/PictureSaver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <span>
#include <vector>

#include "formats/BmpWriter.h"
#include "formats/ByteSink.h"
#include "formats/JpegWriter.h"
#include "formats/PngEncoder.h"
#include "pictures/SaveFormat.h"
#include "pictures/SaveTarget.h"
#include "runtime/IoFailure.h"
#include "runtime/QuietBrokenPipe.h"
#include "runtime/SystemPath.h"
#include "runtime/UsableCores.h"

namespace lumbra {
namespace {

constexpr std::size_t kBandBytes = std::size_t(4) << 20;

// A picture that the format cannot hold is refused before anything is opened, as a file too large for it;
// an empty canvas has no PNG or JPEG at all.
void refuseWhatTheFormatCannotHold(SaveFormat format, const Surface& surface) {
    switch (format) {
        case SaveFormat::Bmp:
            if (bmpFileSize(surface.width(), surface.height()) > kLargestBmpFile) throw fileFailure(EFBIG);
            return;
        case SaveFormat::Png:
            if (surface.isEmpty()) throw fileFailure(EINVAL);
            return;
        case SaveFormat::Jpeg:
            if (surface.isEmpty()) throw fileFailure(EINVAL);
            if (surface.width() > kLongestJpegSide || surface.height() > kLongestJpegSide)
                throw fileFailure(EFBIG);
            return;
    }
}

// The file goes out through one buffer of a few megabytes, encoded a band of rows at a time: a large
// canvas needs no second copy of itself in memory, and the buffer stays warm in the cache.
void writeBmp(const Surface& surface, const ByteSink& out) {
    std::array<std::uint8_t, kBmpHeaderBytes> headers{};
    encodeBmpHeaders(surface, headers);
    out(headers);
    if (surface.isEmpty()) return;
    const std::size_t stride = bmpRowBytes(surface.width());
    const int band = int(std::max<std::size_t>(1, kBandBytes / stride));
    std::vector<std::uint8_t> rows(stride * std::size_t(std::min(band, surface.height())));
    for (int first = 0; first < surface.height(); first += band) {
        const int count = std::min(band, surface.height() - first);
        const std::span<std::uint8_t> part(rows.data(), stride * std::size_t(count));
        encodeBmpRows(surface, first, count, part);
        out(part);
    }
}

void writePng(const Surface& surface, const ByteSink& out) {
    const PixelRows rows{surface.bits(), surface.width(), surface.height(), std::size_t(surface.width())};
    const std::atomic<bool> never{false};
    encodePng(rows, kSmallPng, usableCores(), out, never);
}

}  // namespace

void saveSurface(const QString& path, const Surface& surface) {
    const QByteArray name = pathToSystem(path);
    const SaveFormat format = saveFormatOf(name);
    refuseWhatTheFormatCannotHold(format, surface);
    // A FIFO whose reader goes away fails the save instead of ending the program.
    const QuietBrokenPipe quiet;
    SaveTarget file(name);
    const ByteSink out = [&file](std::span<const std::uint8_t> bytes) { file.write(bytes); };
    switch (format) {
        case SaveFormat::Bmp:
            writeBmp(surface, out);
            break;
        case SaveFormat::Png:
            writePng(surface, out);
            break;
        case SaveFormat::Jpeg:
            encodeJpeg(surface, kSavedJpegQuality, out);
            break;
    }
    file.commit();
}

}  // namespace lumbra
