// The settings window's one controller: it loads the settings configuration
// (which pages, in which order, and the video-quality presets), owns the
// settings model, builds, shows, places and hides the window and wires its
// pages, follows the room, the preference and the export layer, and carries
// out what the pages ask for (device tests, statistics, log upload, cache,
// language, feedback, reset).
//
// A child of the application service; main thread only. The window side is
// in kivo_settings_controller_window.cpp, the page wiring in
// kivo_settings_controller_wiring.cpp, the actions in
// kivo_settings_controller_actions.cpp.
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

#include "interfaces/services/stream/t_stream_quality.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_sound_levels.h"

class QAction;
class KivoRoomShortcuts;
class KivoSettingsModel;
class KivoSettingsPage;
class KivoToolButton;
class KivoWindow;
class TMediaPlayer;

class KivoSettingsController : public QObject {
    Q_OBJECT
  public:
    // One page entry of the configuration.
    struct ItemVisibleConfig {
        QString key;
        QString visible = QStringLiteral("true");
        int index = 1000000;
    };
    using PositionHint = std::function<QPoint(QSize)>;
    using HotKeyWindowFactory = std::function<QWidget*(QObject* parent)>;
    // Asked to end the application after a language change.
    using QuitFunction = std::function<void()>;

    static constexpr int kWindowWidth = 502;
    static constexpr int kWindowHeight = 409;
    static constexpr int kMicrophoneTestIntervalMs = 100;
    static constexpr int kMicrophoneTestTicks = 70;
    static constexpr int kStatisticsIntervalMs = 3000;
    static constexpr int kTipDurationMs = 3000;

    // Where the configuration is read from (tests point it elsewhere).
    static void setConfigResource(const QString& path);
    static QString configResource();

    explicit KivoSettingsController(QObject* parent);
    ~KivoSettingsController() override;

    // Registers the INI path, loads the configuration, follows the
    // preference and binds the export layer's requests.
    void initialize();
    // Safe to call twice; the model survives.
    void uninitialize();
    // Created on first call with the application name and the configuration's
    // "video_quality" presets (loaded first when initialize has not run yet).
    KivoSettingsModel* model();
    QVariantList configuration() const { return m_configuration; }
    QVector<ItemVisibleConfig> pageConfigs() const { return m_pageConfigs; }

    void onRoomLogin();
    void onRoomLogout();
    void onRoomPrepared();
    void onRoomWindowChanging(bool changing);

    // The window (built on first call, hidden).
    KivoWindow* mainView();
    KivoSettingsContainer* pageContainer() const { return m_container; }
    void showMainView(bool onTop);
    void closeMainView();
    // Brings the window, when shown, to the front with the focus.
    void raiseMainView();
    void registerPosHint(PositionHint hint);
    // Makes the hot-key window; without one showHotKeyWindow does nothing.
    void setHotKeyWindowFactory(HotKeyWindowFactory factory);
    QWidget* hotKeyWindow() const { return m_hotKeyWindow; }
    void setQuitFunction(QuitFunction quit);
    // The room's shortcuts: from onRoomLogin to onRoomLogout, else null.
    KivoRoomShortcuts* roomShortcuts() const { return m_roomShortcuts; }

    // The stream table's rows of one quality map (seven texts each).
    QVector<QStringList> createStreamInfosStringData(const TStreamQualityHash& qualities);
    // The rows of the last statistics tick, published streams first.
    QVector<QStringList> streamRows() const { return m_streamRows; }
    static QString resolutionLabel(int width, int height);

    void showConfirmDialog(const QString& title,
                           const QString& text,
                           const QString& identifier,
                           std::function<void()> onConfirm,
                           std::function<void()> onCancel);
    void showFeedBackTip(const QString& tip);

  public slots:
    void checkCameraMirrorMode();
    void onPreferenceUpdated(bool);
    void onMemberListUpdated();
    void onScreenCountChanged(int);
    void showHotKeyWindow();
    void raiseHotKeyWindow();
    bool onShowRequest();
    void onCurrentPageChanged(QString fromItem, QString toItem);
    void onMainViewHidden();

    void enableMicrophoneVolumeTest(bool enabled);
    void onMicrophoneSoundLevelUpdated(float soundLevel);
    void enableSpeakerVolumeTest(bool enabled);
    void onCurrentCameraSharpnessChanged(int index);
    void onDeviceError(const QString& deviceName, int errorCode);
    void enableStatisticsPage(bool enabled);
    void updateStreamInfos();
    void onUploadLogRequested();
    void onCacheClearRequest();
    void onFileCacheClearFinished();
    void onCurrentLanguageChanged(int index);
    void onCommitFeedback(int category, QString contact, QString content);
    void onKickOutDevice(const QString& deviceId);
    void onResetRequested();
    void updateDeviceParams();
    void initPageParams();
    void onShowTip(QString tip, int type = 3);
    void onAutoRunClicked(bool clicked);
    void updateDevicesInfo() {}
    void onEnvParamsChanged(QVariantMap) {}

    void onSetSelfCameraEnableRequest(bool enable);
    void onSetSelfCameraMirrorModeRequest(int mirrorMode);
    void onSetSelfMicroPhoneEnableRequest(bool enable);
    void onSetVideoFillModeRequest(int fillMode);
    void onSetStorageLocationRequest(const QString& location);

  private slots:
    void onRoomWindowsShownForShare(bool shown);
    void onOwnScreenShareStopped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void loadConfig();
    void bindExportMgr();
    void buildContent();
    void connectUi(KivoSettingsPage* page);
    // The about page's links, version and copyright from the preference.
    void fillAboutPage(KivoSettingsPage* page);
    // Centred on `opener` (the window it is opened from) where one is given
    // with `onTop`; else on the position hint, or the screen's centre.
    void updateMainViewPos(bool onTop, const QWidget* opener);
    void showTopTip(int kind, const QString& text);
    void onRecordSavePathChanged();
    void onSpeakerPlayStateChanged(int state);
    // Calls `method` of the page of `key` when it has one (pages of other
    // kinds or none are skipped).
    bool callPage(const QString& key,
                  const char* method,
                  QGenericArgument a = QGenericArgument(),
                  QGenericArgument b = QGenericArgument(),
                  QGenericArgument c = QGenericArgument(),
                  QGenericArgument d = QGenericArgument());
    void setActionCheckedSilently(QAction* action, bool checked);
    // The stored camera, microphone and speaker chosen once the device lists
    // are first filled (on entering a room or showing the window).
    void restoreStoredDevices();
    void bindRoomShortcuts();
    void releaseRoomShortcuts();

    QVector<ItemVisibleConfig> m_pageConfigs;
    QPointer<KivoSettingsContainer> m_container;
    QString m_firstPageKey;
    KivoSettingsModel* m_model = nullptr;
    bool m_pageParamsInitialized = false;
    bool m_storedDevicesRestored = false;
    int m_microphoneTestTimerId = 0;
    int m_microphoneTestTicks = 0;
    int m_statisticsTimerId = 0;
    bool m_cameraErrorHandled = false;
    float m_microphoneLevel = 0;
    TMediaPlayer* m_speakerTestPlayer = nullptr;
    KivoSoundLevels m_speakerTestLevels;
    QVariantList m_configuration;
    QPointer<KivoWindow> m_mainWindow;
    QPointer<QWidget> m_hotKeyWindow;
    KivoToolButton* m_closeButton = nullptr;
    PositionHint m_positionHint;
    bool m_roomWindowChanging = false;
    HotKeyWindowFactory m_hotKeyWindowFactory;
    QuitFunction m_quit;
    QVector<QStringList> m_streamRows;
    KivoRoomShortcuts* m_roomShortcuts = nullptr;  // a child
};
