#pragma once

#include <QProcessEnvironment>
#include <initializer_list>
#include <vector>

#include "Windows.h"

struct xcb_connection_t;

namespace lumbra::e2e {

struct MapEvent {
    WindowId window;
    bool mapped;  // false: unmapped, as the window manager does to a window it minimises
};

// The maps and unmaps of some windows, in the order the X server made them. The server queues each event
// for the watcher from the moment the watch exists, so a change undone at once is seen all the same,
// which reading a property after the action cannot promise.
class MapEvents {
public:
    MapEvents(const QProcessEnvironment& environment, std::initializer_list<WindowId> windows);
    MapEvents(const MapEvents&) = delete;
    MapEvents& operator=(const MapEvents&) = delete;
    ~MapEvents();

    // Everything seen so far, oldest first.
    const std::vector<MapEvent>& seen();
    bool wasUnmapped(WindowId window);
    // Unmapped at some point and mapped again since.
    bool cameBack(WindowId window);

private:
    xcb_connection_t* connection_;
    std::vector<MapEvent> seen_;
};

}  // namespace lumbra::e2e
