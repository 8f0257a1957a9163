// The atoms of names on the application's X server.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace kivo_x11 {

// XCB_ATOM_NONE where the server gives none (a connection gone).
inline xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace kivo_x11
