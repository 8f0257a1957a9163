// Tracks the two parts of a member list's initial load (the
// attendee list and the local user's own record) and reports once both have
// answered: finished(true) when both succeeded. Main thread.
#pragma once

#include <QMap>
#include <QObject>
#include <QVector>

namespace sorvel {
namespace services {

class TMeetingMemberListItemInitHelper : public QObject {
    Q_OBJECT
  public:
    enum PendingInitItem { kInitList = 0, kInitCurrentMember = 1 };
    Q_ENUM(PendingInitItem)

    bool isFinished() const { return m_finished; }
    bool isFromReconnect() const { return m_fromReconnect; }
    void setFromReconnect(bool value) { m_fromReconnect = value; }

    // A new load: both items pending, none answered. Keeps the reconnect flag.
    void clear();
    bool hasAnswered(PendingInitItem item) const { return m_status.contains(item); }
    bool hasSucceeded(PendingInitItem item) const { return m_status.value(item, false); }
    // Records the item's answer and reports when every pending item has one.
    void updateInitedStatus(PendingInitItem item, bool succeeded);

  signals:
    void finished(bool isSucceed);

  private:
    void checkIfReady();

    bool m_finished = false;
    bool m_fromReconnect = false;
    QVector<PendingInitItem> m_pending;
    QMap<PendingInitItem, bool> m_status;
};

}  // namespace services
}  // namespace sorvel
