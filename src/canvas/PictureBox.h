#pragma once

#include <QWidget>
#include <optional>

#include "canvas/Picture.h"
#include "canvas/Surface.h"
#include "runtime/Colour.h"

namespace lumbra {

// The canvas: a picture box in pixel scale with a persistent image. Drawing calls combine with what is
// there through the draw mode and land in the image, which survives repaints and is what is copied,
// saved and printed. Its place in its container and its size are in twips; a one-pixel border surrounds
// the drawing area, so mouse and drawing coordinates start inside it.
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
    const Picture& picture() const { return picture_; }
    // The persistent image: picture plus drawing at the canvas's full size. Until something is drawn on an
    // opaque picture of the canvas's size, the image is the picture's own pixels: one copy in memory.
    const Surface& image() const { return sharesPicture_ ? picture_.pixels() : image_; }
    // Whether the image is still the picture's own pixels.
    bool sharesPicturePixels() const { return sharesPicture_; }
    // Erases the drawing, keeping the picture on the background colour.
    void cls();

    void line(float x1, float y1, float x2, float y2, std::optional<Colour> colour = std::nullopt,
              LineShape shape = LineShape::Segment);
    void circle(float x, float y, float radius, std::optional<Colour> colour = std::nullopt);
    void pset(float x, float y, std::optional<Colour> colour = std::nullopt);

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
    // Button set (1 left, 2 right, 4 middle), shift state (1 shift, 2 ctrl, 4 alt), canvas pixels.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Pen pen(std::optional<Colour> colour) const;
    std::optional<std::uint32_t> interior() const;
    std::uint32_t resolved(Colour colour) const;
    void repaintTouched(const PixelRect& touched);
    // The image, made the canvas's own before the first drawing on a shared picture.
    Surface& drawable();
    void place();

    Colour foreColor_ = Colour::system(Colour::kWindowText);
    Colour backColor_ = Colour::system(Colour::kWindowBackground);
    Colour fillColor_ = Colour(0);
    int fillStyle_ = kTransparent;
    int drawMode_ = 13;
    int drawWidth_ = 1;
    bool autoSize_ = true;
    Picture picture_;
    Surface image_;  // the image when it is not the picture's pixels
    bool sharesPicture_ = false;
    float leftTwips_ = 0;
    float topTwips_ = 0;
};

}  // namespace lumbra
