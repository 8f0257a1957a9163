/*
 * Feeds the share's state machine: calls from the room and the picker are kept as fields of the
 * private object d or passed on as signals that d emits. Capture calls go through d->capture() and
 * are skipped when it answers null. Some calls leave a value for a later one: the text stored when
 * others end the share is shown once its end is reported. Flags are therefore set before the
 * signal or call that follows them.
 */
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"

#include <utility>

#include <QAction>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "platform/desktop/screen_info.h"

KivoSharingScreenManager::KivoSharingScreenManager(QObject* parent)
    : QObject(parent), d(new KivoSharingScreenManagerPrivate(this)) {}

// The quit action has no parent: it may outlive the views that hold it
// until the event loop runs again.
KivoSharingScreenManager::~KivoSharingScreenManager() {
    if (d->quitAction != nullptr)
        d->quitAction->deleteLater();
}

// Screens added, removed or resized, told after the current event; a
// repeated call keeps one connection.
void KivoSharingScreenManager::initialize() {
    SHARING_SCREEN_LINE("entry");
    ScreenInfoNotifier* screens = ScreenInfo::notifier();
    QObject::disconnect(screens, &ScreenInfoNotifier::screensChanged, d.data(),
                        &KivoSharingScreenManagerPrivate::onScreensChanged);
    // Taken before the slot is connected; a repeated call replaces the earlier snapshot.
    d->knownScreens = ScreenInfo::screens();
    // With d as the receiver, the connection ends when d is destroyed; uninitialize() leaves it in
    // place.
    connect(screens, &ScreenInfoNotifier::screensChanged, d.data(),
            &KivoSharingScreenManagerPrivate::onScreensChanged, Qt::QueuedConnection);
}

void KivoSharingScreenManager::uninitialize() {
    SHARING_SCREEN_LINE("entry");
    // Both getters go before the request below, so a slot it runs directly finds them empty.
    // Calling an empty std::function throws, so test them before use.
    d->sceneGeometryGetter = nullptr;
    d->currentSharingScreenGetter = nullptr;
    SHARING_SCREEN_LINE("uninitialize emit d->notSharedStateRequest();");
    emit d->notSharedStateRequest();
}

void KivoSharingScreenManager::setSharingSceneEffectiveGeometryGetter(std::function<QRect()> getter) {
    d->sceneGeometryGetter = std::move(getter);
}

void KivoSharingScreenManager::setCurrentSharingScreenGetter(std::function<QScreen*()> getter) {
    d->currentSharingScreenGetter = std::move(getter);
}

KIVO::STRATA::KivoVideoConfig KivoSharingScreenManager::getPlayParam() const {
    return d->playParams;
}

void KivoSharingScreenManager::setSharingType(RoomService::ScreenSharingType type,
                                              const QVariantMap& params) {
    // The type also gates setScreenSharingRegionGeometry(). Fields of the other kinds keep their
    // former values, so read a handle, title or index only together with this type.
    d->sharingType = type;
    d->previousWindows.clear();
    switch (type) {
    case RoomService::kScreenSharingTypeScreen:
        SHARING_SCREEN_LINE("set the share type to screen...");
        // A missing key reads as 0 here and for the index, without an error.
        d->screenCaptureHandle = static_cast<quint32>(params.value("screenName").toLongLong());
        d->screenIndex = params.value("screenIndex").toUInt();
        break;
    case RoomService::kScreenSharingTypeRegion:
        // No parameter is read: the rectangle arrives through setScreenSharingRegionGeometry().
        SHARING_SCREEN_LINE("set the share type to region...");
        break;
    case RoomService::kScreenSharingTypeWindow:
        d->windowTitle = params.value("window_title").toString();
        SHARING_SCREEN_LINE("set the share type to window, title:%s",
                            d->windowTitle.toUtf8().constData());
        d->windowHandle = static_cast<WId>(params.value("handle").toLongLong());
        if (ITScreenCaptureService* service = d->capture())
            service->showSourceThumbnailWindow(d->windowHandle, 1);
        break;
    default:
        SHARING_SCREEN_WARN_LINE("it is invalid to set the sharing type!!!");
        break;
    }
}

void KivoSharingScreenManager::setScreenSharingRegionGeometry(QRect rect) {
    // Valid means at least 1 × 1, so a null or empty rectangle leaves the former region in force.
    if (!rect.isValid()) {
        SHARING_SCREEN_WARN_LINE("rect of region is invalid");
        return;
    }
    // The whole rectangle is compared, not just its size: 800 × 600 moved from (100, 100) to (120,
    // 100) goes on and moves the capture, with the parameters worked out from the same 800 × 600.
    if (rect == d->regionGeometry)
        return;
    // Stored whatever the type is; the capture and the video parameters follow it only for a
    // region while the room service exists.
    d->regionGeometry = rect;
    if (KivoCoreService::instance()->roomService() != nullptr &&
        d->sharingType == RoomService::kScreenSharingTypeRegion) {
        if (ITScreenCaptureService* service = d->capture())
            service->setScreenCaptureRect(rect);
        d->adjustPlayParms(rect.size());
    }
}

void KivoSharingScreenManager::onTryStartScreenSharing() {
    emit d->selectTargetStateRequest();
}

void KivoSharingScreenManager::endUpScreenSharing() {
    emit d->makeSureStopScreenShare();
}

void KivoSharingScreenManager::onRoomDisconnect(int errorCode, bool temporary) {
    if (temporary) {
        SHARING_SCREEN_LINE("room broken network, error code: %d", errorCode);
        emit d->roomDisconnectNotify();
    } else {
        SHARING_SCREEN_LINE("room completely dropped, error code: %d", errorCode);
        // Set before the signal so its receivers see it. While it is true, sendOwedClose() does
        // not take a share's absence from the list as proof that its close is settled.
        d->roomLost = true;
        emit d->roomDroppedNotify();
    }
}

void KivoSharingScreenManager::onRoomReconnect(int) {
    d->disconnectedWhileReady = false;
    emit d->roomReconnectNotify();
}

void KivoSharingScreenManager::onRoomEntered() {
    // onRoomReconnect() leaves this flag alone; after this, a list without the own share can end
    // the owed close.
    d->roomLost = false;
}

void KivoSharingScreenManager::onRoomKickout(int, KivoGateway::RoomKickOutNotify::KickOutReason) {
    d->kickedOut = true;
    d->stopShareProcess(false, true, true);
}

void KivoSharingScreenManager::onSharingStateChanged(bool sharing) {
    if (!sharing)
        emit d->sharingStateBecomePureVideo();
}

// Tells the end in one of three ways: a dialog for the user's own pending tip, silence, or a
// tooltip. A null member skips the telling, but a stop in progress is still completed below.
void KivoSharingScreenManager::onScreenSharingEndup(QSharedPointer<TMemberModel> member,
                                                    const QString& creatorId) {
    SHARING_SCREEN_LINE("entry");
    if (member) {
        const TMemberModelSharedPointer self = d->currentMember();
        const QString selfId = self ? self->id() : QString();
        // A pending tip waits for the user's own share: another member's end leaves it stored.
        if (member->id() == selfId && !d->pendingTip.isEmpty()) {
            emit showTipDialog(d->pendingTip);
            d->pendingTip.clear();
        } else if (selfId == creatorId && std::exchange(d->endToldByLoss, false)) {
            // The exchange has already reset the flag, so one notice is swallowed and the next is
            // told. It runs only when the user is the creator, so another member's end does not
            // use the flag up.
            SHARING_SCREEN_LINE("the end the room's loss told is not told again");
        } else {
            // A stored endTip wins. Without one, the creator reads that the share ended, and
            // others read the text with the member's name.
            const QString text =
                !d->endTip.isEmpty()
                    ? d->endTip
                    : selfId == creatorId
                          ? KivoWordings::m_share_screen_ended_tips
                          : KivoWordings::m_screen_share_has_been_exited_p.arg(member->name());
            d->showTooltip(text);
            // Cleared once shown, so the next share's end gets its ordinary text.
            d->endTip.clear();
        }
    }
    // Only the stopping state is finished here; in other states the notice changes no state
    // through this method.
    if (d->isActive(d->pendingStopShare)) {
        SHARING_SCREEN_LINE("emit notSharedStateRequest");
        emit d->notSharedStateRequest();
        SHARING_SCREEN_LINE("eventloop quit");
    }
}

// Only a share still on is ended by others: while the user's own stop runs
// the notice is that stop's close (the services may tell it without its
// operator), and a flag set then would skip the close of the next share.
void KivoSharingScreenManager::onSelfScreenSharingEndupByRemote() {
    if (!d->isShareOn()) {
        SHARING_SCREEN_LINE("the own share ended by its own stop");
        return;
    }
    // Both fields are set before the request, so the stop it starts can read them;
    // onScreenSharingEndup() later shows the text.
    d->endTip = KivoWordings::m_screen_sharing_endup_by_others;
    d->endedByRemote = true;
    SHARING_SCREEN_LINE("stop screen share beacuse self screen sharing endup by remote...");
    emit d->pendingStopShareStateRequest();
}

void KivoSharingScreenManager::onScreenshotViewDismiss() {
    SHARING_SCREEN_LINE("entry");
}

void KivoSharingScreenManager::setStopWaitLimit(int milliseconds) {
    d->stopWaitLimitMs = milliseconds;
}

KivoDesktopViewManager* KivoSharingScreenManager::desktopViewManager() const {
    return d->views;
}

QAction* KivoSharingScreenManager::sharingScreenAction() const {
    return d->sharingScreenAction;
}
