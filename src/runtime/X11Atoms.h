#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace lumbra {

// The X atom of this name, made if the server has none yet; XCB_ATOM_NONE when the server does not answer.
std::uint32_t atomNamed(xcb_connection_t* connection, const char* name);

}  // namespace lumbra
