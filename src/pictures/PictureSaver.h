#pragma once

#include <QString>

#include "raster/Surface.h"

namespace lumbra {

// Saves the surface's pixels under exactly this name, in the format that the name's extension asks for (see
// SaveFormat: PNG, JPEG at quality 95, or else the 24-bit BMP), into what the name names (see SaveTarget):
// a device or a FIFO is written directly, a file with other hard links is written in place once the
// picture is complete, any other file is replaced by a complete new one that keeps its owner, mode and
// attributes, so a failed save leaves the old file as it was and no partial file behind. The name's bytes
// are those of pathToSystem(). Throws RuntimeError on failure: file not found (53) when the folder does not
// exist, the path/file access error (75) otherwise, each with the reason the system gave (a picture too
// large for its format is a file too large; an empty one has no PNG or JPEG, an invalid argument);
// std::bad_alloc when the encoder cannot have its memory.
void saveSurface(const QString& path, const Surface& surface);

}  // namespace lumbra
