/*
 * Ties a user's own screen share and the shares of others to the room's state. Entering the room
 * creates the state machine, reads the present mode and waiting state, and subscribes to later
 * changes; leaving or being kicked out drops the machine. Changes of mode or waiting state
 * recompute canPublish, which then decides whether the user's auxiliary stream is published and
 * whether those of others are played. Captured frames flow from the capture service through
 * onLocalVideoFrameReady into that stream, while onStreamAdded binds a late stream to the video
 * source on show.
 */
#include "managers/in_room/logic/share/screen/t_share_screen_mgr_p.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "interfaces/widgets/ikivo_share_thumbnail_controller.h"
#include "interfaces/widgets/ikivo_sharing_screen_manager.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/desktop/screen_info.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr auto kAux = KIVO::STRATA::KivoPublishChannelAux;

ITStreamService* streams() {
    return context_helper::servicesInstance<ITStreamService>();
}

ITShareService* shares() {
    return context_helper::servicesInstance<ITShareService>();
}

ITMemberListService* members() {
    return context_helper::servicesInstance<ITMemberListService>();
}

const char* channelName(KIVO::STRATA::KivoPublishChannel channel) {
    static const QHash<int, const char*> names = {{0, "main"}, {1, "aux"}};
    return names.value(channel, "unknown");
}

const char* stateName(KIVO::STRATA::KivoPublisherState state) {
    static const QHash<int, const char*> names = {
        {0, "no_publish"}, {1, "publish_requesting"}, {2, "publishing"}};
    return names.value(state, "unknown");
}

}  // namespace

TShareScreenMgrPrivate::TShareScreenMgrPrivate(TShareScreenMgr* owner) : q(owner) {}

// The state machine has no parent: it goes with the manager at the latest.
TShareScreenMgrPrivate::~TShareScreenMgrPrivate() {
    dropStateMachine();
}

// The interface pointer cannot tell whether its object is still alive, so the QPointer to the same
// object is asked first. Callers must test the result each time, as the machine goes away with the
// room.
IKivoSharingScreenManager* TShareScreenMgrPrivate::machine() const {
    return stateMachineObject.isNull() ? nullptr : stateMachine;
}

TMemberModelSharedPointer TShareScreenMgrPrivate::currentMember() const {
    ITMemberListService* list = members();
    return list != nullptr ? list->currentMember() : TMemberModelSharedPointer();
}

// False as long as the current member is unknown, so in that state a share is handled as someone
// else's.
bool TShareScreenMgrPrivate::isOwn(const TShareModelSharedPointer& share) const {
    const TMemberModelSharedPointer self = currentMember();
    return share && self && share->getCreatorID() == self->id();
}

bool TShareScreenMgrPrivate::currentMemberMayShare() const {
    const TMemberModelSharedPointer self = currentMember();
    return self && self->shareEnabled();
}

// Returns the first media-file share the user created, or null if there is none.
TShareModelSharedPointer TShareScreenMgrPrivate::currentMemberSharingMediaModel() const {
    ITShareService* list = shares();
    if (list == nullptr)
        return {};
    for (const TShareModelSharedPointer& share : list->shareModelListOfContent(kShareContentMediaFile)) {
        if (isOwn(share))
            return share;
    }
    return {};
}

void TShareScreenMgrPrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // Entering again without having left keeps the existing machine and does not initialize it
    // twice; the unique connections below are not doubled either.
    if (machine() == nullptr) {
        stateMachine = installed_neighbours::current()->createSharingScreenManager();
        stateMachineObject = stateMachine != nullptr ? stateMachine->asObject() : nullptr;
        if (IKivoSharingScreenManager* made = machine())
            made->initialize();
    }
    if (IKivoSharingScreenManager* made = machine()) {
        // The machine keeps these getters and is deleted later than it is dropped, so they check
        // that this object still exists and otherwise answer with an empty rectangle or the
        // primary screen.
        QPointer<TShareScreenMgrPrivate> self(this);
        made->setSharingSceneEffectiveGeometryGetter([self] {
            return self.isNull() ? QRect() : self->viewGeometry.toRect();
        });
        made->setCurrentSharingScreenGetter([self] {
            return self.isNull() ? QGuiApplication::primaryScreen() : self->currentScreenForSharing();
        });
        QObject* object = stateMachineObject.data();
        // The machine is known only through its interface, so its signals are connected by text. A
        // name that differs by one letter from the declared one, playParamChanaged included, fails
        // at run time and not when building.
        connect(object, SIGNAL(roomWindowVisibleRequested(bool)), q,
                SIGNAL(mainWindowVisibleRequest(bool)), Qt::UniqueConnection);
        connect(object, SIGNAL(playParamChanaged()), this, SLOT(onPlayParamChanaged()),
                Qt::UniqueConnection);
        connect(object, SIGNAL(showTipDialog(QString)), this, SLOT(showSharingTipDialog(QString)),
                Qt::UniqueConnection);
        connect(object, SIGNAL(stopScreenShare()), q, SIGNAL(stopScreenShare()),
                Qt::UniqueConnection);
    }
    // The leading 2 and 1 are what the SIGNAL and SLOT macros put before a signature. Queued
    // delivery lets the capture service go on without waiting for the frame to be handled.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITScreenCaptureService"),
                             "2videoFrameReady(TCustomVideoFrameSharedPtr)", this,
                             "1onLocalVideoFrameReady(TCustomVideoFrameSharedPtr)",
                             Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    // The mode may have been set before this object listened, so it is applied once by hand. The
    // same pattern of present value first, then subscription, is used for the member below.
    onRoomModeChanged(status != nullptr ? status->roomMode() : ITRoomStatusService::kRoomModeVideo,
                      false);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomStatusService"),
                             "2roomModeChanged(ITRoomStatusService::RoomMode, bool)", this,
                             "1onRoomModeChanged(ITRoomStatusService::RoomMode, bool)",
                             Qt::UniqueConnection);

    if (const TMemberModelSharedPointer self = currentMember()) {
        onCurrentMemberWaitStateChanged(self, self->meetingAttributes().isWait());
        connect(self.data(), &TMemberModel::isWaitChanged, this,
                &TShareScreenMgrPrivate::onCurrentMemberWaitStateChanged, Qt::UniqueConnection);
        oCurrentMemberShareEnabledChanged(self, self->shareEnabled());
        connect(self.data(), &TMemberModel::shareEnabledChanged, this,
                &TShareScreenMgrPrivate::oCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
    }

    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITShareService"),
                             "2listItemUpdated(TShareModelSharedPointer, bool, quint64)", this,
                             "1onShareModelListItemUpdated(TShareModelSharedPointer, bool, quint64)",
                             Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITStreamService"),
                             "2streamAdded(const TStreamInfo&)", this,
                             "1onStreamAdded(const TStreamInfo&)", Qt::UniqueConnection);
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITStreamService"),
        "2publishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
        "KIVO::STRATA::KivoPublisherState)",
        this,
        "1onPublishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
        "KIVO::STRATA::KivoPublisherState)",
        Qt::UniqueConnection);
    // Comes last, so that the machine hears of the room only after the mode, the waiting state and
    // the service connections are in place.
    if (IKivoSharingScreenManager* made = machine())
        made->onRoomEntered();
}

// May be called repeatedly: once the pointers are cleared, machine() returns null and the block is
// skipped. uninitialize runs while the object is still whole, and the pointers are cleared at once
// because the deletion itself waits for the event loop.
void TShareScreenMgrPrivate::dropStateMachine() {
    if (IKivoSharingScreenManager* made = machine()) {
        made->uninitialize();
        stateMachineObject->deleteLater();
    }
    stateMachine = nullptr;
    stateMachineObject.clear();
}

void TShareScreenMgrPrivate::onLeaveRoomEvent(TInRoomEvent*) {
    dropStateMachine();
}

// A kicked-out room is torn down like a left one: nothing else would delete
// the state machine.
void TShareScreenMgrPrivate::onRoomKickoutEvent(TInRoomEvent* event) {
    IKivoSharingScreenManager* made = machine();
    if (made == nullptr)
        return;
    // The machine is told the reason before it is dropped, since afterwards there would be nobody
    // to tell.
    made->onRoomKickout(event->errorCode(),
                        event->queryParam(TInRoomEvent::kParamKickOutReason)
                            .value<KivoGateway::RoomKickOutNotify::KickOutReason>());
    dropStateMachine();
}

// Only a successful change into waiting forgets the share; leaving the waiting state does not
// bring it back.
void TShareScreenMgrPrivate::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() == 0 && event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        currentShare.reset();
}

void TShareScreenMgrPrivate::onRoomDisconnect(TInRoomEvent* event) {
    const bool temporary = event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool();
    if (IKivoSharingScreenManager* made = machine())
        made->onRoomDisconnect(event->errorCode(), temporary);
    // A temporary break keeps the share so that it is still there after a reconnect; a final one
    // forgets it. The machine stays in both cases.
    if (!temporary)
        currentShare.reset();
}

void TShareScreenMgrPrivate::onRoomReconnect(TInRoomEvent* event) {
    if (IKivoSharingScreenManager* made = machine())
        made->onRoomReconnect(event->errorCode());
}

// Both conditions must hold, share mode and not waiting. A missing status service or member counts
// as no.
void TShareScreenMgrPrivate::checkIfStreamCanPublish() {
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    const TMemberModelSharedPointer self = currentMember();
    canPublish = status != nullptr && status->roomMode() == ITRoomStatusService::kRoomModeShare &&
                 self && !self->meetingAttributes().isWait();
}

// canPublish has to be refreshed before the streams are updated, as updateStreamPublishStatus
// reads the stored value.
void TShareScreenMgrPrivate::onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool) {
    checkIfStreamCanPublish();
    updateStreamPublishStatus();
    if (IKivoSharingScreenManager* made = machine())
        made->onSharingStateChanged(mode == ITRoomStatusService::kRoomModeShare);
}

// The arguments are ignored: the state is read again from the member and the room, so a stale
// value cannot slip in.
void TShareScreenMgrPrivate::onCurrentMemberWaitStateChanged(QSharedPointer<TMemberModel>, bool) {
    checkIfStreamCanPublish();
    updateStreamPublishStatus();
}

// Walks the service's list and not currentShare, so each screen share in the room is brought in
// line. When the room goes from share to video mode, canPublish turns false: the user's own stream
// is stopped and so is the playing of the others.
void TShareScreenMgrPrivate::updateStreamPublishStatus() {
    ITShareService* list = shares();
    ITStreamService* stream = streams();
    if (list == nullptr || stream == nullptr)
        return;
    for (const TShareModelSharedPointer& share : list->shareModelListOfContent(kShareContentScreen)) {
        if (isOwn(share)) {
            if (canPublish) {
                // Size and fill mode are set first, so that publishing starts with them.
                stream->setVideoConfig(kAux, q->getPlayParam());
                stream->setCustomVideoCaptureFillMode(kAux, KIVO::STRATA::KivoViewModeAspectFit);
                stream->startPublishAux(ITStreamService::kAuxStreamAux);
            } else {
                stream->stopPublish(kAux);
            }
        } else if (canPublish) {
            stream->playAuxStreamByUserID(share->getCreatorID());
        } else {
            stream->stopAuxStreamByUserID(share->getCreatorID());
        }
    }
}

void TShareScreenMgrPrivate::playCurrent(bool play) {
    if (!currentShare)
        return;
    const bool own = isOwn(currentShare);
    HALLA_INFO << "model:" << currentShare->toString() << ", is current member share:" << own;
    ITStreamService* stream = streams();
    // The user's own screen is not played back from the server; its source uses the local stream
    // status instead.
    if (stream == nullptr || own)
        return;
    if (play)
        stream->playAuxStreamByUserID(currentShare->getCreatorID());
    else
        stream->stopAuxStreamByUserID(currentShare->getCreatorID());
}

// The share must not be null. Without a stream service the source is still returned, only with no
// stream attached; onStreamAdded can attach one later.
QSharedPointer<KivoVideoSourceModel> TShareScreenMgrPrivate::querySource(
    const TShareModelSharedPointer& share) const {
    QSharedPointer<KivoTovrinSourceModel> made(new KivoTovrinSourceModel(
        share->getCreatorID(), share->getCreatorName(), nullptr, true, false));
    if (ITStreamService* stream = streams()) {
        made->attachDefaultStream(isOwn(share)
                                      ? stream->localAuxStreamStatus()
                                      : stream->queryStreamModelWithUserID(share->getCreatorID(), false));
    }
    return made;
}

void TShareScreenMgrPrivate::onStreamAdded(const TStreamInfo& info) {
    // Streams of other members and other kinds also arrive here; only the one named in the current
    // share's metadata concerns the source.
    if (!source || !currentShare || currentShare->getVideoMetaData().streamId != info.streamID)
        return;
    auto* bound = qobject_cast<KivoTovrinSourceModel*>(source.data());
    ITStreamService* stream = streams();
    if (bound == nullptr || stream == nullptr)
        return;
    if (isOwn(currentShare)) {
        bound->attachDefaultStream(stream->localAuxStreamStatus());
    } else {
        // Playing is requested before the lookup, so that the stream model asked for belongs to a
        // stream being played. Presenting starts last, once the stream is attached.
        playCurrent(true);
        bound->attachDefaultStream(
            stream->queryStreamModelWithUserID(currentShare->getCreatorID(), false));
    }
    bound->startPresent();
}

void TShareScreenMgrPrivate::onShareModelListItemUpdated(TShareModelSharedPointer share,
                                                         bool added,
                                                         quint64 operatorID) {
    // Only the removal of a screen share is handled here; additions and other content pass by.
    if (!share || share->getContentType() != kShareContentScreen || added)
        return;
    ITStreamService* stream = streams();
    const TMemberModelSharedPointer self = currentMember();
    if (isOwn(share)) {
        // The operator is whoever closed the share. If member 7 shares and operator 9 ends it, the
        // machine learns that it was ended from outside; if 7 ends it, this step is skipped. self
        // is not null here, because isOwn has just matched it.
        if (QString::number(operatorID) != self->id()) {
            if (IKivoSharingScreenManager* made = machine())
                made->onSelfScreenSharingEndupByRemote();
        }
        if (stream != nullptr)
            stream->stopPublish(kAux);
    } else if (stream != nullptr) {
        stream->stopAuxStreamByUserID(share->getCreatorID());
    }
    if (IKivoSharingScreenManager* made = machine()) {
        ITMemberListService* list = members();
        // The creator's ID is passed beside the member model, which is null when there is no
        // member list.
        made->onScreenSharingEndup(
            list != nullptr ? list->getMemberWithUserID(share->getCreatorID())
                            : TMemberModelSharedPointer(),
            share->getCreatorID());
    }
    // Compared by ID and not by pointer, so another model object for the same share also matches,
    // while the end of a different share leaves the current one alone.
    if (currentShare && currentShare->getID() == share->getID())
        currentShare.reset();
}

void TShareScreenMgrPrivate::onLocalVideoFrameReady(TCustomVideoFrameSharedPtr frame) {
    // Frames still queued when the share has ended are dropped here. canPublish does not hold a
    // frame back at this point; it is handed on with it.
    if (!q->isSharingScreen())
        return;
    if (ITStreamService* stream = streams())
        stream->sendAuxCustomVideoFrame(frame, canPublish);
}

void TShareScreenMgrPrivate::onPlayParamChanaged() {
    const KIVO::STRATA::KivoVideoConfig config = q->getPlayParam();
    // Black bars keep frames at the encoder's size while the target changes.
    if (auto* capture = context_helper::servicesInstance<ITScreenCaptureService>())
        capture->setScreenCaptureOutputSize(QSize(config.encodeWidth, config.encodeHeight));
    // While nothing may be published, the new setting is not lost: updateStreamPublishStatus asks
    // for the parameters again before it starts the stream.
    if (canPublish) {
        if (ITStreamService* stream = streams())
            stream->setVideoConfig(kAux, config);
    }
    emit q->playParamChanged();
}

// Runs on entering the room and at each change, whether the right was given or taken, so a picker
// opened under the earlier right does not stay open.
void TShareScreenMgrPrivate::oCurrentMemberShareEnabledChanged(QSharedPointer<TMemberModel>, bool) {
    if (IKivoShareThumbnailController* picker =
            installed_neighbours::current()->shareThumbnailController(true))
        picker->closeThumbNailWindow(true);
}

void TShareScreenMgrPrivate::showSharingTipDialog(const QString& text) {
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->showOkDialog(QString(), text, {}, ITDialogUIMgr::kWindowPrimaryMain);
}

// Two answers are awaited in turn, the user's and the service's. The captured media pointer keeps
// the share model alive meanwhile, and the screen share is started only after the media share has
// been closed.
void TShareScreenMgrPrivate::showMediaSharingWarnDialog(const TShareModelSharedPointer& media) {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    QPointer<TShareScreenMgrPrivate> self(this);
    dialogs->showSimpleConfirmDialog(
        QString(), KivoWordings::m_sharing_media_to_share_screen, [self, media](bool confirmed) {
            // The right may have gone while the question was open.
            if (!confirmed || self.isNull() || !self->currentMemberMayShare())
                return;
            ITShareService* list = shares();
            if (list == nullptr)
                return;
            list->closeShare(
                media,
                [self] {
                    // The room may have been left while the service was closing the share, so both
                    // this object and the machine are looked up again.
                    if (IKivoSharingScreenManager* made = self.isNull() ? nullptr : self->machine())
                        made->onTryStartScreenSharing();
                },
                [](int code) {
                    // The media share stays as it is, and no screen share is started.
                    HALLA_WARNING << "fail to close previous share media, error code:" << code;
                });
        });
}

void TShareScreenMgrPrivate::onPublishStateUpdated(QString streamID,
                                                   KIVO::STRATA::KivoPublishChannel channel,
                                                   KIVO::STRATA::KivoPublisherState state) {
    // Only logs, and only for the auxiliary channel with a matching stream ID.
    if (channel != kAux || !streamID.contains(QLatin1String("_aux_")))
        return;
    HALLA_INFO << "stream id:" << streamID << "channel:" << channelName(channel)
               << "state:" << stateName(state);
}

// Picks the screen under the centre of the scene's first view. Without a scene or a view the
// number stays -1.
QScreen* TShareScreenMgrPrivate::currentScreenForSharing() const {
    int number = -1;
    if (scene && !scene->views().isEmpty()) {
        const QGraphicsView* view = scene->views().first();
        number = ScreenInfo::screenAt(view->mapToGlobal(view->rect().center()));
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With two screens the valid numbers are 0 and 1; -1 or 2 falls back to the primary screen.
    if (number < 0 || number >= screens.size())
        return QGuiApplication::primaryScreen();
    return screens.at(number);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
