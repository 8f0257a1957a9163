/*
 * Builds the request either empty, to be filled by setters, or complete in one call, and turns it
 * into a map of three members.
 */
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"

namespace KivoGateway {
namespace LargeRoom {

// Starts as camera and microphone, start, with an empty stream ID.
UpdateStreamRequest::UpdateStreamRequest() : IKivoGatewayRequest(kRequestLargeRoomUpdateStream) {}

UpdateStreamRequest::UpdateStreamRequest(const QString& streamId,
                                         StreamType streamType,
                                         OperateType operateType)
    : IKivoGatewayRequest(kRequestLargeRoomUpdateStream),
      m_streamId(streamId),
      m_streamType(streamType),
      m_operateType(operateType) {}

QVariantMap UpdateStreamRequest::toVariantMap() const {
    // Stopping a screen share gives "stream_type" 5 and "operate_type" 3.
    return {
        {"stream_id", m_streamId},
        {"stream_type", static_cast<int>(m_streamType)},
        {"operate_type", static_cast<int>(m_operateType)},
    };
}

}  // namespace LargeRoom
}  // namespace KivoGateway
