// The frame that the settings windows share: a title bar with the title
// centred and a close button at the right, and the white body set into the
// window with room for its shadow all round. Main thread only.
#pragma once

#include <QString>

class KivoToolButton;
class KivoWindow;
class QWidget;

// Lays out `bar` with a centred "title_label" showing `title` and an 18 px
// "close_button"; returns the button (the caller decides what it does).
KivoToolButton* setupSettingsTitleBar(QWidget* bar, const QString& title);

// Makes `body` the window's content inside the shadow's margin and gives the
// window its shadow.
void setupShadowedBody(KivoWindow* window, QWidget* body);
