#include "shell/Placement.h"

#include <QWindow>
#include <cmath>

#include "runtime/Conversions.h"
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
    // Placed by its client area, the frame's corner and the frame as the window manager says it: Qt's own
    // frame position uses a frame it may not have heard of yet (before the first mapping it has none).
    const QMargins frame = frameMargins(window);
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    if (QWindow* handle = window.windowHandle())
        handle->setPosition(client);
    else
        window.move(client);
}

}  // namespace lumbra
