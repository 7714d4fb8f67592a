// Records that create, select and delete the objects of the table.
#include <QByteArray>

#include "formats/metafile/MetafileBitmap.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile::records {
namespace {

constexpr std::size_t kFaceNameBytes = 32;

Object penOf(const Params& p) { return PenObject{p.word(0), p.signedWord(1), p.dword(3)}; }

Object brushOf(const Params& p) {
    BrushObject brush;
    brush.colour = p.dword(1);
    switch (p.word(0)) {
        case 0:
            break;
        case 2:
            brush.kind = BrushObject::Kind::Hatched;
            brush.hatch = Hatch(std::min<int>(p.word(3), int(Hatch::DiagonalCross)));
            break;
        default:
            // Null, and pattern styles that need a bitmap this record does not carry.
            brush.kind = BrushObject::Kind::Null;
            break;
    }
    return brush;
}

Object fontOf(const Params& p) {
    FontObject font;
    font.height = p.signedWord(0);
    font.width = p.signedWord(1);
    font.escapement = p.signedWord(2);
    font.weight = p.signedWord(4);
    const std::span<const std::uint8_t> bytes = p.bytesFrom(5);
    font.italic = bytes.size() > 0 && bytes[0] != 0;
    font.underline = bytes.size() > 1 && bytes[1] != 0;
    font.strikeOut = bytes.size() > 2 && bytes[2] != 0;
    font.charset = bytes.size() > 3 ? bytes[3] : 0;
    font.pitchAndFamily = bytes.size() > 7 ? bytes[7] : 0;
    const std::span<const std::uint8_t> face =
        p.bytesFrom(9).first(std::min(p.bytesFrom(9).size(), kFaceNameBytes));
    std::size_t length = 0;
    while (length < face.size() && face[length] != 0) ++length;
    font.face = QString::fromLatin1(reinterpret_cast<const char*>(face.data()), qsizetype(length));
    return font;
}

Object paletteOf(const Params& p) {
    PaletteObject palette;
    const std::size_t count = std::min<std::size_t>(p.word(1), (p.size() - 2) / 2);
    for (std::size_t i = 0; i < count; ++i) palette.colours.push_back(p.dword(2 + 2 * i) & 0xFFFFFF);
    return palette;
}

// A region object: its header (11 words, the bounding box last), then scans of `count` x values between
// a top and a bottom, `count` repeated after them. A record of just four words is taken for a box,
// stored bottom, right, top, left as a rectangle record stores it.
Object regionOf(const Params& p) {
    RegionObject region;
    if (p.size() == 4) {
        region.region = ClipRegion({p.signedWord(3), p.signedWord(2), p.signedWord(1), p.signedWord(0)});
        return region;
    }
    constexpr std::size_t kHeaderWords = 11;
    std::size_t at = kHeaderWords;
    const std::size_t scans = p.word(5);
    for (std::size_t scan = 0; scan < scans && at + 3 <= p.size(); ++scan) {
        const std::size_t count = p.word(at);
        const std::int64_t top = p.signedWord(at + 1), bottom = p.signedWord(at + 2);
        if (at + 4 + count > p.size()) break;
        for (std::size_t i = 0; i + 1 < count; i += 2)
            region.region.unite(
                ClipRegion({p.signedWord(at + 3 + i), top, p.signedWord(at + 4 + i), bottom}));
        at += 4 + count;
    }
    return region;
}

BrushObject patternOf(const Surface& pixels, bool monochrome) {
    BrushObject brush;
    brush.kind = BrushObject::Kind::Pattern;
    brush.monochrome = monochrome;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            brush.pattern[std::size_t(y * 8 + x)] =
                pixels.pixel(x % pixels.width(), y % pixels.height()) & 0xFFFFFF;
    return brush;
}

// A pattern brush from a device-independent bitmap: the style, the colour usage, then the bitmap.
std::optional<Object> dibPatternOf(const Params& p) {
    const std::optional<Surface> pixels = decodeDib(p.bytesFrom(2));
    if (!pixels) return std::nullopt;
    return patternOf(*pixels, false);
}

// A pattern brush from a device-dependent bitmap: its header (type, width, height, row bytes, planes and
// bits a pixel, a pointer), 18 reserved bytes, then its rows. A 1-bit one takes the colours in use.
std::optional<Object> bitmapPatternOf(const Params& p) {
    constexpr std::size_t kBitsAt = 16;
    const int bitsPerPixel = p.word(4) >> 8;
    const std::optional<Surface> pixels = decodeDeviceBitmap(
        p.bytesFrom(kBitsAt), p.signedWord(1), p.signedWord(2), p.signedWord(3), bitsPerPixel, 0, 1);
    if (!pixels) return std::nullopt;
    return patternOf(*pixels, bitsPerPixel == 1);
}

void select(Player& player, std::size_t index) {
    const std::shared_ptr<const Object> object = player.objects().at(index);
    if (!object) return;
    DeviceContext& dc = player.dc();
    if (std::holds_alternative<PenObject>(*object)) dc.pen = object;
    if (std::holds_alternative<BrushObject>(*object)) dc.brush = object;
    if (std::holds_alternative<FontObject>(*object)) dc.font = object;
    if (std::holds_alternative<PaletteObject>(*object)) dc.palette = object;
    if (const RegionObject* region = std::get_if<RegionObject>(object.get()))
        player.setClip(player.toPixels(region->region));
}

// A brush the record cannot make still takes its place in the table, as nothing.
void createOrNothing(ObjectTable& table, std::optional<Object> object) {
    table.create(object ? std::move(*object) : Object(BrushObject{BrushObject::Kind::Null}));
}

constexpr RecordRow kObjectRecords[] = {
    {kCreatePenIndirect, 5, [](Player& player, const Params& p) { player.objects().create(penOf(p)); }},
    {kCreateBrushIndirect, 4, [](Player& player, const Params& p) { player.objects().create(brushOf(p)); }},
    {kCreateFontIndirect, 9, [](Player& player, const Params& p) { player.objects().create(fontOf(p)); }},
    {kCreatePalette, 2, [](Player& player, const Params& p) { player.objects().create(paletteOf(p)); }},
    {kCreateRegion, 4, [](Player& player, const Params& p) { player.objects().create(regionOf(p)); }},
    {kDibCreatePatternBrush, 2,
     [](Player& player, const Params& p) { createOrNothing(player.objects(), dibPatternOf(p)); }},
    {kCreatePatternBrush, 5,
     [](Player& player, const Params& p) { createOrNothing(player.objects(), bitmapPatternOf(p)); }},
    {kSelectObject, 1, [](Player& player, const Params& p) { select(player, p.word(0)); }},
    // A palette selection may carry a flag before the index, which comes last.
    {kSelectPalette, 1, [](Player& player, const Params& p) { select(player, p.word(p.size() - 1)); }},
    {kDeleteObject, 1, [](Player& player, const Params& p) { player.objects().remove(p.word(0)); }},
};

}  // namespace

std::span<const RecordRow> objectRecords() { return kObjectRecords; }

}  // namespace lumbra::metafile::records
