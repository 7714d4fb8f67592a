#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

#include "raster/Picture.h"

namespace lumbra::metafile {

// Whether the bytes begin as a Windows metafile, with or without a placeable header.
bool isMetafileContent(std::span<const std::uint8_t> bytes);

// A picture that keeps the metafile and plays it, within its budget, where it is composed (see
// MetafileFrame.h for its size). Throws a FormatError for a metafile whose headers are malformed or that
// names no size, PictureTooLarge for a size beyond the size guard.
Picture metafilePicture(const QByteArray& bytes);

}  // namespace lumbra::metafile
