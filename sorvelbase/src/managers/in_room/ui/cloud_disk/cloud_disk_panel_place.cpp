#include "managers/in_room/ui/cloud_disk/cloud_disk_panel_place.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "common/widgets/room_bars.h"

namespace cloud_disk_panel_place {

namespace {

constexpr int kMargin = 10;
// Object name of the shared page's close button.
constexpr char kShareClose[] = "btn_end_sharing";

// Places its panel again when the room window holding it is resized; a
// child of the panel, so it ends with it.
class ResizeFollower : public QObject {
  public:
    explicit ResizeFollower(QWidget* panel) : QObject(panel), m_panel(panel) {}

    void follow(QWidget* room) {
        if (m_room == room)
            return;
        if (!m_room.isNull())
            m_room->removeEventFilter(this);
        m_room = room;
        room->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once the window's layouts have moved the share's close too.
        if (event->type() == QEvent::Resize && watched == m_room)
            QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    void place() {
        if (!m_room.isNull() && m_panel->parentWidget() == m_room && m_panel->isVisible())
            room_bars::putPanel(m_panel, placeIn(m_panel, m_room));
    }

    QWidget* m_panel;
    QPointer<QWidget> m_room;
};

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
    // No meta-object of its own: found by its type among the panel's children.
    ResizeFollower* follower = nullptr;
    for (QObject* child : panel->children()) {
        if ((follower = dynamic_cast<ResizeFollower*>(child)) != nullptr)
            break;
    }
    if (follower == nullptr)
        follower = new ResizeFollower(panel);
    follower->follow(room);
    room_bars::putPanel(panel, placeIn(panel, room));
    panel->show();
    // Over the member list or any other panel opened before it.
    panel->raise();
}

}  // namespace cloud_disk_panel_place
