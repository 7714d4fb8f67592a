#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "canvas/Picture.h"
#include "canvas/Surface.h"

namespace lumbra {

// What a change of picture replaces on the canvas: the picture, the image drawn on it, and whether the
// image is the pixels of the picture as shown. A recorded picture is shown as it played once onto the
// background `playedOn`: erasing, undoing and composing again restore those pixels and never play it
// again. A step that holds one swaps it with the canvas's.
struct CanvasContent {
    Picture picture;
    Picture played;  // opaque pixels, for a recorded picture only
    std::uint32_t playedOn = 0;
    Surface image;
    bool sharesPicture = false;

    // What the canvas composes under the drawing: the picture, or its recording as played.
    const Picture& shown() const { return picture.isRecording() ? played : picture; }
    // The same picture, as played, and no image yet.
    CanvasContent withoutImage() const {
        CanvasContent content;
        content.picture = picture;
        content.played = played;
        content.playedOn = playedOn;
        return content;
    }
};

// The canvas's undo and redo. A drawing step keeps only the pixels that its primitives were about to
// change, in tiles saved once each before the first primitive of the step reached them; a change of
// picture keeps the content it replaced, shared pixels by reference. Undoing swaps what a step holds with
// what the canvas has, so that the step then holds what redo puts back: both are exact, xor modes and
// inversion included. The history is bounded by the memory its steps hold, the oldest going first; the
// newest step is kept whatever its size.
class UndoHistory {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(256) << 20;
    static constexpr int kTile = 32;

    explicit UndoHistory(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // The memory that the steps may hold; 0 turns the history off and forgets every step.
    void setBudget(std::size_t budgetBytes);

    // Primitives drawn between these form one step; a primitive drawn outside them is a step of its own.
    void openDrawing();
    void closeDrawing();
    bool drawingOpen() const { return open_; }

    // Before a primitive draws into the image within these bounds (a rectangle that holds every pixel it
    // can touch), saves the tiles of the bounds that the open step has not saved yet.
    void beforeDrawing(const Surface& image, const PixelRect& bounds);

    // Records a change of picture: what the canvas had before it. Closes an open drawing step first.
    void recordContent(CanvasContent before);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Undoes or redoes the newest step onto the canvas's image and content. Returns whether the canvas
    // content (picture, image, size) was swapped, rather than pixels of the image.
    bool undo(Surface& image, CanvasContent& content);
    bool redo(Surface& image, CanvasContent& content);

    // The bytes that the steps hold.
    std::size_t heldBytes() const { return held_; }

private:
    struct Tile {
        int left, top, width, height;
        std::vector<std::uint32_t> pixels;
    };
    struct Step {
        std::vector<Tile> tiles;
        bool isContent = false;
        CanvasContent content;
        std::size_t bytes() const;
    };

    static void swapTiles(Step& step, Surface& image);
    static bool apply(Step& step, Surface& image, CanvasContent& content);
    void push(Step step);
    void trim();

    std::size_t budget_;
    std::deque<Step> done_;
    std::vector<Step> undone_;
    bool open_ = false;
    std::unordered_set<std::uint64_t> savedTiles_;  // of the open step
    PixelRect lastSaved_;  // the tile-aligned area of the last call, saved whole: a stroke's next segment
                           // mostly falls inside it
    std::size_t held_ = 0;
};

}  // namespace lumbra
