#include "canvas/PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/ImageBridge.h"
#include "canvas/PixelBorder.h"
#include "runtime/NativePointer.h"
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
    // Listening from the start, so that the first press on a scaled desktop lands where it should.
    nativePointer();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setBackColor(Colour colour) {
    backColor_ = colour;
    // An image that is the picture's own pixels shows no background, unless a recording played on the
    // old one must play again on the new.
    if (!content_.sharesPicture) {
        restorePicture();
    } else if (playOnBackground(content_)) {
        update();
    }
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
    if (!autoSize_ || picture.isEmpty()) {
        // The canvas keeps its size; the old image goes to the history whole.
        const Surface& shown = image();
        CanvasContent next;
        next.picture = std::move(picture);
        next.image = Surface::unfilled(shown.width(), shown.height());  // composed whole
        playOnBackground(next);
        composeOnBackground(next.shown(), resolved(backColor_), next.image);
        CanvasContent before = std::exchange(content_, std::move(next));
        history_.recordContent(std::move(before));
        update();
        emit historyChanged();
        return;
    }
    // The new image is built before anything changes, so a picture too large to hold leaves all as it
    // was. An opaque picture, and a recording once played, need no image of their own until something is
    // drawn on them.
    CanvasContent next;
    next.picture = std::move(picture);
    playOnBackground(next);
    next.sharesPicture = next.shown().isOpaque();
    if (!next.sharesPicture) {
        next.image = Surface::unfilled(next.picture.width(), next.picture.height());  // composed whole
        composeOnBackground(next.shown(), resolved(backColor_), next.image);
    }
    std::swap(content_, next);
    history_.recordContent(std::move(next));
    fitToImage();
    emit historyChanged();
}

void PictureBox::cls() {
    // Erasing is a step of its own: the drawing goes to the history whole, and an opaque picture of the
    // canvas's size becomes the image again. A recording is not played again: its played pixels are
    // restored as a raster picture's are.
    if (content_.sharesPicture) return;
    CanvasContent erased = content_.withoutImage();
    playOnBackground(erased);
    if (canShare(erased.shown(), content_.image.width(), content_.image.height())) {
        erased.sharesPicture = true;
    } else {
        erased.image = Surface::unfilled(content_.image.width(), content_.image.height());  // composed whole
        composeOnBackground(erased.shown(), resolved(backColor_), erased.image);
    }
    std::swap(content_, erased);
    history_.recordContent(std::move(erased));
    update();
    emit historyChanged();
}

bool PictureBox::canShare(const Picture& picture, int width, int height) {
    return picture.isOpaque() && picture.width() == width && picture.height() == height;
}

// A recording plays onto the background it is first composed on, at its own size, and is kept as those
// pixels; it plays again only on another background.
bool PictureBox::playOnBackground(CanvasContent& content) const {
    const std::uint32_t background = resolved(backColor_);
    if (!content.picture.isRecording() || content.picture.isEmpty()) return false;
    if (!content.played.isEmpty() && content.playedOn == background) return false;
    Surface played = Surface::unfilled(content.picture.width(), content.picture.height());
    composeOnBackground(content.picture, background, played);
    content.played = Picture(std::move(played), Picture::Alpha::Opaque);
    content.playedOn = background;
    return true;
}

void PictureBox::restorePicture() {
    drawable();
    playOnBackground(content_);
    composeOnBackground(content_.shown(), resolved(backColor_), content_.image);
    update();
}

void PictureBox::fitToImage() {
    const Surface& shown = image();
    resize(shown.width() + 2 * kBorder, shown.height() + 2 * kBorder);
    update();
}

Surface& PictureBox::drawable() {
    if (content_.sharesPicture) {
        content_.image = content_.shown().pixels();
        content_.sharesPicture = false;
    }
    return content_.image;
}

void PictureBox::openStep() { history_.openDrawing(); }

void PictureBox::closeStep() {
    history_.closeDrawing();
    emit historyChanged();
}

bool PictureBox::undo() { return stepThroughHistory(&UndoHistory::undo); }
bool PictureBox::redo() { return stepThroughHistory(&UndoHistory::redo); }

bool PictureBox::stepThroughHistory(bool (UndoHistory::*step)(Surface&, CanvasContent&)) {
    const QSize before = size();
    if ((history_.*step)(content_.image, content_)) fitToImage();
    update();
    emit historyChanged();
    return size() != before;
}

std::uint32_t PictureBox::resolved(Colour colour) const { return resolvePixel(colour, palette()); }

Pen PictureBox::pen(std::optional<Colour> colour) const {
    return Pen{resolved(colour.value_or(foreColor_)) & 0xFFFFFFu, drawWidth_, drawMode_};
}

std::optional<std::uint32_t> PictureBox::interior() const {
    if (fillStyle_ != kSolid) return std::nullopt;
    return resolved(fillColor_) & 0xFFFFFFu;
}

// Each call is a step of its own unless a stroke's step is open; the history saves the pixels that the
// call can reach before it draws.
void PictureBox::draw(const ShapeCall& call) {
    const bool ownStep = !history_.drawingOpen();
    if (ownStep) history_.openDrawing();
    Surface& target = drawable();
    history_.beforeDrawing(target, call.reach());
    repaintTouched(call.drawOn(target));
    if (ownStep) closeStep();
}

ShapeCall PictureBox::callOf(ShapeCall::Kind kind, float x1, float y1, float x2, float y2, float radius,
                             std::optional<Colour> colour) const {
    return ShapeCall{.kind = kind,
                     .x1 = x1,
                     .y1 = y1,
                     .x2 = x2,
                     .y2 = y2,
                     .radius = radius,
                     .pen = pen(colour),
                     .interior = interior()};
}

ShapeCall PictureBox::lineCall(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                               LineShape shape) const {
    const ShapeCall::Kind kinds[] = {ShapeCall::Kind::Segment, ShapeCall::Kind::Box,
                                     ShapeCall::Kind::FilledBox};
    return callOf(kinds[int(shape)], x1, y1, x2, y2, 0, colour);
}

void PictureBox::line(float x1, float y1, float x2, float y2, std::optional<Colour> colour, LineShape shape) {
    draw(lineCall(x1, y1, x2, y2, colour, shape));
}

void PictureBox::circle(float x, float y, float radius, std::optional<Colour> colour) {
    draw(callOf(ShapeCall::Kind::Circle, x, y, x, y, radius, colour));
}

void PictureBox::pset(float x, float y, std::optional<Colour> colour) {
    draw(callOf(ShapeCall::Kind::Point, x, y, x, y, 0, colour));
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
    content_.image = Surface(outerWidth - 2 * kBorder, outerHeight - 2 * kBorder);
    content_.sharesPicture = false;
    restorePicture();
    resize(outerWidth, outerHeight);
}

void PictureBox::previewLine(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                             LineShape shape) {
    showPreview(lineCall(x1, y1, x2, y2, colour, shape));
}

void PictureBox::previewCircle(float x, float y, float radius, std::optional<Colour> colour) {
    showPreview(callOf(ShapeCall::Kind::Circle, x, y, x, y, radius, colour));
}

void PictureBox::clearPreview() { showPreview(std::nullopt); }

void PictureBox::showFirstLook(const QImage& corner) {
    firstLook_ = corner;
    update(QRect(QPoint(kBorder, kBorder), firstLook_.size()));
}

void PictureBox::clearFirstLook() {
    update(QRect(QPoint(kBorder, kBorder), firstLook_.size()));
    firstLook_ = QImage();
}

void PictureBox::showPreview(std::optional<ShapeCall> call) {
    repaintReach(preview_);
    preview_ = std::move(call);
    repaintReach(preview_);
}

void PictureBox::repaintReach(const std::optional<ShapeCall>& call) {
    if (!call) return;
    const PixelRect reach = call->reach();
    update(QRect(reach.left + kBorder, reach.top + kBorder, reach.width, reach.height)
               .intersected(QRect(kBorder, kBorder, image().width(), image().height())));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintPixelBorder(painter, rect(), palette().color(QPalette::WindowText));
    const Surface& shown = image();
    if (shown.isEmpty()) return;
    // Only the exposed parts are drawn, each apart, so that two distant parts cost only their own pixels.
    const QRect drawingArea(kBorder, kBorder, shown.width(), shown.height());
    for (const QRect& exposed : event->region()) paintImagePart(painter, exposed.intersected(drawingArea));
    if (!firstLook_.isNull()) {
        painter.setClipRegion(event->region().intersected(drawingArea));
        painter.drawImage(QPoint(kBorder, kBorder), firstLook_);
    }
}

void PictureBox::paintImagePart(QPainter& painter, const QRect& part) {
    if (part.isEmpty()) return;
    const Surface& shown = image();
    const QRect pixels = part.translated(-kBorder, -kBorder);
    const PixelRect reach = preview_ ? preview_->reach() : PixelRect{};
    if (!QRect(reach.left, reach.top, reach.width, reach.height).intersects(pixels)) {
        // The image is shown straight from the surface's pixels.
        painter.drawImage(part.topLeft(), imageView(shown), pixels);
        return;
    }
    // The preview is drawn on a copy of the part it covers, from an even corner (see ShapeCall::drawOn),
    // through the same primitives and raster operation as the image would be.
    const QPoint corner(pixels.left() & ~1, pixels.top() & ~1);
    Surface copy = Surface::unfilled(pixels.right() + 1 - corner.x(), pixels.bottom() + 1 - corner.y());
    for (int y = 0; y < copy.height(); ++y)
        std::copy_n(shown.bits() + std::size_t(corner.y() + y) * std::size_t(shown.width()) + corner.x(),
                    copy.width(), copy.bits() + std::size_t(y) * std::size_t(copy.width()));
    preview_->drawOn(copy, corner.x(), corner.y());
    painter.drawImage(part.topLeft(), imageView(copy), pixels.translated(-corner));
}

// A mouse position lands on the canvas pixel under it, also where a pixel covers several device pixels.
// There the position X gave is taken where Qt hands it on, as Qt's own is rounded (see NativePointer).
QPointF PictureBox::canvasPixelAt(const QMouseEvent& event, NativePointer::Kind kind) const {
    QPointF at = event.position();
    const QWidget* top = window();
    const qreal scale = devicePixelRatioF();
    if (top->windowHandle() != nullptr && scale != 1) {
        if (const auto native = nativePointer().position(*top->windowHandle(), kind, event.timestamp())) {
            const QPointF unrounded = *native / scale - QPointF(mapTo(top, QPoint(0, 0)));
            // The same event, as long as Qt's position is this one rounded.
            if (std::abs(unrounded.x() - at.x()) <= 0.5 && std::abs(unrounded.y() - at.y()) <= 0.5)
                at = unrounded;
        }
    }
    return {std::floor(at.x()) - kBorder, std::floor(at.y()) - kBorder};
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = canvasPixelAt(*event, NativePointer::Kind::Press);
    // Whatever is drawn from a press to its release is one step to undo: a whole stroke, a shape.
    openStep();
    emit mouseDown(buttonBit(event->button()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = canvasPixelAt(*event, NativePointer::Kind::Move);
    emit mouseMove(buttonSet(event->buttons()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = canvasPixelAt(*event, NativePointer::Kind::Release);
    emit mouseUp(buttonBit(event->button()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
    closeStep();
}

}  // namespace lumbra
