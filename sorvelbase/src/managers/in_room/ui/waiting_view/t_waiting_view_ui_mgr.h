// TWaitingViewUIMgr: one waiting view per room window, shown while the
// current member waits in a meeting room's waiting room (only when the
// authority manager grants categories 9 and 10: the room has a waiting room
// and the user is an attendee), hidden otherwise and on a disconnect. A
// view's leave button opens the leave dialog. The views are the windows'
// (they embed them); the manager drops the ones left at its end. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "common/models/member_model.h"
#include "interfaces/managers/it_waiting_view_ui_mgr.h"

class QWidget;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TWaitingViewUIMgr : public QObject, public ITWaitingViewUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITWaitingViewUIMgr)

  public:
    Q_INVOKABLE explicit TWaitingViewUIMgr(QObject* parent = nullptr);
    ~TWaitingViewUIMgr() override;

    QWidget* createView(ITWaitingViewUIMgr::WaitViewType type) override;
    QWidget* getView(ITWaitingViewUIMgr::WaitViewType type) const override;

  public slots:
    void onSelfNeedEntryWaitState(QSharedPointer<TMemberModel> user, bool isWait);
    void onMemberServiceInitFinished(bool success, bool isFromReconnect);

  private slots:
    void onLeaveRoomRequest();

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void refresh();
    void setViewsVisible(bool visible);

    TInRoomEventCapture* m_capture = nullptr;
    QHash<int, QPointer<QWidget>> m_views;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
