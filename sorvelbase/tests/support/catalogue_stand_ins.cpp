#include "support/catalogue_stand_ins.h"

#include <QMetaType>

#include "entry/in_room_event_capture.h"

namespace sorvel_test {

namespace {

int g_live = 0;

}  // namespace

CatalogueStandIn::CatalogueStandIn(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    ++g_live;
    const auto record = [this](TInRoomEvent* event) {
        journal().append({this, static_cast<int>(event->type())});
    };
    m_capture->attendedHandler = record;
    m_capture->waitingChangedHandler = record;
    m_capture->enterRoomHandler = record;
    m_capture->leaveRoomHandler = record;
    m_capture->roomDisconnectHandler = record;
    m_capture->roomReconnectHandler = record;
    m_capture->roomKickOutHandler = record;
}

CatalogueStandIn::~CatalogueStandIn() {
    --g_live;
    // Destruction is recorded as type 0. The pointer in the record then only identifies the object
    // and must not be dereferenced.
    journal().append({this, 0});
}

QVector<StandInRecord>& CatalogueStandIn::journal() {
    static QVector<StandInRecord> records;
    return records;
}

int CatalogueStandIn::liveCount() {
    return g_live;
}

QStringList registerStandInsFor(const QStringList& classNames) {
    QStringList standIns;
    for (const QString& className : classNames) {
        const QByteArray typeName = (className + QLatin1Char('*')).toLatin1();
        if (QMetaType::type(typeName.constData()) == QMetaType::UnknownType) {
            qRegisterMetaType<CatalogueStandIn*>(typeName.constData());
        }
        if (QMetaType::metaObjectForType(QMetaType::type(typeName.constData())) ==
            &CatalogueStandIn::staticMetaObject) {
            standIns << className;
        }
    }
    return standIns;
}

}  // namespace sorvel_test
