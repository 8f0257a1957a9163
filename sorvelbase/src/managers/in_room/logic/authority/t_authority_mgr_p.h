// The authority manager's rules and its record of the current member's share
// right (what the last authorityChanged(28) reported). Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/member_types.h"
#include "interfaces/managers/it_authority_mgr.h"

class TInRoomEvent;
class TMemberModel;

namespace sorvel {
namespace inroom {
namespace mgr {

class TAuthorityMgr;

class TAuthorityMgrPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TAuthorityMgrPrivate(TAuthorityMgr* q);

    bool can(ITAuthorityMgr::AuthorityCategory category) const;
    // The share flag; in a large class a member who is not host-like must
    // also be on stage. False for null.
    static bool shareRightOf(const QSharedPointer<TMemberModel>& member, bool largeRoom);

    void onEnterRoomEvent(TInRoomEvent* event);

  public slots:
    void oCurrentMemberShareEnabledChanged(QSharedPointer<TMemberModel> member, bool shareEnabled);
    void onStageStatusChanged(QSharedPointer<TMemberModel> member, TOnStageStatus status);
    void onMemberServiceFinished(bool succeeded, bool isFromReconnect);

  private:
    // Unique connections: a member already followed is not doubled.
    void connectCurrentMember();
    void followShareRight(const QSharedPointer<TMemberModel>& member);

    TAuthorityMgr* q_ptr;
    bool m_shareRight = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
