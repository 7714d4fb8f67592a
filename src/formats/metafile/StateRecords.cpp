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

}  // namespace

void state(Player& player, const Record& record) {
    DeviceContext& dc = player.dc();
    Mapping& mapping = dc.mapping;
    const Params& p = record.params;
    switch (record.function) {
        case kSaveDc:
            player.save();
            break;
        case kRestoreDc:
            player.restore(p.signedWord(0));
            break;
        case kSetBkColor:
            dc.backgroundColour = player.colourOf(p.dword(0));
            break;
        case kSetBkMode:
            // 1 transparent, 2 opaque; the classic platform refuses any other mode and keeps the one it had.
            if (p.word(0) == 1 || p.word(0) == 2) dc.opaqueBackground = p.word(0) == 2;
            break;
        case kSetMapMode:
            if (p.word(0) >= Mapping::Text && p.word(0) <= Mapping::Anisotropic) mapping.mode = p.word(0);
            break;
        case kSetRop2:
            if (p.word(0) >= 1 && p.word(0) <= 16) dc.drawMode = p.word(0);
            break;
        case kSetPolyFillMode:
            dc.fillRule = p.word(0) == 2 ? FillRule::Winding : FillRule::Alternate;
            break;
        case kSetTextColor:
            dc.textColour = player.colourOf(p.dword(0));
            break;
        case kSetTextAlign:
            dc.textAlign = p.word(0);
            break;
        case kSetTextCharExtra:
            dc.charExtra = p.signedWord(0);
            break;
        case kSetTextJustification:
            dc.breakCount = p.signedWord(0);
            dc.breakExtra = p.signedWord(1);
            break;
        case kSetWindowOrg:
            mapping.windowOrigin = pointAt(p, 0);
            break;
        case kSetWindowExt:
            // The fixed modes have their own scale, which no window extent changes.
            if (windowHasExtent(mapping) && p.signedWord(0) != 0 && p.signedWord(1) != 0)
                mapping.windowExtent = pointAt(p, 0);
            break;
        case kSetViewportOrg:
            mapping.viewportOrigin = pointAt(p, 0);
            break;
        case kSetViewportExt:
            // The picture is the viewport: its extent is the picture's size, whatever the metafile asked.
            break;
        case kOffsetWindowOrg: {
            const RealPoint by = pointAt(p, 0);
            mapping.windowOrigin = {mapping.windowOrigin.x + by.x, mapping.windowOrigin.y + by.y};
            break;
        }
        case kOffsetViewportOrg: {
            const RealPoint by = pointAt(p, 0);
            mapping.viewportOrigin = {mapping.viewportOrigin.x + by.x, mapping.viewportOrigin.y + by.y};
            break;
        }
        case kScaleWindowExt:
        case kScaleViewportExt: {
            if (!windowHasExtent(mapping)) break;
            // y denominator, y numerator, x denominator, x numerator.
            RealPoint& extent =
                record.function == kScaleWindowExt ? mapping.windowExtent : mapping.viewportExtent;
            const RealPoint next{scaled(extent.x, p.signedWord(3), p.signedWord(2)),
                                 scaled(extent.y, p.signedWord(1), p.signedWord(0))};
            // Extents stay within what 16-bit records can reach after a few scalings, and never reach 0.
            constexpr double kLargest = 1e12;
            if (std::abs(next.x) >= 1e-6 && std::abs(next.y) >= 1e-6 && std::abs(next.x) < kLargest &&
                std::abs(next.y) < kLargest)
                extent = next;
            break;
        }
        case kMoveTo:
            dc.position = pointAt(p, 0);
            break;
        default:
            break;
    }
}

}  // namespace lumbra::metafile::records
