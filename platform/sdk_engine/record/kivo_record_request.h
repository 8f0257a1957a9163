// KivoGateway::RecordRequest (1001 start, 1002 stop): asks the room service
// to record, or to stop recording, a list of room streams.
#pragma once

#include <QString>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {

class RecordRequest : public IKivoGatewayRequest {
  public:
    RecordRequest(const QVector<QString>& streamIds, RequestCommandKey key);

    QVector<QString> streamIds() const { return m_streamIds; }

    // "streams": the IDs in order, joined by ",".
    QVariantMap toVariantMap() const override;

  private:
    QVector<QString> m_streamIds;
};

}  // namespace KivoGateway
