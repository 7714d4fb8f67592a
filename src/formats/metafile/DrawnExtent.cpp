#include "formats/metafile/DrawnExtent.h"

#include <algorithm>

#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileRecords.h"

namespace lumbra::metafile {
namespace {

constexpr int kOpaqueOrClipped = 6;  // the options of a text whose record holds a box

class Reach {
public:
    explicit Reach(const Player& player) : player_(player) {
        const std::optional<ShapePen> pen = player.shapeStyle(false).pen;
        beyond_ = pen ? (pen->width - 1) / 2 : 0;
    }

    // A point drawn through: its pixel and the pen about it.
    void point(double x, double y) { pixel(player_.toPixel(x, y), 1 + beyond_); }
    // The pixel at a point, without the pen.
    void dot(double x, double y) { pixel(player_.toPixel(x, y), 1); }
    // Points stored x, y from word `first`, as many as the record holds of `count`.
    void points(const Params& p, std::size_t first, std::size_t count) {
        count = std::min(count, (p.size() - std::min(p.size(), first)) / 2);
        for (std::size_t i = 0; i < count; ++i)
            point(p.signedWord(first + 2 * i), p.signedWord(first + 2 * i + 1));
    }
    // A box of logical units, whose right and bottom edges are left out, with the pen on its edges.
    void box(double left, double top, double right, double bottom, bool outlined) {
        const PixelBox pixels = player_.toPixelBox(left, top, right, bottom);
        pixel({pixels.right, pixels.bottom}, outlined ? beyond_ : 0);
    }
    // A shape's box stored bottom, right, top, left from word `first`.
    void shapeBox(const Params& p, std::size_t first) {
        box(p.signedWord(first + 3), p.signedWord(first + 2), p.signedWord(first + 1), p.signedWord(first),
            true);
    }

    PixelPoint extent() const { return extent_; }

private:
    void pixel(PixelPoint at, std::int64_t beyond) {
        extent_.x = std::max(extent_.x, at.x + beyond);
        extent_.y = std::max(extent_.y, at.y + beyond);
    }

    const Player& player_;
    std::int64_t beyond_ = 0;
    PixelPoint extent_{0, 0};
};

// What the record, played next, draws to.
void reach(Reach& reach, const Player& player, const Record& record) {
    const Params& p = record.params;
    switch (record.function) {
        case kLineTo:
            reach.point(player.dc().position.x, player.dc().position.y);
            reach.point(p.signedWord(1), p.signedWord(0));
            break;
        case kPolyline:
        case kPolygon:
            reach.points(p, 1, p.word(0));
            break;
        case kPolyPolygon: {
            const std::size_t polygons =
                std::min<std::size_t>(p.word(0), p.size() - std::min<std::size_t>(p.size(), 1));
            std::size_t total = 0;
            for (std::size_t i = 0; i < polygons; ++i) total += p.word(1 + i);
            reach.points(p, 1 + polygons, total);
            break;
        }
        case kRectangle:
        case kEllipse:
            reach.shapeBox(p, 0);
            break;
        case kRoundRect:
            reach.shapeBox(p, 2);
            break;
        case kArc:
        case kPie:
        case kChord:
            reach.shapeBox(p, 4);
            break;
        case kSetPixel:
            reach.dot(p.signedWord(3), p.signedWord(2));
            break;
        case kTextOut: {
            const std::size_t words = (std::size_t(p.word(0)) + 1) / 2;
            reach.dot(p.signedWord(2 + words), p.signedWord(1 + words));
            break;
        }
        case kExtTextOut:
            reach.dot(p.signedWord(1), p.signedWord(0));
            if (p.word(3) & kOpaqueOrClipped)
                reach.box(p.signedWord(4), p.signedWord(5), p.signedWord(6), p.signedWord(7), false);
            break;
        default:
            if (const std::optional<RealBox> target = records::blitTarget(record))
                reach.box(target->left, target->top, target->right, target->bottom, false);
            break;
    }
}

}  // namespace

PixelPoint drawnExtent(const Metafile& metafile, const Frame& frame) {
    Surface nothing(0, 0);
    Player player(metafile, frame, nothing);
    PixelPoint extent{0, 0};
    metafile.forEachRecord([&](const Record& record) {
        if (Player::plays(record)) {
            Reach drawn(player);
            reach(drawn, player, record);
            extent = {std::max(extent.x, drawn.extent().x), std::max(extent.y, drawn.extent().y)};
        }
        return player.play(record);
    });
    return extent;
}

}  // namespace lumbra::metafile
