/*
 * Opens a picture file and hands out its bytes by offset. The constructor vets the descriptor it
 * has just opened, so the reads that follow work on a regular file that was within the size limit
 * at that moment. They all go through readUpTo, and differ in what a short count means: head trims
 * its result, readAt refuses the file, readWhole takes it as the end.
 */
#include "pictures/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "formats/SizeGuard.h"
#include "runtime/IoFailure.h"
#include "runtime/RuntimeError.h"
#include "runtime/SystemPath.h"

namespace lumbra {

// Non-blocking, so that opening a pipe cannot hang the program.
FileDescriptor openPictureFile(const QString& path) {
    FileDescriptor file(::open(pathToSystem(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen()) throw fileFailure(errno);
    return file;
}

PictureFile::PictureFile(const QString& path) : fd_(openPictureFile(path).release()) {
    struct stat info {};
    // A constructor that throws gets no destructor call, so the descriptor is closed here. The
    // error is built before the close, which could change errno.
    const auto refuse = [this](const RuntimeError& error) {
        ::close(fd_);
        throw error;
    };
    if (::fstat(fd_, &info) != 0) refuse(fileFailure(errno));
    if (S_ISDIR(info.st_mode)) refuse(fileFailure(EISDIR));
    if (!S_ISREG(info.st_mode)) refuse(RuntimeError{kInvalidPicture});
    if (info.st_size > kLongestPictureFile) refuse(RuntimeError{kOutOfMemory});
    size_ = std::uint64_t(info.st_size);
}

PictureFile::~PictureFile() { ::close(fd_); }

std::size_t PictureFile::readUpTo(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(fd_, into.data() + done, into.size() - done, off_t(offset + done));
        // A signal interrupted the read before any byte came: the same offset is asked for again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw fileFailure(errno);
        if (got == 0) break;
        done += std::size_t(got);
    }
    return done;
}

QByteArray PictureFile::head(std::size_t count) const {
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    bytes.resize(qsizetype(readUpTo(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), count})));
    return bytes;
}

void PictureFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    if (readUpTo(offset, into) < into.size()) raiseError(kInvalidPicture);
}

QByteArray PictureFile::readWhole() const {
    // The spare byte lets a file of the stated size end in a short read, without growing the
    // buffer.
    QByteArray bytes(qsizetype(size_) + 1, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (length > kLongestPictureFile) raiseError(kOutOfMemory);
            // A file that claims 0 bytes starts with room for 1, then 65536, then doubles. The cap
            // is one byte past the limit, so filling it proves the file too long.
            bytes.resize(
                std::min<qsizetype>(std::max<qsizetype>(2 * length, 1 << 16), kLongestPictureFile + 1));
        }
        const std::size_t room = std::size_t(bytes.size() - length);
        const std::size_t got =
            readUpTo(std::uint64_t(length), {reinterpret_cast<std::uint8_t*>(bytes.data()) + length, room});
        length += qsizetype(got);
        if (got < room) break;
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace lumbra
