#pragma once

#include "raster/Picture.h"
#include "runtime/Ports.h"

namespace lumbra {

// The picture that the clipboard holds, ready for the canvas, at its full size. A picture file that
// another program offers is read as "Abrir" reads a file, behind the same size guard; an image that a
// program of ours left answers to the guard too. Empty when the clipboard holds no picture. Throws
// RuntimeError: 521 when the clipboard cannot be read, 481 for an offer that is no picture, 7 for one
// too large to hold.
Picture pictureOnClipboard(const ClipboardPort& clipboard);

}  // namespace lumbra
