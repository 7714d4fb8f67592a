#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>

namespace lumbra {

// The window manager's frame: on X11 as the window manager says it at this moment (its frame extents),
// elsewhere as the window itself last heard of it. QWidget keeps a copy of its own that can lag behind on
// X11, and then its frame geometry and its moves are off by the frame.
QMargins frameMargins(const QWidget& window);

// Runs `then` once the window manager's frame is known: at once where there is no frame to wait for or
// where the window manager tells it before the window is mapped (then the window can be placed before it
// first shows), otherwise once the window manager has framed the window.
void whenFrameKnown(QWidget& window, std::function<void()> then);

// Moves the window so that its frame is centred over the frame of `over`'s window, as far as whole pixels
// allow, keeping its size.
void centreOverWindow(QWidget& window, const QWidget& over);

}  // namespace lumbra
