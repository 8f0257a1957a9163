// The frame that the settings windows share: a title bar with the title
// centred and a close button at the right, and the white body set into the
// window with room for its shadow all round. Main thread only.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class KivoToolButton;
class KivoWindow;
class QWidget;

// Lays out `bar` with a centred "title_label" showing `title` and an 18 px
// "close_button"; returns the button (the caller decides what it does).
KivoToolButton* setupSettingsTitleBar(QWidget* bar, const QString& title);

// Makes `body` the window's content inside the shadow's margin and gives the
// window its shadow. The window's fixed size, set before, is the one with the
// shadow; where none can be drawn the window is the body alone.
void setupShadowedBody(KivoWindow* window, QWidget* body);

// How far the window's top-left lies inside that of its size with the
// shadow: zero where the shadow is drawn.
QPoint shadowInset(const QWidget* window, QSize shadowed);
