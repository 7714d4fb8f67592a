#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "raster/Brush.h"
#include "raster/ClipRegion.h"

namespace lumbra::metafile {

// A colour as metafiles store it (COLORREF: red in the low byte), turned into the surface's 0xRRGGBB.
inline std::uint32_t surfaceColour(std::uint32_t colorRef) {
    return (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

struct PenObject {
    int style = 0;  // the low four bits: 0 solid ... 4 dash-dot-dot, 5 null, 6 inside frame
    int width = 0;  // in logical units; 0 is the thinnest line the device draws
    std::uint32_t colour = 0;
};

struct BrushObject {
    enum class Kind { Solid, Null, Hatched, Pattern };
    Kind kind = Kind::Solid;
    std::uint32_t colour = 0;
    Hatch hatch = Hatch::Horizontal;
    std::array<std::uint32_t, 64> pattern{};
    // A monochrome pattern takes the text colour for its 0 bits and the background colour for its 1 bits
    // when it is used, as a monochrome bitmap does; `pattern` then holds 0 and 1.
    bool monochrome = false;
};

struct FontObject {
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0;
    QString face;
};

// A region in logical units, as disjoint boxes.
struct RegionObject {
    ClipRegion region;
};

struct PaletteObject {
    std::vector<std::uint32_t> colours;  // COLORREF
};

using Object = std::variant<PenObject, BrushObject, FontObject, RegionObject, PaletteObject>;

// The metafile's object table: a new object takes the lowest free index, as the classic platform's
// playback hands them out. Objects are shared, so that one deleted while selected stays in use by the
// device context until something else is selected in its place.
class ObjectTable {
public:
    explicit ObjectTable(int size) : slots_(std::size_t(std::clamp(size, 0, 65535))) {}

    void create(Object object);
    std::shared_ptr<const Object> at(std::size_t index) const {
        return index < slots_.size() ? slots_[index] : nullptr;
    }
    void remove(std::size_t index) {
        if (index < slots_.size()) slots_[index].reset();
    }

private:
    std::vector<std::shared_ptr<const Object>> slots_;
};

}  // namespace lumbra::metafile
