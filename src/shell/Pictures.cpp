#include "shell/Pictures.h"

#include <QString>

// The pictures are compiled into a static library, whose resource registration the linker drops
// unless something calls it. Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace lumbra {
namespace {

QPixmap picture(const QString& name) {
    [[maybe_unused]] static const bool registered = (registerPictureResources(), true);
    return QPixmap(QStringLiteral(":/pictures/%1.xpm").arg(name));
}

}  // namespace

QPixmap buttonPicture(int commandNumber) {
    if (commandNumber < 1 || commandNumber > kButtonPictureCount) return {};
    return picture(QStringLiteral("command%1").arg(commandNumber));
}

QPixmap programPicture32() { return picture(QStringLiteral("program32")); }

QPixmap programPicture16() { return picture(QStringLiteral("program16")); }

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(programPicture16());
    icon.addPixmap(programPicture32());
    return icon;
}

}  // namespace lumbra
