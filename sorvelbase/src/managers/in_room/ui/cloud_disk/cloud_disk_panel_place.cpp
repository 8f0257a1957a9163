#include "managers/in_room/ui/cloud_disk/cloud_disk_panel_place.h"

#include <QRect>
#include <QWidget>

#include "common/widgets/room_bars.h"

namespace cloud_disk_panel_place {

namespace {

constexpr int kMargin = 10;
// Object name of the shared page's close button.
constexpr char kShareClose[] = "btn_end_sharing";

}  // namespace

QRect placeIn(QWidget* panel, const QWidget* room) {
    QRect place = room_bars::panelPlace(panel, room, kMargin);
    for (const QWidget* close : room->findChildren<QWidget*>(QString::fromLatin1(kShareClose))) {
        if (!close->isVisible() || close->window() != room->window())
            continue;
        const QRect button(close->mapTo(room, QPoint(0, 0)), close->size());
        if (place.intersects(button.adjusted(-kMargin, -kMargin, kMargin, kMargin)))
            place.moveRight(button.left() - kMargin - 1);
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
