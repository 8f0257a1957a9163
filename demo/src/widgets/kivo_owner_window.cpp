/*
 * Puts an event filter on the owner's top-level window, in an object that hides the follower when
 * that window hides or is destroyed. The object has a fixed name, by which the next call finds and
 * deletes it before making another, so a follower has one owner at a time; a null owner just ends
 * the tie.
 */
#include "widgets/kivo_owner_window.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kivo_owner_window {

namespace {

const char kWatchName[] = "kivo_owner_watch";

// A child of the follower, so it goes with it; it watches the owner's window.
class OwnerWatch : public QObject {
  public:
    OwnerWatch(QWidget* follower, QWidget* owner) : QObject(follower), m_follower(follower) {
        setObjectName(QLatin1String(kWatchName));
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, this, [this] { hideFollower(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // spontaneous() is true for events that come from the window system, which tells a
        // minimise from a hide() or close() in the program.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            hideFollower();
        return QObject::eventFilter(watched, event);
    }

  private:
    void hideFollower() {
        if (!m_follower.isNull())
            m_follower->hide();
    }

    QPointer<QWidget> m_follower;
};

}  // namespace

void hideWithOwner(QWidget* follower, const QWidget* owner) {
    if (follower == nullptr)
        return;
    delete follower->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
    if (owner == nullptr)
        return;
    // The follower owns the new object as its parent, so no pointer is kept. window() is resolved
    // now: an owner moved into another window later is still followed through the old one.
    new OwnerWatch(follower, const_cast<QWidget*>(owner->window()));
}

}  // namespace kivo_owner_window
