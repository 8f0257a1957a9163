// The room's mark of the keyboard focus: a rounded ring in the room's blue,
// lined inside with white, around a control that the keyboard (Tab,
// Backtab, a shortcut) gave the focus: Qt's keyboard-focus flag of the
// window, so a control focused by a click or on activation shows none.
// Main thread; call at the end of the control's paint event.
#pragma once

class QWidget;

namespace kivo_focus_ring {

// Whether `control` has the focus and its window was last moved by keys.
bool shows(const QWidget& control);
// Draws the ring on `control` when shows() holds.
void paint(QWidget* control);
// For a control whose own paint event draws no ring (a push button of a
// sheet): a see-through layer over it draws the ring. Once a control.
void drawOver(QWidget* control);

}  // namespace kivo_focus_ring
