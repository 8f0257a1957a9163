// A small window that floats over a window of ours (a notice, a hover bar,
// a tip), as such windows are in any desktop program: owned by that window
// (transient for it, so the window manager keeps it with its owner and task
// bars leave it out), stacked with its owner, never above another program's
// window raised over its owner, and never taking the keyboard focus or the
// activation when it shows. A tool tip's window would do none of that: the
// window manager never sees it, and it lies over every program's windows
// for as long as it is shown. Header-only, so that the demo and the in-room
// library own their floats alike. Main thread.
#pragma once

#include <QWidget>

namespace kivo_owned_float {

// The window flags of a float owned by its parent widget's window.
inline Qt::WindowFlags flags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
           Qt::WindowDoesNotAcceptFocus;
}

// Makes `floating` such a window, owned by `owner`'s window (its parent
// widget when `owner` is null). Call before it first shows.
inline void own(QWidget* floating, QWidget* owner = nullptr) {
    if (owner != nullptr && floating->parentWidget() != owner->window())
        floating->setParent(owner->window());
    floating->setWindowFlags(flags());
    floating->setAttribute(Qt::WA_ShowWithoutActivating);
    floating->setAttribute(Qt::WA_X11DoNotAcceptFocus);
}

}  // namespace kivo_owned_float
