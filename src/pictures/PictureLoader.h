#pragma once

#include <QString>

#include "canvas/Picture.h"

namespace lumbra {

// Reads the picture file at `path`, whatever its name says: the content decides. BMP (also named .dib or
// .rle) goes through our own reader; ICO and CUR, JPEG, GIF and PNG through Qt's image plugins. An icon
// file shows its largest image, the deepest of those of that size; a GIF its first frame. Throws
// RuntimeError: 53 for a missing file, 75 for one that cannot be read (with the system's reason), 481
// for what is not a picture or is malformed (metafiles included, for now), 7 for a picture too large to
// hold.
Picture loadPicture(const QString& path);

}  // namespace lumbra
