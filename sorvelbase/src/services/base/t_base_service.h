// sorvel::services::TBaseService: the permanent base service of the services
// context (ITBaseService). It sends the base requests through the gateway
// manager with itself as caller and answers its own callers only while they
// exist; once the gateway manager has initialised it hands the gateway this
// computer's information, and it re-emits the manager's initialisation
// result and the gateway's base error notifications (1101). Main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "interfaces/services/base/it_base_service.h"
#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "platform/sdk_engine/base/kivo_gateway_app_info.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

namespace sorvel {
namespace services {

class TBaseService : public QObject, public ITBaseService {
    Q_OBJECT
    Q_INTERFACES(ITBaseService)

  public:
    Q_INVOKABLE explicit TBaseService(QObject* parent = nullptr);
    ~TBaseService() override;

    void testBuildControl(ITBaseService::ControlBit bit,
                          const QPointer<QObject>& caller,
                          const std::function<void(bool)>& success,
                          const std::function<void(int)>& failure) override;
    void setLocalData(const QString& key,
                      const QString& value,
                      const QPointer<QObject>& caller,
                      const std::function<void()>& success,
                      const std::function<void(int)>& failure) override;
    void getLocalData(const QString& key,
                      const QPointer<QObject>& caller,
                      const std::function<void(const QString& key, const QString& value)>& success,
                      const std::function<void(int)>& failure) override;
    void setDefaultUserInfo(const QString& name,
                            const QPointer<QObject>& caller,
                            const std::function<void()>& success,
                            const std::function<void(int)>& failure) override;
    void setAppInitConfig(const ITBaseService::AppInitConfig& config) override;
    const ITBaseService::AppInitConfig& getAppInitConfig() const override;
    quint64 getServerTimestamp() const override;

    // What the service tells the gateway after initialisation: host name,
    // "zh_CN", system, writable ready volumes, the first live interface's
    // MAC (empty without one) and distribution "1"; the rest empty.
    static KivoGateway::GatewayAppInfo appInfoOfThisComputer();

  signals:
    void initFinished(bool ok);
    void errorNotify(KivoGateway::Base::ErrorNotify::Reason reason, QString message);

  private:
    void onGatewayInitFinished(bool ok, QVariant info);
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);

    ITBaseService::AppInitConfig m_appInitConfig;
};

}  // namespace services
}  // namespace sorvel
