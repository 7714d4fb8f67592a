#pragma once

// Files reached by the bytes of their names, as the system has them: names that are not UTF-8 among them,
// which Qt's QFile, QDir and QTemporaryDir would look for as decoded text, and miss.

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace lumbra {

inline QByteArray bytesOfFile(const QByteArray& name) {
    QByteArray bytes;
    const int file = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "(cannot be read: " + QByteArray(std::strerror(errno)) + ")";
    char buffer[65536];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    ::close(file);
    return bytes;
}

inline bool writeBytes(const QByteArray& name, const QByteArray& bytes) {
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    const bool written = ::write(file, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(file) == 0 && written;
}

// The names a folder holds, as bytes.
inline std::vector<QByteArray> namesIn(const QByteArray& folder) {
    std::vector<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of the test's own, removed with all it holds when it goes. QTemporaryDir would look for the
// names it holds as text decoded from UTF-8, and miss those whose bytes are not.
class PrivateFolder {
public:
    PrivateFolder() {
        QByteArray name = prefix() + "XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) return;
        path_ = name;
        temporaryFolder_ = ::open(path_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~PrivateFolder() {
        if (temporaryFolder_ >= 0) ::close(temporaryFolder_);
        if (isValid())
            ::nftw(
                path_.constData(),
                [](const char* entry, const struct stat*, int, FTW*) { return ::remove(entry) * 0; }, 16,
                FTW_DEPTH | FTW_PHYS);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    const QByteArray& path() const { return path_; }
    // The name of an entry of this folder.
    QByteArray file(const QByteArray& name) const { return path_ + '/' + name; }

    // A FIFO, or a character device node with these numbers, made in this folder: the only place where
    // tests make them. Each is made relative to the folder's own descriptor, under a name without a slash,
    // so it cannot land anywhere else. Their names, or nothing with errno saying why.
    std::optional<QByteArray> makeFifo(const QByteArray& name) const {
        return makeNode(name,
                        [this](const char* entry) { return ::mkfifoat(temporaryFolder_, entry, 0644); });
    }
    std::optional<QByteArray> makeDeviceNode(const QByteArray& name, dev_t device) const {
        return makeNode(name, [this, device](const char* entry) {
            return ::mknodat(temporaryFolder_, entry, S_IFCHR | 0666, device);
        });
    }

private:
    template <class Make>
    std::optional<QByteArray> makeNode(const QByteArray& name, Make make) const {
        errno = EINVAL;
        if (temporaryFolder_ < 0 || name.isEmpty() || name.contains('/')) return std::nullopt;
        if (make(name.constData()) != 0) return std::nullopt;
        return file(name);
    }
    static QByteArray prefix() { return QFile::encodeName(QDir::tempPath()) + "/lumbra-targets-"; }

    QByteArray path_;
    // The folder itself, held open: what its nodes are made in.
    int temporaryFolder_ = -1;
};

}  // namespace lumbra
