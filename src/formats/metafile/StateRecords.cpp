// Records that change the device context's state and draw nothing.
#include <cmath>

#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile::records {
namespace {

// Coordinates come as y then x, the reverse of the call that recorded them.
RealPoint pointAt(const Params& p, std::size_t i) {
    return {double(p.signedWord(i + 1)), double(p.signedWord(i))};
}

bool windowHasExtent(const Mapping& mapping) {
    return mapping.mode == Mapping::Isotropic || mapping.mode == Mapping::Anisotropic;
}

// x * numerator / denominator for a scale record; a zero denominator leaves the extent alone.
double scaled(double extent, std::int16_t numerator, std::int16_t denominator) {
    return denominator == 0 ? extent : extent * numerator / denominator;
}

// Applies a scale record to an extent: y denominator, y numerator, x denominator, x numerator.
void scaleExtent(const Mapping& mapping, RealPoint& extent, const Params& p) {
    if (!windowHasExtent(mapping)) return;
    const RealPoint next{scaled(extent.x, p.signedWord(3), p.signedWord(2)),
                         scaled(extent.y, p.signedWord(1), p.signedWord(0))};
    // Extents stay within what 16-bit records can reach after a few scalings, and never reach 0.
    constexpr double kLargest = 1e12;
    if (std::abs(next.x) >= 1e-6 && std::abs(next.y) >= 1e-6 && std::abs(next.x) < kLargest &&
        std::abs(next.y) < kLargest)
        extent = next;
}

RealPoint offset(RealPoint point, const Params& p) {
    const RealPoint by = pointAt(p, 0);
    return {point.x + by.x, point.y + by.y};
}

constexpr RecordRow kStateRecords[] = {
    {kSaveDc, 0, [](Player& player, const Params&) { player.save(); }},
    {kRestoreDc, 1, [](Player& player, const Params& p) { player.restore(p.signedWord(0)); }},
    {kSetBkColor, 2,
     [](Player& player, const Params& p) { player.dc().backgroundColour = player.colourOf(p.dword(0)); }},
    {kSetBkMode, 1,
     [](Player& player, const Params& p) {
         // 1 transparent, 2 opaque; the classic platform refuses any other mode and keeps the one it had.
         if (p.word(0) == 1 || p.word(0) == 2) player.dc().opaqueBackground = p.word(0) == 2;
     }},
    {kSetMapMode, 1,
     [](Player& player, const Params& p) {
         if (p.word(0) >= Mapping::Text && p.word(0) <= Mapping::Anisotropic)
             player.dc().mapping.mode = p.word(0);
     }},
    {kSetRop2, 1,
     [](Player& player, const Params& p) {
         if (p.word(0) >= 1 && p.word(0) <= 16) player.dc().drawMode = p.word(0);
     }},
    {kSetPolyFillMode, 1,
     [](Player& player, const Params& p) {
         player.dc().fillRule = p.word(0) == 2 ? FillRule::Winding : FillRule::Alternate;
     }},
    {kSetTextColor, 2,
     [](Player& player, const Params& p) { player.dc().textColour = player.colourOf(p.dword(0)); }},
    {kSetTextAlign, 1, [](Player& player, const Params& p) { player.dc().textAlign = p.word(0); }},
    {kSetTextCharExtra, 1, [](Player& player, const Params& p) { player.dc().charExtra = p.signedWord(0); }},
    {kSetTextJustification, 2,
     [](Player& player, const Params& p) {
         player.dc().breakCount = p.signedWord(0);
         player.dc().breakExtra = p.signedWord(1);
     }},
    {kSetWindowOrg, 2,
     [](Player& player, const Params& p) { player.dc().mapping.windowOrigin = pointAt(p, 0); }},
    {kSetWindowExt, 2,
     [](Player& player, const Params& p) {
         // The fixed modes have their own scale, which no window extent changes.
         Mapping& mapping = player.dc().mapping;
         if (windowHasExtent(mapping) && p.signedWord(0) != 0 && p.signedWord(1) != 0)
             mapping.windowExtent = pointAt(p, 0);
     }},
    {kSetViewportOrg, 2,
     [](Player& player, const Params& p) { player.dc().mapping.viewportOrigin = pointAt(p, 0); }},
    // The picture is the viewport: its extent is the picture's size, whatever the metafile asked.
    {kSetViewportExt, 2, [](Player&, const Params&) {}},
    {kOffsetWindowOrg, 2,
     [](Player& player, const Params& p) {
         Mapping& mapping = player.dc().mapping;
         mapping.windowOrigin = offset(mapping.windowOrigin, p);
     }},
    {kOffsetViewportOrg, 2,
     [](Player& player, const Params& p) {
         Mapping& mapping = player.dc().mapping;
         mapping.viewportOrigin = offset(mapping.viewportOrigin, p);
     }},
    {kScaleWindowExt, 4,
     [](Player& player, const Params& p) {
         Mapping& mapping = player.dc().mapping;
         scaleExtent(mapping, mapping.windowExtent, p);
     }},
    {kScaleViewportExt, 4,
     [](Player& player, const Params& p) {
         Mapping& mapping = player.dc().mapping;
         scaleExtent(mapping, mapping.viewportExtent, p);
     }},
    {kMoveTo, 2, [](Player& player, const Params& p) { player.dc().position = pointAt(p, 0); }},
};

}  // namespace

std::span<const RecordRow> stateRecords() { return kStateRecords; }

}  // namespace lumbra::metafile::records
