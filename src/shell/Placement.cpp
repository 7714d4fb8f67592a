#include "shell/Placement.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/Twips.h"

namespace lumbra {

QSizeF outerSizeTwips(const QWidget& window) {
    const QSize outer = window.frameGeometry().size();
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
    window.move(int(std::nearbyint(twipsToPixels(leftTwips))), int(std::nearbyint(twipsToPixels(topTwips))));
}

namespace {

// On X11 a window's outer size is right only once the window manager has mapped and framed it; a move
// made before that lands off by the frame.
bool isFramed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed() && window.frameGeometry() != window.geometry();
}

}  // namespace

void whenFrameKnown(QWidget& window, std::function<void()> then) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || isFramed(window)) {
        then();
        return;
    }
    // Poll briefly: a desktop without a window manager never frames the window, and then it is placed as it is.
    auto* poll = new QTimer(&window);
    auto triesLeft = std::make_shared<int>(100);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &window, then, triesLeft] {
        if (!isFramed(window) && --*triesLeft > 0) return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start(10);
}

}  // namespace lumbra
