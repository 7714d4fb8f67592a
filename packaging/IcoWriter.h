#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace lumbra {

// Writes images as one Windows icon file in the classic form that every Windows version shows alike:
// each image a 4-bit DIB with its own 16-colour palette, transparency carried by the AND mask.
// Each image must be at most 256 pixels square and have at most 16 opaque colours (one fewer when it
// has transparent pixels and no black, since those must point at black). Throws std::invalid_argument
// for an image that does not fit.
QByteArray encodeIcon(const QList<QImage>& images);

}  // namespace lumbra
