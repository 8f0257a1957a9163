/*
 * Creates a fresh style object on each call and parents it to the widget, which then deletes it.
 */
#include "platform/widget_toolkit/kivo_owned_style.h"

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace kivo_owned_style {

void give(QWidget* widget, const QString& name) {
    if (widget == nullptr)
        return;
    if (QStyle* style = QStyleFactory::create(name)) {
        style->setParent(widget);
        widget->setStyle(style);
    }
}

}  // namespace kivo_owned_style
