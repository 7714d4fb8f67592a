#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <cstdint>
#include <span>

#include "runtime/FileDescriptor.h"

namespace lumbra {

// Where a save's bytes go, decided by what the name names when the save starts:
// - what is not a regular file (a device, a FIFO, a socket) is written directly and never replaced:
//   /dev/null takes the bytes, /dev/full refuses them, a FIFO carries them to its reader;
// - a regular file with other hard links gets the bytes in a temporary file first, then copied into the
//   file itself, so that every one of its names sees the new picture and a failure before the copy
//   leaves the file as it was;
// - anything else, a new name or a file with one name, gets a temporary file in the same folder that
//   takes the old file's owner, group, mode and extended attributes (its ACL among them) and is renamed
//   over the name once complete, so that a failed or killed save leaves the old file whole.
// A symbolic link stays a link: the file it leads to is the one saved. Failures throw the RuntimeError of
// fileFailure() with the system's reason. Leaving without commit() removes what the save made; only a
// target written directly has taken what came before.
class SaveTarget {
public:
    explicit SaveTarget(const QByteArray& name);
    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    // Makes the bytes durable (one fsync) and puts them in place.
    void commit();

private:
    enum class Way { Direct, Replace, CopyInto };

    void openDirect(const QByteArray& name, mode_t type);
    void openTemporary();
    void nameTemporary();
    void replaceTarget();
    void copyIntoTarget();

    Way way_ = Way::Replace;
    // Replace and CopyInto: the file that the name's links lead to.
    QByteArray target_;
    // What write() writes: the target itself (Direct) or the temporary file.
    FileDescriptor out_;
    // The temporary file's name while it has one; removed unless renamed over the target.
    QByteArray temporaryName_;
    // CopyInto: the target, opened before any work so that a refusal comes first.
    FileDescriptor into_;
};

}  // namespace lumbra
