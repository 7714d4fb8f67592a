// Records that combine bitmaps and the brush's pattern with the picture through ternary raster operations.
#include <algorithm>

#include "formats/metafile/MetafileBitmap.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile::records {
namespace {

// What the source-reading blits have in common, read from their different layouts. Coordinates of the
// target are logical, those of the source are pixels of the bitmap.
struct Blit {
    TernaryOp op{0xCC};
    std::int64_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    double x = 0, y = 0, width = 0, height = 0;
    std::size_t bitmapAt = 0;  // the word where the bitmap starts; 0 when the record holds none
};

// The 14-byte head of a device-dependent bitmap: type, width, height, row bytes, planes and bits a pixel.
std::optional<Surface> deviceBitmapAt(const Player& player, const Params& p, std::size_t at) {
    constexpr std::size_t kHeadWords = 5;
    const int bitsPerPixel = p.word(at + 4) >> 8;
    return decodeDeviceBitmap(p.bytesFrom(at + kHeadWords), p.signedWord(at + 1), p.signedWord(at + 2),
                              p.signedWord(at + 3), bitsPerPixel, player.dc().textColour,
                              player.dc().backgroundColour);
}

bool dibIsBottomUp(std::span<const std::uint8_t> dib) {
    const Params head(dib.first(std::min<std::size_t>(dib.size(), 12)));
    if (head.dword(0) == 12) return true;  // the OS/2 header has no top-down form
    return std::int32_t(head.dword(4)) > 0;
}

void draw(Player& player, const Blit& blit, const Surface* source) {
    const PixelPoint from = player.toPixel(blit.x, blit.y);
    const PixelPoint to = player.toPixel(blit.x + blit.width, blit.y + blit.height);
    const std::optional<Brush> brush = player.selectedBrush();
    if (blit.op.usesPattern() && !brush) return;
    player.target().blit({from.x, from.y, to.x - from.x, to.y - from.y},
                         {source, blit.sourceX, blit.sourceY, blit.sourceWidth, blit.sourceHeight}, blit.op,
                         brush ? &*brush : nullptr, player.clip());
}

// Bit blits: op, source y and x, [reserved when no bitmap], height, width, target y and x, [bitmap].
Blit bitBlt(const Params& p, std::size_t fixedWords) {
    const bool withBitmap = p.size() > fixedWords + 1;
    const std::size_t size = withBitmap ? 4 : 5;
    Blit blit;
    blit.op = TernaryOp::fromRop3(p.dword(0));
    blit.sourceY = p.signedWord(2);
    blit.sourceX = p.signedWord(3);
    blit.height = p.signedWord(size);
    blit.width = p.signedWord(size + 1);
    blit.sourceWidth = std::int64_t(blit.width);
    blit.sourceHeight = std::int64_t(blit.height);
    blit.y = p.signedWord(size + 2);
    blit.x = p.signedWord(size + 3);
    blit.bitmapAt = withBitmap ? size + 4 : 0;
    return blit;
}

// Stretch blits: op, source height, width, y, x, [reserved when no bitmap], target height, width, y, x,
// [bitmap]; `first` skips the words some of them have after the op.
Blit stretchBlt(const Params& p, std::size_t fixedWords, std::size_t first) {
    const bool withBitmap = p.size() > fixedWords + 1;
    const std::size_t target = first + (withBitmap ? 6 : 7);
    Blit blit;
    blit.op = TernaryOp::fromRop3(p.dword(0));
    blit.sourceHeight = p.signedWord(first + 2);
    blit.sourceWidth = p.signedWord(first + 3);
    blit.sourceY = p.signedWord(first + 4);
    blit.sourceX = p.signedWord(first + 5);
    blit.height = p.signedWord(target);
    blit.width = p.signedWord(target + 1);
    blit.y = p.signedWord(target + 2);
    blit.x = p.signedWord(target + 3);
    blit.bitmapAt = withBitmap ? target + 4 : 0;
    return blit;
}

void playDeviceBitmapBlit(Player& player, const Params& p, const Blit& blit) {
    if (blit.bitmapAt == 0) {
        draw(player, blit, nullptr);
        return;
    }
    const std::optional<Surface> bitmap = deviceBitmapAt(player, p, blit.bitmapAt);
    if (bitmap) draw(player, blit, &*bitmap);
}

void playDibBlit(Player& player, const Params& p, Blit blit, bool sourceFromBottom) {
    if (blit.bitmapAt == 0) {
        draw(player, blit, nullptr);
        return;
    }
    const std::span<const std::uint8_t> dib = p.bytesFrom(blit.bitmapAt);
    const std::optional<Surface> bitmap = decodeDib(dib);
    if (!bitmap) return;
    // The bitmap's own coordinates count rows from its bottom when it is stored bottom up.
    if (sourceFromBottom && dibIsBottomUp(dib))
        blit.sourceY = bitmap->height() - blit.sourceY - std::abs(blit.sourceHeight);
    draw(player, blit, &*bitmap);
}

// Colour usage, scan count, first scan, source y and x, height, width, target y and x, the bitmap: the
// bitmap's pixels one for one, the source counted from its bottom row.
void setDibToDevice(Player& player, const Params& p) {
    const std::span<const std::uint8_t> dib = p.bytesFrom(9);
    const std::optional<Surface> bitmap = decodeDib(dib);
    if (!bitmap) return;
    const std::int64_t sourceX = p.signedWord(4), sourceY = p.signedWord(3);
    const std::int64_t width = std::min<std::int64_t>(p.signedWord(6), bitmap->width() - sourceX);
    const std::int64_t height = std::min<std::int64_t>(p.signedWord(5), bitmap->height() - sourceY);
    if (width <= 0 || height <= 0) return;
    const PixelPoint at = player.toPixel(p.signedWord(8), p.signedWord(7));
    const std::int64_t top = dibIsBottomUp(dib) ? bitmap->height() - sourceY - height : sourceY;
    player.target().blit({at.x, at.y, width, height}, {&*bitmap, sourceX, top, width, height},
                         TernaryOp(0xCC), nullptr, player.clip());
}

// Pattern blits: op, height, width, target y and x.
Blit patBlt(const Params& p) {
    Blit blit;
    blit.op = TernaryOp::fromRop3(p.dword(0));
    blit.height = p.signedWord(2);
    blit.width = p.signedWord(3);
    blit.y = p.signedWord(4);
    blit.x = p.signedWord(5);
    return blit;
}

RealBox boxOf(const Blit& blit) { return {blit.x, blit.y, blit.x + blit.width, blit.y + blit.height}; }

// The colour usage follows the op; the bitmap is always there.
void stretchDib(Player& player, const Params& p) {
    Blit blit = stretchBlt(p, 10, 1);
    blit.bitmapAt = 11;
    playDibBlit(player, p, blit, true);
}

constexpr RecordRow kBitmapRecords[] = {
    {kPatBlt, 6, [](Player& player, const Params& p) { draw(player, patBlt(p), nullptr); }},
    {kBitBlt, 8, [](Player& player, const Params& p) { playDeviceBitmapBlit(player, p, bitBlt(p, 8)); }},
    {kStretchBlt, 10,
     [](Player& player, const Params& p) { playDeviceBitmapBlit(player, p, stretchBlt(p, 10, 0)); }},
    {kDibBitBlt, 8, [](Player& player, const Params& p) { playDibBlit(player, p, bitBlt(p, 8), false); }},
    {kDibStretchBlt, 10,
     [](Player& player, const Params& p) { playDibBlit(player, p, stretchBlt(p, 10, 0), false); }},
    {kStretchDib, 11, stretchDib},
    {kSetDibToDev, 9, setDibToDevice},
};

}  // namespace

std::span<const RecordRow> bitmapRecords() { return kBitmapRecords; }

std::optional<RealBox> blitTarget(const Record& record) {
    const Params& p = record.params;
    switch (record.function) {
        case kPatBlt:
            return boxOf(patBlt(p));
        case kBitBlt:
        case kDibBitBlt:
            return boxOf(bitBlt(p, 8));
        case kStretchBlt:
        case kDibStretchBlt:
            return boxOf(stretchBlt(p, 10, 0));
        case kStretchDib:
            return boxOf(stretchBlt(p, 10, 1));
        case kSetDibToDev:
            return RealBox{double(p.signedWord(8)), double(p.signedWord(7)),
                           double(p.signedWord(8)) + p.signedWord(6),
                           double(p.signedWord(7)) + p.signedWord(5)};
        default:
            return std::nullopt;
    }
}

}  // namespace lumbra::metafile::records
