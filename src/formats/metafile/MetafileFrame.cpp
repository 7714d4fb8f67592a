/*
 * Works out the picture's size and logical window from the first source that applies: the
 * placeable box, the first window extent, or a trial playing of the records through drawnExtent.
 * All three end in sized, which rounds and checks the pixels but leaves the window's signs alone.
 */
#include "formats/metafile/MetafileFrame.h"

#include <array>
#include <cmath>
#include <optional>

#include "formats/FormatError.h"
#include "formats/SizeGuard.h"
#include "formats/metafile/DeviceContext.h"
#include "formats/metafile/DrawnExtent.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile {
namespace {

constexpr double kPixelsPerInch = 96;

// Pixels a logical unit in mapping modes 1 to 8; whether the mode's y axis points up.
struct ModeUnit {
    double pixels;
    bool yUp;
};

constexpr std::array<ModeUnit, 8> kModeUnits = {{
    {1, false},                     // text
    {kPixelsPerInch / 254, true},   // 0.1 mm
    {kPixelsPerInch / 2540, true},  // 0.01 mm
    {kPixelsPerInch / 100, true},   // 0.01 inch
    {kPixelsPerInch / 1000, true},  // 0.001 inch
    {kPixelsPerInch / 1440, true},  // twips
    {1, false},                     // isotropic
    {1, false},                     // anisotropic
}};

// Modes outside 1 to 8 are measured as text.
ModeUnit unitOf(int mode) {
    return mode >= 1 && mode <= int(kModeUnits.size()) ? kModeUnits[std::size_t(mode - 1)] : kModeUnits[0];
}

Frame sized(double width, double height, RealPoint origin, RealPoint extent) {
    // The sign only tells direction, which extent keeps. Rounding comes before the test, so 0.4
    // pixels is refused and 0.6 becomes 1.
    const double w = std::nearbyint(std::abs(width)), h = std::nearbyint(std::abs(height));
    if (w < 1 || h < 1) refusePicture("metarchivo de tamaño 0");
    // The cap keeps huge doubles within what the integer casts can hold.
    guardPictureSize(std::int64_t(std::min(w, 1e9)), std::int64_t(std::min(h, 1e9)));
    return {int(w), int(h), origin, extent};
}

}  // namespace

Frame frameOf(const Metafile& metafile) {
    if (metafile.placeable) {
        const PlaceableBox& box = metafile.box;
        if (box.unitsPerInch == 0) refusePicture("cabecera ajustable con 0 unidades por pulgada");
        const double width = double(box.right) - box.left, height = double(box.bottom) - box.top;
        // At 1440 units an inch, a box 2880 units wide comes to 192 pixels.
        const double perUnit = kPixelsPerInch / box.unitsPerInch;
        return sized(width * perUnit, height * perUnit, {double(box.left), double(box.top)}, {width, height});
    }
    int mode = Mapping::Text;
    std::optional<RealPoint> extent;
    // The walk stops at the first extent, so a mapping mode set after it has no effect. The record
    // stores y before x.
    metafile.forEachRecord([&](const Record& record) {
        if (record.function == kSetMapMode && record.params.size() >= 1) mode = record.params.signedWord(0);
        if (record.function == kSetWindowExt && record.params.size() >= 2)
            extent = RealPoint{double(record.params.signedWord(1)), double(record.params.signedWord(0))};
        return !extent;
    });
    const ModeUnit unit = unitOf(mode);
    const double down = unit.yUp ? -1 : 1;
    if (extent)
        return sized(extent->x * unit.pixels, extent->y * unit.pixels, {0, 0}, {extent->x, down * extent->y});
    // A metafile that names no size is as large as what it draws, in the units of its mapping mode.
    const Frame unitScale{1, 1, {0, 0}, {1 / unit.pixels, down / unit.pixels}};
    // In this frame one logical unit spans unit.pixels pixels, so the result is already in pixels.
    const PixelPoint drawn = drawnExtent(metafile, unitScale);
    const double width = double(drawn.x), height = double(drawn.y);
    // Dividing turns pixels back into units: 96 pixels in mode 4, at 0.96 a unit, make a window
    // 100 wide and -100 high.
    return sized(width, height, {0, 0}, {width / unit.pixels, down * height / unit.pixels});
}

}  // namespace lumbra::metafile
