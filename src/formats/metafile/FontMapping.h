#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "formats/metafile/MetafileObjects.h"

namespace lumbra::metafile {

// The free family that stands for the font a metafile names: the Liberation fonts, whose widths match
// Times New Roman, Arial and Courier New, for those and their kin; other names by the font's family
// and pitch bits (roman: serif, modern or fixed pitch: mono, else sans).
QString familyFor(const FontObject& font);

// The characters that a record's bytes stand for in the font. The Symbol character set, and the Symbol
// font whatever set it names, become the Greek letters and mathematical signs its codes show; the
// Windows code pages by their numbers; the rest as Windows-1252.
QString decodeText(std::span<const std::uint8_t> bytes, const FontObject& font);

}  // namespace lumbra::metafile
