#include "pictures/PictureSaver.h"

#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <span>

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
// cause. The file is then flushed to the disk here, because some file systems report a full disk only
// then and QSaveFile's own flush ignores a failure.
void writeAll(QSaveFile& file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const qint64 written = file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        if (written <= 0) failWith(errno);
        bytes = bytes.subspan(std::size_t(written));
    }
    errno = 0;
    if (::fsync(file.handle()) != 0) failWith(errno);
}

}  // namespace

void savePicture(const QString& path, const Surface& image) {
    if (bmpFileSize(image.width(), image.height()) > kLargestBmpFile) throw fileFailure(EFBIG);
    const std::vector<std::uint8_t> bmp = encodeBmp(image);
    // Leaving without commit() removes the temporary file and keeps the old one.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int callError = errno;
        failWith(openFailureCause(path, callError));
    }
    writeAll(file, bmp);
    errno = 0;
    if (!file.commit()) failWith(errno);
}

}  // namespace lumbra
