// TChatAuthorityMgr: whether a member may chat, the host's switch of a
// member's chat in a large class, and the relay of such changes
// (chatEnabledChanged, from the member list's attribute 8). Connects on
// every enter (4002). Stateless; main thread.
#pragma once

#include <QObject>

#include "common/models/member_types.h"
#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TChatAuthorityMgr : public QObject, public ITChatAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatAuthorityMgr)

  public:
    Q_INVOKABLE explicit TChatAuthorityMgr(QObject* parent = nullptr);
    ~TChatAuthorityMgr() override;

    bool canChat(const QString& userId) const override;
    void setEnabledChat(const QString& userId, bool enable) override;

  signals:
    void chatEnabledChanged(const QString& userId, bool enable, bool isSelf);

  public slots:
    void onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                      TMemberModelSharedPointer member);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
