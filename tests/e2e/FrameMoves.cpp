/*
 * Follows a display's top-level windows over an X connection of its own, subscribed in the
 * constructor and closed in the destructor. Events pile up there until frameOf drains them in one
 * pass, keeping corners and moves by window, since only a reparent event tells which window is the
 * client's frame. Those maps last for one call and the events read are gone, so a later call
 * answers from newer events alone.
 */
#include "FrameMoves.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

namespace lumbra::e2e {

FrameMoves::FrameMoves(const QProcessEnvironment& environment) {
    const QByteArray display = environment.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    connection_ = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("no X display to listen to");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Set on the root, this mask reports its direct children being created, configured, mapped and
    // reparented.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t listening =
        xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &mask);
    // The check waits for the server's answer, so the subscription is in place before the
    // constructor returns.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, listening)) {
        std::free(error);
        throw std::runtime_error("cannot listen to the root window");
    }
}

FrameMoves::~FrameMoves() { xcb_disconnect(connection_); }

// The events wait in the connection's queue until read: they are read now, in the order the server sent
// them, the frame's corner followed from its creation on.
FrameMoves::Seen FrameMoves::frameOf(WindowId client) {
    std::map<xcb_window_t, QPoint> corners;
    std::map<xcb_window_t, Seen> seen;
    std::optional<xcb_window_t> frame;
    xcb_get_input_focus_reply_t* synced =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    std::free(synced);  // a round trip: every event sent before it is in the queue
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & 0x7F) {
            case XCB_CREATE_NOTIFY: {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                corners[created->window] = QPoint(created->x, created->y);
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                const QPoint corner(configured->x, configured->y);
                Seen& window = seen[configured->window];
                // A configure that keeps the corner, such as a plain resize, is no move. Created
                // at 0,0, configured to 100,80, mapped, then configured to 120,80: mappedAt is
                // 100,80 and movedTo holds just 120,80.
                if (window.mappedAt && corner != corners[configured->window])
                    window.movedTo.push_back(corner);
                corners[configured->window] = corner;
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                Seen& window = seen[mapped->window];
                if (!window.mappedAt) window.mappedAt = corners[mapped->window];
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                const auto* reparented = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
                if (reparented->window == client) frame = reparented->parent;
                break;
            }
            default:
                break;
        }
        std::free(event);
    }
    // Without a reparent of the client among the events read, the result is empty: no mappedAt, no
    // moves.
    return frame ? seen[*frame] : Seen{};
}

}  // namespace lumbra::e2e
