// The base service of the services context: the gateway's base requests
// (build-control bits, local key/value data, the default user name), the
// application's init configuration and the server time. Its signals, reached
// by signature through the services context:
//   initFinished(bool): with each initialisation result of the gateway
//   manager;
//   errorNotify(KivoGateway::Base::ErrorNotify::Reason, QString): every base
//   error notification of the gateway.
// Answers arrive later on the main thread, each only while `caller` exists and
// the callable is set (a null caller gets nothing); failures carry the
// gateway's error code.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class ITBaseService {
  public:
    struct AppInitConfig {
        unsigned appId = 0;
    };

    // A build-control bit of the server.
    enum ControlBit : quint32 {
        kControlBitFeedback = 8,
        kControlBitAdvertisement = 128,
    };

    virtual ~ITBaseService() = default;

    // Whether the gateway reports the bit valid.
    virtual void testBuildControl(ITBaseService::ControlBit bit,
                                  const QPointer<QObject>& caller,
                                  const std::function<void(bool)>& success,
                                  const std::function<void(int)>& failure) = 0;
    virtual void setLocalData(const QString& key,
                              const QString& value,
                              const QPointer<QObject>& caller,
                              const std::function<void()>& success,
                              const std::function<void(int)>& failure) = 0;
    virtual void getLocalData(
        const QString& key,
        const QPointer<QObject>& caller,
        const std::function<void(const QString& key, const QString& value)>& success,
        const std::function<void(int)>& failure) = 0;
    virtual void setDefaultUserInfo(const QString& name,
                                    const QPointer<QObject>& caller,
                                    const std::function<void()>& success,
                                    const std::function<void(int)>& failure) = 0;
    virtual void setAppInitConfig(const ITBaseService::AppInitConfig& config) = 0;
    // Zero until set.
    virtual const ITBaseService::AppInitConfig& getAppInitConfig() const = 0;
    // The server's time in milliseconds since 1970.
    virtual quint64 getServerTimestamp() const = 0;
};

Q_DECLARE_INTERFACE(ITBaseService, "Sorvel.ITBaseService")
