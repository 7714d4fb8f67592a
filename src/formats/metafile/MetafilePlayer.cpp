#include "formats/metafile/MetafilePlayer.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile {
namespace {

using Group = void (*)(Player&, const Record&);

// Each record the player knows, the parameter words it needs at least, and the group that plays it.
struct Known {
    std::uint16_t function;
    std::size_t words;
    Group play;
};

constexpr Known kKnown[] = {
    {kSaveDc, 0, records::state},
    {kRestoreDc, 1, records::state},
    {kSetBkColor, 2, records::state},
    {kSetBkMode, 1, records::state},
    {kSetMapMode, 1, records::state},
    {kSetRop2, 1, records::state},
    {kSetPolyFillMode, 1, records::state},
    {kSetTextColor, 2, records::state},
    {kSetTextAlign, 1, records::state},
    {kSetTextCharExtra, 1, records::state},
    {kSetTextJustification, 2, records::state},
    {kSetWindowOrg, 2, records::state},
    {kSetWindowExt, 2, records::state},
    {kSetViewportOrg, 2, records::state},
    {kSetViewportExt, 2, records::state},
    {kOffsetWindowOrg, 2, records::state},
    {kOffsetViewportOrg, 2, records::state},
    {kScaleWindowExt, 4, records::state},
    {kScaleViewportExt, 4, records::state},
    {kMoveTo, 2, records::state},
    {kCreatePenIndirect, 5, records::objects},
    {kCreateBrushIndirect, 4, records::objects},
    {kCreateFontIndirect, 9, records::objects},
    {kCreatePalette, 2, records::objects},
    {kCreateRegion, 4, records::objects},
    {kDibCreatePatternBrush, 2, records::objects},
    {kCreatePatternBrush, 5, records::objects},
    {kSelectObject, 1, records::objects},
    {kSelectPalette, 1, records::objects},
    {kDeleteObject, 1, records::objects},
    {kLineTo, 2, records::shapes},
    {kPolyline, 1, records::shapes},
    {kPolygon, 1, records::shapes},
    {kPolyPolygon, 1, records::shapes},
    {kRectangle, 4, records::shapes},
    {kRoundRect, 6, records::shapes},
    {kEllipse, 4, records::shapes},
    {kArc, 8, records::shapes},
    {kPie, 8, records::shapes},
    {kChord, 8, records::shapes},
    {kSetPixel, 4, records::shapes},
    {kFloodFill, 4, records::shapes},
    {kExtFloodFill, 5, records::shapes},
    {kIntersectClipRect, 4, records::regions},
    {kExcludeClipRect, 4, records::regions},
    {kOffsetClipRgn, 2, records::regions},
    {kSelectClipRegion, 1, records::regions},
    {kFillRegion, 2, records::regions},
    {kFrameRegion, 4, records::regions},
    {kPaintRegion, 1, records::regions},
    {kInvertRegion, 1, records::regions},
    {kPatBlt, 6, records::bitmaps},
    {kBitBlt, 8, records::bitmaps},
    {kStretchBlt, 10, records::bitmaps},
    {kDibBitBlt, 8, records::bitmaps},
    {kDibStretchBlt, 10, records::bitmaps},
    {kStretchDib, 11, records::bitmaps},
    {kSetDibToDev, 9, records::bitmaps},
    {kTextOut, 3, records::text},
    {kExtTextOut, 4, records::text},
};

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

const Known* playing(const Record& record) {
    const auto known = std::find_if(std::begin(kKnown), std::end(kKnown),
                                    [&](const Known& k) { return k.function == record.function; });
    return known != std::end(kKnown) && record.params.size() >= known->words ? known : nullptr;
}

}  // namespace

void playMetafile(const Metafile& metafile, const Frame& frame, Surface& target) {
    Player player(metafile, frame, target);
    metafile.forEachRecord([&](const Record& record) { return player.play(record); });
}

Player::Player(const Metafile& metafile, const Frame& frame, Surface& target)
    : frame_(frame),
      target_(target),
      objects_(metafile.objectCount),
      budget_(frame.width, frame.height),
      before_(target.work()) {
    dc_.mapping.windowOrigin = frame.windowOrigin;
    dc_.mapping.windowExtent = frame.windowExtent;
    dc_.mapping.viewportExtent = {double(frame.width), double(frame.height)};
    resetClip();
}

bool Player::plays(const Record& record) { return playing(record) != nullptr; }

bool Player::play(const Record& record) {
    if (const Known* known = playing(record)) known->play(*this, record);
    return ++records_ < PlayBudget::kRecords && affords(0);
}

bool Player::affords(std::uint64_t planned) {
    const DrawingWork& now = target_.work();
    const std::uint64_t spent = PlayBudget::costOf({now.spans - before_.spans, now.pixels - before_.pixels});
    spent_ = spent_ || !budget_.allows(spent, planned);
    return !spent_;
}

ShapeStyle Player::shapeStyle(bool filled) const {
    ShapeStyle style;
    style.drawMode = dc_.drawMode;
    style.clip = clip();
    if (filled) style.brush = selectedBrush();
    const PenObject* pen = dc_.pen ? std::get_if<PenObject>(dc_.pen.get()) : nullptr;
    if (pen && (pen->style & 0xF) != 5) {
        ShapePen shapePen;
        shapePen.colour = colourOf(pen->colour);
        shapePen.width = std::max(1, int(std::nearbyint(dc_.mapping.lengthX(pen->width))));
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
            for (std::size_t i = 0; i < colours.size(); ++i)
                colours[i] = brush.pattern[i] ? dc_.backgroundColour : dc_.textColour;
            return Brush::pattern(colours);
    }
    return std::nullopt;
}

// A colour may name an entry of the selected palette (0x01 in its top byte) instead of giving red, green
// and blue.
std::uint32_t Player::colourOf(std::uint32_t colorRef) const {
    if (colorRef >> 24 == 1) {
        const PaletteObject* palette = dc_.palette ? std::get_if<PaletteObject>(dc_.palette.get()) : nullptr;
        const std::size_t index = colorRef & 0xFFFF;
        return palette && index < palette->colours.size() ? surfaceColour(palette->colours[index]) : 0;
    }
    return surfaceColour(colorRef);
}

PixelBox Player::toPixelBox(double left, double top, double right, double bottom) const {
    const PixelPoint a = toPixel(left, top), b = toPixel(right, bottom);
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
    return dc_.clip ? *dc_.clip : ClipRegion(PixelBox{0, 0, target_.width(), target_.height()});
}

// The picture ends at its frame, even on a larger surface.
void Player::setClip(ClipRegion region) {
    if (target_.width() > frame_.width || target_.height() > frame_.height)
        region.intersect(PixelBox{0, 0, frame_.width, frame_.height});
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
    const std::int64_t keep = level < 0 ? depth + level : std::int64_t(level) - 1;
    if (level == 0 || keep < 0 || keep >= depth) return;
    dc_ = saved_[std::size_t(keep)];
    saved_.resize(std::size_t(keep));
}

}  // namespace lumbra::metafile
