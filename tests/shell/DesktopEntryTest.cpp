#include <gtest/gtest.h>

#include <QFile>
#include <QMimeDatabase>
#include <algorithm>

#include "shell/DesktopFileKeys.h"
#include "support/QtPrinters.h"

namespace lumbra {
namespace {

// The desktop entry's keys, as a file manager reads them.
QString entryValue(const char* key) { return desktopFileValue(QStringLiteral(LUMBRA_DESKTOP_ENTRY), key); }

// A file manager offers "Open with Lumbra" for a file whose type, as shared-mime-info names it from the
// file's name and first bytes, or a type it is a kind of, is in the entry's list.
TEST(DesktopEntry, OffersToOpenEveryKindOfPictureThatLumbraReads) {
    const QStringList listed = entryValue("MimeType").split(';', Qt::SkipEmptyParts);
    struct Case {
        const char* name;
        QByteArray start;
    };
    const Case cases[] = {
        {"foto.bmp", "BM"},
        {"foto.dib", "BM"},
        {"icono.ico", QByteArray("\0\0\1\0", 4)},
        {"puntero.cur", QByteArray("\0\0\2\0", 4)},
        {"foto.jpg", "\xFF\xD8\xFF\xE0"},
        {"foto.jpeg", "\xFF\xD8\xFF\xE0"},
        {"foto.gif", "GIF89a"},
        {"foto.png", "\x89PNG\r\n\x1A\n"},
        {"dibujo.wmf", "\xD7\xCD\xC6\x9A"},
    };
    const QMimeDatabase types;
    for (const Case& c : cases) {
        const QMimeType type = types.mimeTypeForFileNameAndData(QString::fromLatin1(c.name), c.start);
        QStringList names = type.aliases() << type.name();
        for (const QString& parent : type.allAncestors()) names << parent;
        const bool offered = std::any_of(names.begin(), names.end(),
                                         [&](const QString& name) { return listed.contains(name); });
        EXPECT_TRUE(offered) << c.name << " is " << type.name().toStdString();
    }
}

}  // namespace
}  // namespace lumbra
