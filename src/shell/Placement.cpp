#include "shell/Placement.h"

#include <QWindow>
#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/FrameExtents.h"
#include "runtime/RuntimeError.h"
#include "runtime/Twips.h"
#include "runtime/WindowFrame.h"

namespace lumbra {

QSizeF outerSizeTwips(const QWidget& window) {
    const QSize outer = window.size().grownBy(frameMargins(window));
    return {float(pixelsToTwips(outer.width())), float(pixelsToTwips(outer.height()))};
}

QPointF placementOnScreen(QSizeF screen, QSizeF outer) {
    const float left = float((float(screen.width()) - float(outer.width())) / 29.0);
    const float top = float((float(screen.height()) - float(outer.height())) / 29.0);
    return {left, top};
}

QPointF centredOnScreen(QSizeF screen, QSizeF outer) {
    const std::int32_t freeWidth = toInt32(float(screen.width()) - float(outer.width()));
    const std::int32_t freeHeight = toInt32(float(screen.height()) - float(outer.height()));
    return {double(freeWidth / 2), double(freeHeight / 2)};
}

void moveWindowTwips(QWidget& window, double leftTwips, double topTwips) {
    if (window.isMinimized()) raiseError(kCannotMoveMinimisedForm);
    const QPoint corner(int(std::nearbyint(twipsToPixels(leftTwips))),
                        int(std::nearbyint(twipsToPixels(topTwips))));
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        window.move(corner);
        return;
    }
    // On X11 the window is placed by its client area, from the frame's corner and the frame that the window
    // manager names: Qt's own frame position uses the frame as Qt last heard of it, and before the first
    // mapping it has heard of none.
    if (const std::optional<QMargins> frame = frameExtents(window))
        handle->setPosition(corner + QPoint(frame->left(), frame->top()));
    else
        handle->setFramePosition(corner);
}

}  // namespace lumbra
