#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

#include "runtime/FileDescriptor.h"

namespace lumbra {

// Opens the file at `path` (its bytes those of pathToSystem()) for reading, as loadPicture does: without
// waiting, so that a FIFO cannot hold the program. Throws the RuntimeError of fileFailure().
FileDescriptor openPictureFile(const QString& path);

// A picture file open for reading: whole, or from a place on (a BMP's rows, band by band, so that the
// file's bytes and the pixels are never held at once). Opening refuses what holds no picture file: a
// folder is a file error, a device or a pipe an invalid picture (reading one might never end), a file
// longer than any picture the size guard lets through is out of memory. Read failures raise the file
// error with the system's reason.
class PictureFile {
public:
    explicit PictureFile(const QString& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // The size the system gives; some files (those of /proc among them) say they are empty and are not.
    std::uint64_t size() const { return size_; }
    // Up to `count` bytes from the start.
    QByteArray head(std::size_t count) const;
    // Exactly into.size() bytes from `offset` on; a file that ends before is an invalid picture.
    void readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;
    // Everything from the start to the end, however long the system says the file is.
    QByteArray readWhole() const;
    // Up to into.size() bytes from offset on, fewer only where the file ends. Safe from several threads at
    // once: each read names its own offset.
    std::size_t readUpTo(std::uint64_t offset, std::span<std::uint8_t> into) const;

private:
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace lumbra
