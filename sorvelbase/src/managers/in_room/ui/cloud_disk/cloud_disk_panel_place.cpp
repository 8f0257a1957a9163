#include "managers/in_room/ui/cloud_disk/cloud_disk_panel_place.h"

#include <QRect>
#include <QWidget>

#include "common/widgets/room_bars.h"

namespace cloud_disk_panel_place {

namespace {

constexpr int kMargin = 10;
// What the panel leaves reachable beside it: the shared page's close button
// and the board's tool column (a large class has the column without the
// button).
constexpr const char* kKeptClear[] = {"btn_end_sharing", "canvas_tool"};

}  // namespace

QRect placeIn(QWidget* panel, const QWidget* room) {
    QRect place = room_bars::panelPlace(panel, room, kMargin);
    for (const char* name : kKeptClear) {
        for (const QWidget* kept : room->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (!kept->isVisible() || kept->window() != room->window())
                continue;
            const QRect area(kept->mapTo(room, QPoint(0, 0)), kept->size());
            if (place.intersects(area.adjusted(-kMargin, -kMargin, kMargin, kMargin)))
                place.moveRight(area.left() - kMargin - 1);
        }
    }
    if (place.left() < 0)
        place.moveLeft(0);
    return place;
}

void showIn(QWidget* panel, QWidget* room) {
    if (panel->parentWidget() != room)
        panel->setParent(room);
    room_bars::followResizes(panel, room, placeIn);
    room_bars::putPanel(panel, placeIn(panel, room));
    panel->show();
    // Over the member list or any other panel opened before it.
    panel->raise();
}

}  // namespace cloud_disk_panel_place
