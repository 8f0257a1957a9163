// The large class's member reads. GetUserInfoResponse (805): the records of
// "data", one record or a "users" list; the first is the local user's when
// the request named nobody. GetSearchListResponse (810): the user ID and
// name of each entry of "data"."list". A successful reply whose records do
// not read is invalid; unusable entries of a list are left out.
#pragma once

#include <QString>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace KivoGateway {
namespace LargeRoom {

class GetUserInfoResponse : public IKivoGatewayResponse {
  public:
    const QVector<Room::UserParam>& users() const { return m_users; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QVector<Room::UserParam> m_users;
};

struct SearchEntry {
    qint64 userId = 0;
    QString nickName;
};

class GetSearchListResponse : public IKivoGatewayResponse {
  public:
    const QVector<SearchEntry>& users() const { return m_users; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QVector<SearchEntry> m_users;
};

}  // namespace LargeRoom
}  // namespace KivoGateway
