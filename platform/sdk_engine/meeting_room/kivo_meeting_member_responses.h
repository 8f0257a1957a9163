// The meeting room's member reads: GetUserInfoResponse (405, the local
// user's own record as "data") and GetAttendeeListResponse (403, the records
// of "data"."attendee_list"). A successful reply whose record or list does
// not read is invalid; unusable records of a list are left out.
#pragma once

#include <QVector>

#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace Meeting {

class GetUserInfoResponse : public IKivoGatewayResponse {
  public:
    const Room::UserParam& user() const { return m_user; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    Room::UserParam m_user;
};

// A large class lists thousands of members: their records are read straight
// from the parsed reply.
class GetAttendeeListResponse : public IKivoGatewayResponse {
  public:
    const QVector<Room::UserParam>& users() const { return m_users; }

  protected:
    bool readParams(const QVariantMap& params) override;
    bool readsParsedData() const override { return true; }
    bool readParsedData(const rapidjson::Value& data) override;

  private:
    QVector<Room::UserParam> m_users;
};

}  // namespace Meeting
}  // namespace KivoGateway
