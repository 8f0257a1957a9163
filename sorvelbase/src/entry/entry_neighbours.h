// What the library entry calls of the components it starts and stops: the
// core service with its application service, preference, settings window,
// launch-URL parser and cache, the push manager, the browser runtime, the
// whiteboard engine, the resource bundle and the text table.
//
// Those components are installed by the host of the entry (setNeighbours);
// every operation here is the "component absent" answer, so a start-up with
// nothing installed runs its own steps and skips the others. Main thread.
#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QUrl>

#include "entry/sdk_init_status.h"

class QObject;
class QTranslator;
class QWidget;
class IKivoCurrentSharingModuleController;
class IKivoShareThumbnailController;
class IKivoSharingScreenManager;
class IKivoRoomWaitingSharingView;
class IKivoVideoSourcePlayer;
namespace sorvel {
namespace inroom {
namespace ui {
class ITPureVideoPage;
class ITRoomVideoSeatPage;
class ITRoomWaitingView;
}  // namespace ui
}  // namespace inroom
}  // namespace sorvel

namespace KIVOWHITEBOARDVIEW {
class KivoFileManager;
}

class KivoEntryNeighbours {
  public:
    virtual ~KivoEntryNeighbours() = default;

    // Core service. Its object emits roomServiceAvailableChanged(bool).
    virtual QObject* coreServiceObject() { return nullptr; }
    virtual void initAppMiscService() {}
    virtual void uninitAppMiscService() {}
    virtual void subscribeSdkInitState(
        const std::function<void(const sorvel_base::SdkInitStatus&)>&) {}
    virtual int sdkInitStatus() { return 0; }
    virtual void initClientReport() {}
    virtual void uninitClientReport() {}
    virtual void uninitRoomService() {}

    // Application service. Its object emits gatewayInitFinished(int).
    virtual QObject* appMiscServiceObject() { return nullptr; }
    virtual void initializeAppMiscService() {}
    virtual void initGateway(unsigned /*appId*/,
                             const std::string& /*dataPath*/,
                             const std::string& /*logPath*/,
                             const std::string& /*serverDomain*/,
                             const std::string& /*mediaCaFile*/) {}
    virtual void getAppSign() {}
    virtual QString appSign() { return QString(); }
    virtual QString appReadableVersion() { return QString(); }
    virtual int distributionNumber() { return 0; }
    virtual QString deviceId() { return QString(); }
    virtual QString uplogNameList() { return QString(); }
    virtual unsigned upLogThreshold() { return 0; }
    virtual QString uploadZipPath() { return QString(); }
    virtual void setAppTranslator(QTranslator*) {}
    virtual QWidget* homeWindow() { return nullptr; }
    virtual QWidget* primaryRoomWindow() { return nullptr; }
    virtual void raisePrimaryRoomWindow() {}

    // Preference. Its object emits updated(bool).
    virtual QObject* preferenceObject() { return nullptr; }
    virtual void initializePreference() {}
    virtual void updatePreference() {}

    // Settings controller and model.
    virtual void initializeSettings() {}
    virtual void uninitializeSettings() {}
    virtual void showSettingsView(bool /*centredOnTop*/) {}
    virtual void closeSettingsView() {}
    virtual void hideSettingsView() {}
    virtual bool isSettingsViewVisible() { return false; }
    virtual void selectSettingsPage(const QString& /*key*/) {}
    virtual bool languagePendingChanged() { return false; }
    virtual bool languageIsChinese() { return false; }
    // 0 zh_CN, 1 zh_TW, 2 en, 3 ja, 4 ko.
    virtual int currentLanguage() { return 2; }
    // Seconds since the epoch; 0 when never stored.
    virtual qint64 appLaunchTime() { return 0; }
    // The settings model's join switches and screen mode. Its object emits
    // screenModeSelChanged(int).
    virtual QObject* settingsModelObject() { return nullptr; }
    virtual bool isDisableCameraEnterRoomEnabled() { return false; }
    virtual bool isMicrophoneAutoMutedEnterRoomEnabled() { return false; }
    virtual bool isMultiScreenSelected() { return false; }
    // Local recording: the settings model's recording folder (empty: none
    // set), format (0 mp4, 1 flv), area (0 the whole desktop) and whether a
    // finished recording's folder is opened.
    virtual QString recordPath() { return QString(); }
    virtual int recordFormat() { return 0; }
    virtual int recordArea() { return 0; }
    virtual bool isOpenFolderEnabled() { return false; }

    // Launch-URL parser.
    virtual void parseProtocol(const QUrl&) {}
    virtual QString preferredLanguage() { return QString(); }

    // Cache manager: base folder, then initialise.
    virtual void initCache(const QString& /*basePath*/) {}

    // Push manager. Its object emits
    // kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString).
    virtual QObject* pushManagerObject() { return nullptr; }
    virtual void initializePush() {}
    virtual void uninitializePush() {}

    // Browser runtime; `argv` is null when there are no arguments. The
    // preparation writes the environment the runtime reads at its start and
    // runs before anything starts a thread; the start comes later with the
    // same arguments.
    virtual void prepareBrowserRuntime(int /*argc*/,
                                       char** /*argv*/,
                                       const QString& /*subprocessDir*/) {}
    virtual void initBrowserRuntime(int /*argc*/,
                                    char** /*argv*/,
                                    const QString& /*subprocessDir*/) {}
    virtual void shutdownBrowserRuntime() {}

    virtual void setWhiteboardLogFolder(const QString&) {}

    // Cloud disk: the whiteboard library's file manager (process-wide, not
    // owned); null while that library is absent.
    virtual KIVOWHITEBOARDVIEW::KivoFileManager* whiteboardFileManager() { return nullptr; }

    // Resource bundle: the path of a file in a bundle, and registration of a
    // compiled Qt resource file.
    virtual QString bundleFilePath(const QString& /*name*/,
                                   const QString& /*suffix*/,
                                   const QString& /*bundle*/) {
        return QString();
    }
    virtual bool registerResourceFullPath(const QString& /*path*/) { return false; }

    // Text table.
    virtual void translateWordings() {}
    virtual QString settingWording() { return QString(); }
    virtual QString aboutWording() { return QString(); }
    virtual void copyVoiceOnlyToAudioOnly() {}

    // The room-entrance service's current room ID; false when that service is
    // not registered.
    virtual bool currentRoomId(QString* /*roomId*/) { return false; }

    // Room frame: the widgets of the video tiles and seats, made new for the
    // caller (who embeds and so owns them); null while that component is
    // absent. `surfaceMode` is the seat cells' mode, `surface` the tile's
    // overlay.
    virtual sorvel::inroom::ui::ITPureVideoPage* createPureVideoPage(QWidget* /*parent*/) {
        return nullptr;
    }
    virtual sorvel::inroom::ui::ITRoomVideoSeatPage* createRoomVideoSeatPage(int /*surfaceMode*/,
                                                                             Qt::Orientation,
                                                                             QWidget* /*parent*/) {
        return nullptr;
    }
    virtual sorvel::inroom::ui::ITRoomWaitingView* createRoomWaitingView(QWidget* /*parent*/) {
        return nullptr;
    }
    virtual IKivoRoomWaitingSharingView* createRoomWaitingSharingView(QWidget* /*parent*/) {
        return nullptr;
    }
    virtual IKivoVideoSourcePlayer* createVideoSourcePlayer(QWidget* /*parent*/,
                                                            QWidget* /*surface*/) {
        return nullptr;
    }

    // Sharing area: the room controller of the list of open shares, found in
    // the room-controller registry and, with `create`, made and registered
    // there when absent; null while that component is absent.
    virtual IKivoCurrentSharingModuleController* currentSharingModuleController(bool /*create*/) {
        return nullptr;
    }

    // Screen sharing: a new state machine of the local screen share, without
    // parent (the caller owns it); and the room controller of the window and
    // screen picker, found in the room-controller registry and, with
    // `create`, made and registered there when absent. Null while that
    // component is absent.
    virtual IKivoSharingScreenManager* createSharingScreenManager() { return nullptr; }
    virtual IKivoShareThumbnailController* shareThumbnailController(bool /*create*/) {
        return nullptr;
    }
};
