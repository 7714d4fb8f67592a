#include "formats/metafile/GlyphPainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "formats/metafile/FontMapping.h"

namespace lumbra::metafile {
namespace {

// A font with no height is the device's default, about 12 points.
constexpr double kDefaultCellPixels = 16;
constexpr int kLargestPixelSize = 4096;

// The font at the pixel size that the logical height asks for: a negative height is the size of the
// characters, a positive one that of their cells (the font's ascent plus descent). The font is fully
// hinted, as the classic platform realises a TrueType font at its pixel size: stems on whole pixels and
// whole-pixel advances that fit them, so that the letters of a line keep even gaps.
QFont qtFont(const Mapping& mapping, const FontObject& object) {
    QFont font(familyFor(object));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(QFont::Weight(std::clamp(object.weight == 0 ? 400 : object.weight, 100, 900)));
    font.setItalic(object.italic);
    const double height = mapping.lengthY(object.height);
    double pixels = height;
    if (object.height >= 0) {
        font.setPixelSize(100);
        const QFontMetricsF probe(font);
        const double cell = object.height == 0 ? kDefaultCellPixels : height;
        pixels = cell * 100 / std::max(1.0, probe.ascent() + probe.descent());
    }
    font.setPixelSize(std::clamp(int(std::nearbyint(pixels)), 1, kLargestPixelSize));
    if (object.width != 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        const double wanted = mapping.lengthX(object.width);
        if (average > 0) font.setStretch(std::clamp(int(std::nearbyint(100 * wanted / average)), 1, 4000));
    }
    return font;
}

}  // namespace

const QPainterPath& ReadyFont::outline(quint32 glyph) {
    auto found = outlines.find(glyph);
    if (found == outlines.end()) found = outlines.emplace(glyph, raw.pathForGlyph(glyph)).first;
    return found->second;
}

int ReadyFont::advance(QChar character) {
    auto found = advances.find(character.unicode());
    if (found == advances.end())
        found = advances.emplace(character.unicode(), metrics.horizontalAdvance(character)).first;
    return found->second;
}

std::vector<int> ReadyFont::advancesOf(const QString& characters) {
    std::vector<int> each;
    each.reserve(std::size_t(characters.size()));
    for (const QChar character : characters) each.push_back(advance(character));
    return each;
}

ReadyFont& GlyphPainter::font(const Mapping& mapping, const FontObject& object) {
    constexpr std::size_t kMostFonts = 64;
    FontRequest request{object.face,
                        object.pitchAndFamily,
                        object.weight,
                        object.italic,
                        object.height,
                        object.width,
                        mapping.lengthY(object.height),
                        mapping.lengthX(object.width)};
    if (const auto found = fonts_.find(request); found != fonts_.end()) return found->second;
    if (fonts_.size() >= kMostFonts) {
        fonts_.clear();
        maskSpans_ = 0;
    }
    const QFont font = qtFont(mapping, object);
    return fonts_.emplace(std::move(request), ReadyFont{font, QFontMetrics(font), QRawFont::fromFont(font)})
        .first->second;
}

// The pixels of the mask that `paint` draws, within `area` (in pixels of the target) and the target.
template <class Paint>
RowSpans GlyphPainter::maskSpans(const QRectF& area, const Surface& target, Paint paint) {
    const QRect bounds = area.toAlignedRect().intersected(QRect(0, 0, target.width(), target.height()));
    if (bounds.isEmpty()) return RowSpans(0, -1);
    if (mask_.width() < bounds.width() || mask_.height() < bounds.height())
        mask_ = QImage(bounds.size().expandedTo(mask_.size()), QImage::Format_Grayscale8);
    for (int y = 0; y < bounds.height(); ++y) std::memset(mask_.scanLine(y), 0, std::size_t(bounds.width()));
    {
        QPainter painter(&mask_);
        painter.setClipRect(QRect(QPoint(0, 0), bounds.size()));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    RowSpans spans(bounds.top(), bounds.bottom());
    const int width = bounds.width(), height = bounds.height();
    for (int y = 0; y < height; ++y) {
        const uchar* row = std::as_const(mask_).constScanLine(y);
        for (int x = 0; x < width;) {
            // Most of a mask is empty: eight empty pixels are skipped at once.
            if (std::uint64_t eight; x + 8 <= width && (std::memcpy(&eight, row + x, 8), eight == 0)) {
                x += 8;
                continue;
            }
            if (row[x] < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && row[x] >= 128) ++x;
            spans.add(bounds.top() + y, {bounds.left() + start, bounds.left() + x - 1});
        }
    }
    return spans;
}

RowSpans GlyphPainter::drawGlyphs(ReadyFont& ready, const GlyphPlacing& placing, const Surface& target) {
    const QFont& font = ready.font;
    const QFontMetrics& metrics = ready.metrics;
    const QTransform place = placeOf(placing);
    const double overhang = font.pixelSize() / 2.0;
    const QRectF reach =
        place.mapRect(cellOf(placing, metrics).adjusted(-overhang, -overhang, overhang, overhang));
    const int line = std::max(1, metrics.lineWidth());
    const QString& characters = placing.characters;
    const double left = placing.left, baseline = placing.baseline;
    return maskSpans(reach, target, [&](QPainter& painter) {
        painter.setTransform(place, true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Glyphs of the font itself go as one run at the positions worked out above, without Qt
        // shaping them again; characters it lacks go through Qt's fallback fonts one by one. Upright
        // glyphs are the font engine's hinted ones, which keep thin stems; Qt spaces turned glyphs
        // drawn so too closely, so turned ones are filled from their outlines.
        const QRawFont& raw = ready.raw;
        const QList<quint32> glyphIndexes = raw.glyphIndexesForString(characters);
        QList<quint32> indexes;
        QList<QPointF> positions;
        QPainterPath outlines;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const QPointF at(left + placing.starts[std::size_t(i)], baseline);
            const quint32 index = glyphIndexes.value(i);
            if (index == 0 || glyphIndexes.size() != characters.size()) {
                if (placing.escapement == 0)
                    painter.drawText(at, QString(characters[i]));
                else
                    outlines.addText(at, font, QString(characters[i]));
                continue;
            }
            if (placing.escapement == 0) {
                indexes.append(index);
                positions.append(at);
            } else {
                outlines.addPath(ready.outline(index).translated(at));
            }
        }
        if (!indexes.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        painter.fillPath(outlines, Qt::white);
        if (placing.underline)
            painter.fillRect(QRectF(left, baseline + metrics.underlinePos(), placing.width, line), Qt::white);
        if (placing.strikeOut)
            painter.fillRect(QRectF(left, baseline - metrics.strikeOutPos(), placing.width, line), Qt::white);
    });
}

// The masks of all fonts together are held up to a few megabytes, and all let go when they would outgrow
// that.
const RowSpans& GlyphPainter::glyphs(ReadyFont& ready, GlyphPlacing placing, const Surface& target) {
    constexpr std::size_t kMostMaskSpans = std::size_t(1) << 18;
    if (const auto found = ready.masks.find(placing); found != ready.masks.end()) return found->second;
    RowSpans drawn = drawGlyphs(ready, placing, target);
    if (maskSpans_ + drawn.spans().size() > kMostMaskSpans) {
        for (auto& [request, font] : fonts_) font.masks.clear();
        maskSpans_ = 0;
    }
    maskSpans_ += drawn.spans().size();
    return ready.masks.emplace(std::move(placing), std::move(drawn)).first->second;
}

RowSpans GlyphPainter::polygon(const QPolygonF& corners, const Surface& target) {
    return maskSpans(corners.boundingRect(), target, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPolygon(corners);
    });
}

}  // namespace lumbra::metafile
