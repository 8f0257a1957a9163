// The share list reads: GetShareListResponse (601, the records of
// "data"."share_list", which must be an array; unusable records are left
// out) and GetCurrentShareResponse (607, "data"."id", a text, empty when
// nothing is current). A successful reply without them is invalid.
#pragma once

#include <QString>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/share/kivo_share_file_info.h"

namespace KivoGateway {
namespace Share {

class GetShareListResponse : public IKivoGatewayResponse {
  public:
    const QVector<ShareFileInfo>& shareList() const { return m_shareList; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QVector<ShareFileInfo> m_shareList;
};

class GetCurrentShareResponse : public IKivoGatewayResponse {
  public:
    QString id() const { return m_id; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_id;
};

}  // namespace Share
}  // namespace KivoGateway
