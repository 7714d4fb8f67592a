#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <variant>
#include <vector>

#include "raster/Picture.h"
#include "raster/PixelBuffers.h"
#include "raster/PixelMemory.h"
#include "raster/ShapeCall.h"
#include "raster/Surface.h"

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

// The canvas's undo and redo. A drawing step keeps what it needs to take back each primitive it drew, in
// order: a primitive in a mode that xors (invert, xor pen, not-xor pen, and the mode that leaves every
// pixel alone) is kept as the call itself, since drawing it once more gives back every pixel it touched
// (it touches each pixel once, and x ^ p ^ p = x); any other keeps the pixels it was about to change, in
// tiles saved once each before the first primitive of the step reached them, or, for a primitive whose
// bounds span many tiles, its bounds in one block. A change of picture keeps the content it replaced,
// shared pixels by reference. Undoing takes a step's records from the last to the first, drawing a call
// again or swapping saved pixels with the canvas's, so that the step then holds what redo, going from
// the first to the last, puts back: both are exact, xor modes and inversion included. The history is
// bounded by the memory its steps hold, each pixel buffer counted once and a picture only while the
// history alone keeps it; the oldest step goes first, and the newest is kept whatever its size.
class UndoHistory {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(256) << 20;
    static constexpr int kTile = 32;
    // Bounds that span at least this many tiles are saved as one block: one copy of rows, not a copy per
    // tile.
    static constexpr int kBlockTiles = 64;

    explicit UndoHistory(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // The memory that the steps may hold; 0 turns the history off and forgets every step.
    void setBudget(std::size_t budgetBytes);

    // Primitives drawn between these form one step; a primitive drawn outside them is a step of its own.
    void openDrawing();
    void closeDrawing();
    bool drawingOpen() const { return open_; }

    // Before a primitive draws into the image within these bounds (a rectangle that holds every pixel it
    // can touch), saves the pixels of the bounds that the open step has not saved yet.
    void beforeDrawing(const Surface& image, const PixelRect& bounds);
    // Before the call draws into the image: keeps the call when drawing it again undoes it, and saves the
    // pixels it can reach otherwise.
    void beforeDrawing(const Surface& image, const ShapeCall& call);

    // Records a change of picture: what the canvas had before it. Closes an open drawing step first.
    void recordContent(CanvasContent before);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Undoes or redoes the newest step onto the canvas's image and content. Returns whether the canvas
    // content (picture, image, size) was swapped, rather than pixels of the image.
    bool undo(Surface& image, CanvasContent& content);
    bool redo(Surface& image, CanvasContent& content);

    // The bytes that the steps that can be undone hold: saved pixels, images, and each picture's pixels
    // once, while no one but the history (its steps to undo or redo) keeps them.
    std::size_t heldBytes() const;

private:
    struct Block {
        PixelRect area;
        PixelMemory pixels;  // written whole when saved
    };
    using Record = std::variant<Block, ShapeCall>;
    struct Step {
        std::vector<Record> records;
        bool isContent = false;
        CanvasContent content;
        // What the step holds of its own: saved pixels, calls and the image; not the picture.
        std::size_t ownBytes() const;
    };

    bool saved(int tileLeft, int tileTop) const;
    void save(const Surface& image, const PixelRect& area);
    static void apply(Record& record, Surface& image);
    static bool apply(Step& step, Surface& image, CanvasContent& content, bool backwards);
    void push(Step step);
    void trim();

    std::size_t budget_;
    std::deque<Step> done_;
    std::vector<Step> undone_;
    bool open_ = false;
    std::unordered_set<std::uint64_t> savedTiles_;  // of the open step
    std::vector<PixelRect> savedBlocks_;            // of the open step, tile-aligned
    PixelRect lastSaved_;  // the tile-aligned area of the last call, saved whole: a stroke's next segment
                           // mostly falls inside it
    std::size_t ownBytes_ = 0;  // of the steps in done_
};
}  // namespace lumbra
