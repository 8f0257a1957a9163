// Test doubles of the neighbours the module entry and the export layer talk
// to: the room-entrance and base services, in-meeting managers, the push
// manager, and top modules that record the room events they see. They are
// registered in the contexts the way the real components will be.
#pragma once

#include <functional>
#include <memory>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "interfaces/gateway/room_kick_out_notify.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/managers/it_screen_share_toolbar_mgr.h"
#include "interfaces/module/it_module.h"
#include "interfaces/services/base/it_base_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"

namespace sorvel_test {

// Every call made on a double, in order, as a short text ("leave", "end", ...).
class CallJournal {
  public:
    void add(const QString& call) { m_calls << call; }
    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

  private:
    QStringList m_calls;
};

class FakeRoomEntranceService : public QObject, public ITRoomEntranceService {
    Q_OBJECT
    Q_INTERFACES(ITRoomEntranceService)

  public:
    explicit FakeRoomEntranceService(CallJournal* journal, QObject* parent = nullptr);

    void setInitConfig(long appId) override;
    void setCurrentUserIsLoggedIn(bool loggedIn) override;
    bool currentUserIsLoggedIn() const override { return inRoom; }
    void attend(const EnterRoomParam& param) override;
    void reAttend() override { m_journal->add("reAttend"); }
    void leave() override;
    void end() override;
    void setWaitingState(bool waitingNow) override { waiting = waitingNow; }
    bool isWaiting() const override { return waiting; }
    bool isInRoom() const override { return inRoom; }
    bool isAttend() const override { return attended; }
    const RoomConfig& roomConfig() const override { return config; }
    QString streamSecretKey() const override { return secret; }
    std::shared_ptr<TStrataEventHandler> strataEventHandler() const override {
        return eventHandler;
    }
    std::shared_ptr<TCustomVideoRenderDataHandler> customVideoRenderDataHandler() const override {
        return renderHandler;
    }
    std::shared_ptr<TCustomVideoCaptureHandler> customVideoCaptureHandler() const override {
        return captureHandler;
    }

    EnterRoomParam lastAttend;
    long appId = -1;
    bool inRoom = false;
    bool attended = false;
    bool waiting = false;
    RoomConfig config;
    QString secret;
    // Created with the double, as the real service creates its handlers.
    std::shared_ptr<TStrataEventHandler> eventHandler = std::make_shared<TStrataEventHandler>();
    std::shared_ptr<TCustomVideoRenderDataHandler> renderHandler =
        std::make_shared<TCustomVideoRenderDataHandler>();
    std::shared_ptr<TCustomVideoCaptureHandler> captureHandler =
        std::make_shared<TCustomVideoCaptureHandler>();

  signals:
    void attendResult(int code, const QVariant& response);
    void reAttendResult(int code, const QVariant& response);
    void waitingStateChanged(bool waiting);
    void enterRoomResult(int code);
    void leaveResult(int code);
    void willLeave();
    void endResult(int code);
    void disconnected(int code, bool temporaryBroken);
    void reconnected(int code);
    void kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);
    void strataEngineEnableChanged(bool enabled);

  private:
    CallJournal* m_journal;
};

class FakeBaseService : public QObject, public ITBaseService {
    Q_OBJECT
    Q_INTERFACES(ITBaseService)

  public:
    explicit FakeBaseService(CallJournal* journal, QObject* parent = nullptr);

    void setAppInitConfig(const ITBaseService::AppInitConfig& config) override;
    const ITBaseService::AppInitConfig& getAppInitConfig() const override { return m_config; }
    quint64 getServerTimestamp() const override { return serverTimestamp; }
    void setDefaultUserInfo(const QString& name,
                            const QPointer<QObject>& caller,
                            const std::function<void()>& success,
                            const std::function<void(int)>& failure) override;
    void testBuildControl(ITBaseService::ControlBit bit,
                          const QPointer<QObject>& caller,
                          const std::function<void(bool)>& success,
                          const std::function<void(int)>& failure) override;
    // Local data lives in `localData` (an empty value is kept, so a removal
    // can be seen); answers come from the event loop, as the gateway's do. A
    // key in `failingKeys` answers failure(-1).
    void getLocalData(const QString& key,
                      const QPointer<QObject>& caller,
                      const std::function<void(const QString& key, const QString& value)>&
                          onSuccess,
                      const std::function<void(int)>& onFailure) override;
    void setLocalData(const QString& key,
                      const QString& value,
                      const QPointer<QObject>& caller,
                      const std::function<void()>& onSuccess,
                      const std::function<void(int)>& onFailure) override;

    unsigned appId = 0;
    quint64 serverTimestamp = 0;
    int answerCode = 0;  // 0: success() is called, else failure(answerCode)
    QMap<QString, QString> localData;
    QStringList failingKeys;
    QVector<quint32> testedBits;
    int localDataRequests = 0;

  signals:
    void initFinished(bool success);
    void errorNotify(KivoGateway::Base::ErrorNotify::Reason reason, QString message);

  private:
    CallJournal* m_journal;
    ITBaseService::AppInitConfig m_config;
};

class FakeAuthorityMgr : public QObject, public ITAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITAuthorityMgr)

  public:
    bool can(ITAuthorityMgr::AuthorityCategory category) const override {
        return granted.contains(static_cast<int>(category));
    }
    bool memberCan(QSharedPointer<TMemberModel>,
                   ITAuthorityMgr::MemberAuthorityCategory) const override {
        return false;
    }
    QVector<int> granted;
};

class FakeUsersMgr : public QObject {
    Q_OBJECT

  signals:
    void userOnline(long long userId);
    void userOffline(long long userId);
};

class FakeScreenShareToolbarMgr : public QObject, public ITScreenShareToolbarMgr {
    Q_OBJECT
    Q_INTERFACES(ITScreenShareToolbarMgr)

  public:
    void setToolVisible(const QString& tool, bool visible) override {
        calls << tool + (visible ? QStringLiteral(":true") : QStringLiteral(":false"));
    }
    void updateTooBarElement() override {}
    void showTip(const QString&) override {}
    void setNetworkDisconnect(bool) override {}
    void setupToolBar(QAction*) override {}
    void showToolBar(QScreen*) override {}
    void closeToolBar() override {}
    void updateToolBar() override {}
    void setToolChecked(const QString&, bool) override {}
    QRect toolBarGeometry() const override { return QRect(); }
    QStringList calls;
};

class FakeNormalSharingUIMgr : public QObject, public ITNormalSharingUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITNormalSharingUIMgr)

  public:
    void setCustomWatermark(const QString& text) override { watermarks << text; }
    QWidget* createView() override {
        ++viewsCreated;
        return view;
    }
    void setMultiScreenMode(bool multiScreen) override { multiScreenModes << multiScreen; }
    // As the sharing page does: adopts into `pluginLayer` when there is one.
    void addPluginView(QWidget* plugin) override {
        if (pluginLayer == nullptr || plugin == nullptr || plugin->parentWidget() == pluginLayer)
            return;
        plugin->setParent(pluginLayer);
        ++pluginViewsAdopted;
    }
    QWidget* getView() override { return view; }
    QRect getValidViewGeometry() override { return validGeometry; }
    QStringList watermarks;
    QList<bool> multiScreenModes;
    QWidget* view = nullptr;  // handed out as is
    int viewsCreated = 0;
    QWidget* pluginLayer = nullptr;  // not owned; null: no sharing page
    int pluginViewsAdopted = 0;
    QRect validGeometry;
};

class FakePushManager : public QObject {
    Q_OBJECT

  signals:
    void kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);
};

// What a recording module saw of one room event.
struct SeenEvent {
    QString module;
    int type = 0;
    int code = 0;
    TInRoomEvent event{0};
};

// A top module that appends each event it is handed to a shared list.
class RecordingModule : public QObject, public ITModule {
    Q_OBJECT

  public:
    RecordingModule(const QString& name, QVector<SeenEvent>* seen, QStringList* destroyed);
    ~RecordingModule() override;
    void roomEvent(const TInRoomEvent& event) override;

  protected:
    QString m_name;
    QVector<SeenEvent>* m_seen;
    QStringList* m_destroyed;
};

// The services module as the module entry expects it: it builds the services
// context (type 2) and registers the base and room-entrance services.
class FakeServicesModule : public RecordingModule {
    Q_OBJECT

  public:
    FakeServicesModule(QVector<SeenEvent>* seen,
                       QStringList* destroyed,
                       CallJournal* journal,
                       bool withEntrance = true);
    ~FakeServicesModule() override;

    TApplicationContext* context = nullptr;
    FakeRoomEntranceService* entrance = nullptr;
    FakeBaseService* base = nullptr;
};

// The in-room module as the export layer expects it: on a successful 4002 it
// builds the in-meeting context (type 0) with its managers and announces it
// before returning; on 4003 and 4006 it tears them down.
class FakeInRoomModule : public RecordingModule {
    Q_OBJECT

  public:
    FakeInRoomModule(QVector<SeenEvent>* seen, QStringList* destroyed);
    ~FakeInRoomModule() override;
    void roomEvent(const TInRoomEvent& event) override;

    QPointer<TApplicationContext> context;
    QPointer<FakeUsersMgr> usersMgr;
    QPointer<FakeAuthorityMgr> authority;
    QVector<int> grantedRights;

  private:
    void tearDown();
};

}  // namespace sorvel_test
