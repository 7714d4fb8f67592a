/*
 * Draws a parsed metafile on a surface. playMetafile builds one Player and hands it the records in
 * file order until play() returns false. A record's function is looked up in a sorted table, and
 * the row found changes the device context or draws on the target. The remaining methods turn the
 * context's pens, brushes, colours, mapping and clip into the pixels and styles the surface takes.
 * Cost is read from the surface's own counters, less what they held when the Player was built.
 */
#include "formats/metafile/MetafilePlayer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "formats/metafile/TextCaches.h"

namespace lumbra::metafile {
namespace {

// A metafile cannot make the player hold more saved states than this; deeper saves are ignored.
constexpr std::size_t kDeepestSave = 1 << 16;

PenDash dashOf(int style) {
    switch (style) {
        case 1:
            return PenDash::Dash;
        case 2:
            return PenDash::Dot;
        case 3:
            return PenDash::DashDot;
        case 4:
            return PenDash::DashDotDot;
        default:
            return PenDash::Solid;
    }
}

// The rows of all the groups, by function; made at the first play and never changed after.
const std::vector<RecordRow>& recordTable() {
    // A function-local static is initialised once even when two threads play at the same time;
    // afterwards they share it without a lock.
    static const std::vector<RecordRow> table = [] {
        std::vector<RecordRow> rows;
        for (const std::span<const RecordRow> group :
             {records::stateRecords(), records::objectRecords(), records::shapeRecords(),
              records::bitmapRecords(), records::textRecords(), records::regionRecords()})
            rows.insert(rows.end(), group.begin(), group.end());
        // rowFor searches by halves and needs this order; two rows with one function would leave
        // one of them unreachable.
        std::ranges::sort(rows, {}, &RecordRow::function);
        assert(std::ranges::adjacent_find(rows, {}, &RecordRow::function) == rows.end());
        return rows;
    }();
    return table;
}

// The row that plays the record; none when the player does not know it or it is too short for it.
const RecordRow* rowFor(const Record& record) {
    const std::vector<RecordRow>& table = recordTable();
    const auto row = std::ranges::lower_bound(table, record.function, {}, &RecordRow::function);
    // lower_bound may stop at the end or at a greater function, so both are checked before the row
    // is used. The length test lets a handler read its minimum words without checking again.
    return row != table.end() && row->function == record.function && record.params.size() >= row->words
               ? &*row
               : nullptr;
}

}  // namespace

void playMetafile(const Metafile& metafile, const Frame& frame, Surface& target, TextCaches* kept) {
    Player player(metafile, frame, target, kept);
    metafile.forEachRecord([&](const Record& record) { return player.play(record); });
}

Player::Player(const Metafile& metafile, const Frame& frame, Surface& target, TextCaches* kept)
    : frame_(frame),
      target_(target),
      objects_(metafile.objectCount),
      budget_(frame.width, frame.height),
      before_(target.work()),
      text_(kept) {
    // The frame's window is laid over its full pixel size before the first record, so drawing has
    // a mapping even if no record sets one.
    dc_.mapping.windowOrigin = frame.windowOrigin;
    dc_.mapping.windowExtent = frame.windowExtent;
    dc_.mapping.viewportExtent = {double(frame.width), double(frame.height)};
    resetClip();
}

// Defined here because unique_ptr needs the complete TextCaches to delete it, and the header only
// declares that type.
Player::~Player() = default;

bool Player::plays(const Record& record) { return rowFor(record) != nullptr; }

bool Player::play(const Record& record) {
    if (const RecordRow* row = rowFor(record)) row->play(*this, record.params);
    // Skipped records count too. The cost is checked after the record has drawn, so a handler
    // about to draw something large must ask affords() first.
    return ++records_ < PlayBudget::kRecords && affords(0);
}

bool Player::affords(std::uint64_t planned) {
    const DrawingWork& now = target_.work();
    const std::uint64_t spent = PlayBudget::costOf({now.spans - before_.spans, now.pixels - before_.pixels});
    // A refusal sticks, even for a cheaper drawing later. For a 100 x 100 picture the limit is
    // 320000 + 16777216 = 17097216: with 17000000 spent, a planned 100000 is refused, and play()
    // then ends the playing.
    spent_ = spent_ || !budget_.allows(spent, planned);
    return !spent_;
}

ShapeStyle Player::shapeStyle(bool filled) const {
    ShapeStyle style;
    style.drawMode = dc_.drawMode;
    style.clip = clip();
    if (filled) style.brush = selectedBrush();
    const PenObject* pen = dc_.pen ? std::get_if<PenObject>(dc_.pen.get()) : nullptr;
    // The low four bits hold the line style; style 5 leaves the shape without a pen, as having no
    // pen selected does.
    if (pen && (pen->style & 0xF) != 5) {
        ShapePen shapePen;
        shapePen.colour = colourOf(pen->colour);
        // A width of 0, or one that scales to 0.3 pixels, still gives a line one pixel wide.
        shapePen.width = std::max(1, int(std::nearbyint(dc_.mapping.lengthX(pen->width))));
        // Dashes are kept for one-pixel lines: a dotted pen that maps to 3 pixels is drawn solid.
        shapePen.dash = shapePen.width == 1 ? dashOf(pen->style & 0xF) : PenDash::Solid;
        if (dc_.opaqueBackground) shapePen.gapColour = dc_.backgroundColour;
        style.pen = shapePen;
    }
    return style;
}

std::optional<Brush> Player::selectedBrush() const {
    const BrushObject* brush = dc_.brush ? std::get_if<BrushObject>(dc_.brush.get()) : nullptr;
    if (!brush) return std::nullopt;
    return brushOf(*brush);
}

// Hatch gaps and monochrome patterns take the context's colours at the time of drawing, so one
// brush object can look different after a colour or background change.
std::optional<Brush> Player::brushOf(const BrushObject& brush) const {
    const std::optional<std::uint32_t> background =
        dc_.opaqueBackground ? std::optional(dc_.backgroundColour) : std::nullopt;
    switch (brush.kind) {
        case BrushObject::Kind::Solid:
            return Brush::solid(colourOf(brush.colour));
        case BrushObject::Kind::Null:
            return std::nullopt;
        case BrushObject::Kind::Hatched:
            return Brush::hatched(brush.hatch, colourOf(brush.colour), background);
        case BrushObject::Kind::Pattern:
            if (!brush.monochrome) return Brush::pattern(brush.pattern);
            std::array<std::uint32_t, 64> colours{};
            // In a monochrome pattern a zero cell takes the text colour and a nonzero one the
            // background colour.
            for (std::size_t i = 0; i < colours.size(); ++i)
                colours[i] = brush.pattern[i] ? dc_.backgroundColour : dc_.textColour;
            return Brush::pattern(colours);
    }
    return std::nullopt;
}

// A colour may name an entry of the selected palette (0x01 in its top byte) instead of giving red, green
// and blue.
std::uint32_t Player::colourOf(std::uint32_t colorRef) const {
    // 0x01000003 takes entry 3 of the palette; with no palette selected, or an index past its end,
    // the colour is 0.
    if (colorRef >> 24 == 1) {
        const PaletteObject* palette = dc_.palette ? std::get_if<PaletteObject>(dc_.palette.get()) : nullptr;
        const std::size_t index = colorRef & 0xFFFF;
        return palette && index < palette->colours.size() ? surfaceColour(palette->colours[index]) : 0;
    }
    return surfaceColour(colorRef);
}

PixelBox Player::toPixelBox(double left, double top, double right, double bottom) const {
    const PixelPoint a = toPixel(left, top), b = toPixel(right, bottom);
    // Mapping can flip an axis and records may give corners in either order, so the edges are
    // sorted again in pixels.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ClipRegion Player::toPixels(const ClipRegion& logical) const {
    ClipRegion pixels;
    for (const PixelBox& box : logical.boxes())
        pixels.unite(
            ClipRegion(toPixelBox(double(box.left), double(box.top), double(box.right), double(box.bottom))));
    return pixels;
}

ClipRegion Player::clipOrPicture() const {
    // resetClip leaves the clip empty only when the target does not exceed the frame, so the whole
    // target is then within the picture.
    return dc_.clip ? *dc_.clip : ClipRegion(PixelBox{0, 0, target_.width(), target_.height()});
}

// The picture ends at its frame, even on a larger surface.
void Player::setClip(ClipRegion region) {
    if (target_.width() > frame_.width || target_.height() > frame_.height)
        region.intersect(PixelBox{0, 0, frame_.width, frame_.height});
    // A new region replaces the old one rather than changing it, because saved states may still
    // share the old one.
    dc_.clip = std::make_shared<const ClipRegion>(std::move(region));
}

void Player::resetClip() {
    dc_.clip.reset();
    if (target_.width() > frame_.width || target_.height() > frame_.height)
        setClip(ClipRegion(PixelBox{0, 0, frame_.width, frame_.height}));
}

void Player::save() {
    if (saved_.size() < kDeepestSave) saved_.push_back(dc_);
}

// A negative level counts back from the latest save, a positive one from the first; a level that no save
// made is ignored, as the classic platform ignores it.
void Player::restore(int level) {
    const std::int64_t depth = std::int64_t(saved_.size());
    // With three states saved, level -1 keeps 2 and restores the third, level 1 keeps 0 and
    // restores the first, and -4 gives -1 and is ignored.
    const std::int64_t keep = level < 0 ? depth + level : std::int64_t(level) - 1;
    if (level == 0 || keep < 0 || keep >= depth) return;
    // Copied before the resize, which drops this state and the later ones; a level can be restored
    // once.
    dc_ = saved_[std::size_t(keep)];
    saved_.resize(std::size_t(keep));
}

TextCaches& Player::text() {
    if (!text_) {
        ownText_ = std::make_unique<TextCaches>();
        text_ = ownText_.get();
    }
    return *text_;
}

}  // namespace lumbra::metafile
