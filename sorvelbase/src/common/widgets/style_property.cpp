/*
 * Makes a widget's look follow a changed property or theme sheet.
 */
#include "common/widgets/style_property.h"

#include <QStyle>
#include <QWidget>

#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel_style {

void repolish(QWidget* widget) {
    // Qt does not evaluate a sheet's property selectors again when a property changes, so the
    // style has to be taken off and applied anew.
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

void applyThemeSheet(QWidget* widget, const QString& key) {
    QString sheet;
    if (!KivoThemer::instance()->queryStyleSheet(key, sheet))
        return;
    widget->setStyleSheet(sheet);
    repolish(widget);
}

}  // namespace sorvel_style
