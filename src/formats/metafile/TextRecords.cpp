// Records that write text, through Qt's fonts: the glyphs are drawn without smoothing into a mask, whose
// pixels are then combined with the picture through the raster operation like any shape.
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/metafile/FontMapping.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile::records {
namespace {

constexpr int kUpdatePosition = 1, kRight = 2, kCentre = 6, kBottom = 8, kBaseline = 24;
constexpr int kOpaque = 2, kClipped = 4;
// A font with no height is the device's default, about 12 points.
constexpr double kDefaultCellPixels = 16;
constexpr int kLargestPixelSize = 4096;

struct TextRecord {
    RealPoint at;  // logical
    std::span<const std::uint8_t> bytes;
    std::vector<double> advances;  // logical, one a character; empty when the record gives none
    int options = 0;
    std::optional<PixelBox> box;  // the opaque or clipping rectangle, in pixels
};

std::optional<TextRecord> textOut(const Params& p) {
    const std::size_t count = p.word(0), words = (count + 1) / 2;
    if (p.size() < 1 + words + 2) return std::nullopt;
    TextRecord text;
    text.bytes = p.bytesFrom(1).first(count);
    text.at = {double(p.signedWord(2 + words)), double(p.signedWord(1 + words))};
    return text;
}

std::optional<TextRecord> extTextOut(const Player& player, const Params& p) {
    TextRecord text;
    text.at = {double(p.signedWord(1)), double(p.signedWord(0))};
    const std::size_t count = p.word(2);
    text.options = p.word(3);
    std::size_t at = 4;
    if (text.options & (kOpaque | kClipped)) {
        if (p.size() < 8) return std::nullopt;
        text.box = player.toPixelBox(p.signedWord(4), p.signedWord(5), p.signedWord(6), p.signedWord(7));
        at = 8;
    }
    if (p.size() < at + (count + 1) / 2) return std::nullopt;
    text.bytes = p.bytesFrom(at).first(count);
    const std::size_t dx = at + (count + 1) / 2;
    if (p.size() >= dx + count)
        for (std::size_t i = 0; i < count; ++i) text.advances.push_back(p.signedWord(dx + i));
    return text;
}

// The font at the pixel size that the logical height asks for: a negative height is the size of the
// characters, a positive one that of their cells (the font's ascent plus descent). The font is fully
// hinted, as the classic platform realises a TrueType font at its pixel size: stems on whole pixels and
// whole-pixel advances that fit them, so that the letters of a line keep even gaps.
QFont qtFont(const Player& player, const FontObject& object) {
    QFont font(familyFor(object));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(QFont::Weight(std::clamp(object.weight == 0 ? 400 : object.weight, 100, 900)));
    font.setItalic(object.italic);
    const double height = player.dc().mapping.lengthY(object.height);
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
        const double wanted = player.dc().mapping.lengthX(object.width);
        if (average > 0) font.setStretch(std::clamp(int(std::nearbyint(100 * wanted / average)), 1, 4000));
    }
    return font;
}

// The glyph mask of a line of text depends on its font and on these alone.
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

// A font ready to draw: Qt's font, its metrics, its glyphs, the outlines of those drawn turned, the
// advances of the characters it has measured, and the masks of the lines it has drawn.
struct ReadyFont {
    QFont font;
    QFontMetrics metrics;
    QRawFont raw;
    std::map<quint32, QPainterPath> outlines = {};
    std::unordered_map<char16_t, int> advances = {};
    std::map<GlyphPlacing, RowSpans> masks = {};

    const QPainterPath& outline(quint32 glyph) {
        auto found = outlines.find(glyph);
        if (found == outlines.end()) found = outlines.emplace(glyph, raw.pathForGlyph(glyph)).first;
        return found->second;
    }
    // In whole pixels, as the font is realised at its pixel size.
    int advance(QChar character) {
        auto found = advances.find(character.unicode());
        if (found == advances.end())
            found = advances.emplace(character.unicode(), metrics.horizontalAdvance(character)).first;
        return found->second;
    }
};

// What a metafile's font comes to in Qt: the logical font and the pixel lengths of its height and width.
using FontRequest = std::tuple<QString, int, int, bool, int, int, double, double>;

FontRequest requestOf(const Player& player, const FontObject& object) {
    return {object.face,
            object.pitchAndFamily,
            object.weight,
            object.italic,
            object.height,
            object.width,
            player.dc().mapping.lengthY(object.height),
            player.dc().mapping.lengthX(object.width)};
}

// Fonts already made, by what makes them, and the masks drawn with them: a metafile is played again at
// every compose and selects the same few fonts and writes the same lines each time, and making a font or
// drawing a line costs far more than finding it again.
// The fonts are Qt's, which outlive no application: the cache is never destroyed, so that nothing of it
// is let go after the application has gone.
struct TextCache {
    std::map<FontRequest, ReadyFont> fonts;
    std::size_t maskSpans = 0;  // held by all the fonts' masks
};

TextCache& textCache() {
    static auto* const cache = new TextCache;
    return *cache;
}

ReadyFont& readyFont(const Player& player, const FontObject& object) {
    constexpr std::size_t kMostFonts = 64;
    TextCache& cache = textCache();
    FontRequest request = requestOf(player, object);
    if (const auto found = cache.fonts.find(request); found != cache.fonts.end()) return found->second;
    if (cache.fonts.size() >= kMostFonts) {
        cache.fonts.clear();
        cache.maskSpans = 0;
    }
    const QFont font = qtFont(player, object);
    return cache.fonts
        .emplace(std::move(request), ReadyFont{font, QFontMetrics(font), QRawFont::fromFont(font)})
        .first->second;
}

// The pixels of the mask that `paint` draws, within `area` (in pixels of the target) and the target.
// One mask serves all text: Qt keeps an image's paint engine with the image, so painting on it again is
// far cheaper than on a new one. It only grows, and, like the fonts, is never destroyed.
QImage& maskOfAtLeast(QSize size) {
    static auto* const mask = new QImage;
    if (mask->width() < size.width() || mask->height() < size.height())
        *mask = QImage(size.expandedTo(mask->size()), QImage::Format_Grayscale8);
    return *mask;
}

template <class Paint>
RowSpans maskSpans(const QRectF& area, const Surface& target, Paint paint) {
    const QRect bounds = area.toAlignedRect().intersected(QRect(0, 0, target.width(), target.height()));
    if (bounds.isEmpty()) return RowSpans(0, -1);
    QImage& mask = maskOfAtLeast(bounds.size());
    for (int y = 0; y < bounds.height(); ++y) std::memset(mask.scanLine(y), 0, std::size_t(bounds.width()));
    {
        QPainter painter(&mask);
        painter.setClipRect(QRect(QPoint(0, 0), bounds.size()));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-bounds.topLeft());
        paint(painter);
    }
    RowSpans spans(bounds.top(), bounds.bottom());
    const int width = bounds.width(), height = bounds.height();
    for (int y = 0; y < height; ++y) {
        const uchar* row = std::as_const(mask).constScanLine(y);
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

QTransform placeOf(const GlyphPlacing& placing) {
    QTransform place;
    place.translate(placing.originX, placing.originY);
    place.rotate(-placing.escapement / 10.0);
    return place;
}

// The characters' cells; glyphs may lean out of them (italics) by a fraction of their size.
QRectF cellOf(const GlyphPlacing& placing, const QFontMetrics& metrics) {
    return QRectF(placing.left, placing.baseline - metrics.ascent(), placing.width,
                  metrics.ascent() + metrics.descent());
}

RowSpans drawGlyphs(ReadyFont& ready, const GlyphPlacing& placing, const Surface& target) {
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

// The glyphs' pixels, drawn once for each placing; the masks of all fonts together are held up to a
// few megabytes, and all let go when they would outgrow that.
const RowSpans& glyphMask(ReadyFont& ready, GlyphPlacing placing, const Surface& target) {
    constexpr std::size_t kMostMaskSpans = std::size_t(1) << 18;
    if (const auto found = ready.masks.find(placing); found != ready.masks.end()) return found->second;
    RowSpans drawn = drawGlyphs(ready, placing, target);
    TextCache& cache = textCache();
    if (cache.maskSpans + drawn.spans().size() > kMostMaskSpans) {
        for (auto& [request, font] : cache.fonts) font.masks.clear();
        cache.maskSpans = 0;
    }
    cache.maskSpans += drawn.spans().size();
    return ready.masks.emplace(std::move(placing), std::move(drawn)).first->second;
}

// Where each character of a line starts along the baseline, in whole pixels from the line's start, and
// where the line ends.
struct Layout {
    std::vector<double> starts;
    double width = 0;
};

// As the classic platform lays a line out in its font realised at the device's size: each character at
// that font's whole-pixel advance, plus the character extra mapped to pixels and rounded; the break extra
// mapped and rounded once, then shared among the breaks, the pixels left over going one each to the first
// breaks of the line.
Layout layOut(ReadyFont& ready, const QString& characters, const DeviceContext& dc, double perUnit) {
    const int charExtra = int(std::nearbyint(dc.charExtra * perUnit));
    const int breakExtra = dc.breakCount > 0 ? int(std::nearbyint(dc.breakExtra * perUnit)) : 0;
    const int perBreak = dc.breakCount > 0 ? breakExtra / dc.breakCount : 0;
    int leftOver = breakExtra - perBreak * std::max(dc.breakCount, 0);
    Layout layout;
    std::int64_t at = 0;
    for (const QChar character : characters) {
        layout.starts.push_back(double(at));
        at += ready.advance(character) + charExtra;
        if (character == ' ' && dc.breakCount > 0) {
            const int one = leftOver > 0 ? 1 : 0;
            at += perBreak + one;
            leftOver -= one;
        }
    }
    layout.width = double(at);
    return layout;
}

// A record's spacing array gives the advances in logical units: each character's position along the line
// is mapped and rounded on its own, from the mapped start, so that the rounding does not add up.
Layout layOut(const std::vector<double>& advances, double originX, double perUnit) {
    const double start = std::nearbyint(originX);
    Layout layout;
    double logical = 0;
    for (const double advance : advances) {
        layout.starts.push_back(std::nearbyint(originX + logical * perUnit) - start);
        logical += advance;
    }
    layout.width = std::nearbyint(originX + logical * perUnit) - start;
    return layout;
}

void draw(Player& player, const TextRecord& text) {
    DeviceContext& dc = player.dc();
    const FontObject fallback;
    const FontObject* object = dc.font ? std::get_if<FontObject>(dc.font.get()) : nullptr;
    if (!object) object = &fallback;
    ReadyFont& ready = readyFont(player, *object);
    const QFontMetrics& metrics = ready.metrics;
    const QString characters = decodeText(text.bytes, *object);

    const bool atPosition = dc.textAlign & kUpdatePosition;
    const RealPoint origin = player.dc().mapping.toDevice(atPosition ? dc.position.x : text.at.x,
                                                          atPosition ? dc.position.y : text.at.y);
    const double perUnit = player.dc().mapping.lengthX(1);
    Layout layout = text.advances.empty() ? layOut(ready, characters, dc, perUnit)
                                          : layOut(text.advances, origin.x, perUnit);
    const double width = layout.width;
    const int horizontal = dc.textAlign & kCentre, vertical = dc.textAlign & kBaseline;
    // A centred line starts half its width, in whole pixels, before the point.
    const double left = horizontal == kCentre ? -std::floor(width / 2) : horizontal == kRight ? -width : 0;
    const double baseline = vertical == kBaseline ? 0
                            : vertical == kBottom ? -metrics.descent()
                                                  : metrics.ascent();
    GlyphPlacing placing{characters,
                         std::move(layout.starts),
                         left,
                         baseline,
                         width,
                         std::nearbyint(origin.x),
                         std::nearbyint(origin.y),
                         object->escapement,
                         object->underline,
                         object->strikeOut,
                         player.target().width(),
                         player.target().height()};
    if (text.options & kOpaque && text.box) {
        player.target().fill(ClipRegion(*text.box),
                             ShapeStyle::filling(Brush::solid(dc.backgroundColour), 13, player.clip()));
    } else if (dc.opaqueBackground) {
        const QPolygonF corners = placeOf(placing).map(QPolygonF(cellOf(placing, metrics)));
        const RowSpans box = maskSpans(corners.boundingRect(), player.target(), [&](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPolygon(corners);
        });
        player.target().fill(box, ShapeStyle::filling(Brush::solid(dc.backgroundColour), 13, player.clip()));
    }
    const RowSpans& glyphs = glyphMask(ready, std::move(placing), player.target());

    ClipRegion clipped;
    const ClipRegion* clip = player.clip();
    if (text.options & kClipped && text.box) {
        clipped = player.clipOrPicture();
        clipped.intersect(*text.box);
        clip = &clipped;
    }
    player.target().fill(glyphs, ShapeStyle::filling(Brush::solid(dc.textColour), dc.drawMode, clip));

    if (atPosition && horizontal != kCentre) {
        const double angle = object->escapement / 10.0 * std::numbers::pi / 180;
        const double along = (horizontal == kRight ? -width : width) / std::max(perUnit, 1e-9);
        dc.position = {dc.position.x + along * std::cos(angle), dc.position.y - along * std::sin(angle)};
    }
}

}  // namespace

void text(Player& player, const Record& record) {
    const std::optional<TextRecord> text =
        record.function == kTextOut ? textOut(record.params) : extTextOut(player, record.params);
    if (text) draw(player, *text);
}

}  // namespace lumbra::metafile::records
