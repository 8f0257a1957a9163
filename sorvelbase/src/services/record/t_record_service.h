// TRecordService: the server recording's start (1001) and stop (1002)
// requests through the gateway manager. The service is the manager's caller;
// the operation's caller only guards its callback. A request the manager does
// not send is answered -1 on the next event-loop turn, so a caller waiting
// for the answer is never left waiting. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/record/it_record_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

namespace sorvel {
namespace services {

class TRecordService : public QObject, public ITRecordService {
    Q_OBJECT
    Q_INTERFACES(ITRecordService)

  public:
    // The services module owns the service: `parent` is not used.
    Q_INVOKABLE explicit TRecordService(QObject* parent = nullptr);
    ~TRecordService() override;

    // The code a caller hears when its request was not sent.
    static constexpr int kNotSent = -1;

    void startRecord(QVector<QString> streamIds,
                     QPointer<QObject> caller,
                     const std::function<void(int)>& callback) override;
    void stopRecord(QVector<QString> streamIds,
                    QPointer<QObject> caller,
                    const std::function<void(int)>& callback) override;

  private:
    void send(KivoGateway::RequestCommandKey key,
              const QVector<QString>& streamIds,
              const QPointer<QObject>& caller,
              const std::function<void(int)>& callback);
};

}  // namespace services
}  // namespace sorvel
