// The room's file and folder choosers open at a size where their places
// list, their columns and their buttons read whole: the toolkit's own size
// cuts the places' names and elides a file's size ("300…KiB") and date.
#pragma once

#include <QSize>

class QFileDialog;

namespace file_dialog_fit {

// The least size the choosers open at, within the screen's free area.
constexpr QSize kLeastSize(800, 520);

// Sizes `dialog`, its places list and its size and date columns, once,
// before it shows.
void fit(QFileDialog* dialog);

// From now on every file dialog of the application is fitted as it first
// shows, the toolkit's static choosers included. Main thread; once is enough.
void fitEveryChooser();

}  // namespace file_dialog_fit
