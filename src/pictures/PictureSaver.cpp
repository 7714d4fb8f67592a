#include "pictures/PictureSaver.h"

#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

#include "pictures/BmpWriter.h"
#include "runtime/IoFailure.h"

namespace lumbra {
namespace {

// QSaveFile says that a step failed, not why. A step that fails ends on the system call that failed, and
// Qt leaves errno alone on its way back (it reads errno there itself), so errno right after the step holds
// the cause; it is cleared before each step, so that the cause is never a number left from earlier. Only
// opening needs a second look at the path, see openFailureCause().

// The folder the new file goes into: Qt writes through a symbolic link into the folder of its target.
QString landingFolder(const QString& path) {
    QFileInfo target(path);
    for (int depth = 0; target.isSymLink() && depth < 40; ++depth) target.setFile(target.symLinkTarget());
    return target.absolutePath();
}

// Why the temporary file could not be made. Qt turns a folder down by its own check, when errno holds
// whatever its look at the name left; the proc file system refuses every new file with "no such file"
// although the folder is there.
int openFailureCause(const QString& path, int callError) {
    if (QFileInfo(path).isDir()) return EISDIR;
    if (callError == ENOENT && QFileInfo(landingFolder(path)).isDir()) return EACCES;
    return callError;
}

[[noreturn]] void failWith(int cause) { throw fileFailure(cause != 0 ? cause : EIO); }

// Qt hands back a short count, and no error, when the system took only part of the data (a file-size
// limit, a disk filling up): the rest goes out until a write takes nothing, and that write's errno is the
// cause. The file is flushed to the disk here (syncToDisk), because some file systems report a full disk
// only then and QSaveFile's own flush ignores a failure.
void writeAll(QSaveFile& file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const qint64 written = file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        if (written <= 0) failWith(errno);
        bytes = bytes.subspan(std::size_t(written));
    }
}

void syncToDisk(QSaveFile& file) {
    errno = 0;
    if (::fsync(file.handle()) != 0) failWith(errno);
}

constexpr std::size_t kBandBytes = std::size_t(4) << 20;

}  // namespace

void savePicture(const QString& path, const Surface& image) {
    if (bmpFileSize(image.width(), image.height()) > kLargestBmpFile) throw fileFailure(EFBIG);
    // Leaving without commit() removes the temporary file and keeps the old one.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int callError = errno;
        failWith(openFailureCause(path, callError));
    }
    // The file goes out through one buffer of a few megabytes, encoded a band of rows at a time: a large
    // canvas needs no second copy of itself in memory, and the buffer stays warm in the cache.
    std::array<std::uint8_t, kBmpHeaderBytes> headers{};
    encodeBmpHeaders(image, headers);
    writeAll(file, headers);
    const std::size_t stride = bmpRowBytes(image.width());
    const int band = image.isEmpty() ? 0 : int(std::max<std::size_t>(1, kBandBytes / stride));
    std::vector<std::uint8_t> rows(stride * std::size_t(std::min(band, std::max(image.height(), 0))));
    for (int first = 0; !image.isEmpty() && first < image.height(); first += band) {
        const int count = std::min(band, image.height() - first);
        const std::span<std::uint8_t> part(rows.data(), stride * std::size_t(count));
        encodeBmpRows(image, first, count, part);
        writeAll(file, part);
    }
    syncToDisk(file);
    errno = 0;
    if (!file.commit()) failWith(errno);
}

}  // namespace lumbra
