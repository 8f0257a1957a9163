/*
 * Runs a screen share as a Qt state machine whose events are mostly signals of the private object
 * itself, next to two actions and the picker's cancel. Slots emit a request, the transitions of
 * the active state decide whether it means anything there, and the entry and exit slots do the
 * work. The constructor creates states and views, wires the views and the current member, then
 * declares the transitions and starts the machine. The helpers at the end look up their services
 * at each call, so a service that is absent shows as null and has to be checked for.
 */
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/logic/share/media/media_step_timer.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_sharing_action_state.h"

using P = KivoSharingScreenManagerPrivate;

KivoSharingScreenManagerPrivate::KivoSharingScreenManagerPrivate(KivoSharingScreenManager* owner)
    : q(owner) {
    machine = new QStateMachine(this);
    // The states get no parent here; addState in buildStateMachine hands them to the machine,
    // which then deletes them with itself.
    notShared = new QState();
    selectTarget = new QState();
    readyShare = new QState();
    sharing = new QState();
    pendingStopShare = new QState();
    shareInterrupt = new QState();
    quitAction = new QAction();
    sharingScreenAction = new QAction(this);
    readyShareAction = new QAction(this);
    views = new KivoDesktopViewManager(this);
    borderTimer = sorvel::inroom::mgr::TMediaStepTimer::create(this);

    // quitAction has no parent, unlike the two actions created after it, so it can be deleted
    // elsewhere while this object lives. The pointer is cleared then and reads as null instead of
    // dangling; the comparison leaves alone a different action stored there since.
    connect(quitAction, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == quitAction)
            quitAction = nullptr;
    });
    // What this request does depends on the active state: in selectTarget it starts the share, in
    // sharing it switches the target, in shareInterrupt it is refused with a tip, and in the other
    // three it is ignored.
    connect(readyShareAction, &QAction::triggered, this, &P::makeSureSelectTargetRequest);
    connectViews();
    connect(quitAction, &QAction::triggered, views, &KivoDesktopViewManager::closeRegionScreenShowView);
    connectNeighbours();
    buildStateMachine();
    borderTimer->setInterval(300);
    connect(borderTimer, &sorvel::inroom::mgr::TMediaStepTimer::timeout, this, &P::onBorderTimerTick);
}

// The leave dialog's wait must not outlive the object it waits on.
KivoSharingScreenManagerPrivate::~KivoSharingScreenManagerPrivate() {
    if (!stopWaitLoop.isNull())
        stopWaitLoop->quit();
}

void KivoSharingScreenManagerPrivate::connectViews() {
    connect(views, &KivoDesktopViewManager::screenSharingRegionGeometryChanged, q,
            &KivoSharingScreenManager::setScreenSharingRegionGeometry);
    connect(views, &KivoDesktopViewManager::screenshotViewEscapeHotKeyRequested, this,
            &P::onScreenshotViewEscape);
    connect(views, &KivoDesktopViewManager::screenshotViewDismissRequested, q,
            &KivoSharingScreenManager::onScreenshotViewDismiss);
    connect(views, &KivoDesktopViewManager::countDownFinish, this, &P::onCountDownFinish);
    connect(views, &KivoDesktopViewManager::thumbnailSelectCancel, q,
            &KivoSharingScreenManager::thumbnailSelectCancel);
    connect(views, &KivoDesktopViewManager::thumbnailSelectFinished, this,
            &P::onThumbnailSelectFinished);
    connect(views, &KivoDesktopViewManager::requestStopConference, this,
            &P::onStopConferenceRequest);
    connect(views, &KivoDesktopViewManager::sharingPrivacyRequest, q,
            &KivoSharingScreenManager::onSharingPrivacyRequest);

    // The views read the share through these getters at the moment they need it, so a switched
    // target needs no further notice to them.
    views->setSharingScreenGetter([this] { return sharingScreen(); });
    views->setScreenFromRectGetter(
        [this](const QRect& rect, bool scaled) { return screenFromRect(rect, scaled); });
    // All four keys are present at any time; before a target is chosen the last three hold invalid
    // QVariants, since value() finds nothing in the cleared map.
    views->setCurrentShareInfoGetter([this] {
        return QVariantMap{{"shareType", int(sharingType)},
                           {"screenName", selectedTargetParams.value("screenName")},
                           {"handle", selectedTargetParams.value("handle")},
                           {"id", selectedTargetParams.value("id")}};
    });
    // The action also carries the share's phase in its data, which the state slots,
    // submitShareTarget and switchShareTarget set.
    connect(sharingScreenAction, &QAction::triggered, this, &P::onStopScreenShareActionTriggered);
    views->setSharingScreenAction(sharingScreenAction);
    views->setQuitScreenSharingAction(quitAction);
    views->setReadyShareAction(readyShareAction);
}

void KivoSharingScreenManagerPrivate::connectNeighbours() {
    // The leading 2 and 1 are the codes that SIGNAL() and SLOT() put before a signature. The match
    // is made on text at run time, so renaming onShareEnabledChanged or changing its parameters
    // breaks the connection without a compile error.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITShareAuthorityMgr"),
                             "2shareEnabledChanged(QString, bool, bool)", this,
                             "1onShareEnabledChanged(QString, bool, bool)", Qt::UniqueConnection);
    const TMemberModelSharedPointer self = currentMember();
    // Without a current member only the connection above is made; nothing here tries again later.
    if (!self)
        return;
    // The member's signals report changes only, so each handler is called once by hand with the
    // present value before it is connected. This happens before buildStateMachine, when no
    // transition exists yet that a request could trigger.
    onSelfNeedEntryWaitStateNotify(self, self->meetingAttributes().isWait());
    connect(self.data(), &TMemberModel::isWaitChanged, this, &P::onSelfNeedEntryWaitStateNotify,
            Qt::UniqueConnection);
    onCurrentMemberShareEnabledChanged(self, self->shareEnabled());
    connect(self.data(), &TMemberModel::shareEnabledChanged, this,
            &P::onCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
}

namespace {

// The sender's type is taken from the signal's own class, so a sender that lacks the signal fails
// to compile. The transition is returned so that callers can hang a handler on its triggered
// signal; it belongs to the state it leaves.
template <typename Signal>
QSignalTransition* addMove(QState* from,
                           const typename QtPrivate::FunctionPointer<Signal>::Object* sender,
                           Signal signal,
                           QState* to) {
    return from->addTransition(sender, signal, to);
}

// A transition that runs `action` without leaving its state.
template <typename Signal, typename Context, typename Action>
void addTargetless(QState* state,
                   const typename QtPrivate::FunctionPointer<Signal>::Object* sender,
                   Signal signal,
                   Context* context,
                   Action action) {
    // Passing the state as parent adds the transition to it. No target is set, so neither the exit
    // nor the entry slot runs when it fires.
    auto* transition = new QSignalTransition(sender, signal, state);
    QObject::connect(transition, &QSignalTransition::triggered, context, action);
}

}  // namespace

void KivoSharingScreenManagerPrivate::buildStateMachine() {
    // The machine emits triggered after the old state's exit slot and before the new state's entry
    // slot, so onNetworkDroped runs between the two.
    const auto drop = [this](QSignalTransition* transition) {
        connect(transition, &QSignalTransition::triggered, this, &P::onNetworkDroped);
    };
    // A share on when the room is lost ends with it: its sharer is told.
    const auto dropOn = [this, drop](QSignalTransition* transition) {
        // Slots run in the order they were connected: onNetworkDroped comes first, then the
        // tooltip and the mark.
        drop(transition);
        connect(transition, &QSignalTransition::triggered, this, [this] {
            showTooltip(KivoWordings::m_screen_sharing_interpreted);
            endToldByLoss = true;
        });
    };
    // The one way out of notShared; any other request that arrives while nothing is shared is
    // ignored.
    addMove(notShared, this, &P::selectTargetStateRequest, selectTarget);

    addMove(selectTarget, this, &P::readyShareStateRequest, readyShare);
    addMove(selectTarget, this, &P::notSharedStateRequest, notShared);
    // The same trigger also arrives as makeSureSelectTargetRequest. Whichever is handled first,
    // the machine ends in readyShare, where the leftover request has no transition.
    addMove(selectTarget, readyShareAction, &QAction::triggered, readyShare);
    addMove(selectTarget, quitAction, &QAction::triggered, notShared);
    addMove(selectTarget, views, &KivoDesktopViewManager::thumbnailSelectCancel, notShared);
    // While a target is being picked no share is on yet, so a mere disconnect ends the choice just
    // as a dropped room does, and without the tooltip about an interrupted share.
    drop(addMove(selectTarget, this, &P::roomDroppedNotify, notShared));
    drop(addMove(selectTarget, this, &P::roomDisconnectNotify, notShared));

    QSignalTransition* start = addMove(readyShare, this, &P::sharingStateRequest, sharing);
    // Hung on this transition and not on the entry of sharing, because sharing is also entered
    // from shareInterrupt; a reconnect must not open the desktop windows a second time.
    connect(start, &QSignalTransition::triggered, this, &P::onReadyShareToSharingTransition);
    addMove(readyShare, this, &P::notSharedStateRequest, notShared);
    addMove(readyShare, this, &P::pendingStopShareStateRequest, pendingStopShare);
    // Quitting goes through the stopping state here, not straight to notShared as in selectTarget,
    // since entering readyShare may already have created the share.
    addMove(readyShare, quitAction, &QAction::triggered, pendingStopShare);
    dropOn(addMove(readyShare, this, &P::roomDroppedNotify, notShared));

    addMove(sharing, this, &P::pendingStopShareStateRequest, pendingStopShare);
    addMove(sharing, this, &P::makeSureStopScreenShare, pendingStopShare);
    // A disconnect can still be followed by a reconnect, so the share is only interrupted; a
    // dropped room ends it.
    addMove(sharing, this, &P::roomDisconnectNotify, shareInterrupt);
    addMove(sharing, this, &P::notSharedStateRequest, notShared);
    dropOn(addMove(sharing, this, &P::roomDroppedNotify, notShared));

    // The stopping state is left by this request or by the room's drop, and by nothing else. A
    // second stop request during the stop is therefore ignored.
    addMove(pendingStopShare, this, &P::notSharedStateRequest, notShared);
    // The stop's close may be lost with the room.
    connect(addMove(pendingStopShare, this, &P::roomDroppedNotify, notShared),
            &QSignalTransition::triggered, this, &P::oweOwnShareClose);

    dropOn(addMove(shareInterrupt, this, &P::roomDroppedNotify, notShared));
    addMove(shareInterrupt, this, &P::pendingStopShareStateRequest, pendingStopShare);
    // The user's stop while the link is down ends the share here at once; its
    // close cannot be answered now, so it is owed until the list settles it.
    connect(addMove(shareInterrupt, this, &P::makeSureStopScreenShare, notShared),
            &QSignalTransition::triggered, this, &P::onStopWhileLinkDown);
    addMove(shareInterrupt, this, &P::notSharedStateRequest, notShared);
    // Entering the sharing state takes the capture's pictures again.
    connect(addMove(shareInterrupt, this, &P::roomReconnectNotify, sharing),
            &QSignalTransition::triggered, this,
            [this] { views->poputToast(KivoWordings::m_network_reconnect_succeeded); });

    // The share stays in its state while its target changes, so switchShareTarget has to do itself
    // whatever the entry slot would have done.
    addTargetless(sharing, this, &P::makeSureSelectTargetRequest, this, &P::switchShareTarget);
    addTargetless(shareInterrupt, this, &P::makeSureSelectTargetRequest, this, [this] {
        views->showTip(KivoWordings::m_operator_failure);
        views->closeThumbNailWindow();
    });
    // A signal emitted from a transition's handler is queued by the machine and taken after the
    // current step, where it fires the ordinary transition to readyShare.
    addTargetless(selectTarget, this, &P::makeSureSelectTargetRequest, this,
                  [this] { emit readyShareStateRequest(); });
    const auto pureVideo = [this] {
        SHARING_SCREEN_LINE("need stop screen share because sharing state become pureVideo...");
        emit pendingStopShareStateRequest();
        showTooltip(KivoWordings::m_share_screen_ended_tips);
    };
    for (QState* state : {sharing, readyShare, selectTarget, shareInterrupt})
        addTargetless(state, this, &P::sharingStateBecomePureVideo, this, pureVideo);
    // The disconnect is only noted, so the count-down can finish; onSharingStateEntered then
    // repeats the signal, and the share moves on to shareInterrupt.
    addTargetless(readyShare, this, &P::roomDisconnectNotify, this,
                  [this] { disconnectedWhileReady = true; });

    const struct {
        QState* state;
        void (P::*entered)();
        void (P::*exited)();
    } actions[] = {
        {notShared, &P::onNotSharedStateEntered, &P::onNotSharedStateExited},
        {selectTarget, &P::onSelectTargetStateEntered, &P::onSelectTargetStateExited},
        {readyShare, &P::onReadyShareStateEntered, &P::onReadyShareStateExited},
        {sharing, &P::onSharingStateEntered, &P::onSharingStateExited},
        {pendingStopShare, &P::onPendingStopShareStateEntered, &P::onPendingStopShareStateExited},
        {shareInterrupt, &P::onShareInterruptStateEntered, &P::onShareInterruptStateExited},
    };
    // The slots are connected before the machine starts, so the first entry of notShared reaches
    // its slot too. A new state needs a row here, or it is never added to the machine.
    for (const auto& row : actions) {
        connect(row.state, &QState::entered, this, row.entered);
        connect(row.state, &QState::exited, this, row.exited);
        machine->addState(row.state);
    }
    machine->setInitialState(notShared);
    // The start is asynchronous: notShared is entered once the event loop runs, and until then
    // isActive is false for every state.
    machine->start();
}

// Reads the machine's own configuration. In a triggered handler between two states neither of them
// counts as active.
bool KivoSharingScreenManagerPrivate::isActive(const QState* state) const {
    return machine->configuration().contains(const_cast<QState*>(state));
}

bool KivoSharingScreenManagerPrivate::isShareOn() const {
    return isActive(readyShare) || isActive(sharing) || isActive(shareInterrupt);
}

// Gives a null pointer both without the member list service and when the service has no current
// member.
TMemberModelSharedPointer KivoSharingScreenManagerPrivate::currentMember() const {
    auto* list = context_helper::servicesInstance<ITMemberListService>();
    return list != nullptr ? list->currentMember() : TMemberModelSharedPointer();
}

ITScreenCaptureService* KivoSharingScreenManagerPrivate::capture() const {
    return context_helper::servicesInstance<ITScreenCaptureService>();
}

void KivoSharingScreenManagerPrivate::showTooltip(const QString& text) const {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

// Repeating the last requested value emits nothing unless forced: the flag starts as true, so a
// share that never hid the window does not ask to show it at its end. After a kick-out nothing is
// emitted, not even with force.
void KivoSharingScreenManagerPrivate::setRoomWindowVisible(bool visible, bool force) {
    if (kickedOut || (visible == roomWindowVisible && !force))
        return;
    roomWindowVisible = visible;
    emit q->roomWindowVisibleRequested(visible);
}
