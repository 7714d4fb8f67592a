/*
 * Takes CLIPBOARD requests out of the X11 event stream while mustWait_ says that their type is not
 * ready, and keeps byte copies of them in held_. release() puts the question again for each copy,
 * sends back those that may go and keeps the rest in their order. A request sent back passes
 * through nativeEventFilter once more and is judged afresh.
 */
#include "runtime/HeldSelectionRequests.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "runtime/X11Atoms.h"

namespace lumbra {

std::shared_ptr<HeldSelectionRequests> HeldSelectionRequests::installOnX11(MustWait mustWait) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    auto filter = std::make_shared<HeldSelectionRequests>(x11->connection(), std::move(mustWait));
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    return filter;
}

HeldSelectionRequests::HeldSelectionRequests(xcb_connection_t* connection, MustWait mustWait)
    : connection_(connection),
      mustWait_(std::move(mustWait)),
      clipboard_(atomNamed(connection, "CLIPBOARD")) {}

HeldSelectionRequests::~HeldSelectionRequests() {
    // The application may already be gone when the filter is destroyed; there is then nothing to
    // remove it from.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

QString HeldSelectionRequests::typeNamed(std::uint32_t atom) {
    // Each atom's name is asked of the server once, since that waits for a reply. A failed lookup
    // is remembered too, as an empty name.
    const auto known = names_.find(atom);
    if (known != names_.end()) return known->second;
    QString name;
    if (xcb_get_atom_name_reply_t* reply =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr)) {
        name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        std::free(reply);
    }
    return names_[atom] = name;
}

bool HeldSelectionRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent, so it is masked off: a request from release()
    // arrives as 0x9E and still matches 0x1E.
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if (request->selection != clipboard_ || request->property == XCB_ATOM_NONE) return false;
    if (!mustWait_(typeNamed(request->target))) return false;
    Event kept;
    // The event is only lent for this call, so its 32 bytes are copied before returning true stops
    // Qt from handling it.
    std::memcpy(kept.data(), message, kept.size());
    held_.push_back(kept);
    return true;
}

void HeldSelectionRequests::release() {
    std::vector<Event> waiting;
    for (Event& event : held_) {
        xcb_selection_request_event_t request;
        std::memcpy(&request, event.data(), sizeof request);
        if (mustWait_(typeNamed(request.target))) {
            waiting.push_back(event);
            continue;
        }
        // To the window that owns the selection, which is ours: X delivers it to us, its creator.
        xcb_send_event(connection_, 0, request.owner, XCB_EVENT_MASK_NO_EVENT, event.data());
    }
    held_ = std::move(waiting);
    xcb_flush(connection_);
}

}  // namespace lumbra
