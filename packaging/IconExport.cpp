// Build step: turns the program pictures into the desktop's icons, a hicolor PNG for each size and
// one Windows icon holding them all.
//
//   lumbra_icon_export OUTPUT_DIR PICTURE...
//
// writes OUTPUT_DIR/icons/hicolor/WxH/apps/lumbra.png for each picture and OUTPUT_DIR/lumbra.ico.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <stdexcept>

#include "IcoWriter.h"

namespace {

// Ends the export from any depth: main catches the exception, prints its message and exits with 1,
// as it does for an image that encodeIcon refuses.
void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier file as it was. The commit must therefore come last.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
}

// The PNGs are written as the pictures are read and the icon only after all of them, so a failure
// midway leaves the earlier PNGs behind. Of two pictures of the same size, the later replaces the
// other's PNG, but both go into the icon.
void exportIcons(const QString& outputDir, const QStringList& picturePaths) {
    QList<QImage> images;
    for (const QString& path : picturePaths) {
        const QImage image(path);
        if (image.isNull()) fail(QStringLiteral("cannot read %1").arg(path));
        const QString appsDir = QStringLiteral("%1/icons/hicolor/%2x%3/apps")
                                    .arg(outputDir)
                                    .arg(image.width())
                                    .arg(image.height());
        if (!QDir().mkpath(appsDir)) fail(QStringLiteral("cannot make %1").arg(appsDir));
        const QString pngPath = appsDir + QStringLiteral("/lumbra.png");
        if (!image.save(pngPath, "PNG")) fail(QStringLiteral("cannot write %1").arg(pngPath));
        images.append(image);
    }
    writeFile(outputDir + QStringLiteral("/lumbra.ico"), lumbra::encodeIcon(images));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    // The first argument is the program's own name, so three means a folder and at least one
    // picture.
    if (arguments.size() < 3) {
        err << "usage: lumbra_icon_export OUTPUT_DIR PICTURE...\n";
        return 2;
    }
    try {
        exportIcons(arguments[1], arguments.mid(2));
    } catch (const std::exception& error) {
        err << "lumbra_icon_export: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
