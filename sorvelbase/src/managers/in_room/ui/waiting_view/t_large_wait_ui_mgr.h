// TLargeWaitUIMgr: the waiting-for-sharing view of a large class, made by the
// entry's neighbours, with a count-down to the class start that ticks every
// second until 00:00:00 or until the class starts. Hours are the whole hours
// left (at least two digits), capped at 99:59:59. Main thread.
#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_large_wait_ui_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"

class IKivoRoomWaitingSharingView;
class QTimer;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeWaitUIMgr : public QObject, public ITLargeWaitUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITLargeWaitUIMgr)

  public:
    static constexpr int kTickMs = 1000;
    static constexpr qint64 kMaxSeconds = 99 * 3600 + 59 * 60 + 59;

    Q_INVOKABLE explicit TLargeWaitUIMgr(QObject* parent = nullptr);
    // Deletes a living view.
    ~TLargeWaitUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;

    bool isCounting() const;
    // Tests: the clock the count-down starts from (null: the real one).
    static void setClock(std::function<QDateTime()> clock);

  public slots:
    void onTimeout();
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool changeByRemote);

  private:
    void showRemaining();

    QPointer<QWidget> m_viewWidget;
    IKivoRoomWaitingSharingView* m_view = nullptr;  // valid while m_viewWidget lives
    QTimer* m_timer = nullptr;
    qint64 m_remainingSeconds = 0;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
