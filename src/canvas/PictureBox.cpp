#include "canvas/PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "canvas/ImageBridge.h"
#include "runtime/RuntimeError.h"
#include "runtime/SystemColours.h"
#include "runtime/Twips.h"

namespace lumbra {
namespace {

int buttonBit(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int buttonSet(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int twipsToWholePixels(double twips) {
    return int(std::nearbyint(std::clamp(twipsToPixels(twips), -1e9, 1e9)));
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setBackColor(Colour colour) {
    backColor_ = colour;
    cls();
}

void PictureBox::setFillStyle(int style) {
    if (style != kSolid && style != kTransparent) raiseError(kInvalidPropertyValue);
    fillStyle_ = style;
}

void PictureBox::setDrawMode(int mode) {
    if (mode < 1 || mode > 16) raiseError(kInvalidPropertyValue);
    drawMode_ = mode;
}

void PictureBox::setDrawWidth(int width) {
    if (width < 1 || width > 32767) raiseError(kInvalidPropertyValue);
    drawWidth_ = width;
}

void PictureBox::setPicture(Picture picture) {
    if (autoSize_ && !picture.isEmpty()) {
        // The new image is built before anything changes, so a picture too large to hold leaves all as it
        // was. An opaque picture needs no image of its own until something is drawn on it.
        const bool shares = picture.isOpaque();
        if (!shares) {
            // An image of the same size is reused: composing into it cannot fail.
            const bool sameSize = image_.width() == picture.width() && image_.height() == picture.height();
            Surface image = sameSize ? std::move(image_) : Surface(picture.width(), picture.height());
            composeOnBackground(picture, resolved(backColor_), image);
            image_ = std::move(image);
        } else {
            image_ = Surface();
        }
        picture_ = std::move(picture);
        sharesPicture_ = shares;
        resize(picture_.width() + 2 * kBorder, picture_.height() + 2 * kBorder);
        update();
        return;
    }
    picture_ = std::move(picture);
    cls();
}

void PictureBox::cls() {
    // A canvas still showing its picture's own pixels has nothing to erase. Otherwise the drawing's image
    // is kept for the next drawing and the picture copied back into it: warm memory, copied at memory speed.
    if (!sharesPicture_) composeOnBackground(picture_, resolved(backColor_), image_);
    update();
}

Surface& PictureBox::drawable() {
    if (sharesPicture_) {
        image_ = picture_.pixels();
        sharesPicture_ = false;
    }
    return image_;
}

std::uint32_t PictureBox::resolved(Colour colour) const { return resolvePixel(colour, palette()); }

Pen PictureBox::pen(std::optional<Colour> colour) const {
    return Pen{resolved(colour.value_or(foreColor_)) & 0xFFFFFFu, drawWidth_, drawMode_};
}

std::optional<std::uint32_t> PictureBox::interior() const {
    if (fillStyle_ != kSolid) return std::nullopt;
    return resolved(fillColor_) & 0xFFFFFFu;
}

void PictureBox::line(float x1, float y1, float x2, float y2, std::optional<Colour> colour, LineShape shape) {
    switch (shape) {
        case LineShape::Segment:
            repaintTouched(drawable().line(x1, y1, x2, y2, pen(colour)));
            break;
        case LineShape::Box:
            repaintTouched(drawable().box(x1, y1, x2, y2, pen(colour), interior()));
            break;
        case LineShape::FilledBox:
            repaintTouched(drawable().filledBox(x1, y1, x2, y2, pen(colour)));
            break;
    }
}

void PictureBox::circle(float x, float y, float radius, std::optional<Colour> colour) {
    repaintTouched(drawable().circle(x, y, radius, pen(colour), interior()));
}

void PictureBox::pset(float x, float y, std::optional<Colour> colour) {
    repaintTouched(drawable().point(x, y, pen(colour)));
}

void PictureBox::repaintTouched(const PixelRect& touched) {
    if (!touched.isEmpty())
        update(touched.left + kBorder, touched.top + kBorder, touched.width, touched.height);
}

void PictureBox::setLeft(float twips) {
    leftTwips_ = twips;
    place();
}

void PictureBox::setTop(float twips) {
    topTwips_ = twips;
    place();
}

void PictureBox::place() { move(twipsToWholePixels(leftTwips_), twipsToWholePixels(topTwips_)); }

float PictureBox::widthTwips() const { return float(pixelsToTwips(width())); }
float PictureBox::heightTwips() const { return float(pixelsToTwips(height())); }

void PictureBox::setSizeTwips(float width, float height) {
    const int outerWidth = std::max(2 * kBorder, twipsToWholePixels(width));
    const int outerHeight = std::max(2 * kBorder, twipsToWholePixels(height));
    image_ = Surface(outerWidth - 2 * kBorder, outerHeight - 2 * kBorder);
    sharesPicture_ = false;
    cls();
    resize(outerWidth, outerHeight);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const Surface& shown = image();
    if (shown.isEmpty()) return;
    // The image is shown straight from the surface's pixels; only the exposed part is drawn.
    const QImage view = imageView(shown);
    const QRect exposed = event->rect().intersected(QRect(kBorder, kBorder, shown.width(), shown.height()));
    painter.drawImage(exposed.topLeft(), view, exposed.translated(-kBorder, -kBorder));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit mouseDown(buttonBit(event->button()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit mouseMove(buttonSet(event->buttons()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit mouseUp(buttonBit(event->button()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

}  // namespace lumbra
