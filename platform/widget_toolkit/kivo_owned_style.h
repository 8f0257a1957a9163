// A named Qt style (e.g. "Windows", whose drop-downs open as plain lists that
// a style sheet can draw) that belongs to the widget it styles. A widget does
// not own the style it is given, so a style made per widget and not parented
// to it lives on after the widget: one leak per room for every drop-down.
// Main thread.
#pragma once

class QString;
class QWidget;

namespace kivo_owned_style {

// Gives `widget` its own instance of the style named `name`; does nothing
// where Qt has no style of that name (the widget keeps the application's).
void give(QWidget* widget, const QString& name);

}  // namespace kivo_owned_style
