/*
 * Turns a decoded line of text into pixel geometry. One of the two layOut functions gives the
 * characters' starts and the line's width, placeLine adds the alignment's offsets from the text's
 * point, and placeOf and cellOf turn the result into a transform and a box. Starts, offsets and
 * the box are measured along an unturned baseline; the escapement enters only in placeOf and
 * positionAfter.
 */
#include "formats/metafile/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace lumbra::metafile {

Layout layOut(const QString& characters, std::span<const int> advances, const DeviceContext& dc,
              double perUnit) {
    const int charExtra = int(std::nearbyint(dc.charExtra * perUnit));
    const int breakExtra = dc.breakCount > 0 ? int(std::nearbyint(dc.breakExtra * perUnit)) : 0;
    const int perBreak = dc.breakCount > 0 ? breakExtra / dc.breakCount : 0;
    // With a break extra of 7 pixels over 3 breaks, each break gets 2 and leftOver is 1, so the
    // first space widens by 3 and the next two by 2.
    int leftOver = breakExtra - perBreak * std::max(dc.breakCount, 0);
    Layout layout;
    std::int64_t at = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        layout.starts.push_back(double(at));
        // Indexed by character, so `advances` must hold at least as many entries as `characters`.
        at += advances[std::size_t(i)] + charExtra;
        if (characters[i] == ' ' && dc.breakCount > 0) {
            const int one = leftOver > 0 ? 1 : 0;
            at += perBreak + one;
            leftOver -= one;
        }
    }
    layout.width = double(at);
    return layout;
}

Layout layOut(const std::vector<double>& advances, double originX, double perUnit) {
    const double start = std::nearbyint(originX);
    Layout layout;
    double logical = 0;
    for (const double advance : advances) {
        // With originX 10.4, perUnit 0.5 and two advances of 3, the starts are 0 and 2 and the
        // width is 3; rounding each 1.5 pixel advance by itself would give 4.
        layout.starts.push_back(std::nearbyint(originX + logical * perUnit) - start);
        logical += advance;
    }
    layout.width = std::nearbyint(originX + logical * perUnit) - start;
    return layout;
}

GlyphPlacing placeLine(QString characters, Layout layout, int textAlign, RealPoint origin,
                       const FontObject& font, const QFontMetrics& metrics, const Surface& target) {
    const double width = layout.width;
    // kCentre contains the kRight bit and kBaseline the kBottom bit, so the masked value must be
    // compared whole; testing kRight alone would also match centred text.
    const int horizontal = textAlign & kCentre, vertical = textAlign & kBaseline;
    // A centred line starts half its width, in whole pixels, before the point.
    const double left = horizontal == kCentre ? -std::floor(width / 2) : horizontal == kRight ? -width : 0;
    const double baseline = vertical == kBaseline ? 0
                            : vertical == kBottom ? -metrics.descent()
                                                  : metrics.ascent();
    return GlyphPlacing{std::move(characters),
                        std::move(layout.starts),
                        left,
                        baseline,
                        width,
                        std::nearbyint(origin.x),
                        std::nearbyint(origin.y),
                        font.escapement,
                        font.underline,
                        font.strikeOut,
                        target.width(),
                        target.height()};
}

QTransform placeOf(const GlyphPlacing& placing) {
    QTransform place;
    place.translate(placing.originX, placing.originY);
    // The escapement is in tenths of a degree, counterclockwise, while Qt turns clockwise when y
    // grows downwards, hence the minus. Since translate comes first, points are turned about the
    // line's origin and then moved.
    place.rotate(-placing.escapement / 10.0);
    return place;
}

QRectF cellOf(const GlyphPlacing& placing, const QFontMetrics& metrics) {
    return QRectF(placing.left, placing.baseline - metrics.ascent(), placing.width,
                  metrics.ascent() + metrics.descent());
}

RealPoint positionAfter(const GlyphPlacing& placing, int textAlign, RealPoint position, double perUnit) {
    const double angle = placing.escapement / 10.0 * std::numbers::pi / 180;
    const double width = placing.width;
    // Pixels go back to logical units: 50 pixels at 0.5 a unit move the position by 100. The lower
    // bound keeps a zero scale from dividing by zero.
    const double along = ((textAlign & kCentre) == kRight ? -width : width) / std::max(perUnit, 1e-9);
    return {position.x + along * std::cos(angle), position.y - along * std::sin(angle)};
}

}  // namespace lumbra::metafile
