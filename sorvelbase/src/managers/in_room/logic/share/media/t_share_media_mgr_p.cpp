/*
 * Runs media file sharing in a room for both sides: the sharer, whose local player feeds the
 * auxiliary stream, and the watchers, who pull that stream. Entering a room builds the player
 * handler and the signal connections; update() then installs currentShare, and nearly every later
 * step looks at that share and at whether the current member created it. Room mode and waiting
 * state are folded into canPublish, which gates publishing and pulling. The sharer's state and
 * position travel out as JSON beside the stream and come back in on the watchers' side. Opening
 * another file first closes the member's own share and parks the new one in pendingOpen.
 */
#include "managers/in_room/logic/share/media/t_share_media_mgr_p.h"

#include <QFont>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "engine/kivo_strata_sdk.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "managers/in_room/logic/share/media/media_share_context.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_player_handler.h"
#include "managers/in_room/logic/share/share_state_tip.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/share/kivo_share_notifications.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "platform/sdk_engine/kivo_qt_json.h"

using KIVO::STRATA::KivoPublishChannelAux;
using sorvel::services::TWhiteboardIDQueryHandler;

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Shown with the failure tip when queryFileIdUrl returns false; the number is supplied here and
// does not come from that call.
constexpr int kCloudUrlRefused = -10004;
// In pixels, as measured by QFontMetrics, not in characters.
constexpr int kCloseTitleWidth = 300;

ITRoomStatusService* roomStatus() {
    return context_helper::servicesInstance<ITRoomStatusService>();
}

const ITRoomEntranceService* entrance() {
    return context_helper::servicesInstance<ITRoomEntranceService>();
}

// Without a status service this is false, so canPublish stays off and checkIfNeedPause pauses.
bool isInShareMode() {
    const ITRoomStatusService* status = roomStatus();
    return status && status->roomMode() == ITRoomStatusService::kRoomModeShare;
}

// A missing member counts as not waiting here, while checkShareMediaIsAllow refuses a missing
// member.
bool isWaiting() {
    const TMemberModelSharedPointer member = media_share::currentMember();
    return member && member->meetingAttributes().isWait();
}

// The media shares of every member in the room, not just the own ones; empty when there is no
// share service, so callers can loop over it without a check.
QVector<TShareModelSharedPointer> mediaShares() {
    const ITShareService* shares = media_share::shareService();
    return shares ? shares->shareModelListOfContent(kShareContentMediaFile)
                  : QVector<TShareModelSharedPointer>();
}

// The share manager's idea of the current share, which can be of another content type, such as a
// screen. It is separate from currentShare, which this class sets in update().
TShareModelSharedPointer shareMgrCurrent() {
    const auto* manager = context_helper::inMeetingInstance<ITShareMgr>();
    return manager ? manager->currentShareModel() : TShareModelSharedPointer();
}

// Without a dialog manager the callback is never called, so the action that waits for the answer
// does not happen.
void confirm(const QString& title, const QString& text, const std::function<void(bool)>& callback) {
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->showSimpleConfirmDialog(title, text, callback);
}

QString publishChannelName(KIVO::STRATA::KivoPublishChannel channel) {
    switch (channel) {
        case KIVO::STRATA::KivoPublishChannelMain:
            return QStringLiteral("main");
        case KivoPublishChannelAux:
            return QStringLiteral("aux");
        default:
            return QString();
    }
}

QString publisherStateName(KIVO::STRATA::KivoPublisherState state) {
    switch (state) {
        case KIVO::STRATA::KivoPublisherStateNoPublish:
            return QStringLiteral("no_publish");
        case KIVO::STRATA::KivoPublisherStatePublishRequesting:
            return QStringLiteral("publish_requesting");
        case KIVO::STRATA::KivoPublisherStatePublishing:
            return QStringLiteral("publishing");
        default:
            return QString();
    }
}

// Turns a number received from the sharer into a state. Casting blindly would let a value outside
// the enumeration into the share, so anything but the three listed states becomes Unknown, which
// onSharingModelPlayStateChanged does not pass on to the view.
TShareModel::VideoPlayState playStateFromWire(int value) {
    switch (value) {
        case TShareModel::kVideoPlayStateInitial:
        case TShareModel::kVideoPlayStatePlaying:
        case TShareModel::kVideoPlayStatePaused:
            return static_cast<TShareModel::VideoPlayState>(value);
        default:
            return TShareModel::kVideoPlayStateUnknown;
    }
}

}  // namespace

// The owner is a borrowed pointer: its signals are emitted through it, and nothing here deletes
// it.
TShareMediaMgrPrivate::TShareMediaMgrPrivate(TShareMediaMgr* owner) : m_owner(owner) {}

TShareMediaMgrPrivate::~TShareMediaMgrPrivate() = default;

// An empty user id never matches, so until the id is known each share is treated as someone
// else's, even one whose creator id is empty too.
bool TShareMediaMgrPrivate::isCurrentMemberShare(const TShareModelSharedPointer& share) const {
    const QString self = media_share::currentUserId();
    return share && !self.isEmpty() && share->getCreatorID() == self;
}

// ---- Entering and leaving ----

void TShareMediaMgrPrivate::onEnterRoom() {
    // A repeated enter without a leave keeps one player, not two.
    destroyHandler();
    // The QPointer turns null with the delete and stays so until the new query handler is made at
    // the end of this method; openCloudFile returns false in between.
    delete idQueryHandler.data();
    playerHandler = new TShareMediaPlayerHandler(this);
    // The four player signals are queued: the slots run later from this object's event loop, not
    // inside the player's emitting code. A report can therefore arrive after the share has changed
    // or gone, which is why onLocalPlayerPlayStateChanged checks currentShare again.
    connect(playerHandler, &TShareMediaPlayerHandler::videoFrameReady, this,
            &TShareMediaMgrPrivate::onLocalVideoFrameReady, Qt::QueuedConnection);
    connect(playerHandler, &TShareMediaPlayerHandler::audioFrameReady, this,
            &TShareMediaMgrPrivate::onLocalAudioFrameReady, Qt::QueuedConnection);
    connect(playerHandler, &TShareMediaPlayerHandler::syncStateAndProgressRequest, this,
            &TShareMediaMgrPrivate::onSyncStateAndRatioRequest, Qt::QueuedConnection);
    connect(playerHandler, &TShareMediaPlayerHandler::playStateChanged, this,
            &TShareMediaMgrPrivate::onLocalPlayerPlayStateChanged, Qt::QueuedConnection);

    const auto services = TContextEngine::kContextTypeServices;
    const Qt::ConnectionType unique = Qt::UniqueConnection;
    const QString shareService = QStringLiteral("Sorvel.ITShareService");
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    // These names are plain strings, so renaming a slot or changing its parameter types must be
    // repeated here by hand; the compiler will not notice a mismatch.
    context_helper::tconnect(services, shareService, "2shareModelListUpdated()", this,
                             "1onPlayMediaIfStreamExistedEnter()", unique);
    context_helper::tconnect(services, shareService,
                             "2listItemUpdated(TShareModelSharedPointer,bool,quint64)", this,
                             "1onShareModelListItemUpdated(TShareModelSharedPointer,bool,quint64)",
                             unique);

    // Signals report only later changes, so the present mode is applied by hand first. This gives
    // canPublish its first value for this room.
    if (const ITRoomStatusService* status = roomStatus())
        onRoomModeChanged(status->roomMode(), false);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITRoomStatusService"),
                             "2roomModeChanged(ITRoomStatusService::RoomMode,bool)", this,
                             "1onRoomModeChanged(ITRoomStatusService::RoomMode,bool)", unique);

    if (const TMemberModelSharedPointer member = media_share::currentMember()) {
        onCurrentMemberWaitStateChanged(member, member->meetingAttributes().isWait());
        // The unique connection keeps a repeated enter with the same member object from running
        // the slot twice per change.
        connect(member.data(), &TMemberModel::isWaitChanged, this,
                &TShareMediaMgrPrivate::onCurrentMemberWaitStateChanged, Qt::UniqueConnection);
    }

    if (const ITRoomEntranceService* room = entrance()) {
        // The shared pointer is held only for the connect call. The connection does not keep the
        // event handler alive, and it disappears when that object is destroyed.
        if (const std::shared_ptr<TStrataEventHandler> events = room->strataEventHandler())
            connect(events.get(), &TStrataEventHandler::streamExtraInfoUpdate, this,
                    &TShareMediaMgrPrivate::onStreamExtraInfoUpdated,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }

    const QString streamService = QStringLiteral("Sorvel.ITStreamService");
    context_helper::tconnect(services, streamService, "2streamAdded(TStreamInfo)", this,
                             "1onStreamAdded(TStreamInfo)", unique);
    context_helper::tconnect(
        services, streamService,
        "2publishStateUpdated(QString,KIVO::STRATA::KivoPublishChannel,KIVO::STRATA::KivoPublisherState)",
        this,
        "1onPublishStateUpdated(QString,KIVO::STRATA::KivoPublishChannel,KIVO::STRATA::KivoPublisherState)",
        unique);

    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TShareMediaMgrPrivate::onGatewayNotify, Qt::UniqueConnection);

    idQueryHandler = new TWhiteboardIDQueryHandler(this);
}

// The one place that tears the player down. It is cleared before it is deleted, and a second call
// finds a null pointer and returns, so the leave, kick, wait and disconnect paths may follow one
// another in any order.
void TShareMediaMgrPrivate::destroyHandler() {
    if (!playerHandler)
        return;
    playerHandler->clear(true);
    delete playerHandler.data();
    playerHandler.clear();
}

void TShareMediaMgrPrivate::onLeaveRoom() {
    HALLA_INFO << "ENTRY";
    destroyHandler();
    const TShareModelSharedPointer share = shareMgrCurrent();
    // Only the own media share is closed on leaving; a share of another member or of another
    // content type is left alone. The player is already gone by now, and a failure is merely
    // logged because the user has left the room.
    if (share && share->getContentType() == kShareContentMediaFile && isCurrentMemberShare(share)) {
        if (ITShareService* shares = media_share::shareService())
            shares->closeShare(share, {}, [](int errorCode) {
                HALLA_INFO << "fail to close previous share media, error code:" << errorCode;
            });
    }
    HALLA_INFO << "EXIT";
}

void TShareMediaMgrPrivate::onWaitingChanged(bool waiting) {
    HALLA_INFO << "waiting" << waiting;
    if (!waiting)
        return;
    // With currentShare empty, player state reports that are still queued are dropped by
    // onLocalPlayerPlayStateChanged.
    currentShare.reset();
    destroyHandler();
}

void TShareMediaMgrPrivate::onKickedOut() {
    HALLA_INFO << "ENTRY";
    destroyHandler();
    HALLA_INFO << "EXIT";
}

// A temporary break keeps the share and the player, merely paused, so that play can go on
// afterwards. A final one drops both.
void TShareMediaMgrPrivate::onDisconnected(bool temporary) {
    if (!temporary) {
        currentShare.reset();
        destroyHandler();
        return;
    }
    pauseAndMarkPaused();
}

// For the sharer pausePlay stops the player's progress; for a watcher it does nothing but log, and
// marking the share is what carries the pause to the view. Without a current share both steps do
// nothing.
void TShareMediaMgrPrivate::pauseAndMarkPaused() {
    pausePlay();
    if (currentShare)
        currentShare->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
}

// ---- Opening media ----

bool TShareMediaMgrPrivate::checkShareMediaIsAllow() {
    // The order of the checks decides which tip the user sees. A waiting member is refused without
    // any tip; a missing member gets the same tip as one without permission.
    const TMemberModelSharedPointer member = media_share::currentMember();
    if (member && member->meetingAttributes().isWait())
        return false;
    if (!member || !member->shareEnabled()) {
        media_share::showTip(KivoWordings::m_zizizuvAzer_no_permission_tips);
        return false;
    }
    const TShareModelSharedPointer current = shareMgrCurrent();
    if (current && current->getContentType() == kShareContentScreen) {
        media_share::showTip(KivoWordings::m_sharing_screen);
        return false;
    }
    // The limit counts the media shares of all members. With a limit of 1 and one share in the
    // list, 1 >= 1 refuses the next one. Without an entrance service the limit is 0, and 0 >= 0
    // refuses even the first.
    const ITRoomEntranceService* room = entrance();
    const int limit = room ? room->roomConfig().maxMediaShareCount : 0;
    if (mediaShares().size() >= limit) {
        media_share::showTip(KivoWordings::m_media_play_beyond_limit);
        return false;
    }
    return true;
}

TShareModelSharedPointer TShareMediaMgrPrivate::firstOwnMediaShare() const {
    for (const TShareModelSharedPointer& share : mediaShares()) {
        if (isCurrentMemberShare(share))
            return share;
    }
    return {};
}

// The result tells only that the query was sent. The file is loaded later, when the address
// arrives, and a failure of the query itself shows up in the log, not in the return value.
bool TShareMediaMgrPrivate::openCloudFile(const QString& fileId, const QString& title) {
    if (!idQueryHandler)
        return false;
    const QPointer<TShareMediaMgrPrivate> self(this);
    const bool sent = idQueryHandler->queryFileIdUrl(
        fileId, QPointer<QObject>(this),
        [self, title](const QString& url) {
            HALLA_INFO << "media url:" << url;
            // The answer may come after the room was left: this object can be gone, or alive
            // without a player. In both cases the address is dropped.
            if (self && self->playerHandler)
                self->playerHandler->loadResource(url, title);
        },
        [](KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
            HALLA_WARNING << "get media url error:" << static_cast<int>(error);
        });
    if (!sent)
        media_share::showTip(
            media_share::withCode(KivoWordings::m_end_sharing_current_module_failure, kCloudUrlRefused));
    HALLA_INFO << "result:" << sent;
    return sent;
}

void TShareMediaMgrPrivate::openAnotherMedia(bool isLocal, const QString& fileId,
                                             const QString& title) {
    const TShareModelSharedPointer own = firstOwnMediaShare();
    // The two-argument arg() fills both places in one pass, so a file title that itself contains
    // "%2" is shown as it is and not replaced by the second sentence.
    const QString text = QStringLiteral("%1\n%2").arg(
        KivoWordings::m_current_sharing_media_file_p.arg(own ? own->getTitle() : QString()),
        KivoWordings::m_end_current_media_play_and_begin_new_on);
    const QPointer<TShareMediaMgrPrivate> self(this);
    confirm(QString(), text, [self, own, isLocal, fileId, title](bool accepted) {
        if (self && accepted)
            self->onConfirmOpenAnotherMedia(isLocal, fileId, title, own);
    });
}

void TShareMediaMgrPrivate::onConfirmOpenAnotherMedia(bool isLocal,
                                                      const QString& fileId,
                                                      const QString& title,
                                                      TShareModelSharedPointer share) {
    QString path;
    // The file is picked before anything is closed, so cancelling the picker leaves the present
    // share running.
    if (isLocal) {
        path = selectLocalMedia();
        if (path.isEmpty())
            return;
    }
    const QString closedTitle = share ? share->getTitle() : QString();
    // The callback may use a plain this, because closeOwnShare calls it only after checking that
    // this object still exists.
    closeOwnShare(share, closedTitle, "fail to close previous share media, error code:",
                  [this, isLocal, path, fileId, title] {
                      // Cleared first because onReadyOpenAnotherMedia prefers a local path: one
                      // left from an earlier choice would win over the cloud file set now.
                      pendingOpen.clear();
                      if (isLocal) {
                          pendingOpen.localFilePath = path;
                      } else {
                          pendingOpen.cloudFileId = fileId;
                          pendingOpen.cloudTitle = title;
                      }
                      // The close answer and the list's removal notice can come in either order.
                      // If the notice came first, currentShare is already empty and the new file
                      // opens here; otherwise it stays in pendingOpen until
                      // onShareModelListItemUpdated sees the removal.
                      if (!currentShare)
                          onReadyOpenAnotherMedia();
                  });
}

// The progress tip shown at the start is ended on each way out: no service, success and failure.
// `failureLog` is kept as a bare pointer until the answer comes, so it must be a string literal or
// live as long.
void TShareMediaMgrPrivate::closeOwnShare(TShareModelSharedPointer share,
                                          const QString& title,
                                          const char* failureLog,
                                          std::function<void()> closed) {
    share_state_tip::show(KivoWordings::m_ending_sharing_current_module);
    ITShareService* shares = media_share::shareService();
    if (!shares) {
        share_state_tip::end(KivoWordings::m_ending_sharing_current_module);
        return;
    }
    const QPointer<TShareMediaMgrPrivate> self(this);
    shares->closeShare(
        share,
        [self, title, closed] {
            // Ended before the check of self, so the tip does not stay on screen when this object
            // is gone by the time the answer arrives.
            share_state_tip::end(KivoWordings::m_ending_sharing_current_module);
            if (!self)
                return;
            media_share::showTip(
                QStringLiteral("%1%2").arg(KivoWordings::m_you_have_ended_sharing_module, title));
            if (closed)
                closed();
        },
        [failureLog](int errorCode) {
            share_state_tip::end(KivoWordings::m_ending_sharing_current_module);
            media_share::showTip(
                media_share::withCode(KivoWordings::m_end_sharing_current_module_failure, errorCode));
            HALLA_INFO << failureLog << errorCode;
        });
}

void TShareMediaMgrPrivate::onReadyOpenAnotherMedia() {
    if (pendingOpen.isEmpty())
        return;
    // Copied and cleared before loading, so one choice opens one file: a later removal notice
    // finds pendingOpen empty and returns.
    const OpenningAnotherMediaInfo open = pendingOpen;
    pendingOpen.clear();
    if (open.localFilePath.isEmpty())
        openCloudFile(open.cloudFileId, open.cloudTitle);
    else if (playerHandler)
        playerHandler->loadResource(open.localFilePath);
}

// ---- Showing a share ----

bool TShareMediaMgrPrivate::update(TShareModelSharedPointer share) {
    // No share means the showing is over. A watcher's view is put back to the initial state, and
    // stopPlay must run before the reset because runPlayStep takes the sharer's id from
    // currentShare.
    if (!share) {
        if (currentShare && !isCurrentMemberShare(currentShare))
            emit m_owner->updatePlayerStateFromRemote(ITShareMediaMgr::kVideoPlayStateInitial);
        stopPlay();
        currentShare.reset();
        return true;
    }
    // Shares are compared by id, so a new object for the share already shown does not restart it;
    // the object and connection in place are kept. The pause comes first, while currentShare is
    // still the old share and the step reaches the right side.
    if (!currentShare || currentShare->getID() != share->getID()) {
        pausePlay();
        if (currentShare)
            disconnect(currentShare.data(), &TShareModel::videoPlayStateChanged, this,
                       &TShareMediaMgrPrivate::onSharingModelPlayStateChanged);
        currentShare = share;
        // The own file shows in the room: its start is over, whichever of
        // the notice and the answer comes first.
        if (isCurrentMemberShare(share))
            share_state_tip::end(KivoWordings::m_starting_share);
        // Called by hand because the signal reports only later changes. It must follow the
        // assignment above: for a watcher the slot ignores a share that is not currentShare.
        onSharingModelPlayStateChanged(share, share->getVideoPlayState());
        connect(share.data(), &TShareModel::videoPlayStateChanged, this,
                &TShareMediaMgrPrivate::onSharingModelPlayStateChanged);
        // A watcher begins to pull the sharer's stream here. For an own share there is nothing to
        // pull.
        if (!isCurrentMemberShare(share))
            startPlay();
        querySource(share);
    }
    // Run even when the share is unchanged. For a new own share it can start publishing only now,
    // since it compares each share with currentShare.
    updateStreamPublishStatus();
    return true;
}

// Replaces videoSource with a fresh source for this share. The stream may not exist yet when this
// runs; onStreamAdded then attaches it to the same source once it arrives.
void TShareMediaMgrPrivate::querySource(const TShareModelSharedPointer& share) {
    auto source = QSharedPointer<KivoTovrinSourceModel>::create(share->getCreatorID(),
                                                                share->getCreatorName(), nullptr,
                                                                true, false);
    videoSource = source;
    const bool own = isCurrentMemberShare(share);
    if (ITStreamService* streams = media_share::streamService())
        source->attachDefaultStream(own ? streams->localAuxStreamStatus()
                                        : streams->queryStreamModelWithUserID(share->getCreatorID(), false));
    // The sharer's own video gets the player's first frame as the picture to keep, or a null image
    // when there is no player. Audio files and watchers get none.
    const bool audio = share->getVideoMetaData().isAudioFile;
    if (!audio && own)
        source->keepLastFrame(true, playerHandler ? playerHandler->firstFrame() : QImage());
    else
        source->keepLastFrame(false, QImage());
    source->setAudioOnly(audio);
    source->startPresent();
}

// ---- Play steps: the sharer drives its player, the others show the state ----

bool TShareMediaMgrPrivate::logStep(const char* step) const {
    if (!currentShare)
        return false;
    HALLA_INFO << step << "model:" << currentShare->toString()
               << ", is current member share:" << isCurrentMemberShare(currentShare);
    return true;
}

void TShareMediaMgrPrivate::runPlayStep(const char* step,
                                        const std::function<void(TShareMediaPlayerHandler*)>& sharer,
                                        void (ITStreamService::*stream)(const QString&)) {
    if (!logStep(step))
        return;
    if (playerHandler && isCurrentMemberShare(currentShare)) {
        sharer(playerHandler);
        return;
    }
    ITStreamService* streams = media_share::streamService();
    // `stream` is a pointer to a member function of the stream service, called with the sharer's
    // id. Resume and pause pass null, so for a watcher they end here with just the log line and
    // the stream goes on being pulled.
    if (stream && streams)
        (streams->*stream)(currentShare->getCreatorID());
}

void TShareMediaMgrPrivate::startPlay() {
    runPlayStep("start", [](TShareMediaPlayerHandler* handler) { handler->startPlay(); },
                &ITStreamService::playAuxStreamByUserID);
}

void TShareMediaMgrPrivate::resumePlay() {
    runPlayStep("resume", [](TShareMediaPlayerHandler* handler) { handler->resumePlay(); },
                nullptr);
}

void TShareMediaMgrPrivate::pausePlay() {
    runPlayStep("pause", [](TShareMediaPlayerHandler* handler) { handler->pausePlay(); },
                nullptr);
}

void TShareMediaMgrPrivate::stopPlay() {
    runPlayStep("stop", [](TShareMediaPlayerHandler* handler) { handler->stopPlay(); },
                &ITStreamService::stopAuxStreamByUserID);
}

void TShareMediaMgrPrivate::onSharingModelPlayStateChanged(TShareModelSharedPointer share,
                                                           TShareModel::VideoPlayState state) {
    // A watcher shows the share's state, from whichever side it came
    // (the service's notice or the stream's side information).
    if (!isCurrentMemberShare(share)) {
        // The cast goes by number, so the play states of TShareModel and ITShareMediaMgr must keep
        // equal values. A share that is no longer current is ignored, which matters because its
        // signal may still be connected.
        if (share == currentShare && state != TShareModel::kVideoPlayStateUnknown)
            emit m_owner->updatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState(int(state)));
        return;
    }
    // The change came from the player itself, through onLocalPlayerPlayStateChanged. Acting on it
    // would send the player an order based on its own, possibly outdated, report.
    if (mirroringPlayer)
        return;
    // Only playing and paused drive the own player; the initial and unknown states leave it as it
    // is.
    if (state == TShareModel::kVideoPlayStatePlaying)
        resumePlay();
    else if (state == TShareModel::kVideoPlayStatePaused)
        pausePlay();
}

// ---- Publishing and pulling ----

void TShareMediaMgrPrivate::checkIfStreamCanPublish() {
    canPublish = isInShareMode() && !isWaiting();
}

void TShareMediaMgrPrivate::updateStreamPublishStatus() {
    ITStreamService* streams = media_share::streamService();
    if (!streams)
        return;
    // Brings the streams in line with the list: the own current share is published, another
    // member's share is pulled while canPublish holds, and otherwise the stream is stopped. It may
    // run repeatedly, as each mode, wait or share change leads here.
    for (const TShareModelSharedPointer& share : mediaShares()) {
        if (isCurrentMemberShare(share)) {
            if (canPublish && currentShare && share->getID() == currentShare->getID()) {
                // The preset fills all fields first and the room's size then replaces capture and
                // encode size together. A room size of 1280 by 720 sets both widths to 1280 and
                // both heights to 720. The configuration is set before publishing starts.
                KIVO::STRATA::KivoVideoConfig config(KIVO::STRATA::KivoVideoPreset360P);
                const ITRoomEntranceService* room = entrance();
                const QSize size = room ? room->roomConfig().mediaShareResolution : QSize();
                // A room without a media size keeps the preset's.
                if (size.isValid() && !size.isEmpty()) {
                    config.captureWidth = config.encodeWidth = size.width();
                    config.captureHeight = config.encodeHeight = size.height();
                }
                streams->setVideoConfig(KivoPublishChannelAux, config);
                streams->setCustomVideoCaptureFillMode(KivoPublishChannelAux,
                                                       KIVO::STRATA::KivoViewModeAspectFit);
                streams->startPublishAux(ITStreamService::kAuxStreamMedia);
            } else {
                streams->stopPublish(KivoPublishChannelAux);
            }
        } else if (canPublish) {
            streams->playAuxStreamByUserID(share->getCreatorID());
        } else {
            streams->stopAuxStreamByUserID(share->getCreatorID());
        }
    }
}

void TShareMediaMgrPrivate::checkIfNeedPause() {
    if (isInShareMode() && !isWaiting())
        return;
    pauseAndMarkPaused();
}

void TShareMediaMgrPrivate::refreshPublishing() {
    // The order matters: updateStreamPublishStatus reads the canPublish computed in the first
    // step. The pause comes last and also marks the share as paused.
    checkIfStreamCanPublish();
    updateStreamPublishStatus();
    checkIfNeedPause();
}

// The arguments are not used; mode and waiting state are read anew from the service and the
// member, which must therefore already hold the new values when they signal.
void TShareMediaMgrPrivate::onRoomModeChanged(ITRoomStatusService::RoomMode, bool) {
    refreshPublishing();
}

void TShareMediaMgrPrivate::onCurrentMemberWaitStateChanged(QSharedPointer<TMemberModel>, bool) {
    refreshPublishing();
}

void TShareMediaMgrPrivate::onLocalVideoFrameReady(std::shared_ptr<TCustomVideoFrame> frame) {
    // Video frames are handed on even when publishing is off, with canPublish telling the service
    // so. Audio frames, in contrast, are dropped here in that case.
    if (ITStreamService* streams = media_share::streamService())
        streams->sendAuxCustomVideoFrame(frame, canPublish);
}

void TShareMediaMgrPrivate::onLocalAudioFrameReady(std::shared_ptr<TCustomAudioFrame> frame) {
    if (!canPublish)
        return;
    if (ITStreamService* streams = media_share::streamService())
        streams->sendAuxCustomAudioFrame(frame);
}

// ---- The sharer's state out ----

void TShareMediaMgrPrivate::onLocalPlayerPlayStateChanged(TShareModel::VideoPlayState state) {
    // A queued report may come after the share was closed or replaced by another member's; it must
    // not change that share.
    if (!currentShare || !isCurrentMemberShare(currentShare))
        return;
    {
        // A state the player reports may be behind what the user asked of it
        // since: mirrored into the share, it must not drive the player back.
        const QScopedValueRollback<bool> mirroring(mirroringPlayer, true);
        currentShare->setVideoPlayState(state);
    }
    // The flag is back to its former value here, since the inner block has ended: only the change
    // of the share itself counts as mirroring.
    if (ITShareService* shares = media_share::shareService())
        shares->syncMediaPlayState(currentShare, state);
}

void TShareMediaMgrPrivate::onSyncStateAndRatioRequest(TShareModel::VideoPlayState state,
                                                       quint64 millisecond) {
    syncMediaInfoToRemote(state, millisecond);
}

void TShareMediaMgrPrivate::syncMediaInfoToRemote(TShareModel::VideoPlayState state,
                                                  quint64 millisecond) {
    KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
    if (!engine) {
        HALLA_WARNING << "engine is null";
        return;
    }
    QJsonObject media;
    media.insert(QStringLiteral("video_play_state"), static_cast<int>(state));
    // The position goes out in whole seconds although the key says ratio: 83500 milliseconds
    // become 83. The receiving side passes that number on unchanged.
    media.insert(QStringLiteral("video_play_ratio"), static_cast<qint64>(millisecond / 1000));
    const QJsonObject message{
        {QStringLiteral("data"), QJsonObject{{QStringLiteral("shareMedia"), media}}}};
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The same bytes go out twice, inside the stream and as its extra information. Watchers take
    // them in through onGatewayNotify and onStreamExtraInfoUpdated, which meet in
    // syncMediaInfoFromRemote, so both forms must keep the data and shareMedia levels read there.
    engine->sendSei(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned int>(bytes.size()), KivoPublishChannelAux);
    engine->setStreamExtraInfo(bytes.toStdString(), nullptr, KivoPublishChannelAux);
}

// ---- The sharer's state in ----

void TShareMediaMgrPrivate::onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json) {
    // The gateway reports many kinds of notices through this one signal. A notice that cannot be
    // parsed is dropped without a log line.
    if (key != KivoGateway::kNotifyStrataReceiveSei)
        return;
    KivoGateway::Share::ReceiveSEINotify notify;
    if (!notify.fromNotify(json))
        return;
    onPlayerSEIUpdated(notify.streamID(), notify.seiData());
}

void TShareMediaMgrPrivate::onPlayerSEIUpdated(const QString& streamID, const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = KivoGateway::readJsonDocument(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        HALLA_WARNING << "play sei json format error";
        return;
    }
    syncMediaInfoFromRemote(streamID, document.object().toVariantMap());
}

void TShareMediaMgrPrivate::onStreamExtraInfoUpdated(QString streamID, QVariantMap params) {
    syncMediaInfoFromRemote(streamID, params);
}

void TShareMediaMgrPrivate::syncMediaInfoFromRemote(const QString& streamID, const QVariantMap& map) {
    // Messages of other streams are dropped; the stream id in the share's metadata decides, not
    // the sender.
    if (!currentShare || currentShare->getVideoMetaData().streamId != streamID)
        return;
    // The sharer hears its own stream's information back, older than its
    // player: it would move the slider, and so the player, back to it.
    if (isCurrentMemberShare(currentShare))
        return;
    // A missing or wrongly typed entry gives an empty map, so the contains check below covers it
    // as well.
    const QVariantMap data = map.value(QStringLiteral("data")).toMap();
    if (!data.contains(QStringLiteral("shareMedia"))) {
        HALLA_WARNING << "json lack of shareMedia";
        return;
    }
    const QVariantMap media = data.value(QStringLiteral("shareMedia")).toMap();
    if (!media.contains(QStringLiteral("video_play_state")) ||
        !media.contains(QStringLiteral("video_play_ratio"))) {
        HALLA_WARNING << "json lack of state or ratio";
        return;
    }
    // Sent before the state is compared, so the slider follows each message even while the state
    // stays the same.
    emit m_owner->updateProgressValue(media.value(QStringLiteral("video_play_ratio")).toLongLong());
    const int received = media.value(QStringLiteral("video_play_state")).toInt();
    if (received == static_cast<int>(currentShare->getVideoPlayState()))
        return;
    // Only watchers get this far. For them the initial state drops the sharer's stream, while
    // resume and pause do no more than log; the visible change comes from setting the state on the
    // share below.
    switch (received) {
        case TShareModel::kVideoPlayStateInitial:
            stopPlay();
            break;
        case TShareModel::kVideoPlayStatePlaying:
            resumePlay();
            break;
        case TShareModel::kVideoPlayStatePaused:
            pausePlay();
            break;
        default:
            break;
    }
    // Checked again because stopPlay calls out to the stream service. An unlisted number is stored
    // as Unknown.
    if (currentShare)
        currentShare->setVideoPlayState(playStateFromWire(received));
}

// ---- Closing ----

void TShareMediaMgrPrivate::showCloseDialog(TShareModelSharedPointer share) {
    QString title = share ? share->getTitle() : QString();
    // Measured with the application's default font. The shortened title is also the one passed on
    // to the closing tip, so a long name appears there with its middle cut as well.
    const QFontMetrics metrics{QFont()};
    if (metrics.horizontalAdvance(title) > kCloseTitleWidth)
        title = metrics.elidedText(title, Qt::ElideMiddle, kCloseTitleWidth);
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    // One question over the file's name: a second one below the title would
    // ask the same again.
    ITDialogUIMgr::DialogParam question;
    question.title = KivoWordings::m_close_file_tip;
    question.windowTitle = KivoWordings::m_confirm_to_close_file_title;
    question.message = title;
    const QPointer<TShareMediaMgrPrivate> self(this);
    dialogs->showSimpleConfirmDialog(question, [self, share, title](bool accepted) {
        if (self && accepted)
            self->onConfirmCloseSharingModel(share, title);
    });
}

void TShareMediaMgrPrivate::onConfirmCloseSharingModel(TShareModelSharedPointer share,
                                                       const QString& title) {
    // Asked again because the member may have lost the permission or been put to wait while the
    // question was open. In that case nothing is closed and no tip appears.
    const TMemberModelSharedPointer member = media_share::currentMember();
    if (!member || !member->shareEnabled() || member->meetingAttributes().isWait())
        return;
    closeOwnShare(share, title, "fail to close share media, error code:", {});
}

// ---- The list ----

void TShareMediaMgrPrivate::onShareModelListItemUpdated(TShareModelSharedPointer share,
                                                        bool isAdded,
                                                        quint64) {
    // Only the removal of a media share matters here.
    if (!share || share->getContentType() != kShareContentMediaFile || isAdded)
        return;
    ITStreamService* streams = media_share::streamService();
    if (isCurrentMemberShare(share)) {
        // The player is emptied but kept, because a file waiting in pendingOpen is loaded into the
        // same one.
        if (playerHandler)
            playerHandler->clear(true);
        if (streams)
            streams->stopPublish(KivoPublishChannelAux);
    } else if (streams) {
        streams->stopAuxStreamByUserID(share->getCreatorID());
    }
    if (currentShare && currentShare->getID() == share->getID())
        currentShare.reset();
    // Must stay last: opening the next file before the clearing above would wipe what was just
    // loaded, and currentShare would still be the closed share.
    if (!pendingOpen.isEmpty())
        onReadyOpenAnotherMedia();
}

void TShareMediaMgrPrivate::onPlayMediaIfStreamExistedEnter() {
    // Runs once per room entry: the first list update picks up shares already running and later
    // ones are left to other paths. The strings must match those of the connect in onEnterRoom, or
    // the slot stays connected.
    context_helper::tdisconnect(TContextEngine::kContextTypeServices,
                                QStringLiteral("Sorvel.ITShareService"), "2shareModelListUpdated()",
                                this, "1onPlayMediaIfStreamExistedEnter()");
    ITStreamService* streams = media_share::streamService();
    if (!streams)
        return;
    for (const TShareModelSharedPointer& share : mediaShares()) {
        if (streams->isStreamExisted(share->getVideoMetaData().streamId))
            static_cast<ITShareMediaMgr*>(m_owner)->update(share);
    }
}

void TShareMediaMgrPrivate::onStreamAdded(const TStreamInfo& info) {
    // Null when no source has been made yet or it is of another kind. In that case querySource
    // will look the stream up itself when a share is shown.
    auto* source = qobject_cast<KivoTovrinSourceModel*>(videoSource.data());
    if (!source || !currentShare || currentShare->getVideoMetaData().streamId != info.streamID)
        return;
    if (ITStreamService* streams = media_share::streamService()) {
        if (isCurrentMemberShare(currentShare)) {
            source->attachDefaultStream(streams->localAuxStreamStatus());
        } else {
            // The pull is started before the stream model is looked up again; the lookup made in
            // querySource may have been too early to find it.
            startPlay();
            source->attachDefaultStream(
                streams->queryStreamModelWithUserID(currentShare->getCreatorID(), false));
        }
    }
    source->startPresent();
}

void TShareMediaMgrPrivate::onPublishStateUpdated(QString streamID,
                                                  KIVO::STRATA::KivoPublishChannel channel,
                                                  KIVO::STRATA::KivoPublisherState state) {
    // Used for logging alone, and limited to media streams by the mark in the stream id, since
    // other content can share the auxiliary channel.
    if (channel != KivoPublishChannelAux || !streamID.contains(QLatin1String("_media_")))
        return;
    HALLA_INFO << "stream id:" << streamID << "channel:" << publishChannelName(channel)
               << "state:" << publisherStateName(state);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
