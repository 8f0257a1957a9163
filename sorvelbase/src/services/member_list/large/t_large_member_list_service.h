// TLargeMemberListService: the member list of a large class (room type 5)
// in the services context, under "Sorvel.ITMemberListService" and
// "Sorvel.ITLargeMemberListService".
//
// It keeps the local user's own member (the current member) and four lists
// that always agree: all members, members with an open microphone, members
// who publish (microphone or camera on), members on stage. The list is
// loaded after entering a room and again after a reconnect (the attendee
// list is parsed once the own record is known; a failed own record fails the
// load), follows the gateway's user-status (1602) and user-list (1603)
// notifications (a 1603 that comes during the load is applied after it),
// relays every change of a listed member as memberAttributeUpdated, and
// reports initFinished once per load. The member count is the server's
// number of members online. Members who leave, also those found gone after
// a reconnect, give memberRemoved.
//
// Member changes (updateAttribute, removeMember) go to the server; a
// camera, microphone, share, draw, chat or waiting change shows at once and
// is undone when the server refuses it, unless a newer value arrived
// meanwhile. IDs that are not positive decimal numbers are refused. Main
// thread only.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace services {

class TLargeMemberListServicePrivate;

class TLargeMemberListService : public QObject,
                                public ITMemberListService,
                                public ITLargeMemberListService {
    Q_OBJECT
    Q_INTERFACES(ITMemberListService ITLargeMemberListService)

  public:
    Q_INVOKABLE explicit TLargeMemberListService(QObject* parent = nullptr);
    ~TLargeMemberListService() override;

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

    // ---- ITLargeMemberListService ----
    TMemberList* memberlist() const override;
    TMemberList* memberlistForWrite() override;
    TMemberList* openMiclist() const override;
    TMemberList* streamPublishlist() const override;
    TMemberList* onStagelist() const override;
    bool updatAttributesByPullList() override;
    bool searchMember(const QString& keyword,
                      const QPointer<QObject>& caller,
                      MemberListSearchCallback callback) override;
    bool removeMember(const QString& memberId,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) override;

    TLargeMemberListServicePrivate* d_func() { return d_ptr.data(); }
    const TLargeMemberListServicePrivate* d_func() const { return d_ptr.data(); }

  signals:
    void initFinished(bool successed, bool isFromReconnect);
    void memberCountChanged(uint count);
    void memberAdded(TMemberModelSharedPointer member);
    void memberRemoved(TMemberModelSharedPointer member);
    void memberAttributeUpdatedReasonNotify(ITMemberListService::AttributeUpdateReason type,
                                            TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberKickouted(QString memberID);
    void listUpdated();

  private:
    QScopedPointer<TLargeMemberListServicePrivate> d_ptr;
};

}  // namespace services
}  // namespace sorvel
