// Records that clip, and that paint regions.
#include <cmath>

#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile::records {
namespace {

constexpr int kInvertMode = 6;

// The pointer is borrowed from the table, since the local shared pointer ends with this call: use
// it before the object is removed or replaced.
const RegionObject* regionAt(Player& player, std::size_t index) {
    const std::shared_ptr<const Object> object = player.objects().at(index);
    return object ? std::get_if<RegionObject>(object.get()) : nullptr;
}

// A missing object, one of another kind and a null brush all give nothing, and the callers then
// skip the drawing.
std::optional<Brush> brushAt(Player& player, std::size_t index) {
    const std::shared_ptr<const Object> object = player.objects().at(index);
    const BrushObject* brush = object ? std::get_if<BrushObject>(object.get()) : nullptr;
    return brush ? player.brushOf(*brush) : std::nullopt;
}

// The clip box of a record, bottom, right, top, left: its right and bottom edges are outside it.
PixelBox clipBox(const Player& player, const Params& p) {
    // Words 40, 30, 20, 10 make the box with left 10, top 20, right 30 and bottom 40, before
    // mapping.
    return player.toPixelBox(p.signedWord(3), p.signedWord(2), p.signedWord(1), p.signedWord(0));
}

// The frame of a region: its pixels less than `across` from its outside sideways or `down` up or down.
ClipRegion frameOf(const ClipRegion& region, std::int64_t across, std::int64_t down) {
    ClipRegion inner = region;
    // A pixel stays in the inner part if the region also holds the pixels `across` to both sides
    // and `down` above and below it. A box from 0 to 10 both ways, with across 2 and down 1,
    // leaves x 2 to 8 and y 1 to 9. Where the region is too thin for an inner part, all of it is
    // frame.
    for (const auto& [dx, dy] : {std::pair{across, std::int64_t(0)}, {-across, 0}, {0, down}, {0, -down}}) {
        ClipRegion moved = region;
        moved.offset(dx, dy);
        inner.intersect(moved);
    }
    ClipRegion frame = region;
    frame.exclude(inner);
    return frame;
}

// Fills the region that word 0 names with the brush, in the mode; nothing without either.
void fillRegion(Player& player, const Params& p, const std::optional<Brush>& brush, int mode) {
    const RegionObject* region = regionAt(player, p.word(0));
    if (!region || !brush) return;
    // The table keeps regions in logical units, so the mapping in force at the fill decides where
    // they land.
    player.target().fill(player.toPixels(region->region), ShapeStyle::filling(*brush, mode, player.clip()));
}

void offsetClip(Player& player, const Params& p) {
    if (!player.clip()) return;
    const RealPoint scale = player.dc().mapping.scale();
    ClipRegion clip = *player.clip();
    // A distance takes the scale but not the origin: 10 units at a scale of 0.5 move the clip 5
    // pixels. Word 1 is the x distance, word 0 the y.
    clip.offset(std::int64_t(std::nearbyint(p.signedWord(1) * scale.x)),
                std::int64_t(std::nearbyint(p.signedWord(0) * scale.y)));
    player.setClip(std::move(clip));
}

void selectClip(Player& player, const Params& p) {
    // An index that names no region takes the clip back to the whole picture.
    if (const RegionObject* region = regionAt(player, p.word(0)))
        player.setClip(player.toPixels(region->region));
    else
        player.resetClip();
}

void frameRegion(Player& player, const Params& p) {
    const RegionObject* region = regionAt(player, p.word(0));
    const std::optional<Brush> brush = brushAt(player, p.word(1));
    if (!region || !brush) return;
    // At least one pixel each way: a zero offset in both directions would make the inner part
    // equal to the region and the frame empty.
    const std::int64_t down =
        std::max<std::int64_t>(1, std::llround(player.dc().mapping.lengthY(p.signedWord(2))));
    const std::int64_t across =
        std::max<std::int64_t>(1, std::llround(player.dc().mapping.lengthX(p.signedWord(3))));
    player.target().fill(frameOf(player.toPixels(region->region), across, down),
                         ShapeStyle::filling(*brush, player.dc().drawMode, player.clip()));
}

// The second column must cover the highest word its handler reads, as frameRegion reads words 0 to
// 3 and asks for 4. The order of rows is free, since the player sorts them.
constexpr RecordRow kRegionRecords[] = {
    {kIntersectClipRect, 4,
     [](Player& player, const Params& p) {
         // Works on a copy, since the context's clip is const and may be shared with saved states.
         ClipRegion clip = player.clipOrPicture();
         clip.intersect(clipBox(player, p));
         player.setClip(std::move(clip));
     }},
    {kExcludeClipRect, 4,
     [](Player& player, const Params& p) {
         // With no clip set, the box is cut out of the whole picture.
         ClipRegion clip = player.clipOrPicture();
         clip.exclude(clipBox(player, p));
         player.setClip(std::move(clip));
     }},
    {kOffsetClipRgn, 2, offsetClip},
    {kSelectClipRegion, 1, selectClip},
    {kFillRegion, 2,
     [](Player& player, const Params& p) {
         fillRegion(player, p, brushAt(player, p.word(1)), player.dc().drawMode);
     }},
    {kFrameRegion, 4, frameRegion},
    {kPaintRegion, 1,
     [](Player& player, const Params& p) {
         fillRegion(player, p, player.selectedBrush(), player.dc().drawMode);
     }},
    {kInvertRegion, 1,
     [](Player& player, const Params& p) { fillRegion(player, p, Brush::solid(0), kInvertMode); }},
};

}  // namespace

std::span<const RecordRow> regionRecords() { return kRegionRecords; }

}  // namespace lumbra::metafile::records
