#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "formats/metafile/MetafileObjects.h"
#include "raster/ClipRegion.h"
#include "raster/Grid.h"
#include "raster/SegmentClip.h"
#include "raster/ShapeStyle.h"

namespace lumbra::metafile {

// How logical coordinates become pixels of the picture: x' = (x - window origin) * viewport extent /
// window extent + viewport origin, per axis, then rounded to the nearest pixel. The picture is the
// device: the player sets the viewport extent to the picture's size, so the metafile's window is what it
// shows; the metafile may move the viewport's origin (in pixels) and scale its extent, but not set it.
struct Mapping {
    enum Mode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

    int mode = Anisotropic;
    RealPoint windowOrigin{0, 0};
    RealPoint windowExtent{1, 1};
    RealPoint viewportOrigin{0, 0};
    RealPoint viewportExtent{1, 1};

    // Pixels per logical unit along each axis (signed).
    RealPoint scale() const;
    RealPoint toDevice(double x, double y) const;
    PixelPoint toPixel(double x, double y) const;
    // A length along x or y in pixels, at least 0.
    double lengthX(double units) const;
    double lengthY(double units) const;
};

// What SaveDC keeps and RestoreDC brings back: the whole drawing state.
struct DeviceContext {
    Mapping mapping;
    RealPoint position{0, 0};  // the current position, logical
    std::shared_ptr<const Object> pen;
    std::shared_ptr<const Object> brush;
    std::shared_ptr<const Object> font;
    std::shared_ptr<const Object> palette;
    std::uint32_t textColour = 0;               // 0xRRGGBB
    std::uint32_t backgroundColour = 0xFFFFFF;  // 0xRRGGBB
    bool opaqueBackground = true;
    int drawMode = 13;
    FillRule fillRule = FillRule::Alternate;
    int textAlign = 0;
    int charExtra = 0;   // logical units after each character
    int breakExtra = 0;  // logical units shared among the break characters of a line
    int breakCount = 0;
    std::shared_ptr<const ClipRegion> clip;  // in pixels, shared by the saved states; none: everything
};

}  // namespace lumbra::metafile
