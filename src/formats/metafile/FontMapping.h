#pragma once

#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "formats/metafile/MetafileObjects.h"

namespace lumbra::metafile {

// The free family that stands for the font a metafile names: the Liberation fonts, whose widths match
// Times New Roman, Arial and Courier New, for those and their kin; other names by the font's family
// and pitch bits (roman: serif, modern or fixed pitch: mono, else sans).
QString familyFor(const FontObject& font);

// Turns the bytes of text records into characters. Finding a codec by its name costs more than decoding
// a line of text, so the decoders found are kept for the next records.
class TextDecoders {
public:
    // The characters that a record's bytes stand for in the font. The Symbol character set, and the
    // Symbol font whatever set it names, become the Greek letters and mathematical signs its codes show;
    // the Windows code pages by their numbers; the rest as Windows-1252.
    QString decode(std::span<const std::uint8_t> bytes, const FontObject& font);

private:
    QStringDecoder& decoderFor(const char* codec);
    QString decodedBy(std::span<const std::uint8_t> bytes, const char* codec);

    std::map<std::string_view, QStringDecoder> made_;
};

}  // namespace lumbra::metafile
