#include "managers/global/ui/tooltip/notice_obstacles.h"

#include <QWidget>

#include "common/widgets/room_bars.h"

#include "platform/widget_toolkit/kivo_title_bar.h"
#include "ui/global/t_main_window.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

bool shownIn(const QWidget* window, const QWidget* widget) {
    return widget != nullptr && widget->window() == window && widget->isVisible() &&
           !widget->visibleRegion().isEmpty();
}

QRect areaIn(const QWidget* window, const QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// What its parents leave of a widget on screen (not scrolled or cut away).
// Its own children count as the widget: a tile is covered whole by its
// opaque video, which leaves the tile itself no visible region of its own.
QRect shownAreaIn(const QWidget* window, const QWidget* widget) {
    if (widget->window() != window || !widget->isVisible())
        return QRect();
    QRect area = areaIn(window, widget);
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget())
        area &= areaIn(window, parent);
    return area;
}

void addShown(const QWidget* window,
              const QString& name,
              int clearance,
              QVector<kivo_notice_placement::Obstacle>* out) {
    for (const QWidget* widget : window->findChildren<QWidget*>(name)) {
        const QRect area = shownAreaIn(window, widget);
        if (!area.isEmpty())
            out->append({area, clearance});
    }
}

bool sharesSomething(const QWidget* window) {
    for (const QWidget* page : window->findChildren<QWidget*>(QStringLiteral("share_container"))) {
        if (shownIn(window, page))
            return true;
    }
    return false;
}

}  // namespace

QVector<kivo_notice_placement::Obstacle> roomNoticeObstacles(const QWidget* window) {
    QVector<kivo_notice_placement::Obstacle> obstacles;
    const auto* room = qobject_cast<const ui::TMainWindow*>(window);
    if (room == nullptr)
        return obstacles;
    // The bars end where the notice's own place begins: met edge to edge.
    const QWidget* title = room->titleBar();
    for (const QWidget* bar : {title, static_cast<const QWidget*>(room->topContainer()),
                               static_cast<const QWidget*>(room->bottomContainer())}) {
        if (shownIn(window, bar))
            obstacles.append({areaIn(window, bar), 0});
    }
    addShown(window, QStringLiteral("user_displayer"), kivo_notice_placement::kClearance,
             &obstacles);
    if (sharesSomething(window))
        addShown(window, QStringLiteral("video_cell"), 0, &obstacles);
    // A notice under an open panel (the member list, the cloud disk) would
    // be cut by it.
    for (const QRect& panel : room_bars::shownPanels(window))
        obstacles.append({panel, kivo_notice_placement::kClearance});
    return obstacles;
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
