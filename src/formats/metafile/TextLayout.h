#pragma once

#include <QFontMetrics>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <span>
#include <tuple>
#include <vector>

#include "formats/metafile/DeviceContext.h"
#include "formats/metafile/MetafileObjects.h"
#include "raster/Surface.h"

namespace lumbra::metafile {

// The alignment bits of a text: whether it starts at and moves the current position, how it lies about
// its point across and down.
constexpr int kUpdatePosition = 1, kRight = 2, kCentre = 6, kBottom = 8, kBaseline = 24;

// Where each character of a line starts along the baseline, in whole pixels from the line's start, and
// where the line ends.
struct Layout {
    std::vector<double> starts;
    double width = 0;
};

// As the classic platform lays a line out in its font realised at the device's size: each character at
// its whole-pixel advance (`advances`, one a character), plus the character extra mapped to pixels and
// rounded; the break extra mapped and rounded once, then shared among the breaks, the pixels left over
// going one each to the first breaks of the line.
Layout layOut(const QString& characters, std::span<const int> advances, const DeviceContext& dc,
              double perUnit);

// A record's spacing array gives the advances in logical units: each character's position along the line
// is mapped and rounded on its own, from the mapped start, so that the rounding does not add up.
Layout layOut(const std::vector<double>& advances, double originX, double perUnit);

// A line of text placed on the target: its characters, where they start and where the line lies about
// its origin, turned by the escapement. The glyph mask of a line depends on its font and on these alone.
struct GlyphPlacing {
    QString characters;
    std::vector<double> starts;
    double left = 0, baseline = 0, width = 0;
    double originX = 0, originY = 0;  // whole pixels
    int escapement = 0;
    bool underline = false, strikeOut = false;
    int targetWidth = 0, targetHeight = 0;

    friend bool operator<(const GlyphPlacing& a, const GlyphPlacing& b) {
        const auto tied = [](const GlyphPlacing& p) {
            return std::tie(p.characters, p.starts, p.left, p.baseline, p.width, p.originX, p.originY,
                            p.escapement, p.underline, p.strikeOut, p.targetWidth, p.targetHeight);
        };
        return tied(a) < tied(b);
    }
};

// The line laid out, aligned about `origin` (in pixels) as the text alignment says, in the font.
GlyphPlacing placeLine(QString characters, Layout layout, int textAlign, RealPoint origin,
                       const FontObject& font, const QFontMetrics& metrics, const Surface& target);

// From the line's origin to the target.
QTransform placeOf(const GlyphPlacing& placing);

// The characters' cells; glyphs may lean out of them (italics) by a fraction of their size.
QRectF cellOf(const GlyphPlacing& placing, const QFontMetrics& metrics);

// The current position after a line that moves it (not a centred one), `perUnit` pixels a logical unit.
RealPoint positionAfter(const GlyphPlacing& placing, int textAlign, RealPoint position, double perUnit);

}  // namespace lumbra::metafile
