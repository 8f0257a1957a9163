// The entry and exit actions of the screen share's states, and the moves
// between targets that they call.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QState>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "managers/in_room/logic/share/media/media_step_timer.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_sharing_action_state.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"

void KivoSharingScreenManagerPrivate::onNotSharedStateEntered() {
    sharingScreenAction->setData(kivo_sharing_action::kNotSharing);
    // The machine enters notShared once at its start, before any share. There is nothing to close
    // or report then, so only the action's data is set.
    if (firstEntry)
        return;
    SHARING_SCREEN_LINE("entry");
    shareCreated = false;
    borderTimer->stop();
    views->closeAllView();
    if (!stopConfirmationDialog.isNull())
        stopConfirmationDialog->close();
    // Brings the room window back if the share had hidden it; a window already recorded as visible
    // causes no signal.
    setRoomWindowVisible(true, false);
    emit q->notSharedStateEntered();
}

// The last share's values are cleared when the idle state is left, not when it is entered, so
// receivers of notSharedStateEntered can still read what was shared. A new per-share field must be
// reset here as well, or it carries over into the next share.
void KivoSharingScreenManagerPrivate::onNotSharedStateExited() {
    SHARING_SCREEN_LINE("entry");
    pendingTip.clear();
    endTip.clear();
    firstEntry = false;
    lastAdjustedSize = QSize(0, 0);
    sharedWindowRect = QRect();
    screenCaptureHandle = 0;
    screenIndex = 0;
    lastWindowStatus = -1;
    sharingType = RoomService::kScreenSharingTypeNone;
    windowHandle = 0;
    windowTitle.clear();
    selectedTargetParams.clear();
    previousWindows.clear();
    regionGeometry = QRect(0, 0, 320, 180);
    lastCreateError = 0;
    createRequestNumber = 0;
    captureFrameRate = 15;
    if (KivoCoreService::instance()->roomService() != nullptr) {
        KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
        KivoDesktopViewManager::filterWindowWhenScreenShare(
            app != nullptr ? app->homeWindow() : nullptr, true, true);
    }
    emit q->notSharedStateExited();
}

// A stop of an earlier share whose list update never came must not close
// the share this choice starts, nor may its end by others stop it.
void KivoSharingScreenManagerPrivate::onSelectTargetStateEntered() {
    SHARING_SCREEN_LINE("entry");
    createOutstanding = false;
    endedByRemote = false;
    ++createGeneration;
    armCancelListener(false);
    views->showThumbNailWindow(false);
    emit q->selectTargetStateEntered();
}

// Both ways out, to the share or back to idle, pass here, so the transitions need not close the
// picker themselves.
void KivoSharingScreenManagerPrivate::onSelectTargetStateExited() {
    SHARING_SCREEN_LINE("entry");
    views->closeThumbNailWindow();
    emit q->selectTargetStateExited();
}

void KivoSharingScreenManagerPrivate::onReadyShareStateEntered() {
    SHARING_SCREEN_LINE("entry");
    pendingTip.clear();
    endTip.clear();
    endToldByLoss = false;
    emit q->readyShareStateEntered();
    connectCapture();
    // The choice kept by onThumbnailSelectFinished is applied now, because leaving notShared has
    // reset sharingType and submitShareTarget below goes by it.
    q->setSharingType(static_cast<RoomService::ScreenSharingType>(selectedType),
                      selectedTargetParams);
    views->showCountDownWindow();
    // On failure the stop is requested and the slot returns early, so the room window stays as it
    // was and no capture begins. The machine acts on the request after this slot has returned.
    if (KivoCoreService::instance()->roomService() == nullptr || !createModule()) {
        SHARING_SCREEN_LINE(
            "stop screen share bacause !IsRoomServiceAvailable or !readyToshareProcessing...");
        emit pendingStopShareStateRequest();
        return;
    }
    setRoomWindowVisible(false, false);
    submitShareTarget();
    ITScreenCaptureService* service = capture();
    // A capture that already runs is left alone. A new one is started as not ready, and
    // onSharingStateEntered marks it ready once the share has begun.
    if (service != nullptr && !service->isScreenCapture()) {
        service->setCaptureReady(false);
        startCaptureScreen(captureFrameRate);
    }
}

void KivoSharingScreenManagerPrivate::onReadyShareStateExited() {
    SHARING_SCREEN_LINE("entry");
    views->closeCountDownWindow();
    shareCreated = false;
    emit q->readyShareStateExited();
}

void KivoSharingScreenManagerPrivate::onSharingStateEntered() {
    SHARING_SCREEN_LINE("entry");
    // Also reached after a reconnect, where it undoes the mark that onShareInterruptStateEntered
    // set.
    if (ITScreenCaptureService* service = capture())
        service->setCaptureReady(true);
    sharingScreenAction->setData(kivo_sharing_action::kSharing);
    // Repeats a disconnect that came during the count-down, when readyShare could only note it.
    // The move to shareInterrupt follows after this slot, so sharingStateEntered is still emitted
    // first.
    if (disconnectedWhileReady)
        emit roomDisconnectNotify();
    emit q->sharingStateEntered();
}

void KivoSharingScreenManagerPrivate::onSharingStateExited() {
    SHARING_SCREEN_LINE("entry");
    // Stopped on the way out, so that a pending tick cannot bring the border back once the share
    // is no longer running.
    borderTimer->stop();
    emit q->sharingStateExited();
}

void KivoSharingScreenManagerPrivate::onPendingStopShareStateEntered() {
    SHARING_SCREEN_LINE("entry");
    // The flag is copied and cleared before the stop begins, so it counts for this stop only and
    // the next one starts as a local one.
    const bool fromRemote = endedByRemote;
    endedByRemote = false;
    // False means there is no close to wait for, and the state is left at once. Otherwise it lasts
    // until notSharedStateRequest arrives or the room drops.
    if (!stopShareProcess(true, fromRemote, true))
        emit notSharedStateRequest();
    emit q->pendingStopShareStateEntered();
}

void KivoSharingScreenManagerPrivate::onPendingStopShareStateExited() {
    SHARING_SCREEN_LINE("entry");
    views->closeSpinner();
    // Ending the leave dialog's wait here covers both ways out of the state, the finished stop and
    // the dropped room.
    if (!stopWaitLoop.isNull() && stopWaitLoop->isRunning())
        stopWaitLoop->quit();
    emit q->pendingStopShareStateExited();
}

void KivoSharingScreenManagerPrivate::onShareInterruptStateEntered() {
    SHARING_SCREEN_LINE("entry");
    if (ITScreenCaptureService* service = capture())
        service->setCaptureReady(false);
    views->showSpinner(KivoWordings::m_room_network_broken);
    views->setNetworkDisconnect(true);
    emit q->shareInterruptStateEntered();
}

// The capture is not marked ready again here, since this exit can also lead to the stop or to
// notShared; only the entry of sharing does that.
void KivoSharingScreenManagerPrivate::onShareInterruptStateExited() {
    SHARING_SCREEN_LINE("entry");
    views->closeSpinner();
    views->setNetworkDisconnect(false);
    emit q->shareInterruptStateExited();
}

// The desktop windows of a running share: video strip, tool bar and the
// border of what is shared (a region keeps its overlay).
void KivoSharingScreenManagerPrivate::onReadyShareToSharingTransition() {
    views->showDesktopVideoWidget();
    views->showDesktopToolBar();
    views->addNeedFilterWindow();
    showTargetBorder();
}

// A region or an unset type falls through without a border. The window case needs the capture
// service for the window's rectangle and does nothing without it.
void KivoSharingScreenManagerPrivate::showTargetBorder() {
    if (sharingType == RoomService::kScreenSharingTypeScreen) {
        views->popuScreenBorderView();
    } else if (sharingType == RoomService::kScreenSharingTypeWindow) {
        ITScreenCaptureService* service = capture();
        if (service == nullptr)
            return;
        service->showSourceThumbnailWindow(windowHandle, 1);
        QRect frame;
        // A successful call may still deliver a rectangle without width or height; isValid keeps a
        // border from being drawn around it.
        if (service->windowRect(windowHandle, frame) && frame.isValid())
            views->popupWindowSharingBorderView(frame);
    }
}

void KivoSharingScreenManagerPrivate::onThumbnailSelectFinished(int share_type, QVariantMap param) {
    // A type outside the range from screen to window is stored as none, so the later cast to the
    // enum gets a known value.
    selectedType = share_type >= RoomService::kScreenSharingTypeScreen &&
                           share_type <= RoomService::kScreenSharingTypeWindow
                       ? share_type
                       : RoomService::kScreenSharingTypeNone;
    selectedTargetParams = param;
    SHARING_SCREEN_LINE("thumbnail select finished, type:%d", selectedType);
    // A picked region has no final rectangle yet: the overlay opens first, and the request to
    // share comes later through readyShareAction. The room window is hidden so that it does not
    // cover what the user selects from.
    if (selectedType == RoomService::kScreenSharingTypeRegion) {
        setRoomWindowVisible(false, false);
        views->closeThumbNailWindow();
        views->popupRegionScreenshotView();
        return;
    }
    emit makeSureSelectTargetRequest();
}

// The chosen screen or window becomes the capture's target, a region its
// rectangle; a screen's handle goes the way a window's does.
bool KivoSharingScreenManagerPrivate::submitShareTarget() {
    ITScreenCaptureService* service = capture();
    if (service == nullptr) {
        SHARING_SCREEN_ERROR_LINE("screenCapture not create");
        return false;
    }
    SHARING_SCREEN_LINE("set share target is %d", int(sharingType));
    switch (sharingType) {
    case RoomService::kScreenSharingTypeRegion:
        views->putRegionScreenshotViewEffect(lastCreateError);
        // Stays at starting until onSharingStateEntered or, when a running share is switched, the
        // end of switchShareTarget sets it to sharing.
        sharingScreenAction->setData(kivo_sharing_action::kStarting);
        service->setScreenCaptureRect(regionGeometry);
        return true;
    case RoomService::kScreenSharingTypeScreen:
        service->setScreenCaptureWindow(screenCaptureHandle);
        return true;
    case RoomService::kScreenSharingTypeWindow:
        // Runs on the next pass of the event loop, after this registration. Handle and service are
        // read then, not now, and the call is dropped if this object is gone by that time.
        QTimer::singleShot(0, this, [this] {
            if (ITScreenCaptureService* later = capture())
                later->showSourceThumbnailWindow(windowHandle, 1);
        });
        if (!service->setScreenCaptureWindow(windowHandle)) {
            SHARING_SCREEN_ERROR_LINE("registration window failed!!");
            showTooltip(QStringLiteral("register window failure..."));
            return false;
        }
        return true;
    // An unset type has nothing to register and counts as success.
    default:
        return true;
    }
}

// Replaces the target while the share goes on. The old borders go first, then the new type is set,
// and only after that can the steps below go by sharingType.
void KivoSharingScreenManagerPrivate::switchShareTarget() {
    views->closeThumbNailWindow();
    views->closeScreenBorderView();
    views->closeWindowSharingBorderView();
    q->setSharingType(static_cast<RoomService::ScreenSharingType>(selectedType),
                      selectedTargetParams);
    // The region overlay is kept when the new target is a region too.
    if (sharingType != RoomService::kScreenSharingTypeRegion)
        views->closeRegionScreenShowView();
    // A window that cannot be registered ends the whole share; there is no return to the earlier
    // target here.
    if (!submitShareTarget()) {
        SHARING_SCREEN_LINE("stop screen share because set share target falied..");
        emit pendingStopShareStateRequest();
        return;
    }
    QSize size;
    // The size is not used afterwards: the call is made for playParams, the capture rate and the
    // signal that announces them.
    initPlayParams(size);
    if (sharingType == RoomService::kScreenSharingTypeRegion)
        views->popupRegionScreenshotView();
    else
        showTargetBorder();
    // Submitting a region has set the action to starting, and a switch does not enter the sharing
    // state anew, so without this line it would stay there.
    sharingScreenAction->setData(kivo_sharing_action::kSharing);
}

QScreen* KivoSharingScreenManagerPrivate::sharingScreen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    switch (sharingType) {
    case RoomService::kScreenSharingTypeScreen:
        // The index may point past the list, for instance after a screen was unplugged; the
        // primary screen is used then.
        return screenIndex < static_cast<quint32>(screens.size()) ? screens.at(int(screenIndex))
                                                                   : QGuiApplication::primaryScreen();
    case RoomService::kScreenSharingTypeWindow: {
        QRect frame;
        ITScreenCaptureService* service = capture();
        // Handle 0 means that no window is set. In that case, or when the window's rectangle
        // cannot be read, the primary screen is the answer.
        if (windowHandle != 0 && service != nullptr && service->windowRect(windowHandle, frame))
            return screenFromRect(frame, true);
        return QGuiApplication::primaryScreen();
    }
    case RoomService::kScreenSharingTypeRegion:
        return screenFromRect(regionGeometry, true);
    default:
        return QGuiApplication::primaryScreen();
    }
}

// Picks the screen that shares the largest area with the rectangle. With screens of 1920 x 1080
// side by side, a rectangle at x 1800 that is 400 wide and 100 high covers 12000 on the first and
// 28000 on the second, so the second wins. On a tie the earlier screen stays, and without any
// overlap the primary screen is returned.
QScreen* KivoSharingScreenManagerPrivate::screenFromRect(const QRect& rect, bool scaled) const {
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        // Scaling enlarges the size only and keeps the top left corner: a 1280 x 720 screen at
        // ratio 1.5 counts as 1920 x 1080, so a rectangle at x 1400 still lies on it.
        if (scaled) {
            area.setSize(QSize(int(area.width() * screen->devicePixelRatio()),
                               int(area.height() * screen->devicePixelRatio())));
        }
        const QRect common = area.intersected(rect);
        // Widened before the multiplication, so that the product of two large sides cannot
        // overflow an int.
        const qint64 size = qint64(common.width()) * common.height();
        if (size > bestArea) {
            best = screen;
            bestArea = size;
        }
    }
    return best != nullptr ? best : QGuiApplication::primaryScreen();
}
