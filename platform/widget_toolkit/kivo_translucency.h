// Translucent top-level windows (rounded menus, drop-downs, dialogs) only
// look translucent where something blends them: on X11 a compositing
// manager. Without one the server shows their clear pixels as black, and
// dark items drawn on them vanish. The fallback shows such windows opaque
// (the palette's window colour behind their style sheet) while no
// compositing manager runs, and translucent again once one does.
//
// Main thread only; needs a QApplication.
#pragma once

#include <functional>

class QGraphicsEffect;
class QLayout;
class QObject;
class QWidget;

namespace kivo_translucency {

// Whether translucent windows are blended on the screen of `window` (the
// primary screen for null): on X11 whether a compositing manager runs;
// true on every other platform.
bool compositingActive(const QWidget* window = nullptr);

// Watches every window of the application from now on: one that asks for a
// translucent background (Qt::WA_TranslucentBackground) is shown opaque
// while compositingActive() is false. Installing twice is harmless.
void installFallback();

// Asks for a translucent background on the window `window` and installs the
// fallback, so that it is honoured only where it can be seen.
void requestTranslucentBackground(QWidget* window);

// Whether `window` asked for a translucent background, honoured or not.
bool asksTranslucentBackground(const QWidget* window);

// Runs `onChange(active)` whenever a compositing manager starts or stops
// (looked at once a second while anyone follows), until `context` is
// destroyed. The visible windows that ask for translucency are brought in
// line first. Nothing happens off the X server, where blending never stops.
void followCompositing(QObject* context, std::function<void(bool)> onChange);

// Gives `frame` (the layout that sets a window's body inside its shadow)
// `margin` on every side and turns `shadow` on while translucent windows are
// blended on the screen of `window`; neither while they are not, where the
// clear margin would show black. Follows a compositing manager that starts
// or stops; `fitted(margin)` runs after each fit (a window of fixed size
// takes its new size there). Installs the fallback. None of the pointers
// may be null; `frame` and `shadow` live as long as `window`.
void fitShadowMargin(QWidget* window, QLayout* frame, QGraphicsEffect* shadow, int margin,
                     std::function<void(int)> fitted = nullptr);

}  // namespace kivo_translucency
