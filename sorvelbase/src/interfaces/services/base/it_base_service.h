// The base service of the services context, as far as the module entry, the
// export layer and the application services call it. Its signals, reached by
// signature through the services context:
//   initFinished(bool): once, with the gateway manager's initialisation result;
//   errorNotify(KivoGateway::Base::ErrorNotify::Reason, QString): every base
//   error notification of the gateway.
// Answers arrive later on the main thread, each only while `caller` exists and
// the callable is set.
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

    virtual void setAppInitConfig(ITBaseService::AppInitConfig config) = 0;
    // Sends the name to the gateway; answers with success() or failure(code)
    // unless `caller` is gone by then.
    virtual void setDefaultUserInfo(const QString& name,
                                    const QPointer<QObject>& caller,
                                    std::function<void()> success,
                                    std::function<void(int)> failure) = 0;
    // Whether the bit is set; with a null caller the answer is dropped.
    virtual void testBuildControl(ITBaseService::ControlBit bit,
                                  const QPointer<QObject>& caller,
                                  const std::function<void(bool)>& success,
                                  const std::function<void(int)>& failure) = 0;
    virtual void getLocalData(const QString& key,
                              const QPointer<QObject>& caller,
                              const std::function<void(const QString& key, const QString& value)>&
                                  onSuccess,
                              const std::function<void(int)>& onFailure) = 0;
    // Storing the empty value removes the key.
    virtual void setLocalData(const QString& key,
                              const QString& value,
                              const QPointer<QObject>& caller,
                              const std::function<void()>& onSuccess,
                              const std::function<void(int)>& onFailure) = 0;

  protected:
    ~ITBaseService() = default;
};

Q_DECLARE_INTERFACE(ITBaseService, "Sorvel.ITBaseService")
