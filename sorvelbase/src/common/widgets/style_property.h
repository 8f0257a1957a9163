// Dynamic properties that style sheets select on: after a change the widget
// is unpolished, polished again and updated so the sheet applies at once.
#pragma once

#include <QVariant>

class QWidget;

namespace sorvel_style {

void repolish(QWidget* widget);
// Null widgets are ignored.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

}  // namespace sorvel_style
