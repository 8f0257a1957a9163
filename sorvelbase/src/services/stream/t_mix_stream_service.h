// TMixStreamService: asks the room service, through the gateway manager, to
// update the large class's mixed stream. Sent only while the current user
// holds the right to update it (authority 27: a large class that has begun);
// failures are logged, not retried. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/stream/it_mix_stream_service.h"

namespace sorvel {
namespace services {

class TMixStreamService : public QObject, public ITMixStreamService {
    Q_OBJECT
    Q_INTERFACES(ITMixStreamService)

  public:
    Q_INVOKABLE explicit TMixStreamService(QObject* parent = nullptr);
    ~TMixStreamService() override;

    void updateLargeStream(
        QString streamID,
        KivoGateway::LargeRoom::UpdateStreamRequest::StreamType streamType,
        KivoGateway::LargeRoom::UpdateStreamRequest::OperateType operateType) override;
};

}  // namespace services
}  // namespace sorvel
