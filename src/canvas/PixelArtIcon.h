#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace lumbra {

// An icon made of pixel art in one or more sizes. Asked for a size, it takes the art that fills the most
// of it when scaled by a whole factor and scales it by repeating pixels, never smoothing them, so that on
// a scaled screen (two device pixels to a pixel) the art stays as sharp as at its own size. It offers the
// arts' sizes and their doubles, which is what a window manager picks a window's icon from.
QIcon pixelArtIcon(const std::vector<QPixmap>& arts);

}  // namespace lumbra
