// TShareAuthorityMgr: answers and changes the share and draw rights of room
// members through the member list service, and relays the list's changes of
// those rights. In a meeting room both rights go together; in a large class a
// member's draw right is withdrawn with the share right only when granting
// that member's share right switched drawing on. Lives from one room's
// entering until its leave event was delivered. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "common/models/member_types.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareAuthorityMgr : public QObject, public ITShareAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareAuthorityMgr)

  public:
    // What a large-class share grant found of the member's draw right.
    enum DrawStateOnShareGrant : int {
        kDrawStateUnknown = 0,
        kDrawStateAlreadyAllowed = 1,
        kDrawStateGrantedWithShare = 2,
    };

    Q_INVOKABLE explicit TShareAuthorityMgr(QObject* parent = nullptr);
    ~TShareAuthorityMgr() override;

    bool canShare(const QString& userId) const override;
    bool canDraw(const QString& userId) const override;
    bool canShare() const override;
    bool canDraw() const override;
    // Invokable: member menus call them by name through the context.
    Q_INVOKABLE void setEnabledShare(const QString& userId, bool enable) override;
    Q_INVOKABLE void setEnabledDraw(const QString& userId, bool enable) override;

    // Remembered per member from the last large-class grant; 0 before one.
    DrawStateOnShareGrant drawStateOnShareGrant(const QString& userId) const;

  signals:
    void shareEnabledChanged(const QString& userId, bool enable, bool isSelf);
    void drawEnabledChanged(const QString& userId, bool enable, bool isSelf);
    void setEnabledShareResponse(ITShareAuthorityMgr::ShareAuthorityError error);

  public slots:
    void onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                      TMemberModelSharedPointer member);

  private:
    void onEnterRoomEvent();

    QHash<QString, DrawStateOnShareGrant> m_drawStateOnShareGrant;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
