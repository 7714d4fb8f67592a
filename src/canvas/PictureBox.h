#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "canvas/CanvasOverlay.h"
#include "raster/Picture.h"
#include "raster/ReducedView.h"
#include "raster/ShapeCall.h"
#include "raster/Surface.h"
#include "raster/UndoHistory.h"
#include "raster/ZoomLevel.h"
#include "runtime/Colour.h"
#include "runtime/NativePointer.h"

namespace lumbra {

// The canvas: a picture box in pixel scale with a persistent image. Drawing calls combine with what is
// there through the draw mode and land in the image, which survives repaints and is what is copied,
// saved and printed; what shows over it without entering it is its overlay's. Its place in its container
// and its size are in twips; a one-pixel border surrounds the drawing area, so mouse and drawing
// coordinates start inside it.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    enum class LineShape { Segment, Box, FilledBox };

    static constexpr int kBorder = 1;
    static constexpr int kSolid = 0;
    static constexpr int kTransparent = 1;

    explicit PictureBox(QWidget* parent = nullptr);

    Colour foreColor() const { return foreColor_; }
    void setForeColor(Colour colour) { foreColor_ = colour; }
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour colour);
    Colour fillColor() const { return fillColor_; }
    void setFillColor(Colour colour) { fillColor_ = colour; }
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    int drawMode() const { return drawMode_; }
    void setDrawMode(int mode);
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }

    // Replaces the picture and discards the drawing; with auto-size the canvas takes the picture's size.
    void setPicture(Picture picture);
    const Picture& picture() const { return content_.picture; }
    // The surface of the persistent image: picture plus drawing at the canvas's full size. Until something
    // is drawn on an opaque picture of the canvas's size, it is the picture's own pixels: one copy in memory.
    const Surface& surface() const {
        return content_.sharesPicture ? content_.shown().pixels() : content_.image;
    }
    // Whether the image is still the picture's own pixels (for a recording, the pixels it played).
    bool sharesPicturePixels() const { return content_.sharesPicture; }
    // The pixels that the canvas played its picture into, when the picture is the recording `picture`
    // holds and it played on `background` (0xRRGGBB); null otherwise. Whoever needs that recording on that
    // background takes these rather than play it again.
    const Surface* playedPixels(const Picture& picture, std::uint32_t background) const;
    // Erases the drawing, keeping the picture on the background colour.
    void cls();

    // Undo and redo of the canvas's image: each change of picture, each erasing, and each drawing is a
    // step; the primitives drawn between openStep() and closeStep() (a stroke from press to release) are
    // one. undo() and redo() return whether the canvas's size changed.
    void openStep();
    void closeStep();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    bool undo();
    bool redo();
    const UndoHistory& history() const { return history_; }
    // The memory that the history may hold, 256 MB at first; 0 turns undo off.
    void setUndoBudget(std::size_t bytes) {
        history_.setBudget(bytes);
        emit historyChanged();
    }

    void line(float x1, float y1, float x2, float y2, std::optional<Colour> colour = std::nullopt,
              LineShape shape = LineShape::Segment);
    void circle(float x, float y, float radius, std::optional<Colour> colour = std::nullopt);
    void pset(float x, float y, std::optional<Colour> colour = std::nullopt);

    // The preview: what line() or circle() with the same arguments would draw, shown over the image as
    // the widget paints, pixel for pixel, and never part of the image, so that nothing copied, saved or
    // printed holds it. A preview takes the place of the one before; showing or clearing one repaints only
    // the areas that the old and the new can touch.
    void previewLine(float x1, float y1, float x2, float y2, std::optional<Colour> colour = std::nullopt,
                     LineShape shape = LineShape::Segment);
    void previewCircle(float x, float y, float radius, std::optional<Colour> colour = std::nullopt);
    void clearPreview();
    const std::optional<ShapeCall>& preview() const { return overlay_.preview(); }

    // A first look at a picture still being read: its top left corner, shown over the image until
    // cleared, and never part of the image. It shows where the picture will stand once the canvas stands
    // at `landing` (left and top, in twips), so that nothing jumps when the picture itself comes; what
    // falls outside the canvas as it stands now is not shown.
    void showFirstLook(const QImage& corner, QPointF landing);
    void clearFirstLook();
    const QImage& firstLook() const { return overlay_.firstLook(); }

    // The zoom: a view only. The image, the drawing coordinates, the place and size in twips are the
    // canvas's own at every level; on the screen the canvas shows each pixel at the level's size, and its
    // place in the frame is the level times its place in twips. At a fitting zoom the level follows the
    // picture and the frame: each new picture is fitted again.
    ZoomLevel zoom() const { return zoom_; }
    void setZoom(ZoomLevel level);
    void zoomToFit();
    bool fitsFrame() const { return fitted_; }
    // The size of the drawing area on the screen at this zoom.
    QSize shownSize() const;

    float left() const { return leftTwips_; }
    void setLeft(float twips);
    float top() const { return topTwips_; }
    void setTop(float twips);
    // Outer size, border included, in twips.
    float widthTwips() const;
    float heightTwips() const;
    // Sets the outer size in twips, as the window's layout does; the drawing area starts anew, blank.
    void setSizeTwips(float width, float height);

signals:
    // Whether there is something to undo or redo may have changed.
    void historyChanged();
    // Button set (1 left, 2 right, 4 middle), shift state (1 shift, 2 ctrl, 4 alt), canvas pixels.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    // The wheel turned with Ctrl held over the canvas: whole notches (positive away from the user), the
    // canvas pixel under the pointer and where the pointer is in the canvas's container.
    void zoomWheel(int notches, float x, float y, QPoint inContainer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The pen of the drawing properties, in `colour` or ForeColor.
    ShapeStyle style(std::optional<Colour> colour) const;
    // FillColor's brush when FillStyle is solid; none (the inside left alone) otherwise.
    std::optional<Brush> interior() const;
    std::uint32_t resolved(Colour colour) const;
    void repaintTouched(const PixelRect& touched);
    // The image, made the canvas's own before the first drawing on a shared picture.
    Surface& drawable();
    static bool canShare(const Picture& picture, int width, int height);
    // Plays a recorded picture of the content onto the background unless it was played there already;
    // whether it played.
    bool playOnBackground(CanvasContent& content) const;
    // Composes the picture into the canvas's own image, as it was before anything was drawn.
    void restorePicture();
    void fitToImage();
    // The level that fits the image in the canvas's container, less the border.
    ZoomLevel fittingLevel() const;
    // Image pixels to the widget's pixels at the zoom, and back.
    QRect shownRect(const PixelRect& pixels) const;
    QRect pixelsUnder(const QRect& shown) const;
    void imageChangedWhole();
    static ShapeCall callOf(ShapeCall::Kind kind, float x1, float y1, float x2, float y2, float radius,
                            ShapeStyle style);
    ShapeCall lineCall(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                       LineShape shape) const;
    ShapeCall circleCall(float x, float y, float radius, std::optional<Colour> colour) const;
    void draw(const ShapeCall& call);
    bool stepThroughHistory(bool (UndoHistory::*step)(Surface&, CanvasContent&));
    void place();
    void paintImagePart(QPainter& painter, const QRect& part);
    void paintReducedPart(QPainter& painter, const QRect& part);
    QPointF canvasPixelAt(const QMouseEvent& event, NativePointer::Kind kind) const;

    Colour foreColor_ = Colour::system(Colour::kWindowText);
    Colour backColor_ = Colour::system(Colour::kWindowBackground);
    Colour fillColor_ = Colour(0);
    int fillStyle_ = kTransparent;
    int drawMode_ = 13;
    int drawWidth_ = 1;
    bool autoSize_ = true;
    CanvasContent content_;  // its image is the canvas's own when it does not share the picture's pixels
    UndoHistory history_;
    float leftTwips_ = 0;
    float topTwips_ = 0;
    CanvasOverlay overlay_;
    ZoomLevel zoom_;
    bool fitted_ = false;
    ReducedView reduced_;
    int wheelEighths_ = 0;
};

}  // namespace lumbra
