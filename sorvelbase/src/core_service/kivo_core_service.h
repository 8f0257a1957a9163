// The process-wide root of the application services: it creates, owns and
// tears down the application service, the room service, the client report
// and the analytics wrapper, each at most once at a time.
//
// instance() creates the one object on first use (any thread, once); every
// other operation runs on the main thread. Never destroyed.
#pragma once

#include <functional>

#include <QObject>

#include "entry/sdk_init_status.h"

class KivoAnalytics;
class KivoAppMiscService;
class KivoClientReport;
class KivoRoomService;

class KivoCoreService : public QObject {
    Q_OBJECT
  public:
    static KivoCoreService* instance();
    static KivoCoreService* createInstance();
    static KivoCoreService* coreService;

    ~KivoCoreService() override;

    void subscribeSdkInitState(const std::function<void(const sorvel_base::SdkInitStatus&)>& callback);

    void initAppMiscService();
    void uninitAppMiscService();
    KivoAppMiscService* appMiscService() const { return m_appMiscService; }

    void initRoomService();
    void uninitRoomService();
    KivoRoomService* roomService() const { return m_roomService; }

    void initClientReport();
    void uninitClientReport();
    KivoClientReport* clientReport() const { return m_clientReport; }

    void initAnalytics();
    void uninitAnalytics();
    KivoAnalytics* Analytics() const { return m_analytics; }

  signals:
    void roomServiceAvailableChanged(bool available);

  private:
    KivoCoreService() = default;

    KivoAppMiscService* m_appMiscService = nullptr;
    KivoRoomService* m_roomService = nullptr;
    KivoClientReport* m_clientReport = nullptr;
    KivoAnalytics* m_analytics = nullptr;
    std::function<void(const sorvel_base::SdkInitStatus&)> m_initCallback;
};
