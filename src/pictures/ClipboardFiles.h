#pragma once

#include <vector>

#include "runtime/ImageFileOffer.h"

namespace lumbra {

// The files that the canvas's image goes to other programs as, through the clipboard: PNG, which they
// ask for first, written for speed as soon as the image is copied, and BMP, this program's own format,
// written when first asked for. Both leave the GUI thread free (see ImageFileOffer).
std::vector<ImageFileType> clipboardFileTypes();

}  // namespace lumbra
