// ManagedWindowPlaces: the toolkit knows where each of the application's
// windows stands once a reparenting window manager has placed it.
//
// Such a manager maps a window inside a frame of its own: it reparents the
// window into the frame, then moves the frame where the window goes, then
// maps it. The toolkit asks the X server where a window stands whenever it
// hears of a change of its own; asked between the reparenting and the frame's
// move, the server answers with the frame's first place (the screen's corner),
// and nothing tells the toolkit otherwise when the window then stands where
// it asked to be. Every place computed from the window (a drop-down under its
// box, a menu under its button, a dialog centred on it) is then off by the
// window's distance from that corner.
//
// Once the manager maps a framed window (or frames it anew), this asks the
// server where it stands and, when the toolkit believes otherwise, tells the
// toolkit as a window manager does (a synthetic ConfigureNotify, which the
// toolkit takes as it is). A window without a frame is left alone: the
// toolkit's own reading of its place cannot go stale.
//
// Install once, after the application exists; only under the xcb platform
// (elsewhere nothing happens). Main thread.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

#include <cstdint>

class ManagedWindowPlaces : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    // Installs one for the application's lifetime, under xcb only.
    static void installForApplication();

    ~ManagedWindowPlaces() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

  private:
    ManagedWindowPlaces();

    // Tells the toolkit where `window` stands when it believes otherwise.
    void settle(uint32_t window);

    // The application's windows that stand in a frame of the window manager.
    QSet<uint32_t> m_framed;
};
