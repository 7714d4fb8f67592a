/*
 * Records when chosen windows are mapped and unmapped, over an X connection of its own. The
 * constructor subscribes to each window, the server's events then wait in the connection, and seen
 * moves them into a history that only grows. The queries go through seen first, so they answer
 * from the whole history and not just from the newest events.
 */
#include "MapEvents.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace lumbra::e2e {

MapEvents::MapEvents(const QProcessEnvironment& environment, std::initializer_list<WindowId> windows)
    : connection_(
          xcb_connect(environment.value(QStringLiteral("DISPLAY")).toLocal8Bit().constData(), nullptr)) {
    if (xcb_connection_has_error(connection_)) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here by hand.
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server to watch its windows");
    }
    // Selected on the window itself, not on its parent, so its events arrive even when it sits
    // inside a window manager's frame.
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (const WindowId window : windows) {
        // Checked, so that the watch is in place once the constructor returns.
        const xcb_void_cookie_t asked =
            xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &structure);
        // Null when the server accepted the request; otherwise a malloc'd error, which the deleter
        // frees on the throwing path too.
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection_, asked), &std::free);
        if (error) {
            xcb_disconnect(connection_);
            throw std::runtime_error("cannot watch window " + std::to_string(window));
        }
    }
}

MapEvents::~MapEvents() { xcb_disconnect(connection_); }

const std::vector<MapEvent>& MapEvents::seen() {
    // Polling does not block: the loop ends once no event is at hand, so a caller expecting a
    // change has to ask again.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks an event another client sent; the window manager's own unmaps come from the
        // server.
        switch (event->response_type & 0x7F) {
            case XCB_MAP_NOTIFY:
                seen_.push_back({reinterpret_cast<xcb_map_notify_event_t*>(event)->window, true});
                break;
            case XCB_UNMAP_NOTIFY:
                seen_.push_back({reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window, false});
                break;
            default:
                break;
        }
        std::free(event);
    }
    return seen_;
}

bool MapEvents::wasUnmapped(WindowId window) {
    const std::vector<MapEvent>& events = seen();
    // One unmap anywhere in the history is enough, even if the window has been mapped again since.
    return std::any_of(events.begin(), events.end(),
                       [window](const MapEvent& event) { return event.window == window && !event.mapped; });
}

bool MapEvents::cameBack(WindowId window) {
    const std::vector<MapEvent>& events = seen();
    const auto last = std::find_if(events.rbegin(), events.rend(),
                                   [window](const MapEvent& event) { return event.window == window; });
    return wasUnmapped(window) && last->mapped;
}

}  // namespace lumbra::e2e
