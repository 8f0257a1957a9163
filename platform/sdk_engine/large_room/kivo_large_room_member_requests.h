// The large class's member requests. GetUserInfoRequest (805) reads member
// records, the local user's own when no user ID is given. SetUserInfoRequest
// (804) switches one state of one member, with the fields of the meeting
// room's request. KickoutRequest, DisableChatRequest and EnableChatRequest
// act on one member ("target_uid"). GetSearchListRequest (810) searches the
// online members by name: by prefix (search type 0) and at most 100 results
// unless set otherwise. User IDs are the room's 64-bit numbers. Value types.
#pragma once

#include <QString>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"

namespace KivoGateway {
namespace LargeRoom {

class GetUserInfoRequest : public IKivoGatewayRequest {
  public:
    GetUserInfoRequest();

    void setUserIDs(const QVector<qint64>& ids) { m_userIds = ids; }
    const QVector<qint64>& userIDs() const { return m_userIds; }

    // "target_uids", only when IDs were given.
    QVariantMap toVariantMap() const override;

  private:
    QVector<qint64> m_userIds;
};

class SetUserInfoRequest : public Meeting::SetUserInfoRequest {
  public:
    SetUserInfoRequest(qint64 userId, Room::UserStatusType type);
};

// A request about one member.
class TargetUserRequest : public IKivoGatewayRequest {
  public:
    void setUID(qint64 userId) { m_userId = userId; }
    qint64 uid() const { return m_userId; }

    // "target_uid".
    QVariantMap toVariantMap() const override;

  protected:
    explicit TargetUserRequest(RequestCommandKey key) : IKivoGatewayRequest(key) {}

  private:
    qint64 m_userId = 0;
};

class KickoutRequest : public TargetUserRequest {
  public:
    KickoutRequest() : TargetUserRequest(kRequestLargeRoomKickout) {}
};

class DisableChatRequest : public TargetUserRequest {
  public:
    DisableChatRequest() : TargetUserRequest(kRequestLargeRoomDisableChat) {}
};

class EnableChatRequest : public TargetUserRequest {
  public:
    EnableChatRequest() : TargetUserRequest(kRequestLargeRoomEnableChat) {}
};

class GetSearchListRequest : public IKivoGatewayRequest {
  public:
    enum SearchType : int { kSearchByPrefix = 0, kSearchPrecise = 1 };
    static constexpr int kDefaultMaxSize = 100;

    GetSearchListRequest();

    void searchByName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    void setType(SearchType type) { m_type = type; }
    SearchType type() const { return m_type; }
    void setMaxSize(int maxSize) { m_maxSize = maxSize; }
    int maxSize() const { return m_maxSize; }

    // "name", "type", "maxSize".
    QVariantMap toVariantMap() const override;

  private:
    QString m_name;
    SearchType m_type = kSearchByPrefix;
    int m_maxSize = kDefaultMaxSize;
};

}  // namespace LargeRoom
}  // namespace KivoGateway
