#include "canvas/CanvasOverlay.h"

#include <algorithm>
#include <cmath>

#include "formats/ImageBridge.h"

namespace lumbra {
namespace {

bool reaches(const std::optional<ShapeCall>& call, const QRect& area) {
    if (!call) return false;
    const PixelRect reach = call->reach();
    return QRect(reach.left, reach.top, reach.width, reach.height).intersects(area);
}

// The call as a level below 1 shows it: the shape to come at the level's size.
ShapeCall reducedTo(ShapeCall call, ZoomLevel zoom) {
    const float factor = float(zoom.factor());
    call.x1 *= factor;
    call.y1 *= factor;
    call.x2 *= factor;
    call.y2 *= factor;
    call.radius *= factor;
    if (std::optional<ShapePen>& pen = call.style.pen)
        pen->width = std::max(1, int(std::lround(pen->width * factor)));
    return call;
}

}  // namespace

void CanvasOverlay::showPreview(std::optional<ShapeCall> call) {
    repaintReach(preview_);
    preview_ = std::move(call);
    repaintReach(preview_);
}

void CanvasOverlay::repaintReach(const std::optional<ShapeCall>& call) const {
    if (!call) return;
    repaint_(call->reach(), QPoint());
}

void CanvasOverlay::showFirstLook(const QImage& corner, QPoint shift) {
    firstLook_ = corner;
    firstLookShift_ = shift;
    repaintFirstLook();
}

void CanvasOverlay::clearFirstLook() {
    repaintFirstLook();
    firstLook_ = QImage();
}

void CanvasOverlay::repaintFirstLook() const {
    repaint_({0, 0, firstLook_.width(), firstLook_.height()}, firstLookShift_);
}

void CanvasOverlay::paintPixels(QPainter& painter, const Surface& surface, const QRect& pixels,
                                const QRect& target) const {
    if (!reaches(preview_, pixels)) {
        // The image is shown straight from the surface's pixels.
        painter.drawImage(target, imageView(surface), pixels);
        return;
    }
    // The preview is drawn on a copy of the part it covers, from an even corner (see ShapeCall::drawOn),
    // through the same primitives and raster operation as the image would be.
    const QPoint corner(pixels.left() & ~1, pixels.top() & ~1);
    Surface copy = Surface::unfilled(pixels.right() + 1 - corner.x(), pixels.bottom() + 1 - corner.y());
    for (int y = 0; y < copy.height(); ++y)
        std::copy_n(surface.bits() + std::size_t(corner.y() + y) * std::size_t(surface.width()) + corner.x(),
                    copy.width(), copy.bits() + std::size_t(y) * std::size_t(copy.width()));
    preview_->drawOn(copy, corner.x(), corner.y());
    painter.drawImage(target, imageView(copy), pixels.translated(-corner));
}

void CanvasOverlay::paintTile(QPainter& painter, const Surface& tile, QPoint origin, QPoint at,
                              ZoomLevel zoom) const {
    const std::optional<ShapeCall> reduced =
        preview_ ? std::optional(reducedTo(*preview_, zoom)) : std::nullopt;
    if (!reaches(reduced, QRect(origin, QSize(tile.width(), tile.height())))) {
        painter.drawImage(at, imageView(tile));
        return;
    }
    // A view of the shape to come on a copy of the tile, in the same raster operation.
    Surface copy = tile;
    reduced->drawOn(copy, origin.x(), origin.y());
    painter.drawImage(at, imageView(copy));
}

void CanvasOverlay::paintFirstLook(QPainter& painter, const QRegion& clip, QPoint imageCorner,
                                   ZoomLevel zoom) const {
    if (firstLook_.isNull()) return;
    painter.setClipRegion(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !zoom.magnifies());
    painter.drawImage(
        QRectF(QPointF(imageCorner + firstLookShift_), QSizeF(firstLook_.size()) * zoom.factor()),
        firstLook_);
}

}  // namespace lumbra
