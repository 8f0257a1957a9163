// The state of KivoSharingScreenManager: its state machine, the share's
// target, the flags of its road and the slots its neighbours reach by
// signature. Lives exactly as long as the public object. Main thread.
#pragma once

#include <functional>

#include <QEventLoop>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QStack>
#include <QString>
#include <QVariantMap>
#include <qwindowdefs.h>

#include "common/models/member_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "old_controllers/room_controller/room_service_sharing_type.h"
#include "platform/desktop/screen_info.h"

class QAction;
class QScreen;
class QState;
class QStateMachine;
namespace sorvel {
namespace inroom {
namespace mgr {
class TMediaStepTimer;
}
}  // namespace inroom
}  // namespace sorvel
class KivoDesktopViewManager;
class KivoSharingScreenManager;
class KivoTipDialog;

class KivoSharingScreenManagerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit KivoSharingScreenManagerPrivate(KivoSharingScreenManager* owner);
    ~KivoSharingScreenManagerPrivate() override;

    bool isActive(const QState* state) const;
    // Ready, sharing or interrupted: from the count-down until a stop starts.
    bool isShareOn() const;
    TMemberModelSharedPointer currentMember() const;
    ITScreenCaptureService* capture() const;
    QScreen* sharingScreen() const;
    QScreen* screenFromRect(const QRect& rect, bool scaled) const;
    void showTooltip(const QString& text) const;
    void startCaptureScreen(int fps);
    void stopScreenCapture();
    // Registers the target with the capture service; false when a window
    // could not be registered.
    bool submitShareTarget();
    // False when nothing was sent, or no share of the user was found to
    // close (then the next list update closes one, while a create request
    // is outstanding).
    bool cancelSharingScreen(int retries, bool showTips);
    void armCancelListener(bool armed);
    // Connects (or disconnects) a slot to the share list's updates once,
    // whatever the number of calls; listenerArmed records which it is.
    void armShareListListener(bool& listenerArmed, bool armed, const char* slot);
    // The room's drop ended the share here, and the services may not have
    // heard its close: it is sent each time they list that share again,
    // until they list it no more (kivo_sharing_screen_manager_owed_close).
    void oweOwnShareClose();
    bool ownScreenShareListed() const;
    void armOwedCloseListener(bool armed);
    void sendOwedClose();
    void forgetOwedClose();
    // The border of a shared screen or window (a region has its overlay).
    void showTargetBorder();
    void onCountDownFinish();
    // The leave dialog's callback: asks for the stop and returns once the
    // stopping state was left (at once when it never began).
    void waitForStop();

    // Capture parameters: computed for the target (the share's size through
    // `size`), adjusted to a region's or window's new size.
    void initPlayParams(QSize& size);
    void adjustPlayParms(QSize size);
    QSize toLimitedResolution(QSize size) const;
    int encoderFrameRate(int captureRate) const;
    QSize screenPixelSize() const;

    // The shared window closed: back to the window it replaced, or the end.
    void stopShareOnWindowClose();
    bool restoreShareWindow();
    // The capture service's reports, connected once it exists.
    void connectCapture();

  signals:
    void notSharedStateRequest();
    void selectTargetStateRequest();
    void readyShareStateRequest();
    void sharingStateRequest();
    void pendingStopShareStateRequest();
    void shareInterruptStateRequest();
    void roomReconnectNotify();
    void roomDroppedNotify();
    void roomDisconnectNotify();
    void makeSureSelectTargetRequest();
    void sharingStateBecomePureVideo();
    void makeSureStopScreenShare();

  public slots:
    void onListenCanclingShareModel();
    void onListenOwedClose();
    void onScreenCountChanged(int count);
    void onScreenResized(int);
    // Tells a change of the screens' number from one of their sizes.
    void onScreensChanged();
    void onNotSharedStateEntered();
    void onSelectTargetStateEntered();
    void onReadyShareStateEntered();
    void onSharingStateEntered();
    void onPendingStopShareStateEntered();
    void onShareInterruptStateEntered();
    void onNotSharedStateExited();
    void onSelectTargetStateExited();
    void onReadyShareStateExited();
    void onSharingStateExited();
    void onPendingStopShareStateExited();
    void onShareInterruptStateExited();
    void onReadyShareToSharingTransition();
    void onScreenCaptureWindowError(int error);
    void onScreenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus status_code,
                                           WId handle,
                                           QRect rect);
    void onScreenProcessWindowChanged(KivoScreenCaptureWindowStatus status_code,
                                      QVariantMap ProcessParams);
    void onBorderTimerTick();
    void onShareEnabledChanged(QString userId, bool enable, bool isSelf);
    void onDwmCompositionChanged();
    void setRoomWindowVisible(bool visible, bool force = false);
    void onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer user, bool shareEnabled);
    void onSelfNeedEntryWaitStateNotify(TMemberModelSharedPointer user, bool isWait);
    void onThumbnailSelectFinished(int share_type, QVariantMap param);
    void switchShareTarget();
    void onStopConferenceRequest();
    void onStopScreenShareActionTriggered();
    void onScreenshotViewEscape(quint64 press);
    QSize calcSharingWindowSize(QRect rect);
    bool stopShareProcess(bool forceDestoryModule = false,
                          bool fromRemote = false,
                          bool showTips = false);
    void onNetworkDroped();
    void onStopWhileLinkDown();
    bool startScreenShareWithLive();
    bool createModule();
    void showDevicePrivacyDialog(QString dlgObjName,
                                 QString title,
                                 QString tip,
                                 std::function<void(bool isChecked)> buttonFunc);

  public:
    KivoSharingScreenManager* q;
    RoomService::ScreenSharingType sharingType = RoomService::kScreenSharingTypeNone;
    QRect regionGeometry{0, 0, 320, 180};
    quint32 screenCaptureHandle = 0;
    quint32 screenIndex = 0;
    WId windowHandle = 0;
    QString windowTitle;
    int lastCreateError = 0;
    int createRequestNumber = 0;
    int captureFrameRate = 15;
    bool roomWindowVisible = true;
    bool firstEntry = true;
    bool shareCreated = false;
    bool kickedOut = false;
    bool disconnectedWhileReady = false;
    // Between the room's loss and the return's entry.
    bool roomLost = false;
    bool endedByRemote = false;
    // A create request was sent and no failure came back: only then may the
    // next list update close the user's share.
    bool createOutstanding = false;
    bool cancelListenerArmed = false;
    bool owedCloseListenerArmed = false;
    bool owesClose = false;
    bool owedCloseInFlight = false;
    // Counts the create requests; a new choice of target starts a new one.
    quint64 createGeneration = 0;
    std::function<QRect()> sceneGeometryGetter;
    std::function<QScreen*()> currentSharingScreenGetter;
    QStateMachine* machine = nullptr;
    QState* notShared = nullptr;
    QState* selectTarget = nullptr;
    QState* readyShare = nullptr;
    QState* sharing = nullptr;
    QState* pendingStopShare = nullptr;
    QState* shareInterrupt = nullptr;
    int selectedType = 0;
    QVariantMap selectedTargetParams;
    KIVO::STRATA::KivoVideoConfig playParams{KIVO::STRATA::KivoVideoPreset360P};
    QStack<QVariantMap> previousWindows;
    QAction* quitAction = nullptr;
    QAction* sharingScreenAction = nullptr;
    QAction* readyShareAction = nullptr;
    KivoDesktopViewManager* views = nullptr;
    QString pendingTip;
    QString endTip;
    // The room's loss ended the own share and told so: the later close of
    // that share on the services is no second news.
    bool endToldByLoss = false;
    QSize lastAdjustedSize{0, 0};
    QRect sharedWindowRect;
    // The leave dialog's wait for the share's end; runs only while the
    // stopping state is active.
    QPointer<QEventLoop> stopWaitLoop;
    int stopWaitLimitMs = 10000;
    QPointer<KivoTipDialog> stopConfirmationDialog;
    int lastWindowStatus = -1;
    // Shows the window's border again once it has stopped moving.
    sorvel::inroom::mgr::TMediaStepTimer* borderTimer = nullptr;
    QHash<QString, bool> openPrivacyPrompts;
    QPointer<QObject> connectedCapture;
    QList<ScreenDescription> knownScreens;

  private:
    void buildStateMachine();
    void connectViews();
    void connectNeighbours();
};
