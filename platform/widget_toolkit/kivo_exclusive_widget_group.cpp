/*
 * Filters the events of its members, so whichever code shows one, the others are hidden in
 * response.
 */
#include "platform/widget_toolkit/kivo_exclusive_widget_group.h"

#include <QEvent>

KivoExclusiveWidgetGroup::KivoExclusiveWidgetGroup(QObject* parent) : QObject(parent) {}

KivoExclusiveWidgetGroup::~KivoExclusiveWidgetGroup() = default;

void KivoExclusiveWidgetGroup::addWidget(QWidget* widget) {
    if (widget == nullptr || m_widgets.contains(widget))
        return;
    m_widgets << widget;
    widget->installEventFilter(this);
}

QWidget* KivoExclusiveWidgetGroup::visibleWidget() const {
    for (const QPointer<QWidget>& widget : m_widgets) {
        // Tests the widget's own hidden flag, so a member counts even while its parent is not on
        // the screen.
        if (widget != nullptr && !widget->isHidden())
            return widget;
    }
    return nullptr;
}

bool KivoExclusiveWidgetGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        for (const QPointer<QWidget>& widget : m_widgets) {
            // Destroyed members stay in the list as null pointers and are skipped.
            if (widget != nullptr && widget != watched)
                widget->hide();
        }
    }
    return QObject::eventFilter(watched, event);
}
