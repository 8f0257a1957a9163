// The rights of the local user, an in-meeting manager
// ("Sorvel.ITAuthorityMgr"). Each answer is computed when asked, from the
// user's role, the room type, the room configuration and the room status
// services. Signal of the implementation, reached by signature through the
// context:
//   authorityChanged(ITAuthorityMgr::AuthorityCategory category, bool isAllowed,
//                    bool isChangedByRemote)
// for categories 0, 1 and 4 (relayed from the room status) and 28 only; every
// other answer changes silently. Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>

class TMemberModel;

class ITAuthorityMgr {
  public:
    // 19 and 22 carry no question and answer false, as any value outside.
    enum AuthorityCategory : int {
        kAuthorityControlAllCamera = 0,
        kAuthorityControlAllMicrophone = 1,
        kAuthorityOpenSelfCamera = 2,
        kAuthorityOpenSelfMicrophone = 3,
        kAuthorityChat = 4,
        kAuthorityLockRoom = 5,
        kAuthorityRecord = 6,
        kAuthorityEndUpRoom = 7,
        kAuthorityShowMemberRedPoint = 8,
        kAuthorityHandleWait = 9,
        kAuthorityIsMember = 10,
        kAuthorityStartLargeRoom = 11,
        kAuthorityWaitInLarge = 12,
        kAuthorityLargeMemberSearch = 13,
        kAuthorityIsHost = 14,
        kAuthorityLargeHostOrAdmin = 15,
        kAuthorityCheckSeatMemberLimit = 16,
        kAuthoritySyncLayout = 17,
        kAuthorityRoomControl = 18,
        kAuthorityShowTopRoomStatus = 20,
        kAuthorityShowLayoutButton = 21,
        kAuthorityHandleOthersCamera = 23,
        kAuthorityHandleOthersMicrophone = 24,
        kAuthoritySelectSpeechInPip = 25,
        kAuthorityShowRoomTips = 26,
        kAuthorityUpdateStream = 27,
        kAuthorityShare = 28,
        kAuthoritySupportMultiScreen = 29,
    };
    // Questions about another member; none has a rule yet.
    enum MemberAuthorityCategory : int {};

    virtual bool can(ITAuthorityMgr::AuthorityCategory category) const = 0;
    // False for every member and every value.
    virtual bool memberCan(QSharedPointer<TMemberModel> member,
                           ITAuthorityMgr::MemberAuthorityCategory category) const = 0;

  protected:
    ~ITAuthorityMgr() = default;
};

Q_DECLARE_INTERFACE(ITAuthorityMgr, "Sorvel.ITAuthorityMgr")
Q_DECLARE_METATYPE(ITAuthorityMgr::AuthorityCategory)
