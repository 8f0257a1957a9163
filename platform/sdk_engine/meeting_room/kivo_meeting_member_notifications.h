// The meeting room's member notifications: UserStatusNotify (1202) carries
// a user-status type ("type") and the records it changed ("users");
// UserListStatusNotify (1203) one record that joined ("delta" 1) or left
// (-1), its fields beside "delta". Unusable records of "users" are left out;
// a 1203 without a usable record does not parse.
#pragma once

#include <QVector>

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Meeting {

class UserStatusNotify : public IKivoGatewayNotify {
  public:
    int notifyType() const { return m_notifyType; }
    const QVector<Room::UserParam>& users() const { return m_users; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    int m_notifyType = 0;
    QVector<Room::UserParam> m_users;
};

class UserListStatusNotify : public IKivoGatewayNotify {
  public:
    int delta() const { return m_delta; }
    const Room::UserParam& user() const { return m_user; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    int m_delta = 0;
    Room::UserParam m_user;
};

}  // namespace Meeting
}  // namespace KivoGateway
