#include "canvas/PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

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

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), overlay_([this](const PixelRect& pixels, QPoint shift) {
          update(shownRect(pixels).translated(shift));
      }) {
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
        imageChangedWhole();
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
        const Surface& shown = surface();
        CanvasContent next;
        next.picture = std::move(picture);
        next.image = Surface::unfilled(shown.width(), shown.height());  // composed whole
        playOnBackground(next);
        composeOnBackground(next.shown(), resolved(backColor_), next.image);
        CanvasContent before = std::exchange(content_, std::move(next));
        history_.recordContent(std::move(before));
        imageChangedWhole();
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
    imageChangedWhole();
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

const Surface* PictureBox::playedPixels(const Picture& picture, std::uint32_t background) const {
    const bool played = picture.isRecording() && picture.recording() == content_.picture.recording() &&
                        !content_.played.isEmpty();
    if (!played || (content_.playedOn & 0xFFFFFFu) != (background & 0xFFFFFFu)) return nullptr;
    return &content_.played.pixels();
}

void PictureBox::restorePicture() {
    drawable();
    playOnBackground(content_);
    composeOnBackground(content_.shown(), resolved(backColor_), content_.image);
    imageChangedWhole();
}

void PictureBox::fitToImage() {
    if (fitted_) zoom_ = fittingLevel();
    const QSize shown = shownSize();
    resize(shown.width() + 2 * kBorder, shown.height() + 2 * kBorder);
    place();
    imageChangedWhole();
}

void PictureBox::imageChangedWhole() {
    reduced_.reset(zoom_);
    update();
}

ZoomLevel PictureBox::fittingLevel() const {
    const QSize space = parentWidget() != nullptr ? parentWidget()->size() : size();
    return ZoomLevel::fitting(surface().width(), surface().height(), space.width() - 2 * kBorder,
                              space.height() - 2 * kBorder);
}

void PictureBox::setZoom(ZoomLevel level) {
    fitted_ = false;
    zoom_ = level;
    fitToImage();
}

void PictureBox::zoomToFit() {
    fitted_ = true;
    fitToImage();
}

QSize PictureBox::shownSize() const {
    const Surface& shown = surface();
    if (shown.isEmpty()) return {};
    if (zoom_.magnifies()) return {int(zoom_.onScreen(shown.width())), int(zoom_.onScreen(shown.height()))};
    return {reducedLength(zoom_, shown.width()), reducedLength(zoom_, shown.height())};
}

QRect PictureBox::shownRect(const PixelRect& pixels) const {
    if (pixels.isEmpty()) return {};
    const auto from = [this](int first) { return zoom_.onScreen(first); };
    const auto to = [this](int end) { return std::max(zoom_.onScreen(end), zoom_.onScreen(end - 1) + 1); };
    const std::int64_t left = from(pixels.left), top = from(pixels.top);
    const QRect area(QPoint(kBorder, kBorder), shownSize());
    const auto clamped = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); };
    return QRect(QPoint(clamped(left + kBorder), clamped(top + kBorder)),
                 QPoint(clamped(to(pixels.left + pixels.width) + kBorder - 1),
                        clamped(to(pixels.top + pixels.height) + kBorder - 1)))
        .intersected(area);
}

QRect PictureBox::pixelsUnder(const QRect& shown) const {
    const QRect screen = shown.translated(-kBorder, -kBorder);
    const int left = int(zoom_.pixelAt(screen.left())), top = int(zoom_.pixelAt(screen.top()));
    const int right = int(zoom_.pixelAt(screen.right())), bottom = int(zoom_.pixelAt(screen.bottom()));
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .intersected(QRect(0, 0, surface().width(), surface().height()));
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
    imageChangedWhole();
    emit historyChanged();
    return size() != before;
}

std::uint32_t PictureBox::resolved(Colour colour) const { return resolvePixel(colour, palette()); }

ShapeStyle PictureBox::style(std::optional<Colour> colour) const {
    return ShapeStyle::solidPen(resolved(colour.value_or(foreColor_)) & 0xFFFFFFu, drawWidth_, drawMode_);
}

std::optional<Brush> PictureBox::interior() const {
    if (fillStyle_ != kSolid) return std::nullopt;
    return Brush::solid(resolved(fillColor_) & 0xFFFFFFu);
}

// Each call is a step of its own unless a stroke's step is open; the history keeps what takes the call
// back (the call itself, or the pixels it can reach) before it draws.
void PictureBox::draw(const ShapeCall& call) {
    const bool ownStep = !history_.drawingOpen();
    if (ownStep) history_.openDrawing();
    Surface& target = drawable();
    history_.beforeDrawing(target, call);
    repaintTouched(call.drawOn(target));
    if (ownStep) closeStep();
}

ShapeCall PictureBox::callOf(ShapeCall::Kind kind, float x1, float y1, float x2, float y2, float radius,
                             ShapeStyle style) {
    return ShapeCall{
        .kind = kind, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .radius = radius, .style = std::move(style)};
}

// A box's inside takes FillColor; a filled box is the pen's colour throughout, outline area included.
ShapeCall PictureBox::lineCall(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                               LineShape shape) const {
    ShapeStyle drawing = style(colour);
    if (shape == LineShape::Segment)
        return callOf(ShapeCall::Kind::Segment, x1, y1, x2, y2, 0, std::move(drawing));
    drawing.brush = shape == LineShape::FilledBox ? Brush::solid(drawing.pen->colour) : interior();
    return callOf(ShapeCall::Kind::Box, x1, y1, x2, y2, 0, std::move(drawing));
}

ShapeCall PictureBox::circleCall(float x, float y, float radius, std::optional<Colour> colour) const {
    ShapeStyle drawing = style(colour);
    drawing.brush = interior();
    return callOf(ShapeCall::Kind::Circle, x, y, x, y, radius, std::move(drawing));
}

void PictureBox::line(float x1, float y1, float x2, float y2, std::optional<Colour> colour, LineShape shape) {
    draw(lineCall(x1, y1, x2, y2, colour, shape));
}

void PictureBox::circle(float x, float y, float radius, std::optional<Colour> colour) {
    draw(circleCall(x, y, radius, colour));
}

void PictureBox::pset(float x, float y, std::optional<Colour> colour) {
    draw(callOf(ShapeCall::Kind::Point, x, y, x, y, 0, style(colour)));
}

void PictureBox::repaintTouched(const PixelRect& touched) {
    if (touched.isEmpty()) return;
    reduced_.forget(touched);
    update(shownRect(touched));
}

void PictureBox::setLeft(float twips) {
    leftTwips_ = twips;
    place();
}

void PictureBox::setTop(float twips) {
    topTwips_ = twips;
    place();
}

void PictureBox::place() {
    move(twipsToWholePixels(leftTwips_ * zoom_.factor()), twipsToWholePixels(topTwips_ * zoom_.factor()));
}

float PictureBox::widthTwips() const { return float(pixelsToTwips(surface().width() + 2 * kBorder)); }
float PictureBox::heightTwips() const { return float(pixelsToTwips(surface().height() + 2 * kBorder)); }

void PictureBox::setSizeTwips(float width, float height) {
    const int outerWidth = std::max(2 * kBorder, twipsToWholePixels(width));
    const int outerHeight = std::max(2 * kBorder, twipsToWholePixels(height));
    content_.image = Surface(outerWidth - 2 * kBorder, outerHeight - 2 * kBorder);
    content_.sharesPicture = false;
    playOnBackground(content_);
    composeOnBackground(content_.shown(), resolved(backColor_), content_.image);
    fitToImage();
}

void PictureBox::previewLine(float x1, float y1, float x2, float y2, std::optional<Colour> colour,
                             LineShape shape) {
    overlay_.showPreview(lineCall(x1, y1, x2, y2, colour, shape));
}

void PictureBox::previewCircle(float x, float y, float radius, std::optional<Colour> colour) {
    overlay_.showPreview(circleCall(x, y, radius, colour));
}

void PictureBox::clearPreview() { overlay_.showPreview(std::nullopt); }

void PictureBox::showFirstLook(const QImage& corner, QPointF landing) {
    const QPoint landed(twipsToWholePixels(float(landing.x()) * zoom_.factor()),
                        twipsToWholePixels(float(landing.y()) * zoom_.factor()));
    overlay_.showFirstLook(corner, landed - pos());
}

void PictureBox::clearFirstLook() { overlay_.clearFirstLook(); }

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintPixelBorder(painter, rect(), palette().color(QPalette::WindowText));
    if (surface().isEmpty()) return;
    // Only the exposed parts are drawn, each apart, so that two distant parts cost only their own pixels.
    const QRect drawingArea(QPoint(kBorder, kBorder), shownSize());
    for (const QRect& exposed : event->region()) {
        const QRect part = exposed.intersected(drawingArea);
        if (part.isEmpty()) continue;
        if (zoom_.magnifies())
            paintImagePart(painter, part);
        else
            paintReducedPart(painter, part);
    }
    overlay_.paintFirstLook(painter, event->region().intersected(drawingArea), QPoint(kBorder, kBorder),
                            zoom_);
}

// At 1 or more each image pixel is a block of the level's size, scaled without smoothing.
void PictureBox::paintImagePart(QPainter& painter, const QRect& part) {
    const QRect pixels = pixelsUnder(part);
    if (pixels.isEmpty()) return;
    const QRect target = shownRect({pixels.x(), pixels.y(), pixels.width(), pixels.height()});
    overlay_.paintPixels(painter, surface(), pixels, target);
}

// Below 1 the screen shows the averaged tiles of the reduced view.
void PictureBox::paintReducedPart(QPainter& painter, const QRect& part) {
    constexpr int kTile = ReducedView::kTile;
    const QRect screen = part.translated(-kBorder, -kBorder);
    for (int row = screen.top() / kTile; row <= screen.bottom() / kTile; ++row)
        for (int column = screen.left() / kTile; column <= screen.right() / kTile; ++column) {
            const QPoint origin(column * kTile, row * kTile);
            overlay_.paintTile(painter, reduced_.tile(surface(), column, row), origin,
                               origin + QPoint(kBorder, kBorder), zoom_);
        }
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
    // The screen pixel under the pointer, then the image pixel that it shows at the zoom; at 1 or more
    // the pointer's own fraction of a pixel decides, as a block holds several device pixels.
    if (zoom_.magnifies())
        return {std::floor((at.x() - kBorder) / zoom_.factor()),
                std::floor((at.y() - kBorder) / zoom_.factor())};
    return {double(zoom_.pixelAt(std::int64_t(std::floor(at.x())) - kBorder)),
            double(zoom_.pixelAt(std::int64_t(std::floor(at.y())) - kBorder))};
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

void PictureBox::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A notch is 120 eighths of a degree; touchpads send parts of one, kept until they make a whole.
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / 120;
    wheelEighths_ -= notches * 120;
    event->accept();
    if (notches == 0) return;
    const QPointF at = event->position();
    const QPointF pixel = zoom_.magnifies() ? (at - QPointF(kBorder, kBorder)) / zoom_.factor()
                                            : QPointF(double(zoom_.pixelAt(std::int64_t(at.x()) - kBorder)),
                                                      double(zoom_.pixelAt(std::int64_t(at.y()) - kBorder)));
    emit zoomWheel(notches, float(std::floor(pixel.x())), float(std::floor(pixel.y())),
                   mapToParent(at.toPoint()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = canvasPixelAt(*event, NativePointer::Kind::Release);
    emit mouseUp(buttonBit(event->button()), shiftState(event->modifiers()), float(at.x()), float(at.y()));
    closeStep();
}

}  // namespace lumbra
