/*
 * Looks up an X atom by name in one blocking round trip to the server.
 */
#include "runtime/X11Atoms.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace lumbra {

std::uint32_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    // Copied out before the reply, which xcb leaves to its caller, is freed.
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace lumbra
