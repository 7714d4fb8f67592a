#include "canvas/CanvasOverlay.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "formats/ImageBridge.h"
#include "support/CanvasExpectations.h"

namespace lumbra {
namespace {

// Every pixel different, so that pixels shown from the wrong place show.
Surface patterned(int width, int height) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface.setPixel(x, y, std::uint32_t(0x101010 * (x + 1) + 0x000307 * y));
    return surface;
}

// The outline of the box from (2, 1) to (5, 3), one pixel wide: both corners spanned.
bool onOutline(int x, int y) {
    const bool inside = x >= 2 && x <= 5 && y >= 1 && y <= 3;
    return inside && (x == 2 || x == 5 || y == 1 || y == 3);
}

// A box outline in the inverting mode: what it leaves depends on the pixels under it.
ShapeCall invertingBox(float x1, float y1, float x2, float y2) {
    return ShapeCall{.kind = ShapeCall::Kind::Box,
                     .x1 = x1,
                     .y1 = y1,
                     .x2 = x2,
                     .y2 = y2,
                     .radius = 0,
                     .style = ShapeStyle::solidPen(0, 1, 6)};
}

constexpr std::uint32_t kUntouched = 0x00ABCDEFu;

// Paints with `paint` onto an image the size of `like`, filled with kUntouched, and gives it back as pixels.
template <class Paint>
Surface paintedLike(const Surface& like, Paint&& paint) {
    Surface painted(like.width(), like.height(), kUntouched);
    QImage view = writableImageView(painted);
    QPainter painter(&view);
    paint(painter);
    painter.end();
    return painted;
}

struct Repaint {
    PixelRect pixels;
    QPoint shift;
};

class CanvasOverlayTest : public testing::Test {
protected:
    std::vector<Repaint> repaints;
    CanvasOverlay overlay{[this](const PixelRect& pixels, QPoint shift) {
        repaints.push_back({pixels, shift});
    }};
};

// Each part shows the surface's own pixels under it and the preview inverting exactly its outline, whether
// the part starts on an even pixel or not; nothing outside the part is painted.
TEST_F(CanvasOverlayTest, APartShowsTheSurfaceWithThePreviewAsTheSurfaceWouldTakeIt) {
    const Surface surface = patterned(8, 6);
    const QRect parts[] = {{0, 0, 8, 6}, {3, 2, 4, 3}, {1, 1, 2, 2}, {5, 3, 1, 1}, {6, 4, 2, 2}};
    for (bool withPreview : {false, true}) {
        overlay.showPreview(withPreview ? std::optional(invertingBox(2, 1, 5, 3)) : std::nullopt);
        for (const QRect& part : parts) {
            const Surface painted = paintedLike(
                surface, [&](QPainter& painter) { overlay.paintPixels(painter, surface, part, part); });
            for (int y = 0; y < surface.height(); ++y)
                for (int x = 0; x < surface.width(); ++x) {
                    const std::uint32_t under = surface.pixel(x, y) & 0xFFFFFFu;
                    const std::uint32_t expected = !part.contains(x, y)             ? kUntouched
                                                   : withPreview && onOutline(x, y) ? ~under & 0xFFFFFFu
                                                                                    : under;
                    ASSERT_EQ(painted.pixel(x, y) & 0xFFFFFFu, expected)
                        << "(" << x << ", " << y << ") of part at " << part.x() << ", " << part.y()
                        << (withPreview ? " with" : " without") << " the preview";
                }
        }
    }
    EXPECT_EQ(surface.pixel(2, 1) & 0xFFFFFFu, 0x303337u) << "the preview never reaches the surface";
}

// Below 1 a tile shows the same call at the level's size: at 1/2 the box from (4, 2) to (10, 6) is the one
// from (2, 1) to (5, 3), wherever in the reduced view the tile starts.
TEST_F(CanvasOverlayTest, ATileShowsThePreviewAtTheLevelsSize) {
    const QPoint origins[] = {{0, 0}, {2, 0}, {0, 2}};
    overlay.showPreview(invertingBox(4, 2, 10, 6));
    for (const QPoint& origin : origins) {
        const Surface tile = patterned(8, 6);
        const Surface painted = paintedLike(tile, [&](QPainter& painter) {
            overlay.paintTile(painter, tile, origin, QPoint(0, 0), ZoomLevel::over(2));
        });
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const std::uint32_t under = tile.pixel(x, y) & 0xFFFFFFu;
                const bool inverted = onOutline(x + origin.x(), y + origin.y());
                ASSERT_EQ(painted.pixel(x, y) & 0xFFFFFFu, inverted ? ~under & 0xFFFFFFu : under)
                    << "(" << x << ", " << y << ") of the tile at " << origin.x() << ", " << origin.y();
            }
    }
}

// A preview in place of another asks for the old one's area and the new one's; the first look for its own
// area, moved by its shift, when it shows and when it goes.
TEST_F(CanvasOverlayTest, RepaintsWhatTheOldAndTheNewCover) {
    const ShapeCall first = invertingBox(2, 1, 5, 3), second = invertingBox(10, 10, 12, 20);
    overlay.showPreview(first);
    overlay.showPreview(second);
    overlay.showPreview(std::nullopt);
    const PixelRect expected[] = {first.reach(), first.reach(), second.reach(), second.reach()};
    ASSERT_EQ(repaints.size(), std::size(expected));
    for (std::size_t i = 0; i < repaints.size(); ++i) {
        EXPECT_EQ(repaints[i].pixels.left, expected[i].left) << i;
        EXPECT_EQ(repaints[i].pixels.top, expected[i].top) << i;
        EXPECT_EQ(repaints[i].pixels.width, expected[i].width) << i;
        EXPECT_EQ(repaints[i].pixels.height, expected[i].height) << i;
        EXPECT_EQ(repaints[i].shift, QPoint()) << i;
    }
    EXPECT_FALSE(overlay.preview());

    repaints.clear();
    QImage corner(3, 2, QImage::Format_RGB32);
    corner.fill(Qt::red);
    overlay.showFirstLook(corner, QPoint(5, -4));
    overlay.clearFirstLook();
    ASSERT_EQ(repaints.size(), 2u);
    for (const Repaint& repaint : repaints) {
        EXPECT_EQ(repaint.pixels.left, 0);
        EXPECT_EQ(repaint.pixels.top, 0);
        EXPECT_EQ(repaint.pixels.width, 3);
        EXPECT_EQ(repaint.pixels.height, 2);
        EXPECT_EQ(repaint.shift, QPoint(5, -4));
    }
    EXPECT_TRUE(overlay.firstLook().isNull());
}

// At 2 each pixel of the first look is a 2 x 2 block from the image's corner plus its shift, cut at the
// clip: a 2 x 2 corner at (1, 1) + (3, 1) covers x 4 to 7 and y 2 to 5, of which the clip keeps x 4 and 5.
TEST_F(CanvasOverlayTest, TheFirstLookShowsAtItsShiftAndTheZoomWithinTheClip) {
    QImage corner(2, 2, QImage::Format_RGB32);
    corner.fill(QColor(0x12, 0x34, 0x56));
    overlay.showFirstLook(corner, QPoint(3, 1));
    const Surface area(10, 10);
    const Surface painted = paintedLike(area, [&](QPainter& painter) {
        overlay.paintFirstLook(painter, QRegion(0, 0, 6, 10), QPoint(1, 1), ZoomLevel::times(2));
    });
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool covered = x >= 4 && x <= 5 && y >= 2 && y <= 5;
            ASSERT_EQ(painted.pixel(x, y) & 0xFFFFFFu, covered ? 0x123456u : kUntouched) << x << ", " << y;
        }
}

}  // namespace
}  // namespace lumbra
