/*
 * Filters the events of one view and, when its window is activated, passes an activation on to the
 * visible top-level items of its scene and to the scenes of the views embedded in its proxy
 * widgets. The view is held weakly, so either object may be destroyed first.
 */
#include "common/widgets/qt_bug_nested_scene_input_method.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

QtBugNestedSceneInputMethod::QtBugNestedSceneInputMethod(QGraphicsView* view, QObject* parent)
    : QObject(parent), m_view(view) {
    if (view != nullptr)
        view->installEventFilter(this);
}

QtBugNestedSceneInputMethod::~QtBugNestedSceneInputMethod() {
    if (!m_view.isNull())
        m_view->removeEventFilter(this);
}

bool QtBugNestedSceneInputMethod::eventFilter(QObject* watched, QEvent* event) {
    if (m_view.isNull() || watched != m_view || event->type() != QEvent::WindowActivate)
        return false;
    QGraphicsScene* scene = m_view->scene();
    if (scene == nullptr)
        return false;
    QEvent activate(QEvent::WindowActivate);
    for (QGraphicsItem* item : scene->items(Qt::DescendingOrder)) {
        if (item->isVisible() && !item->isPanel() && item->parentItem() == nullptr)
            scene->sendEvent(item, &activate);
        auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
        if (proxy == nullptr || proxy->widget() == nullptr)
            continue;
        // findChildren leaves out the widget it is called on, so a proxy whose own widget is a
        // graphics view is added separately below.
        QList<QGraphicsView*> views = proxy->widget()->findChildren<QGraphicsView*>();
        if (auto* embedded = qobject_cast<QGraphicsView*>(proxy->widget()))
            views.prepend(embedded);
        for (QGraphicsView* inner : views) {
            if (inner->scene() != nullptr)
                QCoreApplication::sendEvent(inner->scene(), &activate);
        }
    }
    // The view still has to handle the activation itself.
    return false;
}
