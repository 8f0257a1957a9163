// TWaitingViewUIMgr: one waiting view per room window, shown while a member
// (not a host) waits in a meeting room's waiting room to be admitted; a
// view's leave button opens the leave dialog. Views are made by the entry's
// neighbours and handed out without parent. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "common/models/member_types.h"
#include "interfaces/managers/it_waiting_view_ui_mgr.h"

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
    // Living views are deleted later.
    ~TWaitingViewUIMgr() override;

    QWidget* createView(ITWaitingViewUIMgr::WaitViewType type) override;
    // Never creates.
    QWidget* getView(ITWaitingViewUIMgr::WaitViewType type) const override;

  public slots:
    void onSelfNeedEntryWaitState(TMemberModelSharedPointer user, bool isWait);
    void onMemberServiceInitFinished(bool success, bool);

  private slots:
    void onLeaveRoomRequest();

  private:
    void onEnterRoom(TInRoomEvent* event);
    void refresh();
    void setViewsVisible(bool visible);

    TInRoomEventCapture* m_capture = nullptr;
    QHash<int, QPointer<QWidget>> m_views;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
