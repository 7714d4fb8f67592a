#pragma once

#include <QString>
#include <QTextStream>

namespace lumbra {

// Converts one picture file without a window: reads INPUT as "Abrir" would, composes it on the canvas's
// background and writes OUTPUT as "Guardar como" would. Returns the exit status: 0 when it is written, 1
// when the input is refused or the output cannot be written, after one line on `errors` that names the
// file, the error number and its description.
int convertPicture(const QString& input, const QString& output, QTextStream& errors);

// Writes a thumbnail of one picture file for a file manager: INPUT read and composed as convertPicture
// does, scaled so that its longer side is `side` pixels, written to OUTPUT as PNG whatever its name. The
// exit status and the failure line are convertPicture's.
int writeThumbnail(const QString& input, const QString& output, int side, QTextStream& errors);

}  // namespace lumbra
