// KivoGateway::LargeRoom::UpdateStreamRequest (811): tells the room service
// which stream of a large class takes part in the room's mixed stream, and
// in which form. The meaning of the numbers is the room service's.
#pragma once

#include <QString>

#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {
namespace LargeRoom {

class UpdateStreamRequest : public IKivoGatewayRequest {
  public:
    enum StreamType : int {
        kStreamTypeCameraAndMicrophone = 1,
        kStreamTypeMicrophoneOnly = 2,
        kStreamTypeCameraOnly = 3,
        kStreamTypeMediaFile = 4,
        kStreamTypeScreenShare = 5,
    };
    enum OperateType : int {
        kOperateTypeStart = 1,
        kOperateTypeChange = 2,
        kOperateTypeStop = 3,
    };

    UpdateStreamRequest();
    UpdateStreamRequest(const QString& streamId, StreamType streamType, OperateType operateType);

    QString streamId() const { return m_streamId; }
    void setStreamId(const QString& streamId) { m_streamId = streamId; }
    StreamType streamType() const { return m_streamType; }
    void setStreamType(StreamType type) { m_streamType = type; }
    OperateType operateType() const { return m_operateType; }
    void setOperateType(OperateType type) { m_operateType = type; }

    // "stream_id", "stream_type", "operate_type".
    QVariantMap toVariantMap() const override;

  private:
    QString m_streamId;
    StreamType m_streamType = kStreamTypeCameraAndMicrophone;
    OperateType m_operateType = kOperateTypeStart;
};

}  // namespace LargeRoom
}  // namespace KivoGateway
