#include "shell/Placement.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/Twips.h"

namespace lumbra {

namespace {

// The window manager's frame as the window itself last heard of it. QWidget keeps a copy of its own
// that can lag behind on X11, and then its frame geometry and its moves are off by the frame.
QMargins frameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// On X11 a window's outer size is right only once the window manager has mapped and framed it.
bool isFramed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins margins = frameMargins(window);
    return handle != nullptr && handle->isExposed() && !margins.isNull() && margins.left() >= 0 &&
           margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
}

}  // namespace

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
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(corner);
    else
        window.move(corner);
}

void whenFrameKnown(QWidget& window, std::function<void()> then) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || isFramed(window)) {
        then();
        return;
    }
    // Poll briefly: a desktop without a window manager never frames the window, and then it is placed as it
    // is.
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &window, then, triesLeft = 100]() mutable {
        if (!isFramed(window) && --triesLeft > 0) return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start(10);
}

}  // namespace lumbra
