#include "shell/Artwork.h"

#include <QString>

#include "canvas/PixelArtIcon.h"

// The artwork is compiled into a static library, whose resource registration the linker drops
// unless something calls it. Q_INIT_RESOURCE must be used outside any namespace.
static void registerArtworkResources() { Q_INIT_RESOURCE(artwork); }

namespace lumbra {
namespace {

QPixmap art(const QString& name) {
    [[maybe_unused]] static const bool registered = (registerArtworkResources(), true);
    return QPixmap(QStringLiteral(":/artwork/%1.xpm").arg(name));
}

}  // namespace

QPixmap buttonArt(int commandNumber) {
    if (commandNumber < 1 || commandNumber > kButtonArtCount) return {};
    return art(QStringLiteral("command%1").arg(commandNumber));
}

QPixmap programArt32() { return art(QStringLiteral("program32")); }

QPixmap programArt16() { return art(QStringLiteral("program16")); }

QIcon programIcon() { return pixelArtIcon({programArt16(), programArt32()}); }

}  // namespace lumbra
