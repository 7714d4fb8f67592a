#include "pictures/SaveFormat.h"

namespace lumbra {

SaveFormat saveFormatOf(const QByteArray& name) {
    // The name's bytes may be in any encoding; the extensions are ASCII, so ASCII case folding suffices.
    const QByteArray last = name.mid(name.lastIndexOf('/') + 1).toLower();
    if (last.endsWith(".png")) return SaveFormat::Png;
    if (last.endsWith(".jpg") || last.endsWith(".jpeg")) return SaveFormat::Jpeg;
    return SaveFormat::Bmp;
}

}  // namespace lumbra
