#include "pictures/FileAttributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <optional>

namespace lumbra {
namespace {

// The value of one extended attribute, or nothing when it went (or grew) between the two looks.
std::optional<QByteArray> attributeValue(const QByteArray& file, const char* name) {
    const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
    if (size < 0) return std::nullopt;
    QByteArray value(qsizetype(size), Qt::Uninitialized);
    const ssize_t got = ::getxattr(file.constData(), name, value.data(), std::size_t(value.size()));
    if (got < 0) return std::nullopt;
    value.truncate(qsizetype(got));
    return value;
}

// Every attribute: system.posix_acl_access holds the ACL, user.*, security.* and trusted.* the rest.
void copyExtendedAttributes(const QByteArray& from, int to) {
    const ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size <= 0) return;
    QByteArray names(qsizetype(size), Qt::Uninitialized);
    const ssize_t got = ::listxattr(from.constData(), names.data(), std::size_t(names.size()));
    if (got <= 0) return;
    names.truncate(qsizetype(got));
    for (qsizetype start = 0; start < names.size(); start = names.indexOf('\0', start) + 1) {
        const char* name = names.constData() + start;
        if (const std::optional<QByteArray> value = attributeValue(from, name))
            ::fsetxattr(to, name, value->constData(), std::size_t(value->size()), 0);
    }
}

// Whether the new file now has the old owner and group. An ordinary user may give it a group of their
// own, not an owner: it then keeps at least the group where it can.
bool keepOwner(const struct stat& old, int to) {
    if (::fchown(to, old.st_uid, old.st_gid) == 0) return true;
    [[maybe_unused]] const int groupOnly = ::fchown(to, uid_t(-1), old.st_gid);
    return false;
}

}  // namespace

void keepFileAttributes(const QByteArray& from, const struct stat& old, int to) {
    const bool sameOwner = keepOwner(old, to);
    copyExtendedAttributes(from, to);
    // Last, since a change of owner clears the set-user and set-group bits. Those stay off when the owner
    // could not be kept: a program saved over must not come to run as whoever saved it.
    const mode_t keep = sameOwner ? 07777 : 01777;
    ::fchmod(to, old.st_mode & keep);
}

}  // namespace lumbra
