#pragma once

#include <QPalette>
#include <cstdint>

#include "runtime/Colour.h"

namespace lumbra {

// The surface pixel (0xFFRRGGBB) that a colour stands for, system colours looked up in the palette now.
std::uint32_t resolvePixel(Colour colour, const QPalette& palette);

}  // namespace lumbra
