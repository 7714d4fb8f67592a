#include "runtime/SystemPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>
#include <cstdint>

namespace lumbra {
namespace {

// The lone surrogates that stand for the bytes 0x80 to 0xFF; the bytes below are always UTF-8.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// How many bytes the UTF-8 character at the start of `bytes` takes, or 0 when they start none: the
// well-formed sequences of the Unicode standard, so no overlong form, no surrogate and nothing past
// U+10FFFF, each of which Qt's decoder would also refuse.
qsizetype characterLength(QByteArrayView bytes) {
    const auto byte = [&bytes](qsizetype i) { return std::uint8_t(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // what the second byte may be
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// A lone surrogate that stands for a byte; one that follows a high surrogate is half of a character.
bool isEscapedByte(QStringView path, qsizetype at) {
    const char16_t unit = path[at].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape && (at == 0 || !path[at - 1].isHighSurrogate());
}

// The bytes that the folder `folder` (empty, or ending in '/') holds `part` under, see pathFromQt().
QByteArray partOnDisk(const QByteArray& folder, const QString& part) {
    const QByteArray written = pathToSystem(part);
    struct stat info {};
    if (!part.contains(QChar::ReplacementCharacter) || ::lstat((folder + written).constData(), &info) == 0)
        return written;
    DIR* listing = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (listing == nullptr) return written;
    QByteArray match;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (QFile::decodeName(entry->d_name) != part) continue;
        match = entry->d_name;
        ++matches;
    }
    ::closedir(listing);
    return matches == 1 ? match : written;
}

}  // namespace

QString pathFromSystem(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    qsizetype run = 0;  // where the UTF-8 not yet decoded starts
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = characterLength(bytes.sliced(at));
        if (length > 0) {
            at += length;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(run, at - run));
        path += QChar(char16_t(kEscapeBase + std::uint8_t(bytes[at])));
        run = ++at;
    }
    path += QString::fromUtf8(bytes.sliced(run));
    return path;
}

QByteArray pathToSystem(const QString& path) {
    const QStringView units(path);
    QByteArray bytes;
    bytes.reserve(units.size());
    qsizetype run = 0;  // where the text not yet encoded starts
    for (qsizetype at = 0; at < units.size(); ++at) {
        if (!isEscapedByte(units, at)) continue;
        bytes += units.sliced(run, at - run).toUtf8();
        bytes += char(units[at].unicode() - kEscapeBase);
        run = at + 1;
    }
    bytes += units.sliced(run).toUtf8();
    return bytes;
}

QString displayedPath(const QString& path) { return QString::fromUtf8(pathToSystem(path)); }

QString pathFromQt(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) return path;
    const QStringList parts = path.split(u'/');
    QByteArray found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) found += '/';
        found += partOnDisk(found, parts[i]);
    }
    return pathFromSystem(found);
}

}  // namespace lumbra
