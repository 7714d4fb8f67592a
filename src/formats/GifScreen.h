#pragma once

#include <QSize>
#include <cstdint>
#include <span>

#include "raster/Picture.h"

namespace lumbra {

// Qt's GIF reader decodes onto the whole logical screen, which only the file's header gives, grown where
// needed to hold the first frame, whose size is what the reader names: the size guard hears that size,
// and it is returned, for what Qt must hold.
QSize guardGifScreen(std::span<const std::uint8_t> file, QSize frame);

// The first frame of a GIF as browsers show it: the picture Qt decoded onto the logical screen, with the
// screen around the frame transparent where Qt fills it with the file's background colour. The frame's
// place is read from the file's first image descriptor; a file whose descriptor cannot be found keeps
// what Qt decoded.
Picture firstFrameOnClearScreen(const Picture& decoded, std::span<const std::uint8_t> file);

}  // namespace lumbra
