#include "raster/UndoHistory.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "raster/RasterOp.h"

namespace lumbra {
namespace {

// Whether drawing the call a second time gives back every pixel the first drawing changed: its raster
// operations keep every bit of what they meet and xor it with something that does not depend on it. A
// patterned brush is not looked into: the canvas fills with solid colours.
bool redrawingUndoes(const ShapeCall& call) {
    const ShapeStyle& style = call.style;
    const auto xors = [&style](std::uint32_t colour) {
        const std::optional<RasterOp> op = RasterOp::forMode(style.drawMode, colour);
        return op && op->keep == 0xFFFFFFFFu;
    };
    const bool penXors =
        !style.pen || (xors(style.pen->colour) && (!style.pen->gapColour || xors(*style.pen->gapColour)));
    const bool brushXors = !style.brush || (style.brush->isSolid() && xors(style.brush->colourAt(0, 0)));
    return penXors && brushXors;
}

}  // namespace

std::size_t UndoHistory::Step::ownBytes() const {
    std::size_t total = 0;
    for (const Record& record : records)
        total += std::holds_alternative<Block>(record)
                     ? std::get<Block>(record).pixels.size() * sizeof(std::uint32_t)
                     : sizeof(ShapeCall);
    if (isContent)
        total += std::size_t(std::max(content.image.width(), 0)) *
                 std::size_t(std::max(content.image.height(), 0)) * sizeof(std::uint32_t);
    return total;
}

std::size_t UndoHistory::heldBytes() const {
    // A picture's pixels, or a recording's as played (the recording itself is its few bytes), are shared
    // by every copy of the picture: the steps that hold them count them once, and only when the history's
    // own copies are all there are (the canvas showing the picture keeps it whatever the history does).
    struct Holders {
        const Picture* picture;
        long inHistory = 0;
        bool undoable = false;
    };
    std::unordered_map<const Surface*, Holders> pictures;
    const auto note = [&pictures](const Step& step, bool undoable) {
        if (!step.isContent) return;
        const Picture& shown = step.content.shown();
        const Surface* pixels = shown.sharedPixels();
        if (pixels == nullptr) return;
        Holders& holders = pictures.try_emplace(pixels, Holders{&shown}).first->second;
        ++holders.inHistory;
        holders.undoable = holders.undoable || undoable;
    };
    for (const Step& step : done_) note(step, true);
    for (const Step& step : undone_) note(step, false);
    std::size_t total = ownBytes_;
    for (const auto& [pixels, holders] : pictures)
        if (holders.undoable && holders.picture->sharers() == holders.inHistory)
            total += std::size_t(pixels->width()) * std::size_t(pixels->height()) * sizeof(std::uint32_t);
    return total;
}

void UndoHistory::setBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    if (budget_ == 0) {
        open_ = false;
        savedTiles_.clear();
        savedBlocks_.clear();
        lastSaved_ = {};
        done_.clear();
        undone_.clear();
        ownBytes_ = 0;
    }
    trim();
}

void UndoHistory::openDrawing() {
    closeDrawing();
    if (budget_ == 0) return;
    open_ = true;
    done_.push_back(Step{});
}

void UndoHistory::closeDrawing() {
    if (!open_) return;
    open_ = false;
    savedTiles_.clear();
    savedBlocks_.clear();
    lastSaved_ = {};
    if (done_.back().records.empty()) {
        done_.pop_back();  // nothing was drawn: no step
        return;
    }
    ownBytes_ += done_.back().ownBytes();
    trim();
}

bool UndoHistory::saved(int tileLeft, int tileTop) const {
    const std::uint64_t key = std::uint64_t(std::uint32_t(tileTop)) << 32 | std::uint32_t(tileLeft);
    if (savedTiles_.contains(key)) return true;
    return std::any_of(savedBlocks_.begin(), savedBlocks_.end(), [&](const PixelRect& block) {
        return tileLeft >= block.left && tileLeft < block.left + block.width && tileTop >= block.top &&
               tileTop < block.top + block.height;
    });
}

void UndoHistory::save(const Surface& image, const PixelRect& area) {
    Step& step = done_.back();
    // The first pixels of a new step: what was undone can no longer be redone.
    if (step.records.empty()) undone_.clear();
    Block block{area, PixelMemory(std::size_t(area.width) * std::size_t(area.height))};
    const bool large = outgrowsCache(block.pixels.size() * sizeof(std::uint32_t));
    std::uint32_t* to = block.pixels.data();
    for (int y = area.top; y < area.top + area.height; ++y, to += area.width) {
        const std::uint32_t* row = image.bits() + std::size_t(y) * std::size_t(image.width()) + area.left;
        if (large)
            streamCopy(row, to, std::size_t(area.width));
        else
            std::copy_n(row, area.width, to);
    }
    step.records.emplace_back(std::move(block));
}

void UndoHistory::beforeDrawing(const Surface& image, const PixelRect& bounds) {
    const int left = std::max(bounds.left, 0), top = std::max(bounds.top, 0);
    const int right = std::min(bounds.left + bounds.width, image.width());
    const int bottom = std::min(bounds.top + bounds.height, image.height());
    if (!open_ || left >= right || top >= bottom) return;
    const PixelRect area{left / kTile * kTile, top / kTile * kTile, 0, 0};
    const int areaRight = (right + kTile - 1) / kTile * kTile,
              areaBottom = (bottom + kTile - 1) / kTile * kTile;
    if (area.left >= lastSaved_.left && area.top >= lastSaved_.top &&
        areaRight <= lastSaved_.left + lastSaved_.width && areaBottom <= lastSaved_.top + lastSaved_.height)
        return;
    lastSaved_ = {area.left, area.top, areaRight - area.left, areaBottom - area.top};
    const int tiles = (lastSaved_.width / kTile) * (lastSaved_.height / kTile);
    if (tiles >= kBlockTiles) {
        // One block for all of it. Pixels that the step saved already are saved again: undoing puts each
        // record's pixels back in turn, the earliest last, so the earliest saved are what stays.
        save(image, {area.left, area.top, std::min(areaRight, image.width()) - area.left,
                     std::min(areaBottom, image.height()) - area.top});
        savedBlocks_.push_back(lastSaved_);
        return;
    }
    for (int tileTop = area.top; tileTop < bottom; tileTop += kTile)
        for (int tileLeft = area.left; tileLeft < right; tileLeft += kTile) {
            if (saved(tileLeft, tileTop)) continue;
            savedTiles_.insert(std::uint64_t(std::uint32_t(tileTop)) << 32 | std::uint32_t(tileLeft));
            save(image, {tileLeft, tileTop, std::min(kTile, image.width() - tileLeft),
                         std::min(kTile, image.height() - tileTop)});
        }
}

void UndoHistory::beforeDrawing(const Surface& image, const ShapeCall& call) {
    if (!open_) return;
    if (!redrawingUndoes(call)) {
        beforeDrawing(image, call.reach());
        return;
    }
    const PixelRect reach = call.reach();
    if (reach.isEmpty() || reach.left >= image.width() || reach.top >= image.height() ||
        reach.left + reach.width <= 0 || reach.top + reach.height <= 0)
        return;
    Step& step = done_.back();
    if (step.records.empty()) undone_.clear();
    step.records.emplace_back(call);
}

void UndoHistory::recordContent(CanvasContent before) {
    closeDrawing();
    if (budget_ == 0) return;
    undone_.clear();
    Step step;
    step.isContent = true;
    step.content = std::move(before);
    push(std::move(step));
}

void UndoHistory::push(Step step) {
    ownBytes_ += step.ownBytes();
    done_.push_back(std::move(step));
    trim();
}

void UndoHistory::trim() {
    // The newest step stays, however large: without it the change just made could not be undone.
    while (done_.size() > 1 && heldBytes() > budget_) {
        ownBytes_ -= done_.front().ownBytes();
        done_.pop_front();
    }
}

void UndoHistory::apply(Record& record, Surface& image) {
    if (const ShapeCall* call = std::get_if<ShapeCall>(&record)) {
        call->drawOn(image);
        return;
    }
    Block& block = std::get<Block>(record);
    const PixelRect& area = block.area;
    // Pixels saved from an image of another size have no place in this one.
    if (area.left + area.width > image.width() || area.top + area.height > image.height()) return;
    std::uint32_t* saved = block.pixels.data();
    for (int y = area.top; y < area.top + area.height; ++y, saved += area.width) {
        std::uint32_t* row = image.bits() + std::size_t(y) * std::size_t(image.width()) + area.left;
        std::swap_ranges(row, row + area.width, saved);
    }
}

bool UndoHistory::apply(Step& step, Surface& image, CanvasContent& content, bool backwards) {
    if (!step.isContent) {
        if (backwards)
            std::for_each(step.records.rbegin(), step.records.rend(), [&](Record& r) { apply(r, image); });
        else
            std::for_each(step.records.begin(), step.records.end(), [&](Record& r) { apply(r, image); });
        return false;
    }
    std::swap(step.content, content);
    return true;
}

bool UndoHistory::undo(Surface& image, CanvasContent& content) {
    closeDrawing();
    if (done_.empty()) return false;
    Step step = std::move(done_.back());
    done_.pop_back();
    ownBytes_ -= step.ownBytes();
    const bool swappedContent = apply(step, image, content, true);
    undone_.push_back(std::move(step));
    return swappedContent;
}

bool UndoHistory::redo(Surface& image, CanvasContent& content) {
    if (undone_.empty()) return false;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    const bool swappedContent = apply(step, image, content, false);
    ownBytes_ += step.ownBytes();
    done_.push_back(std::move(step));
    trim();
    return swappedContent;
}

}  // namespace lumbra
