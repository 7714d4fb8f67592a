#include "runtime/WindowFrame.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "runtime/FrameExtents.h"

namespace lumbra {
namespace {

// On X11 a window's outer size is right only once the window manager has mapped and framed it.
bool isFramed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins margins = frameMargins(window);
    return handle != nullptr && handle->isExposed() && !margins.isNull() && margins.left() >= 0 &&
           margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
}

// The window's outer rectangle on the screen, frame and title bar included.
QRect outerGeometry(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameGeometry() : window.frameGeometry();
}

}  // namespace

QMargins frameMargins(const QWidget& window) {
    if (const std::optional<QMargins> extents = frameExtents(window)) return *extents;
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void whenFrameKnown(QWidget& window, std::function<void()> then) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || isFramed(window) ||
        frameKnownBeforeMapping(window)) {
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

void centreOverWindow(QWidget& window, const QWidget& over) {
    const QRect under = outerGeometry(*over.window());
    const QMargins frame = frameMargins(window);
    const QSize outer = window.size().grownBy(frame);
    const QPoint corner(under.left() + (under.width() - outer.width()) / 2,
                        under.top() + (under.height() - outer.height()) / 2);
    // Placed by its client area: for a box that Qt has placed once by itself, a frame position is taken
    // for the client's, and the box lands a title bar too high.
    const QPoint client = corner + QPoint(frame.left(), frame.top());
    if (QWindow* handle = window.windowHandle())
        handle->setPosition(client);
    else
        window.move(client);
}

}  // namespace lumbra
