// The X server's key codes of key symbols, for tests that press keys
// through XTEST as a person would. Header-only: the program links
// xcb-keysyms.
#pragma once

#include <cstdlib>

#include <xcb/xcb_keysyms.h>

namespace kivo_testing {

// The first key code that types `sym`; 0 when the keyboard has none.
inline xcb_keycode_t keycodeOf(xcb_key_symbols_t* symbols, xcb_keysym_t sym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
    const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
    std::free(codes);
    return code;
}

}  // namespace kivo_testing
