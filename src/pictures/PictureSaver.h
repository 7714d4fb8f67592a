#pragma once

#include <QString>

#include "canvas/Surface.h"

namespace lumbra {

// Saves the image as a BMP file under exactly this name, whatever its extension, into what the name names
// (see SaveTarget): a device or a FIFO is written directly, a file with other hard links is written in
// place once the picture is complete, any other file is replaced by a complete new one that keeps its
// owner, mode and attributes, so a failed save leaves the old file as it was and no partial file behind.
// The name's bytes are those of pathToSystem(). Throws RuntimeError on failure: file not found (53) when
// the folder does not exist, the path/file access error (75) otherwise, each with the reason the system
// gave; std::bad_alloc when the file cannot be held in memory.
void savePicture(const QString& path, const Surface& image);

}  // namespace lumbra
