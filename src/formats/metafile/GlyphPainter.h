#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QString>
#include <cstddef>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "formats/metafile/DeviceContext.h"
#include "formats/metafile/MetafileObjects.h"
#include "formats/metafile/TextLayout.h"
#include "raster/RowSpans.h"
#include "raster/Surface.h"

namespace lumbra::metafile {

// A font ready to draw: Qt's font, its metrics, its glyphs, the outlines of those drawn turned, the
// advances of the characters it has measured, and the masks of the lines it has drawn.
struct ReadyFont {
    QFont font;
    QFontMetrics metrics;
    QRawFont raw;
    std::map<quint32, QPainterPath> outlines = {};
    std::unordered_map<char16_t, int> advances = {};
    std::map<GlyphPlacing, RowSpans> masks = {};

    const QPainterPath& outline(quint32 glyph);
    // In whole pixels, as the font is realised at its pixel size.
    int advance(QChar character);
    // Those of each character.
    std::vector<int> advancesOf(const QString& characters);
};

// Draws text in Qt's fonts: the glyphs are drawn without smoothing into a mask, whose pixels the records
// then combine with the picture through the raster operation like any shape. It keeps the fonts it has
// made, by what makes them, and the masks it has drawn with them: a metafile selects the same few fonts
// again and again, and making a font or drawing a line costs far more than finding it again.
class GlyphPainter {
public:
    // The Qt font that the metafile's font comes to at the mapping's scale.
    ReadyFont& font(const Mapping& mapping, const FontObject& object);
    // The glyphs' pixels of the line in the font, drawn once for each placing.
    const RowSpans& glyphs(ReadyFont& font, GlyphPlacing placing, const Surface& target);
    // The pixels of the polygon (in pixels of the target) within the target.
    RowSpans polygon(const QPolygonF& corners, const Surface& target);

private:
    // What a metafile's font comes to in Qt: the logical font and the pixel lengths of its height and
    // width.
    using FontRequest = std::tuple<QString, int, int, bool, int, int, double, double>;

    template <class Paint>
    RowSpans maskSpans(const QRectF& area, const Surface& target, Paint paint);
    RowSpans drawGlyphs(ReadyFont& ready, const GlyphPlacing& placing, const Surface& target);

    std::map<FontRequest, ReadyFont> fonts_;
    std::size_t maskSpans_ = 0;  // held by all the fonts' masks
    // One mask serves all text: Qt keeps an image's paint engine with the image, so painting on it again
    // is far cheaper than on a new one. It only grows.
    QImage mask_;
};

}  // namespace lumbra::metafile
