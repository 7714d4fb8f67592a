// Records that write text: what they hold, and the steps from it to the picture (see TextLayout.h for
// where the characters go, GlyphPainter.h for their pixels).
#include <QPolygonF>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"
#include "formats/metafile/TextCaches.h"
#include "formats/metafile/TextLayout.h"

namespace lumbra::metafile::records {
namespace {

constexpr int kOpaque = 2, kClipped = 4;

struct TextRecord {
    RealPoint at;  // logical
    // A view into the record's own data, so a TextRecord must not outlive the record it was read
    // from.
    std::span<const std::uint8_t> bytes;
    std::vector<double> advances;  // logical, one a character; empty when the record gives none
    int options = 0;
    std::optional<PixelBox> box;  // the opaque or clipping rectangle, in pixels
};

// The text is padded to whole words and the point follows it, y before x. For 5 bytes, the text
// takes words 1 to 3, y is word 4 and x is word 5, so the record needs 6 words.
std::optional<TextRecord> textOut(const Params& p) {
    const std::size_t count = p.word(0), words = (count + 1) / 2;
    if (p.size() < 1 + words + 2) return std::nullopt;
    TextRecord text;
    text.bytes = p.bytesFrom(1).first(count);
    text.at = {double(p.signedWord(2 + words)), double(p.signedWord(1 + words))};
    return text;
}

// Here the point comes first, and the rectangle's four words are present only when an option bit
// asks for them, which moves the text from word 4 to word 8. Five bytes after a rectangle fill
// words 8 to 10, and the spacing array starts at word 11.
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
    // Checked before the view is taken, because asking a span for more bytes than it holds is
    // undefined.
    if (p.size() < at + (count + 1) / 2) return std::nullopt;
    text.bytes = p.bytesFrom(at).first(count);
    const std::size_t dx = at + (count + 1) / 2;
    // A spacing array that is cut short is ignored as a whole; the text is still drawn, with the
    // font's own advances.
    if (p.size() >= dx + count)
        for (std::size_t i = 0; i < count; ++i) text.advances.push_back(p.signedWord(dx + i));
    return text;
}

// Paints the background first and the glyphs over it, then moves the current position. Both kinds
// of record end here, differing only in which fields of TextRecord are filled.
void draw(Player& player, const TextRecord& text) {
    DeviceContext& dc = player.dc();
    // Stands in when no font is selected or the selected object is of another kind. It is declared
    // at function level because `object` may point to it until the end.
    const FontObject fallback;
    const FontObject* object = dc.font ? std::get_if<FontObject>(dc.font.get()) : nullptr;
    if (!object) object = &fallback;
    GlyphPainter& painter = player.text().glyphs;
    ReadyFont& ready = painter.font(dc.mapping, *object);
    const QFontMetrics& metrics = ready.metrics;
    QString characters = player.text().decoders.decode(text.bytes, *object);

    const bool atPosition = dc.textAlign & kUpdatePosition;
    const RealPoint origin = player.dc().mapping.toDevice(atPosition ? dc.position.x : text.at.x,
                                                          atPosition ? dc.position.y : text.at.y);
    const double perUnit = player.dc().mapping.lengthX(1);
    Layout layout = text.advances.empty() ? layOut(characters, ready.advancesOf(characters), dc, perUnit)
                                          : layOut(text.advances, origin.x, perUnit);
    GlyphPlacing placing = placeLine(std::move(characters), std::move(layout), dc.textAlign, origin, *object,
                                     metrics, player.target());
    // An opaque rectangle replaces the background of the text's own cells, so at most one of the
    // two is painted. Either fill uses the fixed mode 13; the context's draw mode applies to the
    // glyphs alone.
    if (text.options & kOpaque && text.box) {
        player.target().fill(ClipRegion(*text.box),
                             ShapeStyle::filling(Brush::solid(dc.backgroundColour), 13, player.clip()));
    } else if (dc.opaqueBackground) {
        // The cell box is mapped as a polygon because an escapement turns it, and a turned box is
        // no longer a plain rectangle of pixels.
        const QPolygonF corners = placeOf(placing).map(QPolygonF(cellOf(placing, metrics)));
        player.target().fill(painter.polygon(corners, player.target()),
                             ShapeStyle::filling(Brush::solid(dc.backgroundColour), 13, player.clip()));
    }
    // Worked out before `placing` is moved into the painter's call below.
    const RealPoint next = positionAfter(placing, dc.textAlign, dc.position, perUnit);
    const RowSpans& glyphs = painter.glyphs(ready, std::move(placing), player.target());

    // Declared outside the branch so that `clip` can still point to it during the fill. The
    // record's rectangle narrows the glyphs only, not the background painted above.
    ClipRegion clipped;
    const ClipRegion* clip = player.clip();
    if (text.options & kClipped && text.box) {
        clipped = player.clipOrPicture();
        clipped.intersect(*text.box);
        clip = &clipped;
    }
    player.target().fill(glyphs, ShapeStyle::filling(Brush::solid(dc.textColour), dc.drawMode, clip));

    // Centred text leaves the position alone, though positionAfter returns a value for it too.
    if (atPosition && (dc.textAlign & kCentre) != kCentre) dc.position = next;
}

constexpr RecordRow kTextRecords[] = {
    {kTextOut, 3,
     [](Player& player, const Params& p) {
         if (const std::optional<TextRecord> text = textOut(p)) draw(player, *text);
     }},
    {kExtTextOut, 4,
     [](Player& player, const Params& p) {
         if (const std::optional<TextRecord> text = extTextOut(player, p)) draw(player, *text);
     }},
};

}  // namespace

std::span<const RecordRow> textRecords() { return kTextRecords; }

}  // namespace lumbra::metafile::records
