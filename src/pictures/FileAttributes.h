#pragma once

#include <sys/stat.h>

#include <QByteArray>

namespace lumbra {

// Gives the new file open at `to` what the old file `from` (described by `old`) has: its owner and group
// where the saver may give them, its extended attributes (its ACL among them) and its mode. What the
// system refuses (an owner given away by an ordinary user, security attributes, a file system without
// extended attributes) is left as a new file has it: the picture is saved all the same.
void keepFileAttributes(const QByteArray& from, const struct stat& old, int to);

}  // namespace lumbra
