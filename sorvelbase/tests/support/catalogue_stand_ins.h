// Stand-ins for catalogue classes that are not built yet: one QObject class
// registered as a meta type under each missing class name, so a module's
// container creates it by that name. Each stand-in records the room events
// it receives and its destruction in one shared journal.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class TInRoomEventCapture;

namespace sorvel_test {

struct StandInRecord {
    const QObject* object = nullptr;
    int eventType = 0;  // 0: destroyed
};

class CatalogueStandIn : public QObject {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit CatalogueStandIn(QObject* parent = nullptr);
    ~CatalogueStandIn() override;

    // Every stand-in's events and destruction, in order.
    static QVector<StandInRecord>& journal();
    // Stand-ins alive now.
    static int liveCount();

  private:
    TInRoomEventCapture* m_capture;
};

// Registers the stand-in under each class name that has no meta type yet and
// answers those names (the catalogue rows that are still stand-ins).
QStringList registerStandInsFor(const QStringList& classNames);

}  // namespace sorvel_test
