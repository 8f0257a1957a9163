// How a screen share is created on the server and every way it ends: the
// create request, the count-down's end, the stop process with its close
// request and retries, the room's drop, and the stop confirmations.
#include <QAction>
#include <QCursor>
#include <QState>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/share_metadata.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/room_scene/sharing/desktop_windows/floating_bar_window.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/share/kivo_share_requests.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"

namespace {

// The room's "sharing screen" refusal: someone else shares already.
constexpr int kErrorSomeoneSharingScreen = 120001120;

// The result may be null, so cancelSharingScreen tests it before use and then treats the own share
// as not found.
ITShareService* shares() {
    return context_helper::servicesInstance<ITShareService>();
}

}  // namespace

using P = KivoSharingScreenManagerPrivate;

// Sends the create request and returns whether it went out, not whether the share exists. The
// answer comes later through one of the two callbacks: success sets shareCreated, which
// onCountDownFinish reads, and a refusal ends the attempt there.
bool KivoSharingScreenManagerPrivate::createModule() {
    const TMemberModelSharedPointer self = currentMember();
    auto* streams = context_helper::servicesInstance<ITStreamService>();
    QSize size(playParams.captureWidth, playParams.captureHeight);
    initPlayParams(size);
    TVideoMetaData metaData;
    // The stream id is left empty when the own member or the stream service is missing; the
    // request is sent all the same.
    metaData.streamId = self && streams != nullptr
                            ? streams->getAuxStreamID(self->id(), ITStreamService::kAuxStreamAux)
                            : QString();
    metaData.width = size.width();
    metaData.height = size.height();

    KivoGateway::Share::CreateShareRequest request;
    request.setTitle(KivoWordings::m_someone_sharing_screen.arg(self ? self->name() : QString()));
    request.setType(KivoGateway::Share::kShareContentScreen);
    request.setMetaData(metaData.toJson());
    // An answer to an earlier share's request must not touch this one.
    const quint64 request_ = ++createGeneration;
    // Both callbacks keep the generation they were sent with. If request 4 is refused after
    // request 5 was made, the refusal is still logged, but 4 != 5 leaves the tip, the flags and
    // the state of the newer share alone. The caller is passed as a QPointer because the callbacks
    // use this object's members.
    createRequestNumber = static_cast<int>(KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [this, request_](const QSharedPointer<KivoGateway::IKivoGatewayResponse>&) {
            if (request_ == createGeneration)
                shareCreated = true;
        },
        [this, request_](const QSharedPointer<KivoGateway::IKivoGatewayResponse>& response) {
            // A missing response counts as code 0, so the tip and lastCreateError then carry 0
            // although the request failed.
            const int code = response ? response->errorCode() : 0;
            SHARING_SCREEN_ERROR_LINE("fail to create share: %d", code);
            if (request_ != createGeneration)
                return;
            lastCreateError = code;
            // With the request refused, no share of ours can turn up in the list any more, so a
            // cancel waiting for one is taken down before the stop is requested.
            createOutstanding = false;
            armCancelListener(false);
            // Only 120001120 gets its own wording; another code, say 500, is put as a number into
            // the general failure text.
            showTooltip(code == kErrorSomeoneSharingScreen
                            ? KivoWordings::m_sharing_screen
                            : KivoWordings::m_screen_share_failure_error_code_p.arg(code));
            emit pendingStopShareStateRequest();
        }));
    // A request number of 0 means nothing was sent and no answer is to be expected, so the failure
    // is shown here and createOutstanding is not set.
    if (createRequestNumber == 0) {
        showTooltip(KivoWordings::m_screen_sharing_failure);
        SHARING_SCREEN_ERROR_LINE("fail to create share, close it");
        return false;
    }
    // From here until the answer, a stop may find no share in the list although one is on its way.
    // cancelSharingScreen reads this flag to decide whether to wait for it.
    createOutstanding = true;
    return true;
}

void KivoSharingScreenManagerPrivate::onCountDownFinish() {
    // The end of the count-down is where the share either starts or is given up: shareCreated must
    // have been set by the success callback before this moment.
    if (shareCreated) {
        emit sharingStateRequest();
        return;
    }
    SHARING_SCREEN_LINE("stop screen share because countdown was over and it wasn't ready...");
    // The tip is set before the signal, since a directly connected receiver runs inside the emit
    // and would otherwise find the old text.
    pendingTip = KivoWordings::m_screen_share_failure_error_code_p.arg(
        static_cast<unsigned>(lastCreateError));
    emit pendingStopShareStateRequest();
}

void KivoSharingScreenManagerPrivate::startCaptureScreen(int fps) {
    SHARING_SCREEN_LINE("start capture, fps: %d, sharing type: %d", fps, int(sharingType));
    if (ITScreenCaptureService* service = capture())
        service->startScreenCapture(fps);
}

void KivoSharingScreenManagerPrivate::stopScreenCapture() {
    SHARING_SCREEN_LINE("entry");
    if (ITScreenCaptureService* service = capture()) {
        // The ready flag falls before the capture is stopped, so it no longer reports a ready
        // capture while the stop is under way.
        service->setCaptureReady(false);
        service->stopScreenCapture();
    }
}

// A cloud recording of the whole desktop keeps the capture running.
bool KivoSharingScreenManagerPrivate::stopShareProcess(bool forceDestoryModule,
                                                       bool fromRemote,
                                                       bool showTips) {
    // Takes down the local side first (views, capture, exclusions, room window) and only then
    // deals with the server, so the user's desktop is released even if the close request fails.
    // The result is that of cancelSharingScreen, or true when fromRemote leaves nothing to
    // request.
    SHARING_SCREEN_LINE("entry");
    views->closeAllView();
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    auto* record = context_helper::inMeetingInstance<ITRecordMgr>();
    // All conditions must hold for the capture to survive: a recordMode other than 1 and a
    // recorder that is recording right now. With recordMode 1, or with either service missing, the
    // capture stops along with the share.
    const bool recordingKeepsCapture = entrance != nullptr && entrance->roomConfig().recordMode != 1 &&
                                       record != nullptr &&
                                       record->state() == ITRecordMgr::kRecordStateRecording;
    if (!recordingKeepsCapture)
        stopScreenCapture();
    emit q->stopScreenShare();
    // Runs even when a recording keeps the capture alive: the windows hidden from the share are
    // not left excluded after it.
    if (ITScreenCaptureService* service = capture())
        service->clearAllExcludedWindow();
    setRoomWindowVisible(true, false);
    // The share is already gone or cannot be closed over the link, so no close request is sent and
    // the state goes straight to not shared.
    if (fromRemote) {
        emit notSharedStateRequest();
        return true;
    }
    // A forced stop allows 3 retries, which makes up to four close requests; otherwise a single
    // failure is final.
    return cancelSharingScreen(forceDestoryModule ? 3 : 0, showTips);
}

// Closes the own screen share as found in the share list. The result is false when no share was
// found; a later failure of the request arrives only in the error callback.
bool KivoSharingScreenManagerPrivate::cancelSharingScreen(int retries, bool showTips) {
    SHARING_SCREEN_LINE("entry");
    ITShareService* list = shares();
    const TMemberModelSharedPointer self = currentMember();
    const TShareModelSharedPointer own =
        list != nullptr && self ? list->queryShareModelByCreatorID(self->id(), kShareContentScreen)
                                : TShareModelSharedPointer();
    if (!own) {
        // The share may still be created by the outstanding request. Listening for list updates
        // lets onListenCanclingShareModel close it as soon as it appears, instead of leaving it
        // open with nobody sharing.
        if (createOutstanding)
            armCancelListener(true);
        return false;
    }
    views->showSpinner(KivoWordings::m_pending_stop_screen_share);
    // The answer may come after this object is destroyed. The tip and the log line in the callback
    // need no member, so they still work then; the retry and the state change are skipped.
    QPointer<P> guard(this);
    return list->closeShare(
        own, [] {},
        [guard, retries, showTips](int code) {
            if (code == 0)
                return;
            if (!guard.isNull()) {
                // Each retry looks the share up again rather than reusing the old model. Starting
                // from 3, the failures pass on 2, 1 and 0, and the failure at 0 gives up and moves
                // to not shared.
                if (retries > 0) {
                    guard->cancelSharingScreen(retries - 1, showTips);
                } else {
                    emit guard->notSharedStateRequest();
                    // Unheard, the share would stay open on the services.
                    if (KivoGateway::unanswered(code))
                        guard->oweOwnShareClose();
                }
            }
            // Stands outside the retry branch, so each failed attempt shows the tip with its own
            // code, not just the last one.
            if (showTips) {
                if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>()) {
                    tooltips->showToolTipForAllMainWindow(
                        QStringLiteral("%1 %2").arg(KivoWordings::m_end_sharing_current_module_failure,
                                                    QString::number(code)),
                        false);
                }
            }
            HALLA_INFO << "fail to close canceled share screen, error code:" << code;
        });
}

void KivoSharingScreenManagerPrivate::armCancelListener(bool armed) {
    armShareListListener(cancelListenerArmed, armed, "1onListenCanclingShareModel()");
}

// The flag is passed by reference so that each listener keeps its own armed state while sharing
// this code. Arming twice or disarming an idle listener does nothing, which lets callers do either
// without asking first.
void KivoSharingScreenManagerPrivate::armShareListListener(bool& listenerArmed, bool armed,
                                                           const char* slot) {
    if (armed == listenerArmed)
        return;
    listenerArmed = armed;
    if (armed) {
        // The leading digits are the ones Qt's SIGNAL and SLOT macros put before a signature, 2
        // for a signal and 1 for a slot. Without them the string-based connection does not find
        // its methods.
        context_helper::tconnect(TContextEngine::kContextTypeServices,
                                 QStringLiteral("Sorvel.ITShareService"), "2shareModelListUpdated()",
                                 this, slot, Qt::UniqueConnection);
    } else {
        context_helper::tdisconnect(TContextEngine::kContextTypeServices,
                                    QStringLiteral("Sorvel.ITShareService"),
                                    "2shareModelListUpdated()", this, slot);
    }
}

void KivoSharingScreenManagerPrivate::onListenCanclingShareModel() {
    // Disarmed before the cancel, not after: if the update was about somebody else's share and the
    // request is still outstanding, cancelSharingScreen arms the listener again, and a later
    // disarm would undo that.
    armCancelListener(false);
    cancelSharingScreen(0, true);
}

void KivoSharingScreenManagerPrivate::onNetworkDroped() {
    // The local stop runs only if the own share is listed, but the close is owed either way, as a
    // share still being created may not have reached the list.
    if (ownScreenShareListed())
        stopShareProcess(false, true, false);
    oweOwnShareClose();
}

void KivoSharingScreenManagerPrivate::onStopWhileLinkDown() {
    SHARING_SCREEN_LINE("the user's stop while the room's link is down");
    // Passing fromRemote as true skips the close request, which could not get through now; the
    // owed close takes its place.
    stopShareProcess(false, true, false);
    oweOwnShareClose();
}

void KivoSharingScreenManagerPrivate::onScreensChanged() {
    const QList<ScreenDescription> now = ScreenInfo::screens();
    const QList<ScreenDescription> before = knownScreens;
    // The new list is stored before any comparison, so the next change is measured against the
    // present screens even when this one ends the share.
    knownScreens = now;
    if (now.size() != before.size()) {
        onScreenCountChanged(now.size());
        return;
    }
    for (int i = 0; i < now.size(); ++i) {
        // Size or pixel ratio alone is enough: going from 1.0 to 1.5 at the same geometry size
        // counts as a resize. A screen that merely moved changes neither and does not stop the
        // share. The index is valid in both lists because their sizes were found equal above.
        if (now.at(i).geometry.size() != before.at(i).geometry.size() ||
            now.at(i).devicePixelRatio != before.at(i).devicePixelRatio) {
            onScreenResized(i);
            return;
        }
    }
}

void KivoSharingScreenManagerPrivate::onScreenCountChanged(int) {
    pendingTip = KivoWordings::m_monitor_is_disconnected;
    emit pendingStopShareStateRequest();
}

void KivoSharingScreenManagerPrivate::onScreenResized(int) {
    pendingTip = KivoWordings::m_screen_resolution_changed;
    SHARING_SCREEN_LINE("stop screen share beacuse screen size changed...");
    emit pendingStopShareStateRequest();
}

void KivoSharingScreenManagerPrivate::onSelfNeedEntryWaitStateNotify(TMemberModelSharedPointer,
                                                                     bool isWait) {
    if (!isWait)
        return;
    SHARING_SCREEN_LINE("stop screen share because permission in waite state...");
    // While the user is still choosing what to share there is nothing to wind down, so the pending
    // stop state is skipped.
    if (isActive(selectTarget))
        emit notSharedStateRequest();
    else
        emit pendingStopShareStateRequest();
}

void KivoSharingScreenManagerPrivate::onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer,
                                                                         bool shareEnabled) {
    // Only the reason is noted here; ending the share is left to onShareEnabledChanged.
    if (!shareEnabled)
        pendingTip = KivoWordings::m_authorization_cancelled;
}

// The room ends the share of a revoked right itself; the screen must not be
// captured on after it.
void KivoSharingScreenManagerPrivate::onShareEnabledChanged(QString, bool enable, bool isSelf) {
    if (!isSelf || enable)
        return;
    // Without a share the capture is left as it is, since stopShareProcess may have kept it
    // running for a recording.
    if (!isActive(notShared))
        stopScreenCapture();
    views->closeAllView();
    setRoomWindowVisible(true, false);
    emit notSharedStateRequest();
}

// The confirmation stands on top of the shared desktop, centred on the
// screen under the pointer, and is itself never captured.
void KivoSharingScreenManagerPrivate::onStopScreenShareActionTriggered() {
    auto* dialog = new KivoTipDialog(QStringLiteral("dialog_room"));
    stopConfirmationDialog = dialog;
    dialog->setText(KivoWordings::m_make_sure_to_end_screen_sharing);
    dialog->setHeadText(KivoWordings::m_share_screen_finish);
    dialog->setButtonList({KivoWordings::m_cancel, KivoWordings::m_confirm});
    dialog->setIsChecked(true);
    dialog->init({});
    QPointer<P> guard(this);
    // The button is recognised by its text, not its index, so the wording compared here must be
    // the same one given to setButtonList. The guard covers a dialog that outlives this object.
    dialog->registerButtonClickFunc([guard](int, const QString& text) {
        if (text == KivoWordings::m_confirm && !guard.isNull())
            emit guard->makeSureStopScreenShare();
    });
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The index from ScreenInfo is checked against Qt's own list before use; if it falls outside,
    // the dialog gets no particular screen.
    const int under = ScreenInfo::screenAt(QCursor::pos());
    dialog->setScreen(under >= 0 && under < screens.size() ? screens.at(under) : nullptr);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    // The floating bar's question: its stop button asked it.
    kivo_owned_dialog::own(dialog, floating_bar_window::shown());
    dialog->show();
    // The exclusion goes with the window: nothing to undo when it closes.
    KivoDesktopViewManager::filterWindowWhenScreenShare(dialog, true, true);
    dialog->raise();
    dialog->activateWindow();
    // A busy notice of a lost link shown before it must not hide its buttons.
    views->keepSpinnerClearOfQuestions();
}

// The leave dialog ends or leaves the room only once the share is over:
// its callback waits while the stopping state runs, at most the stop wait
// limit, after which the share ends here.
void KivoSharingScreenManagerPrivate::onStopConferenceRequest() {
    auto* dialogs = context_helper::inMeetingInstance<ITRoomDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    QPointer<P> guard(this);
    dialogs->showLeaveRoomDialog(ITDialogUIMgr::kWindowPrimaryMain,
                                 [guard](ITRoomDialogUIMgr::ButtonType button) {
                                     // Cancel leaves the share running; every other button waits
                                     // for its end first.
                                     if (guard.isNull() || button == ITRoomDialogUIMgr::kButtonCancel)
                                         return;
                                     guard->waitForStop();
                                 });
}

void KivoSharingScreenManagerPrivate::waitForStop() {
    SHARING_SCREEN_LINE("stop screen share beacuse stop conference");
    emit pendingStopShareStateRequest();
    // If the stop did not lead into the pending state, nothing would end the loop early, so no
    // wait is started.
    if (!isActive(pendingStopShare))
        return;
    SHARING_SCREEN_LINE("wait for eventloop");
    QEventLoop loop;
    // The loop lives on this stack frame; the member lets other code end it while exec runs and
    // has to be cleared once the wait is over.
    stopWaitLoop = &loop;
    QTimer limit;
    limit.setSingleShot(true);
    QPointer<P> guard(this);
    connect(&limit, &QTimer::timeout, &loop, [guard] {
        if (guard.isNull())
            return;
        SHARING_SCREEN_WARN_LINE("no end of the share came, it ends here");
        emit guard->notSharedStateRequest();
    });
    // Connected after the handler above, and Qt calls slots in connection order: the state change
    // is requested first, then the loop quits.
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(stopWaitLimitMs);
    loop.exec(QEventLoop::AllEvents);
    // Events run inside exec can destroy this object, so no member may be touched before this
    // test.
    if (guard.isNull())
        return;
    stopWaitLoop.clear();
    SHARING_SCREEN_LINE("eventloop finished");
}

bool KivoSharingScreenManagerPrivate::startScreenShareWithLive() {
    SHARING_SCREEN_LINE("entry");
    return true;
}

void KivoSharingScreenManagerPrivate::onDwmCompositionChanged() {
    QPointer<P> guard(this);
    // The views are refreshed 100 ms after the notice rather than at once; by then this object may
    // be gone, hence the guard.
    QTimer::singleShot(100, this, [guard] {
        if (!guard.isNull())
            guard->views->updateAllView();
    });
}

// Escape over a running share's region asks as the region bar's stop
// does: quitting there would take the frame and its bar away while the
// share goes on. The overlay's own end (0) and Escape before the share
// runs quit as before.
void KivoSharingScreenManagerPrivate::onScreenshotViewEscape(quint64 press) {
    SHARING_SCREEN_LINE("escape from screen sharing, id: %llu", static_cast<unsigned long long>(press));
    if (press != 0 && (isActive(sharing) || isActive(shareInterrupt))) {
        // Repeated Escape presses must not stack up questions: one still visible is raised, and a
        // new one is made only if the last was closed or hidden.
        if (stopConfirmationDialog.isNull() || !stopConfirmationDialog->isVisible())
            onStopScreenShareActionTriggered();
        else
            stopConfirmationDialog->raise();
        return;
    }
    if (quitAction != nullptr)
        quitAction->trigger();
}
