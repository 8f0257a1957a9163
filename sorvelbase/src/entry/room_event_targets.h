// The objects a top module created and hands room events to: guarded
// pointers, each object once, in the order of adding. Owns nothing; an
// object destroyed elsewhere simply receives nothing more. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class TInRoomEvent;

class TRoomEventTargets {
  public:
    // False for a null object or one already listed.
    bool add(QObject* object);
    // False when the object was not listed.
    bool remove(QObject* object);
    // A posted copy of the event (normal priority) to every live object, in
    // list order; each receives it from the event loop.
    void post(const TInRoomEvent& event) const;
    // Schedules every live object for deletion and empties the list.
    void deleteAllLater();

    QList<QPointer<QObject>> objects() const { return m_objects; }

  private:
    QList<QPointer<QObject>> m_objects;
};
