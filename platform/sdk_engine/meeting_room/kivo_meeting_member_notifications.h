// The meeting room's member notifications, read from the gateway's text
// ({"data":{...}}; a bare object is read the same way):
// UserStatusNotify (1202) carries a user-status type and the records it
// changed; UserListStatusNotify (1203) one record that joined (delta 1) or
// left (delta -1). parse() is false, with the object unchanged, for a text
// that does not read. Value types.
#pragma once

#include <QString>
#include <QVector>

#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Meeting {

class UserStatusNotify {
  public:
    // False for text that is not JSON, without a whole-number "type" or
    // without a "users" list.
    bool parse(const QString& json);

    int notifyType() const { return m_notifyType; }
    const QVector<Room::UserParam>& users() const { return m_users; }

  private:
    int m_notifyType = 0;
    QVector<Room::UserParam> m_users;
};

class UserListStatusNotify {
  public:
    // False for text that is not JSON, without a whole-number "delta" or
    // without a usable record.
    bool parse(const QString& json);

    int delta() const { return m_delta; }
    const Room::UserParam& user() const { return m_user; }

  private:
    int m_delta = 0;
    Room::UserParam m_user;
};

}  // namespace Meeting
}  // namespace KivoGateway
