// The base service of the services context, as far as the module entry and
// the export layer call it.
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

    virtual void setAppInitConfig(ITBaseService::AppInitConfig config) = 0;
    // Sends the name to the gateway; answers with success() or failure(code)
    // unless `caller` is gone by then.
    virtual void setDefaultUserInfo(const QString& name,
                                    const QPointer<QObject>& caller,
                                    std::function<void()> success,
                                    std::function<void(int)> failure) = 0;

  protected:
    ~ITBaseService() = default;
};

Q_DECLARE_INTERFACE(ITBaseService, "Sorvel.ITBaseService")
