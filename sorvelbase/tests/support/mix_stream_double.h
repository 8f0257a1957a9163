// The large room's mixed-stream service for tests of its callers: every
// update is recorded as "<stream ID> <stream type> <operation>", in order.
// Main thread.
#pragma once

#include <QObject>
#include <QStringList>

#include "interfaces/services/stream/it_mix_stream_service.h"

namespace sorvel_test {

class FakeMixStreamService : public QObject, public ITMixStreamService {
    Q_OBJECT
    Q_INTERFACES(ITMixStreamService)

  public:
    void updateLargeStream(QString streamID,
                           KivoGateway::LargeRoom::UpdateStreamRequest::StreamType type,
                           KivoGateway::LargeRoom::UpdateStreamRequest::OperateType operate) override {
        calls.append(QStringLiteral("%1 %2 %3").arg(streamID).arg(type).arg(operate));
    }
    QStringList calls;
};

}  // namespace sorvel_test
