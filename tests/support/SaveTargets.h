#pragma once

// Things a save may be pointed at, each made for real in a private folder: device nodes like /dev/null
// and /dev/full, a FIFO and a socket with a reader on the other side, a file of another owner with its
// mode, ACL and extended attribute, a file with two names, and names whose bytes are not UTF-8. Each is
// named with the extension that chooses the format saved. One table serves the saver itself, --convert
// and the window's "Guardar como".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "runtime/RuntimeError.h"
#include "support/FilesByBytes.h"

namespace lumbra {

// Reads what comes through a FIFO or the first connection to a socket, on a thread of its own, until the
// writer has gone. Asked for the bytes, it ends once nothing more is there to read, so that a save that
// never came, or went elsewhere, ends the reading too.
class OtherEnd {
public:
    // The FIFO is opened for reading here, so that a writer finds a reader from the start.
    static std::shared_ptr<OtherEnd> ofFifo(const QByteArray& name) {
        return start(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), false);
    }
    // A socket bound to the name and listening.
    static std::shared_ptr<OtherEnd> ofSocket(const QByteArray& name) {
        const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(name.size()) >= sizeof address.sun_path) return nullptr;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 1) != 0) {
            ::close(listening);
            return nullptr;
        }
        return start(listening, true);
    }

    OtherEnd(int descriptor, bool listens) : descriptor_(descriptor), listens_(listens) {}
    ~OtherEnd() { finish(); }
    OtherEnd(const OtherEnd&) = delete;
    OtherEnd& operator=(const OtherEnd&) = delete;

    QByteArray received() {
        finish();
        return bytes_;
    }

private:
    static std::shared_ptr<OtherEnd> start(int descriptor, bool listens) {
        if (descriptor < 0) return nullptr;
        auto end = std::make_shared<OtherEnd>(descriptor, listens);
        if (::pipe2(end->wake_, O_CLOEXEC) != 0) return nullptr;
        end->thread_ = std::thread([raw = end.get()] { raw->read(); });
        return end;
    }
    // A FIFO reports nothing before its first writer, and a hang-up once its last one has gone.
    void read() {
        int from = descriptor_;
        for (;;) {
            pollfd ready[2] = {{from, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (ready[0].revents == 0) break;  // asked to end, and nothing more to read
            if (from == descriptor_ && listens_) {
                from = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (from < 0) break;
                continue;
            }
            char buffer[65536];
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got > 0) bytes_.append(buffer, got);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
        }
        if (from != descriptor_) ::close(from);
    }
    void finish() {
        if (!thread_.joinable()) return;
        if (::write(wake_[1], "", 1) != 1) std::abort();
        thread_.join();
        ::close(wake_[0]);
        ::close(wake_[1]);
        ::close(descriptor_);
    }

    int descriptor_;
    bool listens_;
    int wake_[2] = {-1, -1};
    QByteArray bytes_;
    std::thread thread_;
};

// A save target as made, with how to see what became of it.
struct MadeTarget {
    // The name a save is given, as the system has it.
    QByteArray name;
    // Why it cannot be made here; empty when it was made.
    QString skipped{};
    // What a reader of the target got, or its content; unset where nothing comes back (a /dev/null).
    std::function<QByteArray()> received{};
    // What became of the target besides its content: empty when it is still what it was.
    std::function<std::string()> changed{};
};

struct SaveTargetCase {
    const char* name;
    // Makes the target in `folder`, its name ending in `extension`.
    std::function<MadeTarget(const PrivateFolder& folder, const QByteArray& extension)> make;
    int number = 0;  // the error a save into it gives; 0 for none
    int cause = 0;   // and the errno whose reason it names
};

inline void PrintTo(const SaveTargetCase& target, std::ostream* out) { *out << target.name; }

namespace made {

// Longer than the pictures saved over it, so that a save that leaves its tail shows.
inline const QByteArray kOldContent(1 << 18, 'v');

inline std::string stillOfKind(const QByteArray& name, mode_t kind, dev_t device = 0) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) return "gone: " + std::string(std::strerror(errno));
    if ((info.st_mode & S_IFMT) != kind) return "of another kind now, mode " + std::to_string(info.st_mode);
    if (kind == S_IFCHR && info.st_rdev != device) return "another device now";
    return {};
}

inline QString refusal(const char* call) { return QString("%1: %2").arg(call, std::strerror(errno)); }

// A node with the numbers of a device of the system's, private to the folder.
inline MadeTarget deviceNode(const PrivateFolder& folder, const QByteArray& name, unsigned minor) {
    const dev_t device = makedev(1, minor);
    const std::optional<QByteArray> made = folder.makeDeviceNode(name, device);
    if (!made) return {.name = {}, .skipped = refusal("mknod")};
    const QByteArray node = *made;
    // A container may allow the node and refuse to open it.
    const int opened = ::open(node.constData(), O_WRONLY | O_CLOEXEC);
    if (opened < 0) return {.name = {}, .skipped = refusal("open of a device node")};
    ::close(opened);
    return {.name = node, .changed = [node, device] { return stillOfKind(node, S_IFCHR, device); }};
}

inline MadeTarget nullDevice(const PrivateFolder& folder, const QByteArray& extension) {
    return deviceNode(folder, "nulo" + extension, 3);
}
inline MadeTarget fullDevice(const PrivateFolder& folder, const QByteArray& extension) {
    return deviceNode(folder, "lleno" + extension, 7);
}

inline MadeTarget fifoWithReader(const PrivateFolder& folder, const QByteArray& extension) {
    const std::optional<QByteArray> made = folder.makeFifo("tuberia" + extension);
    if (!made) return {.name = {}, .skipped = refusal("mkfifo")};
    const QByteArray fifo = *made;
    const std::shared_ptr<OtherEnd> reader = OtherEnd::ofFifo(fifo);
    if (!reader) return {.name = {}, .skipped = refusal("open of the FIFO")};
    return {.name = fifo,
            .received = [reader] { return reader->received(); },
            .changed = [fifo] { return stillOfKind(fifo, S_IFIFO); }};
}

inline MadeTarget fifoWithoutReader(const PrivateFolder& folder, const QByteArray& extension) {
    const std::optional<QByteArray> made = folder.makeFifo("tuberia" + extension);
    if (!made) return {.name = {}, .skipped = refusal("mkfifo")};
    const QByteArray fifo = *made;
    return {.name = fifo, .changed = [fifo] { return stillOfKind(fifo, S_IFIFO); }};
}

inline MadeTarget socketWithReader(const PrivateFolder& folder, const QByteArray& extension) {
    const QByteArray socket = folder.file("enchufe" + extension);
    const std::shared_ptr<OtherEnd> reader = OtherEnd::ofSocket(socket);
    if (!reader) return {.name = {}, .skipped = refusal("bind")};
    return {.name = socket,
            .received = [reader] { return reader->received(); },
            .changed = [socket] { return stillOfKind(socket, S_IFSOCK); }};
}

// The ACL of a file of mode 0640 that also lets user 1234 read it, as the kernel stores it: a version,
// then (tag, permissions, id) entries in the order of their tags.
inline QByteArray aclOf0640ReadableBy1234() {
    QByteArray acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.append(char(value >> (8 * i)));
    };
    put(2, 4);
    const std::uint32_t nobody = 0xFFFFFFFF;
    const std::uint32_t entries[][3] = {
        {0x01, 6, nobody}, {0x02, 4, 1234}, {0x04, 4, nobody}, {0x10, 4, nobody}, {0x20, 0, nobody}};
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return acl;
}

inline std::optional<QByteArray> attribute(const QByteArray& file, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(file.constData(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return QByteArray(value, size);
}

// Owned by nobody (65534), mode 0640, an ACL and a user attribute where the file system keeps them.
inline MadeTarget fileOfAnotherOwner(const PrivateFolder& folder, const QByteArray& extension) {
    const QByteArray file = folder.file("ajeno" + extension);
    if (!writeBytes(file, kOldContent)) return {.name = {}, .skipped = refusal("write")};
    if (::chown(file.constData(), 65534, 65534) != 0) return {.name = {}, .skipped = refusal("chown")};
    if (::chmod(file.constData(), 0640) != 0) return {.name = {}, .skipped = refusal("chmod")};
    const QByteArray acl = aclOf0640ReadableBy1234();
    const bool hasAcl = ::setxattr(file.constData(), "system.posix_acl_access", acl.constData(),
                                   std::size_t(acl.size()), 0) == 0;
    const bool hasAttribute = ::setxattr(file.constData(), "user.lumbra", "hola", 4, 0) == 0;
    return {.name = file,
            .received = [file] { return bytesOfFile(file); },
            .changed = [file, hasAcl, hasAttribute]() -> std::string {
                struct stat info {};
                if (::stat(file.constData(), &info) != 0) return "gone";
                if (info.st_uid != 65534 || info.st_gid != 65534)
                    return "owned by " + std::to_string(info.st_uid) + ':' + std::to_string(info.st_gid);
                if ((info.st_mode & 07777) != 0640) return "mode " + std::to_string(info.st_mode & 07777);
                if (hasAcl && attribute(file, "system.posix_acl_access") != aclOf0640ReadableBy1234())
                    return "lost its ACL";
                if (hasAttribute && attribute(file, "user.lumbra") != QByteArray("hola"))
                    return "lost its attribute user.lumbra";
                return {};
            }};
}

// Saved under its first name, read under its second.
inline MadeTarget fileWithTwoNames(const PrivateFolder& folder, const QByteArray& extension) {
    const QByteArray first = folder.file("primero" + extension);
    const QByteArray second = folder.file("segundo" + extension);
    if (!writeBytes(first, kOldContent)) return {.name = {}, .skipped = refusal("write")};
    if (::link(first.constData(), second.constData()) != 0) return {.name = {}, .skipped = refusal("link")};
    return {.name = first,
            .received = [second] { return bytesOfFile(second); },
            .changed = [first, second]() -> std::string {
                struct stat one {
                }, two{};
                if (::stat(first.constData(), &one) != 0 || ::stat(second.constData(), &two) != 0)
                    return "gone";
                if (one.st_ino != two.st_ino || one.st_nlink != 2) return "split into two files";
                return {};
            }};
}

// A symbolic link to a file in another folder: the file takes the picture in the format that the link's
// name asks for, whatever the file's own name, and the link stays a link.
inline MadeTarget linkToAFile(const PrivateFolder& folder, const QByteArray& extension) {
    const QByteArray link = folder.file("enlace" + extension);
    const QByteArray file = folder.file("lejos/dibujo.bmp");
    if (::mkdir(folder.file("lejos").constData(), 0755) != 0 || !writeBytes(file, kOldContent) ||
        ::symlink("lejos/dibujo.bmp", link.constData()) != 0)
        return {.name = {}, .skipped = refusal("symlink")};
    return {.name = link,
            .received = [file] { return bytesOfFile(file); },
            .changed = [link]() -> std::string {
                struct stat info {};
                if (::lstat(link.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
                    return "no longer a link";
                return {};
            }};
}

// A new file whose name holds these bytes, and nothing else in the folder afterwards.
inline MadeTarget newFileNamed(const PrivateFolder& folder, const QByteArray& name) {
    const QByteArray file = folder.file(name);
    return {.name = file,
            .received = [file] { return bytesOfFile(file); },
            .changed = [place = folder.path(), name]() -> std::string {
                const std::vector<QByteArray> names = namesIn(place);
                if (names == std::vector<QByteArray>{name}) return {};
                std::string found = "the folder holds:";
                for (const QByteArray& each : names)
                    found += " '" + each.toPercentEncoding().toStdString() + "'";
                return found;
            }};
}

}  // namespace made

// clang-format off
inline const SaveTargetCase kSaveTargets[] = {
    {"NullDevice",        made::nullDevice},
    {"FullDevice",        made::fullDevice,        kPathFileAccessError, ENOSPC},
    {"FifoWithReader",    made::fifoWithReader},
    {"FifoWithoutReader", made::fifoWithoutReader, kPathFileAccessError, ENXIO},
    {"SocketWithReader",  made::socketWithReader},
    {"AnotherOwnersFile", made::fileOfAnotherOwner},
    {"FileWithTwoNames",  made::fileWithTwoNames},
    {"LinkToAFile",       made::linkToAFile},
    {"NameWithByteFF",    [](const PrivateFolder& folder, const QByteArray& extension) { return made::newFileNamed(folder, "dibujo\xFF" + extension); }},
    {"NameInLatin1",      [](const PrivateFolder& folder, const QByteArray& extension) { return made::newFileNamed(folder, "dise\xF1o \xE9" + extension); }},
    {"NameWithNewline",   [](const PrivateFolder& folder, const QByteArray& extension) { return made::newFileNamed(folder, "dos\nl\xC3\xADneas" + extension); }},
};
// clang-format on

// The extensions that choose each format a save writes: every target takes each of them the same way.
inline const char* const kFormatExtensions[] = {".bmp", ".png", ".jpg"};

// A target and the extension of its name, as the suites over both are given them.
using TargetInFormat = std::tuple<SaveTargetCase, const char*>;

inline void PrintTo(const TargetInFormat& target, std::ostream* out) {
    *out << std::get<0>(target).name << " as " << std::get<1>(target);
}

inline auto targetsInEveryFormat() {
    return testing::Combine(testing::ValuesIn(kSaveTargets), testing::ValuesIn(kFormatExtensions));
}

// "NullDevice_png".
inline std::string nameOfTargetInFormat(const testing::TestParamInfo<TargetInFormat>& info) {
    return std::string(std::get<0>(info.param).name) + '_' + (std::get<1>(info.param) + 1);
}

}  // namespace lumbra
