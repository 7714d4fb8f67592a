#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <functional>
#include <optional>
#include <utility>

#include "raster/ShapeCall.h"
#include "raster/Surface.h"
#include "raster/ZoomLevel.h"

namespace lumbra {

// What shows over the canvas's image and is never part of it, so that nothing copied, saved or printed
// holds it: the preview of the shape that a release would draw, and the first look at a picture still
// being read. The canvas says where things go on the screen; the overlay keeps what it shows, asks the
// canvas to repaint what it covered and covers now, and paints itself over the image as it is shown.
class CanvasOverlay {
public:
    // Asks for image pixels to be shown again, moved on the screen by a shift in widget pixels.
    using Repaint = std::function<void(const PixelRect& pixels, QPoint shift)>;

    explicit CanvasOverlay(Repaint repaint) : repaint_(std::move(repaint)) {}

    // The preview: a call shown, pixel for pixel, as the image would take it. It takes the place of the one
    // before; only the areas that the old and the new can touch are repainted.
    void showPreview(std::optional<ShapeCall> call);
    const std::optional<ShapeCall>& preview() const { return preview_; }

    // The first look: a picture's top left corner, `shift` widget pixels away from where the image starts,
    // shown until cleared.
    void showFirstLook(const QImage& corner, QPoint shift);
    void clearFirstLook();
    const QImage& firstLook() const { return firstLook_; }

    // Paints the pixels `pixels` of the canvas's surface at `target`, a block of the level's size each, with
    // the preview over them.
    void paintPixels(QPainter& painter, const Surface& surface, const QRect& pixels,
                     const QRect& target) const;
    // Paints a tile of the reduced view, whose top left pixel is the view's pixel `origin`, at `at`, with
    // the preview over it as the same call at the level's size.
    void paintTile(QPainter& painter, const Surface& tile, QPoint origin, QPoint at, ZoomLevel zoom) const;
    // Paints the first look within `clip`, where the image starts at `imageCorner`.
    void paintFirstLook(QPainter& painter, const QRegion& clip, QPoint imageCorner, ZoomLevel zoom) const;

private:
    void repaintReach(const std::optional<ShapeCall>& call) const;
    void repaintFirstLook() const;

    Repaint repaint_;
    std::optional<ShapeCall> preview_;
    QImage firstLook_;
    QPoint firstLookShift_;
};

}  // namespace lumbra
