#pragma once

#include <QPoint>
#include <QProcessEnvironment>
#include <optional>
#include <vector>

#include "Windows.h"

struct xcb_connection_t;

namespace lumbra::e2e {

// Where a top-level window's frame stood when the window manager first mapped it, and every place it was
// moved to after that, as the X server told them: heard from before the program starts, so that a window
// that shows somewhere and then jumps cannot hide it.
class FrameMoves {
public:
    // Starts listening to the screen's top-level windows on the session's display.
    explicit FrameMoves(const QProcessEnvironment& environment);
    ~FrameMoves();
    FrameMoves(const FrameMoves&) = delete;
    FrameMoves& operator=(const FrameMoves&) = delete;

    struct Seen {
        std::optional<QPoint> mappedAt;  // the frame's corner when it was mapped
        std::vector<QPoint> movedTo;     // its corner at each later move
    };
    // What was heard until now of the frame around the program's window `client`.
    Seen frameOf(WindowId client);

private:
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace lumbra::e2e
