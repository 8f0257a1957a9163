// Dynamic properties that style sheets select on: after a change the widget
// is unpolished, polished again and updated so the sheet applies at once.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace sorvel_style {

void repolish(QWidget* widget);
// Null widgets are ignored.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);
// Sets the theme's sheet of `key` on `widget` and re-polishes it; leaves
// the widget alone when the theme has none.
void applyThemeSheet(QWidget* widget, const QString& key);

}  // namespace sorvel_style
