#pragma once

#include <memory>
#include <span>
#include <vector>

#include "formats/metafile/DeviceContext.h"
#include "formats/metafile/MetafileFrame.h"
#include "formats/metafile/MetafileReader.h"
#include "formats/metafile/PlayBudget.h"
#include "raster/Surface.h"

namespace lumbra::metafile {

struct TextCaches;

// Plays a metafile's records onto a surface that holds the picture's background, from its top left
// corner, with the device-context state the records expect. Records it does not know, and records too
// short for what they must hold, are skipped; objects that a record names and the table does not hold
// are nothing (a selection is ignored, a drawing that needs one is skipped). Playing stops where the
// records have spent the budget (see PlayBudget.h), keeping what they drew. The text records keep their
// fonts and lines in `kept` when there are any, for the next plays on the same thread; else in the play.
void playMetafile(const Metafile& metafile, const Frame& frame, Surface& target, TextCaches* kept = nullptr);

// The part of the player that records share: the state and the ways from it to the surface's terms.
class Player {
public:
    Player(const Metafile& metafile, const Frame& frame, Surface& target, TextCaches* kept = nullptr);
    ~Player();
    // Whether the player knows the record and it is long enough to play.
    static bool plays(const Record& record);
    // Plays the record; whether the budget lets the next one play.
    bool play(const Record& record);
    // Whether the budget has room for a drawing that will cost at least `planned` (see PlayBudget.h).
    // When it has not, playing ends here.
    bool affords(std::uint64_t planned);

    // ---- What the records see ----
    Surface& target() { return target_; }
    DeviceContext& dc() { return dc_; }
    const DeviceContext& dc() const { return dc_; }
    ObjectTable& objects() { return objects_; }
    const Frame& frame() const { return frame_; }

    PixelPoint toPixel(double x, double y) const { return dc_.mapping.toPixel(x, y); }
    // The style of the selected pen and brush; `filled` false leaves the brush out.
    ShapeStyle shapeStyle(bool filled) const;
    std::optional<Brush> selectedBrush() const;
    std::optional<Brush> brushOf(const BrushObject& brush) const;
    const ClipRegion* clip() const { return dc_.clip.get(); }
    // The clip region as it is, or the whole picture when there is none, to be narrowed.
    ClipRegion clipOrPicture() const;
    // Clips to the region (in pixels) within the picture, or to the picture alone.
    void setClip(ClipRegion region);
    void resetClip();
    // A region of logical units in pixels.
    ClipRegion toPixels(const ClipRegion& logical) const;
    PixelBox toPixelBox(double left, double top, double right, double bottom) const;
    std::uint32_t colourOf(std::uint32_t colorRef) const;

    void save();
    void restore(int level);

    // What the text records keep from one record to the next: those the play was given, or else its own,
    // made at the first text. Never another thread's: the decode thread plays a metafile to measure it
    // while the GUI thread may play another.
    TextCaches& text();

private:
    Frame frame_;
    Surface& target_;
    DeviceContext dc_;
    std::vector<DeviceContext> saved_;
    ObjectTable objects_;
    PlayBudget budget_;
    DrawingWork before_;  // what the surface had counted before the play
    std::uint64_t records_ = 0;
    bool spent_ = false;
    TextCaches* text_;
    std::unique_ptr<TextCaches> ownText_;
};

// A record the player knows: its function, the parameter words it needs at least, and what plays the
// parameters of a record that has them.
struct RecordRow {
    std::uint16_t function;
    std::size_t words;
    void (*play)(Player& player, const Params& params);
};

// The rows of the records, grouped by what they do, each beside the code that reads their words.
namespace records {
std::span<const RecordRow> stateRecords();
std::span<const RecordRow> objectRecords();
std::span<const RecordRow> shapeRecords();
std::span<const RecordRow> bitmapRecords();
std::span<const RecordRow> textRecords();
std::span<const RecordRow> regionRecords();

// The box of logical units that a blit record draws on (corners in either order); none for other
// records.
std::optional<RealBox> blitTarget(const Record& record);
}  // namespace records

}  // namespace lumbra::metafile
