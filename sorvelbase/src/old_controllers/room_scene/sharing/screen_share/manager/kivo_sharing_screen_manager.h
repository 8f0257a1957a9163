// KivoSharingScreenManager: the local user's screen share from the request to
// share until it has ended. A state machine of six states (not shared,
// target choice, ready, sharing, stopping, interrupted) opens the picker,
// sends the create-share request, starts the capture, shows the desktop
// windows of a running share through its desktop view manager, follows the
// room's network and stops the share in every way it can end.
//
// The screen share manager makes one per room (no parent) through the
// entry's neighbours, calls initialize() and the two getters, forwards the
// room's events, and on leaving calls uninitialize() and deletes it. The
// room's services and managers are looked up at each use; a missing capture
// service skips every capture call. Main thread only.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QVariantMap>

#include "interfaces/widgets/ikivo_sharing_screen_manager.h"
#include "old_controllers/room_controller/room_service_sharing_type.h"

class QAction;
class KivoDesktopViewManager;
class KivoSharingScreenManagerPrivate;

class KivoSharingScreenManager : public QObject, public IKivoSharingScreenManager {
    Q_OBJECT
    Q_INTERFACES(IKivoSharingScreenManager)

  public:
    explicit KivoSharingScreenManager(QObject* parent = nullptr);
    ~KivoSharingScreenManager() override;

    QObject* asObject() override { return this; }
    void initialize() override;
    void uninitialize() override;
    void setSharingSceneEffectiveGeometryGetter(std::function<QRect()> getter) override;
    void setCurrentSharingScreenGetter(std::function<QScreen*()> getter) override;
    // The share's video configuration; playParamChanaged tells a change.
    KIVO::STRATA::KivoVideoConfig getPlayParam() const override;

    // Takes the chosen target: its kind and the picker's parameters.
    void setSharingType(RoomService::ScreenSharingType type, const QVariantMap& params);
    // A region's new rectangle (physical pixels): captured, and the video
    // parameters follow its size. Invalid rectangles are refused.
    void setScreenSharingRegionGeometry(QRect rect);

    void onSharingStateChanged(bool sharing) override;
    void onScreenSharingEndup(QSharedPointer<TMemberModel> member,
                              const QString& creatorId) override;
    void onSelfScreenSharingEndupByRemote() override;
    void onRoomDisconnect(int errorCode, bool temporary) override;
    void onRoomReconnect(int errorCode) override;
    void onRoomEntered() override;
    void onRoomKickout(int errorCode,
                       KivoGateway::RoomKickOutNotify::KickOutReason reason) override;
    // Asks for the stop confirmation's "confirm": stops a running share.
    void endUpScreenSharing();
    void onScreenshotViewDismiss();

    // The desktop windows of the share (owned here).
    KivoDesktopViewManager* desktopViewManager() const;
    // The stop button of a running share (owned here); its data is 1 while
    // not shared, 2 while a region is being started, 0 while sharing.
    QAction* sharingScreenAction() const;

    // How long the leave dialog's wait for the share's end may last before
    // the share ends locally; 10 s unless a test shortens it.
    void setStopWaitLimit(int milliseconds);

  public slots:
    void onTryStartScreenSharing() override;

  protected slots:
    void onSharingPrivacyRequest(bool isScreenSharing);

  signals:
    void playParamChanaged();
    void refreshUiForUserScreenSharing(QStringList userList);
    void showTip(QString tip, bool isErrorStyle, bool checkIfLastSharingModule);
    void showTip(QString tip, bool isErrorStyle);
    void showTip(QString tip);
    void showTipDialog(QString tip);
    void notSharedStateEntered();
    void selectTargetStateEntered();
    void readyShareStateEntered();
    void sharingStateEntered();
    void pendingStopShareStateEntered();
    void shareInterruptStateEntered();
    void notSharedStateExited();
    void selectTargetStateExited();
    void readyShareStateExited();
    void sharingStateExited();
    void pendingStopShareStateExited();
    void shareInterruptStateExited();
    void roomWindowVisibleRequested(bool visible);
    void thumbnailSelectCancel();
    void stopScreenShare();

  private:
    friend class KivoSharingScreenManagerPrivate;
    QScopedPointer<KivoSharingScreenManagerPrivate> d;
};
