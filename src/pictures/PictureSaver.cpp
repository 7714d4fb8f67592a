#include "pictures/PictureSaver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

#include "pictures/BmpWriter.h"
#include "pictures/SaveTarget.h"
#include "runtime/IoFailure.h"
#include "runtime/QuietBrokenPipe.h"
#include "runtime/SystemPath.h"

namespace lumbra {
namespace {

constexpr std::size_t kBandBytes = std::size_t(4) << 20;

}  // namespace

void savePicture(const QString& path, const Surface& image) {
    if (bmpFileSize(image.width(), image.height()) > kLargestBmpFile) throw fileFailure(EFBIG);
    // A FIFO whose reader goes away fails the save instead of ending the program.
    const QuietBrokenPipe quiet;
    SaveTarget file(pathToSystem(path));
    // The file goes out through one buffer of a few megabytes, encoded a band of rows at a time: a large
    // canvas needs no second copy of itself in memory, and the buffer stays warm in the cache.
    std::array<std::uint8_t, kBmpHeaderBytes> headers{};
    encodeBmpHeaders(image, headers);
    file.write(headers);
    const std::size_t stride = bmpRowBytes(image.width());
    const int band = image.isEmpty() ? 0 : int(std::max<std::size_t>(1, kBandBytes / stride));
    std::vector<std::uint8_t> rows(stride * std::size_t(std::min(band, std::max(image.height(), 0))));
    for (int first = 0; !image.isEmpty() && first < image.height(); first += band) {
        const int count = std::min(band, image.height() - first);
        const std::span<std::uint8_t> part(rows.data(), stride * std::size_t(count));
        encodeBmpRows(image, first, count, part);
        file.write(part);
    }
    file.commit();
}

}  // namespace lumbra
