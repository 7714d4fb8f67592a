#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

namespace lumbra {

// The frame that the window manager puts around a top-level window on X11, as the window's
// _NET_FRAME_EXTENTS property says at this moment, in the window's own pixels; nothing where there is no
// such property (another platform, no window manager, or one that does not say).
std::optional<QMargins> frameExtents(const QWidget& window);

// Asks the window manager which frame it will put around the window, before the window is mapped
// (_NET_REQUEST_FRAME_EXTENTS), and goes on without waiting for the answer: asked as soon as the window
// has its final flags and size limits (the frame follows those and whether the window can be resized, not
// its size), the answer is there by the time the window is first shown. Makes the native window if it was
// not made yet. False on another platform, or under a window manager that does not take the request.
bool askForFrameExtents(QWidget& window);

// Whether the window manager has told the window's frame before the window is mapped: at once if it
// answered an earlier request, otherwise it is asked now and waited for a moment. False on another
// platform, under a window manager that does not take the request, or when no answer came.
bool frameKnownBeforeMapping(QWidget& window);

}  // namespace lumbra
