// The large class's mixed stream (services context, interface ID
// "Sorvel.ITMixStreamService", registered only in a large class): tells the
// room service which local stream takes part, and in which form. The outcome
// is only logged. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"

class ITMixStreamService {
  public:
    virtual void updateLargeStream(
        QString streamID,
        KivoGateway::LargeRoom::UpdateStreamRequest::StreamType streamType,
        KivoGateway::LargeRoom::UpdateStreamRequest::OperateType operateType) = 0;

  protected:
    ~ITMixStreamService() = default;
};

Q_DECLARE_INTERFACE(ITMixStreamService, "Sorvel.ITMixStreamService")
