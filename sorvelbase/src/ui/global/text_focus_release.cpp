#include "ui/global/text_focus_release.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TextFocusRelease::TextFocusRelease(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

void TextFocusRelease::keepWithin(QWidget* area) {
    if (area != nullptr && !m_kept.contains(area))
        m_kept.append(area);
}

bool TextFocusRelease::kept(const QWidget* pressed) const {
    for (const QPointer<QWidget>& area : m_kept) {
        if (area != nullptr && area->isAncestorOf(pressed))
            return true;
    }
    return false;
}

bool TextFocusRelease::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous on its way to the widget under the pointer only, not
    // passed on to its parents.
    if (event->type() != QEvent::MouseButtonPress || !event->spontaneous() ||
        !watched->isWidgetType())
        return false;
    const auto* pressed = static_cast<QWidget*>(watched);
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !focus->testAttribute(Qt::WA_InputMethodEnabled) ||
        pressed->window() != m_window || focus->window() != m_window)
        return false;
    // The toolkit has given the focus to what the press takes it to by now
    // (a widget is its own ancestor here).
    if (focus->isAncestorOf(pressed) || kept(pressed))
        return false;
    m_window->setFocus(Qt::MouseFocusReason);
    return false;
}
