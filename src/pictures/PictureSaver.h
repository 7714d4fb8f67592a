#pragma once

#include <QString>

#include "canvas/Surface.h"

namespace lumbra {

// Saves the image as a BMP file under exactly this name, whatever its extension, replacing a file of that
// name. The file is written beside the old one and renamed over it once complete, so a failed save leaves
// the old file as it was and no partial file behind. Throws RuntimeError on failure: file not found (53)
// when the folder does not exist, the path/file access error (75) otherwise, each with the reason the
// system gave; std::bad_alloc when the file cannot be held in memory.
void savePicture(const QString& path, const Surface& image);

}  // namespace lumbra
