#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "pictures/JpegInStripes.h"
#include "pictures/PictureFile.h"
#include "raster/Picture.h"

namespace lumbra {

// Reads the picture file at `path`, whatever its name says: the content decides. BMP (also named .dib or
// .rle) goes through our own reader, a Windows metafile (.wmf) becomes a recording that our player draws
// each time it is composed; PNG through our reader on libpng; ICO and CUR through our own reader
// (IconReader.h), whose PNG images go through the same PNG reader; a JPEG photo by libjpeg-turbo in
// stripes (JpegInStripes.h), other JPEGs and GIF through Qt's image plugins. An icon file shows its largest
// image, the deepest of those of that size; a GIF its first frame, the screen around it transparent; a JPEG
// turned the way up its camera recorded. Throws RuntimeError: 53 for a missing file, 75 for one that cannot
// be read (with the system's reason), 481 for what is not a picture or is malformed (with the codec's
// reason), 7 for a picture too large to hold.
Picture loadPicture(const QString& path);

// loadPicture's first step: the files that our own decoders read from the file as it comes, an
// uncompressed BMP band by band and a JPEG photo in stripes. They need nothing of Qt beyond its core, so
// they may be read before the application exists. Nothing for every other file: the second step reads it
// whole, with readPicture. A photo shows its top rows to `top` as readJpegInStripes does. Throws as
// loadPicture does.
std::optional<Picture> readWithOwnDecoders(const PictureFile& file, const TopRows& top = {});

// Reads a picture from the bytes of a picture file that did not come from a file (the clipboard's), the
// way loadPicture reads a file's content, with the same errors 481 and 7.
Picture readPicture(const QByteArray& bytes);

}  // namespace lumbra
