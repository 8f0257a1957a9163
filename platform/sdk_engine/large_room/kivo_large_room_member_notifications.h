// The large class's user-list notification (1603): one record that joined
// ("delta" 1) or left (-1), its fields beside "delta", and the number of
// members online ("online_num"). Without a usable record, a whole "delta"
// or a non-negative "online_num" it does not parse. The user-status
// notification (1602) has the meeting room's form
// (Meeting::UserStatusNotify).
#pragma once

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace LargeRoom {

class UserListStatusNotify : public IKivoGatewayNotify {
  public:
    int delta() const { return m_delta; }
    const Room::UserParam& user() const { return m_user; }
    quint32 onlineNum() const { return m_onlineNum; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    int m_delta = 0;
    Room::UserParam m_user;
    quint32 m_onlineNum = 0;
};

}  // namespace LargeRoom
}  // namespace KivoGateway
