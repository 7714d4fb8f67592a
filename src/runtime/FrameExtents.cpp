#include "runtime/FrameExtents.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <cstdlib>

#include "runtime/X11Atoms.h"

namespace lumbra {
namespace {

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms of the frame, asked for once: each placement and each look at the frame would otherwise wait for
// the server to name them again. Used on the GUI thread only.
struct FrameAtoms {
    xcb_atom_t supported, request, extents;
};

const FrameAtoms& frameAtoms(xcb_connection_t* connection) {
    static xcb_connection_t* askedOf = nullptr;
    static FrameAtoms atoms{};
    if (askedOf != connection || atoms.extents == XCB_ATOM_NONE) {
        atoms = {atomNamed(connection, "_NET_SUPPORTED"), atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS"),
                 atomNamed(connection, "_NET_FRAME_EXTENTS")};
        askedOf = connection;
    }
    return atoms;
}

// The four numbers of the property, left, right, top and bottom, in the screen's pixels.
std::optional<QMargins> extentsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> margins;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        margins = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    std::free(reply);
    return margins;
}

bool supportedByTheWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t supported,
                                 xcb_atom_t request) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = atoms[i] == request;
    }
    std::free(reply);
    return found;
}

// The window manager answers within a few milliseconds when it answers at all; a window manager that is busy
// is not waited for long, and the window is then placed once it has been framed. The property is looked at
// often, so that the wait ends soon after the answer.
constexpr qint64 kLongestWaitMs = 50;
constexpr unsigned long kMicrosecondsBetweenLooks = 100;

}  // namespace

std::optional<QMargins> frameExtents(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const std::optional<QMargins> native =
        extentsOf(connection, xcb_window_t(window.winId()), frameAtoms(connection).extents);
    if (!native) return std::nullopt;
    // The window's pixels are the screen's divided by Qt's scale.
    const qreal scale = window.windowHandle() != nullptr ? window.windowHandle()->devicePixelRatio() : 1.0;
    const auto scaled = [scale](int side) { return int(std::lround(side / scale)); };
    return QMargins(scaled(native->left()), scaled(native->top()), scaled(native->right()),
                    scaled(native->bottom()));
}

bool askForFrameExtents(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) return false;
    const auto id = xcb_window_t(window.winId());  // made now if it was not yet, and not mapped
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const FrameAtoms& atoms = frameAtoms(connection);
    if (!supportedByTheWindowManager(connection, root, atoms.supported, atoms.request)) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atoms.request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

bool frameKnownBeforeMapping(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t extents = frameAtoms(connection).extents;
    // Asked early, the window manager has often answered already.
    if (extentsOf(connection, id, extents)) return true;
    if (!askForFrameExtents(window)) return false;
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(kLongestWaitMs)) {
        if (extentsOf(connection, id, extents)) return true;
        QThread::usleep(kMicrosecondsBetweenLooks);
    }
    return false;
}

}  // namespace lumbra
