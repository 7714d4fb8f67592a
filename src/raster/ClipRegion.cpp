/*
 * Keeps a pixel set as a list of disjoint boxes under intersection, subtraction, union and
 * shifting. Each operation drops empty pieces or cuts away overlaps before storing, because
 * painting relies on no pixel being covered twice. Subtraction does the cutting, and union is
 * built on it.
 */
#include "raster/ClipRegion.h"

#include <algorithm>

namespace lumbra {

// Boxes that do not meet give left >= right or top >= bottom, so callers test isEmpty() before
// keeping the result.
PixelBox PixelBox::intersected(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

ClipRegion::ClipRegion(const PixelBox& box) {
    if (!box.isEmpty()) boxes_.push_back(box);
}

bool ClipRegion::contains(std::int64_t x, std::int64_t y) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const PixelBox& box) {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
    });
}

void ClipRegion::intersect(const PixelBox& box) {
    std::vector<PixelBox> kept;
    for (const PixelBox& mine : boxes_)
        if (const PixelBox part = mine.intersected(box); !part.isEmpty()) kept.push_back(part);
    boxes_ = std::move(kept);
}

// Boxes within each region are disjoint, so the parts from different pairs are too.
void ClipRegion::intersect(const ClipRegion& other) {
    std::vector<PixelBox> kept;
    for (const PixelBox& mine : boxes_)
        for (const PixelBox& theirs : other.boxes_)
            if (const PixelBox part = mine.intersected(theirs); !part.isEmpty()) kept.push_back(part);
    boxes_ = std::move(kept);
}

// What is left of each box around the hole: the bands above and below it, and the pieces left and right
// of it within its rows.
void ClipRegion::exclude(const PixelBox& hole) {
    if (hole.isEmpty()) return;
    std::vector<PixelBox> kept;
    for (const PixelBox& box : boxes_) {
        const PixelBox overlap = box.intersected(hole);
        if (overlap.isEmpty()) {
            kept.push_back(box);
            continue;
        }
        // Box 0,0..10,10 with overlap 3,4..6,8 leaves 0,0..10,4 above, 0,8..10,10 below, 0,4..3,8
        // left and 6,4..10,8 right. The side pieces span only the overlap's rows, or they would
        // cover the bands' corners again.
        const PixelBox pieces[] = {
            {box.left, box.top, box.right, overlap.top},
            {box.left, overlap.bottom, box.right, box.bottom},
            {box.left, overlap.top, overlap.left, overlap.bottom},
            {overlap.right, overlap.top, box.right, overlap.bottom},
        };
        for (const PixelBox& piece : pieces)
            if (!piece.isEmpty()) kept.push_back(piece);
    }
    boxes_ = std::move(kept);
}

void ClipRegion::exclude(const ClipRegion& other) {
    for (const PixelBox& box : other.boxes_) exclude(box);
}

// Appends only what is new: with columns 0..10 here and 5..15 in the other region on the same
// rows, right ends excluded, 10..15 is added. Cutting works on a copy, so the other region is
// unchanged.
void ClipRegion::unite(const ClipRegion& other) {
    ClipRegion added = other;
    for (const PixelBox& box : boxes_) added.exclude(box);
    boxes_.insert(boxes_.end(), added.boxes_.begin(), added.boxes_.end());
}

void ClipRegion::offset(std::int64_t dx, std::int64_t dy) {
    for (PixelBox& box : boxes_) {
        box.left = clampToFar(double(box.left + dx));
        box.right = clampToFar(double(box.right + dx));
        box.top = clampToFar(double(box.top + dy));
        box.bottom = clampToFar(double(box.bottom + dy));
    }
}

}  // namespace lumbra
