#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lumbra {

// A key's value in a desktop file (an application's or a thumbnailer's entry), as a file manager reads it.
inline QString desktopFileValue(const QString& path, const char* key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + '=')) return QString::fromUtf8(line.mid(qstrlen(key) + 1));
    return {};
}

}  // namespace lumbra
