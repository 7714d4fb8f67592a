#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumbra {

// File names go to the system and come back from it as the bytes they are. The program holds a name as a
// QString like any text; a byte of a name that is not part of a UTF-8 character is held as the lone
// surrogate U+DC00 plus that byte (U+DC80 to U+DCFF), as Python's "surrogateescape" does. Decoded UTF-8
// never yields a lone surrogate, so every name comes back as the same bytes and two names that differ
// stay apart. Qt's own QFile::encodeName and decodeName would turn such bytes into U+FFFD both ways.
QString pathFromSystem(QByteArrayView bytes);
QByteArray pathToSystem(const QString& path);

// The name as a window can show it: each byte that is not UTF-8 as U+FFFD, the way Qt lists such names.
QString displayedPath(const QString& path);

// A name that Qt chose, in its own file dialog, from what it listed: Qt lists each name decoded with
// U+FFFD for the bytes that are not UTF-8, and a name that holds U+FFFD then names no file. Each part of
// the path that does not exist as written is looked for among the names in its folder that Qt would list
// so; when exactly one matches, its bytes are taken. A name that exists as written, or that matches
// nothing or more than one name (a new name typed into the save dialog), is kept as it was.
QString pathFromQt(const QString& path);

}  // namespace lumbra
