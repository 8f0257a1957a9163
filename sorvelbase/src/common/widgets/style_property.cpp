#include "common/widgets/style_property.h"

#include <QStyle>
#include <QWidget>

namespace sorvel_style {

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (!widget)
        return;
    widget->setProperty(name, value);
    repolish(widget);
}

}  // namespace sorvel_style
