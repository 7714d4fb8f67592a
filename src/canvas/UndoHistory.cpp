/*
 * Steps travel between two stacks: undo() takes the newest from done_, swaps it with the canvas
 * and puts it on undone_, and redo() goes the other way. A drawing step already sits at the back
 * of done_ while it is being filled, so openDrawing() must come first and beforeDrawing() must run
 * before the pixels change. held_ leaves out an open step until closeDrawing() adds it, and undone
 * steps do not count against the budget.
 */
#include "canvas/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace lumbra {

std::size_t UndoHistory::Step::bytes() const {
    std::size_t total = 0;
    for (const Tile& tile : tiles) total += tile.pixels.size() * sizeof(std::uint32_t);
    if (isContent) {
        // A negative dimension is raised to 0 first, since converted to std::size_t it would
        // become an enormous count.
        total += std::size_t(std::max(content.image.width(), 0)) *
                 std::size_t(std::max(content.image.height(), 0)) * sizeof(std::uint32_t);
        // The pixels of a picture, or of a recording as played; the recording itself is its few bytes.
        const Picture& shown = content.shown();
        if (!shown.isEmpty())
            total += std::size_t(shown.width()) * std::size_t(shown.height()) * sizeof(std::uint32_t);
    }
    return total;
}

void UndoHistory::setBudget(std::size_t budgetBytes) {
    budget_ = budgetBytes;
    if (budget_ == 0) {
        // The flag drops before done_ is emptied because closeDrawing() reads done_.back()
        // whenever it is set.
        open_ = false;
        savedTiles_.clear();
        lastSaved_ = {};
        done_.clear();
        undone_.clear();
        held_ = 0;
    }
    trim();
}

void UndoHistory::openDrawing() {
    closeDrawing();
    // With no budget open_ stays false, which makes beforeDrawing() return without saving
    // anything.
    if (budget_ == 0) return;
    open_ = true;
    done_.push_back(Step{});
}

void UndoHistory::closeDrawing() {
    if (!open_) return;
    open_ = false;
    savedTiles_.clear();
    lastSaved_ = {};
    if (done_.back().tiles.empty()) {
        done_.pop_back();  // nothing was drawn: no step
        return;
    }
    // The size is added only now because the tiles kept growing while the step was open.
    held_ += done_.back().bytes();
    trim();
}

void UndoHistory::beforeDrawing(const Surface& image, const PixelRect& bounds) {
    // The bounds are clipped to the image, so a primitive wholly outside it gives an empty range
    // and saves nothing.
    const int left = std::max(bounds.left, 0), top = std::max(bounds.top, 0);
    const int right = std::min(bounds.left + bounds.width, image.width());
    const int bottom = std::min(bounds.top + bounds.height, image.height());
    if (!open_ || left >= right || top >= bottom) return;
    // The start rounds down and the end up to whole tiles: columns 40 to 70 give the area 32 to
    // 96, thus the tiles at 32 and 64.
    const PixelRect area{left / kTile * kTile, top / kTile * kTile, 0, 0};
    const int areaRight = (right + kTile - 1) / kTile * kTile,
              areaBottom = (bottom + kTile - 1) / kTile * kTile;
    if (area.left >= lastSaved_.left && area.top >= lastSaved_.top &&
        areaRight <= lastSaved_.left + lastSaved_.width && areaBottom <= lastSaved_.top + lastSaved_.height)
        return;
    lastSaved_ = {area.left, area.top, areaRight - area.left, areaBottom - area.top};
    Step& step = done_.back();
    for (int tileTop = top / kTile * kTile; tileTop < bottom; tileTop += kTile)
        for (int tileLeft = left / kTile * kTile; tileLeft < right; tileLeft += kTile) {
            // The tile's top fills the upper 32 bits and its left the lower, so no two tiles share
            // a key. A tile already in the set is skipped, because the image may by now hold
            // pixels drawn within this step.
            const std::uint64_t key = std::uint64_t(std::uint32_t(tileTop)) << 32 | std::uint32_t(tileLeft);
            if (!savedTiles_.insert(key).second) continue;
            // The first pixels of a new step: what was undone can no longer be redone.
            if (step.tiles.empty()) undone_.clear();
            // Tiles at the right and bottom edges are cut to the image: at width 100 the tile at
            // 96 is 4 pixels wide.
            Tile tile{tileLeft,
                      tileTop,
                      std::min(kTile, image.width() - tileLeft),
                      std::min(kTile, image.height() - tileTop),
                      {}};
            tile.pixels.reserve(std::size_t(tile.width) * std::size_t(tile.height));
            for (int y = tile.top; y < tile.top + tile.height; ++y) {
                const std::uint32_t* row =
                    image.bits() + std::size_t(y) * std::size_t(image.width()) + tile.left;
                tile.pixels.insert(tile.pixels.end(), row, row + tile.width);
            }
            step.tiles.push_back(std::move(tile));
        }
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
    // The size is taken before the move, which empties the step's vectors.
    held_ += step.bytes();
    done_.push_back(std::move(step));
    trim();
}

void UndoHistory::trim() {
    // The newest step stays, however large: without it the change just made could not be undone.
    while (done_.size() > 1 && held_ > budget_) {
        // The size is read again rather than stored, so a step in done_ must keep the size it was
        // counted with. With a budget of 100 and steps of 60, 50 and 30, dropping the first leaves
        // 80 and the loop ends.
        held_ -= done_.front().bytes();
        done_.pop_front();
    }
}

// Exchanges the saved rows with the image's in place, so a second call restores the first state.
// Coordinates are not checked here: the image must have the dimensions it had when the tiles were
// saved.
void UndoHistory::swapTiles(Step& step, Surface& image) {
    for (Tile& tile : step.tiles) {
        auto saved = tile.pixels.begin();
        for (int y = tile.top; y < tile.top + tile.height; ++y) {
            std::uint32_t* row = image.bits() + std::size_t(y) * std::size_t(image.width()) + tile.left;
            std::swap_ranges(row, row + tile.width, saved);
            saved += tile.width;
        }
    }
}

bool UndoHistory::apply(Step& step, Surface& image, CanvasContent& content) {
    if (!step.isContent) {
        swapTiles(step, image);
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
    // Subtracted before apply(), since a content step can have another size once it holds what the
    // canvas had; redo() adds the size after apply() for the same reason.
    held_ -= step.bytes();
    const bool swappedContent = apply(step, image, content);
    undone_.push_back(std::move(step));
    return swappedContent;
}

bool UndoHistory::redo(Surface& image, CanvasContent& content) {
    if (undone_.empty()) return false;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    const bool swappedContent = apply(step, image, content);
    held_ += step.bytes();
    done_.push_back(std::move(step));
    trim();
    return swappedContent;
}

}  // namespace lumbra
