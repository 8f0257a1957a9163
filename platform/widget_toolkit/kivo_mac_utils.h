// Native-window facts the in-room UI asks the toolkit for, as the desktop
// platform gives them: the window number of a widget's window, whether
// window thumbnails may be captured, and keeping a window out of screen
// captures. Main thread only.
#pragma once

#include <functional>

#include <QtGlobal>

class QWidget;

class KivoMacUtils {
  public:
    // The native window number of `widget`'s window (its low 32 bits, as
    // the capture library takes them); 0 for null. Makes the native window
    // when it does not exist yet.
    static quint32 getNSWindowId(QWidget* widget);

    // Whether window thumbnails may be captured. `prompt` lets the system
    // ask the user where it has such a prompt; X11 has none and always
    // allows.
    static bool requestThumbnailPermission(bool prompt);
    // Tests: answer through `answer` in place of the platform; an empty
    // function ends that.
    static void setThumbnailPermissionOverride(std::function<bool(bool prompt)> answer);

    // Keeps `widget`'s window out of every screen capture until the widget
    // goes (its native window marked with the capture library; a new native
    // window is marked in its place). Clearing the capture's excluded
    // windows keeps the mark. Null is ignored; a second call adds nothing.
    static void setSharingTypeNone(QWidget* widget);
};
