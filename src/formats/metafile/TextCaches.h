#pragma once

#include "formats/metafile/FontMapping.h"
#include "formats/metafile/GlyphPainter.h"

namespace lumbra::metafile {

// What the text records keep from one record, and one play, to the next: the fonts made and the lines
// drawn with them, and the decoders found. Qt's fonts serve the thread that made them: one thread only
// uses these.
struct TextCaches {
    GlyphPainter glyphs;
    TextDecoders decoders;
};

}  // namespace lumbra::metafile
