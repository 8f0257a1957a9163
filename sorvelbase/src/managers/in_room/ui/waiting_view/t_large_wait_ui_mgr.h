// TLargeWaitUIMgr: the large class's waiting-for-sharing view, with a
// count-down to the class start that ticks once a second until it reaches
// 00:00:00 or the class starts. Hours are whole hours (a start 25 hours
// ahead shows 25:00:00), at most 99:59:59. The view is its embedder's.
// Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "interfaces/managers/it_large_wait_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"

class IKivoRoomWaitingSharingView;
class QTimer;
class QWidget;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeWaitUIMgr : public QObject, public ITLargeWaitUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITLargeWaitUIMgr)

  public:
    Q_INVOKABLE explicit TLargeWaitUIMgr(QObject* parent = nullptr);
    ~TLargeWaitUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;

    // Tests: the clock, milliseconds since the epoch.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }
    bool isCounting() const;

  public slots:
    void onTimeout();
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool changeByRemote);

  private:
    void showRemaining();

    std::function<qint64()> m_now;
    QPointer<QWidget> m_viewWidget;
    IKivoRoomWaitingSharingView* m_view = nullptr;  // valid while m_viewWidget lives
    QTimer* m_timer = nullptr;
    qint64 m_remainingSeconds = 0;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
