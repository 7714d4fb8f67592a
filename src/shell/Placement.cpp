#include "shell/Placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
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

void whenFrameKnown(QWidget& window, std::function<void()> then) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window.frameGeometry() != window.geometry()) {
        then();
        return;
    }
    // Poll briefly: a desktop without a window manager never frames the window, and then it is placed as it is.
    auto* poll = new QTimer(&window);
    QPointer<QWidget> watched(&window);
    auto triesLeft = std::make_shared<int>(100);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, watched, then, triesLeft] {
        if (!watched) return;
        if (watched->frameGeometry() == watched->geometry() && --*triesLeft > 0) return;
        poll->deleteLater();
        poll->stop();
        then();
    });
    poll->start(10);
}

}  // namespace lumbra
