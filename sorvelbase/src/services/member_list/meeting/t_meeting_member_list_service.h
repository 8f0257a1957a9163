// TMeetingMemberListService: the member list of a meeting room (room types 1
// and 3) in the services context, under "Sorvel.ITMemberListService" and
// "Sorvel.ITMeetingMemberListService".
//
// It keeps the local user's own member (the current member) and three lists
// that always agree: all members, members with an open microphone, members
// who publish (microphone or camera on). The list is loaded after entering a
// room and again after a reconnect, follows the gateway's user-status (1202)
// and user-list (1203) notifications, relays every change of a listed member
// as memberAttributeUpdated, and reports initFinished once per load. Members
// who leave, also those found gone after a reconnect, give memberRemoved.
//
// Member changes (updateAttribute, setMemberWait, setAssistant,
// removeMember) go to the server; a camera, microphone, share, draw or
// waiting change shows at once and is undone when the server refuses it,
// unless a newer value arrived meanwhile. IDs that are not positive decimal
// numbers are refused. Main thread only.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace services {

class TMeetingMemberListServicePrivate;

class TMeetingMemberListService : public QObject,
                                  public ITMemberListService,
                                  public ITMeetingMemberListService {
    Q_OBJECT
    Q_INTERFACES(ITMemberListService ITMeetingMemberListService)

  public:
    Q_INVOKABLE explicit TMeetingMemberListService(QObject* parent = nullptr);
    ~TMeetingMemberListService() override;

    // ---- ITMemberListService ----
    bool isInitFinished() const override;
    unsigned memberCount() const override;
    TMemberModelSharedPointer currentMember() const override;
    TMemberModelSharedPointer getMemberWithUserID(const QString& userId) const override;
    QVector<TMemberModelSharedPointer> queryMembersByRole(TMemberRole role) const override;
    QVariant queryAttribute(const QString& userId, MemberAttribute attribute) const override;
    bool updateAttribute(const QString& userId,
                         MemberAttribute attribute,
                         const QVariant& value,
                         const QPointer<QObject>& caller,
                         const MemberListSuccessCallBack& ok,
                         const MemberListFailCallBack& fail) override;

    // ---- ITMeetingMemberListService ----
    TMemberList* memberlist() const override;
    TMemberList* openMiclist() const override;
    TMemberList* streamPublishlist() const override;
    bool removeMember(const QString& memberId,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) override;
    bool setMemberWait(const QString& memberId,
                       bool wait,
                       const QPointer<QObject>& caller,
                       const MemberListSuccessCallBack& ok,
                       const MemberListFailCallBack& fail) override;
    bool setAssistant(const QString& memberId,
                      const QString& memberName,
                      bool isAssistant,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) override;
    bool updatAttributesByPullList() override;

    TMeetingMemberListServicePrivate* d_func() { return d_ptr.data(); }
    const TMeetingMemberListServicePrivate* d_func() const { return d_ptr.data(); }

  signals:
    void initFinished(bool successed, bool isFromReconnect);
    void memberCountChanged(uint count);
    void memberAdded(TMemberModelSharedPointer member);
    void memberRemoved(TMemberModelSharedPointer member);
    void memberKickouted(QString memberID);
    void memberAttributeUpdatedReasonNotify(ITMemberListService::AttributeUpdateReason type,
                                            TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                TMemberModelSharedPointer member);

  private:
    QScopedPointer<TMeetingMemberListServicePrivate> d_ptr;
};

}  // namespace services
}  // namespace sorvel
