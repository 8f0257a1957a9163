// The entry's neighbours as this library provides them: the core service
// with its application service, preference, settings controller, model and
// window, launch-URL parser and cache, the text table, the library's
// resources and the browser runtime, the push manager and the whiteboard
// library's engine.
//
// The host of the entry installs one (TExportEntry::setNeighbours). Main
// thread only.
#pragma once

#include "entry/entry_neighbours.h"

class KivoLibraryNeighbours : public KivoEntryNeighbours {
  public:
    QObject* coreServiceObject() override;
    void initAppMiscService() override;
    void uninitAppMiscService() override;
    void subscribeSdkInitState(
        const std::function<void(const sorvel_base::SdkInitStatus&)>& callback) override;
    int sdkInitStatus() override;
    void initClientReport() override;
    void uninitClientReport() override;
    void uninitRoomService() override;

    QObject* appMiscServiceObject() override;
    void initializeAppMiscService() override;
    void initGateway(unsigned appId,
                     const std::string& dataPath,
                     const std::string& logPath,
                     const std::string& serverDomain,
                     const std::string& mediaCaFile) override;
    void getAppSign() override;
    QString appSign() override;
    QString appReadableVersion() override;
    int distributionNumber() override;
    QString deviceId() override;
    QString uplogNameList() override;
    unsigned upLogThreshold() override;
    QString uploadZipPath() override;
    void setAppTranslator(QTranslator* translator) override;
    QWidget* homeWindow() override;
    QWidget* primaryRoomWindow() override;
    void raisePrimaryRoomWindow() override;

    QObject* preferenceObject() override;
    void initializePreference() override;
    void updatePreference() override;

    void initializeSettings() override;
    void uninitializeSettings() override;
    void showSettingsView(bool centredOnTop) override;
    void closeSettingsView() override;
    void hideSettingsView() override;
    bool isSettingsViewVisible() override;
    void selectSettingsPage(const QString& key) override;
    bool languagePendingChanged() override;
    bool languageIsChinese() override;
    int currentLanguage() override;
    qint64 appLaunchTime() override;
    QObject* settingsModelObject() override;
    bool isDisableCameraEnterRoomEnabled() override;
    bool isMicrophoneAutoMutedEnterRoomEnabled() override;
    bool isMultiScreenSelected() override;
    // Local recording.
    QString recordPath() override;
    int recordFormat() override;
    int recordArea() override;
    bool isOpenFolderEnabled() override;

    void parseProtocol(const QUrl& url) override;
    QString preferredLanguage() override;

    void initCache(const QString& basePath) override;

    // Push manager (library_neighbours_push.cpp).
    QObject* pushManagerObject() override;
    void initializePush() override;
    void uninitializePush() override;

    void prepareBrowserRuntime(int argc, char** argv, const QString& subprocessDir) override;
    void initBrowserRuntime(int argc, char** argv, const QString& subprocessDir) override;
    void shutdownBrowserRuntime() override;

    // Whiteboard library (library_neighbours_whiteboard.cpp): its engine's
    // log folder (the first non-empty one holds) and file manager.
    void setWhiteboardLogFolder(const QString& folder) override;
    KIVOWHITEBOARDVIEW::KivoFileManager* whiteboardFileManager() override;

    // <program folder>/../Resources/<bundle>/<name>.<suffix>
    QString bundleFilePath(const QString& name,
                           const QString& suffix,
                           const QString& bundle) override;
    // A compiled resource file, when there is one; the library's own
    // resources are built in, so without a file the answer is whether they
    // are present.
    bool registerResourceFullPath(const QString& path) override;

    // Fills the text table and hands the table's words to the widgets and
    // models that keep a copy.
    void translateWordings() override;
    QString settingWording() override;
    QString aboutWording() override;
    void copyVoiceOnlyToAudioOnly() override;

    bool currentRoomId(QString* roomId) override;

    // The screen and window picker's room controller
    // (library_neighbours_picker.cpp).
    IKivoShareThumbnailController* shareThumbnailController(bool create) override;
    // A new state machine of the local screen share
    // (library_neighbours_sharing_screen.cpp).
    IKivoSharingScreenManager* createSharingScreenManager() override;

    // Video tiles and seats (library_neighbours_video.cpp).
    IKivoVideoSourcePlayer* createVideoSourcePlayer(QWidget* parent, QWidget* surface) override;
    sorvel::inroom::ui::ITRoomVideoSeatPage* createRoomVideoSeatPage(int surfaceMode,
                                                                     Qt::Orientation orientation,
                                                                     QWidget* parent) override;
    sorvel::inroom::ui::ITPureVideoPage* createPureVideoPage(QWidget* parent) override;
    sorvel::inroom::ui::ITRoomWaitingView* createRoomWaitingView(QWidget* parent) override;
    IKivoRoomWaitingSharingView* createRoomWaitingSharingView(QWidget* parent) override;

    // The open-shares list controller in the room-controller registry
    // (library_neighbours_sharing.cpp); null while the room service has none.
    IKivoCurrentSharingModuleController* currentSharingModuleController(bool create) override;
};
