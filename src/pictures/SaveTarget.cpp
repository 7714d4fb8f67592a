#include "pictures/SaveTarget.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "pictures/FileAttributes.h"
#include "runtime/IoFailure.h"

namespace lumbra {
namespace {

[[noreturn]] void fail(int cause) { throw fileFailure(cause != 0 ? cause : EIO); }

QByteArray folderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) return ".";
    return slash == 0 ? QByteArray("/") : name.left(slash);
}

bool isFolder(const QByteArray& name) {
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where the name's symbolic links lead, 40 links at most as the system itself allows.
QByteArray whereLinksLead(QByteArray name) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), std::size_t(target.size()));
        if (length < 0) break;
        target.truncate(qsizetype(length));
        name = target.startsWith('/') ? target : folderOf(name) + '/' + target;
    }
    return name;
}

// Why no file could be made in `folder`: the proc file system refuses every new file with "no such file"
// although the folder is there.
int creationFailure(const QByteArray& folder, int cause) {
    return cause == ENOENT && isFolder(folder) ? EACCES : cause;
}

QByteArray temporaryNameIn(const QByteArray& folder) {
    return folder + "/.lumbra-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The file of an open descriptor, as a name that a link can be made from.
QByteArray nameOfDescriptor(int descriptor) { return "/proc/self/fd/" + QByteArray::number(descriptor); }

// A socket is not opened but connected to.
FileDescriptor connectTo(const QByteArray& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path) fail(ENAMETOOLONG);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) fail(errno);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        fail(errno);
    return socket;
}

// A FIFO that no one reads refuses at once (ENXIO) instead of holding the program until a reader comes;
// the writes then wait for the reader as writes do.
FileDescriptor openWithoutWaiting(const QByteArray& name) {
    FileDescriptor file(::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen()) fail(errno);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
    return file;
}

// A write that takes part of the data (a file-size limit, a disk filling up) is followed by one that
// takes nothing and says why.
void writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(written < 0 ? errno : EIO);
        bytes = bytes.subspan(std::size_t(written));
    }
}

constexpr std::size_t kCopyBytes = std::size_t(1) << 20;

}  // namespace

SaveTarget::SaveTarget(const QByteArray& name) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno != ENOENT) fail(errno);
        // A new name, or a link to a file not made yet: the file is made where the links lead.
        target_ = whereLinksLead(name);
        openTemporary();
        return;
    }
    if (S_ISDIR(info.st_mode)) fail(EISDIR);
    if (!S_ISREG(info.st_mode)) {
        openDirect(name, info.st_mode);
        return;
    }
    // A file that one may not write is not replaced either.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0) fail(errno);
    target_ = whereLinksLead(name);
    if (info.st_nlink > 1) {
        way_ = Way::CopyInto;
        into_ = FileDescriptor(::open(target_.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!into_.isOpen()) fail(errno);
        openTemporary();
        // Its descriptor is all the copy needs.
        if (!temporaryName_.isEmpty()) ::unlink(std::exchange(temporaryName_, {}).constData());
        return;
    }
    openTemporary();
    keepFileAttributes(target_, info, out_.get());
}

SaveTarget::~SaveTarget() {
    if (!temporaryName_.isEmpty()) ::unlink(temporaryName_.constData());
}

void SaveTarget::openDirect(const QByteArray& name, mode_t type) {
    way_ = Way::Direct;
    out_ = S_ISSOCK(type) ? connectTo(name) : openWithoutWaiting(name);
}

void SaveTarget::openTemporary() {
    const QByteArray folder = folderOf(target_);
    // Nameless until it is complete, so that a save killed on the way leaves nothing behind; it gets a
    // name through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
        out_ = FileDescriptor(::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
        if (out_.isOpen()) return;
        if (errno != EOPNOTSUPP && errno != EISDIR) fail(creationFailure(folder, errno));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameIn(folder);
        out_ = FileDescriptor(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (out_.isOpen()) {
            temporaryName_ = name;
            return;
        }
        if (errno != EEXIST) fail(creationFailure(folder, errno));
    }
    fail(EEXIST);
}

void SaveTarget::write(std::span<const std::uint8_t> bytes) { writeAll(out_.get(), bytes); }

void SaveTarget::commit() {
    switch (way_) {
        case Way::Direct:
            // A device that keeps data (a disk) is flushed; a pipe, a socket or /dev/null cannot be.
            if (::fsync(out_.get()) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
            if (out_.close() != 0) fail(errno);
            return;
        case Way::Replace:
            replaceTarget();
            return;
        case Way::CopyInto:
            copyIntoTarget();
            return;
    }
}

void SaveTarget::replaceTarget() {
    if (::fsync(out_.get()) != 0) fail(errno);
    if (temporaryName_.isEmpty()) {
        // A new file takes its name at once; a link never replaces a name that is there.
        if (::linkat(AT_FDCWD, nameOfDescriptor(out_.get()).constData(), AT_FDCWD, target_.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            if (out_.close() != 0) fail(errno);
            return;
        }
        if (errno != EEXIST) fail(errno);
        nameTemporary();
    }
    if (out_.close() != 0) fail(errno);
    if (::rename(temporaryName_.constData(), target_.constData()) != 0) fail(errno);
    temporaryName_.clear();
}

void SaveTarget::nameTemporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameIn(folderOf(target_));
        if (::linkat(AT_FDCWD, nameOfDescriptor(out_.get()).constData(), AT_FDCWD, name.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            temporaryName_ = name;
            return;
        }
        if (errno != EEXIST) fail(errno);
    }
    fail(EEXIST);
}

void SaveTarget::copyIntoTarget() {
    const off_t length = ::lseek(out_.get(), 0, SEEK_CUR);
    if (length < 0) fail(errno);
    // Room first, where the file system can promise it: a disk too full refuses before the file changes.
    if (::fallocate(into_.get(), FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP) fail(errno);
    std::vector<std::uint8_t> buffer(kCopyBytes);
    for (off_t at = 0; at < length;) {
        const ssize_t got = ::pread(out_.get(), buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail(got < 0 ? errno : EIO);
        writeAll(into_.get(), {buffer.data(), std::size_t(got)});
        at += got;
    }
    if (::ftruncate(into_.get(), length) != 0) fail(errno);
    if (::fsync(into_.get()) != 0) fail(errno);
    if (into_.close() != 0) fail(errno);
}

}  // namespace lumbra
