#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/Grid.h"

namespace lumbra {

// A rectangle of whole pixels, left and top included, right and bottom not.
struct PixelBox {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    PixelBox intersected(const PixelBox& other) const;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A set of pixels held as disjoint boxes: what drawing may reach (a clip region) or what a region fill
// covers. Its operations keep the boxes disjoint, so painting each box paints each pixel once.
class ClipRegion {
public:
    ClipRegion() = default;
    explicit ClipRegion(const PixelBox& box);

    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool isEmpty() const { return boxes_.empty(); }
    bool contains(std::int64_t x, std::int64_t y) const;

    void intersect(const PixelBox& box);
    void intersect(const ClipRegion& other);
    void exclude(const PixelBox& box);
    void exclude(const ClipRegion& other);
    void unite(const ClipRegion& other);
    void offset(std::int64_t dx, std::int64_t dy);

    // The parts of pixels left..right of row y inside the region, in no particular order.
    template <class Visit>
    void forEachSpan(std::int64_t y, std::int64_t left, std::int64_t right, Visit visit) const {
        for (const PixelBox& box : boxes_) {
            if (y < box.top || y >= box.bottom) continue;
            const std::int64_t l = std::max(left, box.left), r = std::min(right, box.right - 1);
            if (l <= r) visit(l, r);
        }
    }

private:
    std::vector<PixelBox> boxes_;
};

}  // namespace lumbra
