// TAuthorityMgr: which room actions the local user may take, answered when
// asked (see ITAuthorityMgr). Relays the room's chat, camera and microphone
// permissions as authorityChanged(4, 1 or 0) and follows the current member's
// share right (28). Lives from one room's entering until its leave event was
// delivered. Main thread.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "interfaces/managers/it_authority_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TAuthorityMgrPrivate;

class TAuthorityMgr : public QObject, public ITAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITAuthorityMgr)

  public:
    Q_INVOKABLE explicit TAuthorityMgr(QObject* parent = nullptr);
    ~TAuthorityMgr() override;

    bool can(ITAuthorityMgr::AuthorityCategory category) const override;
    bool memberCan(QSharedPointer<TMemberModel> member,
                   ITAuthorityMgr::MemberAuthorityCategory category) const override;

  signals:
    void authorityChanged(ITAuthorityMgr::AuthorityCategory category,
                          bool isAllowed,
                          bool isChangedByRemote);

  public slots:
    void onChatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void onMicrphoneAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void onCameraAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);

  private:
    QScopedPointer<TAuthorityMgrPrivate> d_ptr;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
