#pragma once

#include <QByteArray>

namespace lumbra {

// The format a save writes, chosen by the name alone, never by what the file held before.
enum class SaveFormat { Bmp, Png, Jpeg };

// By the extension of the name's last component, in any case: ".png" is PNG, ".jpg" and ".jpeg" are
// JPEG; every other name, with no extension too, gets the program's own BMP.
SaveFormat saveFormatOf(const QByteArray& name);

}  // namespace lumbra
