/*
 * Keeps one auxiliary-camera share on show and decides when the other members' camera streams
 * play. A successful room entry connects the mode, waiting, share-list and stream signals; a mode
 * or waiting change first recomputes m_playAllowed, then sweeps the listed shares with it.
 * update() takes its own path: it stops the old creator's stream, moves m_shownShare, then plays
 * and presents the new one through m_videoSource. onStreamAdded repeats the play and bind steps
 * for a stream that turns up after its share. The stream and binding helpers read m_shownShare, so
 * it has to be set before they run.
 */
#include "managers/in_room/logic/share/auxiliaryCamera/t_auxiliary_camera_mgr.h"

#include <QFont>
#include <QFontMetrics>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const QString kRoomStatusServiceId = QStringLiteral("Sorvel.ITRoomStatusService");
const QString kShareServiceId = QStringLiteral("Sorvel.ITShareService");
const QString kStreamServiceId = QStringLiteral("Sorvel.ITStreamService");
constexpr int kMaxTitleWidth = 300;

ITStreamService* streamService() {
    return context_helper::servicesInstance<ITStreamService>();
}

ITShareService* shareService() {
    return context_helper::servicesInstance<ITShareService>();
}

TMemberModelSharedPointer currentMember() {
    ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// An unknown local member counts as having no right to share.
bool currentMemberMayShare() {
    const TMemberModelSharedPointer member = currentMember();
    return member && member->shareEnabled();
}

// The limit is a pixel width in the default font, not a number of characters: a title 300 wide is
// returned whole, one 301 wide loses its middle and keeps its start and end.
QString shortTitle(const QString& title) {
    // The braces matter: with round brackets this line would declare a function instead of
    // creating an object.
    const QFontMetrics metrics{QFont()};
    if (metrics.horizontalAdvance(title) <= kMaxTitleWidth)
        return title;
    return metrics.elidedText(title, Qt::ElideMiddle, kMaxTitleWidth);
}

}  // namespace

TAuxiliaryCameraMgr::TAuxiliaryCameraMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    setObjectName(QStringLiteral("TAuxiliaryCameraMgr"));
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    m_capture->waitingChangedHandler = [this](TInRoomEvent* event) {
        onWaitingStateChangedEvent(event);
    };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnect(event); };
}

TAuxiliaryCameraMgr::~TAuxiliaryCameraMgr() = default;

// A failed entry connects nothing. Entry can happen more than once in this object's life, and the
// unique connections keep a second one from doubling the slots.
void TAuxiliaryCameraMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    using context_helper::tconnect;
    const auto services = TContextEngine::kContextTypeServices;
    ITRoomStatusService* roomStatus = context_helper::servicesInstance<ITRoomStatusService>();
    // One pass reads both the room mode and the local member's waiting state.
    onRoomModeChanged(roomStatus ? roomStatus->roomMode() : ITRoomStatusService::kRoomModeVideo,
                      false);
    tconnect(services, kRoomStatusServiceId,
             SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
             SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)), Qt::UniqueConnection);
    const TMemberModelSharedPointer member = currentMember();
    if (member)
        connect(member.data(), &TMemberModel::isWaitChanged, this,
                &TAuxiliaryCameraMgr::onCurrentMemberWaitStateChanged, Qt::UniqueConnection);
    tconnect(services, kShareServiceId,
             SIGNAL(listItemUpdated(TShareModelSharedPointer, bool, quint64)), this,
             SLOT(onShareModelListItemUpdated(TShareModelSharedPointer, bool, quint64)),
             Qt::UniqueConnection);
    tconnect(services, kStreamServiceId, SIGNAL(streamAdded(TStreamInfo)), this,
             SLOT(onStreamAdded(TStreamInfo)), Qt::UniqueConnection);
}

// Only being put into waiting drops the share. Leaving it does nothing here; play permission
// follows the member's own isWaitChanged signal.
void TAuxiliaryCameraMgr::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() == 0 && event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        m_shownShare.reset();
}

// A temporary disconnect keeps the share, so update() still recognises it by ID when the same one
// is passed again.
void TAuxiliaryCameraMgr::onRoomDisconnect(TInRoomEvent* event) {
    if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        m_shownShare.reset();
}

// Both arguments are ignored, as the flag is worked out afresh from the services. The flag must be
// refreshed before the sweep, which reads it.
void TAuxiliaryCameraMgr::onRoomModeChanged(ITRoomStatusService::RoomMode, bool) {
    checkIfStreamCanPublish();
    updateStreamPublishStatus();
}

void TAuxiliaryCameraMgr::onCurrentMemberWaitStateChanged(TMemberModelSharedPointer, bool) {
    checkIfStreamCanPublish();
    updateStreamPublishStatus();
}

// Share mode, a known local member and that member not waiting are all needed. For example, share
// mode with a waiting member gives false, and so does a missing status service.
void TAuxiliaryCameraMgr::checkIfStreamCanPublish() {
    ITRoomStatusService* roomStatus = context_helper::servicesInstance<ITRoomStatusService>();
    const TMemberModelSharedPointer member = currentMember();
    m_playAllowed = roomStatus && roomStatus->roomMode() == ITRoomStatusService::kRoomModeShare &&
                    member && !member->meetingAttributes().isWait();
}

// Applies m_playAllowed to each listed camera share. Shares created by the local member are
// skipped, so their own stream is neither played nor stopped here.
void TAuxiliaryCameraMgr::updateStreamPublishStatus() {
    ITShareService* shares = shareService();
    ITStreamService* streams = streamService();
    if (!shares || !streams)
        return;
    for (const TShareModelSharedPointer& share :
         shares->shareModelListOfContent(kShareContentAuxiliaryCamera)) {
        if (!share || isCreatedLocally(share))
            continue;
        if (m_playAllowed)
            streams->playAuxStreamByUserID(share->getCreatorID());
        else
            streams->stopAuxStreamByUserID(share->getCreatorID());
    }
}

// Answers true only for a null share, which clears the one shown. A new share and one already
// shown both answer false.
bool TAuxiliaryCameraMgr::update(TShareModelSharedPointer shareModel) {
    if (!shareModel) {
        m_shownShare.reset();
        return true;
    }
    HALLA_INFO << "share " << shareModel->toString();
    if (m_shownShare && m_shownShare->getID() == shareModel->getID())
        return false;
    // Has to run before m_shownShare moves, because the helper reads it to learn whose stream to
    // stop. Going from A's share to B's stops A here and plays B below; with nothing shown yet it
    // does nothing.
    switchCreatorStream(false);
    m_shownShare = shareModel;
    if (!isCreatedLocally(m_shownShare)) {
        switchCreatorStream(true);
        // Building the source also binds it, and the binding looks at m_shownShare, which
        // therefore already holds the new share.
        m_videoSource = querySource(m_shownShare);
        m_videoSource->startPresent();
    }
    return false;
}

void TAuxiliaryCameraMgr::switchCreatorStream(bool play) {
    if (!m_shownShare)
        return;
    const bool local = isCreatedLocally(m_shownShare);
    HALLA_INFO << "model:" << m_shownShare->toString() << ", is current member share:" << local;
    ITStreamService* streams = streamService();
    if (local || !streams)
        return;
    if (play)
        streams->playAuxStreamByUserID(m_shownShare->getCreatorID());
    else
        streams->stopAuxStreamByUserID(m_shownShare->getCreatorID());
}

QSharedPointer<KivoVideoSourceModel> TAuxiliaryCameraMgr::querySource(
    const TShareModelSharedPointer& share) {
    QSharedPointer<KivoVideoSourceModel> source(new KivoTovrinSourceModel(
        share->getCreatorID(), share->getCreatorName(), nullptr, true, false));
    bindSourceToCreatorStream(source);
    return source;
}

void TAuxiliaryCameraMgr::bindSourceToCreatorStream(
    const QSharedPointer<KivoVideoSourceModel>& source) {
    // The cast gives null for a null source or one of another type, and then nothing is bound.
    auto* tovrin = qobject_cast<KivoTovrinSourceModel*>(source.data());
    ITStreamService* streams = streamService();
    if (!tovrin || !streams || !m_shownShare)
        return;
    tovrin->attachDefaultStream(
        isCreatedLocally(m_shownShare)
            ? streams->localAuxStreamStatus()
            : streams->queryStreamModelWithUserID(m_shownShare->getCreatorID(), false));
}

// The match is on the stream ID in the share's metadata, so other streams of the same creator are
// passed over.
void TAuxiliaryCameraMgr::onStreamAdded(const TStreamInfo& info) {
    if (!m_videoSource || !m_shownShare ||
        info.streamID != m_shownShare->getAuxiliaryCameraMetaData().streamId)
        return;
    HALLA_INFO << "stream added, id:" << info.streamID << ", user id:" << info.userID
               << ", user name:" << info.userName << ", type:" << info.streamType;
    if (!qobject_cast<KivoTovrinSourceModel*>(m_videoSource.data()) || !streamService())
        return;
    switchCreatorStream(true);
    bindSourceToCreatorStream(m_videoSource);
    m_videoSource->startPresent();
}

// Acts on removals of camera shares only. The creator's stream is stopped even when that share was
// not the one shown.
void TAuxiliaryCameraMgr::onShareModelListItemUpdated(TShareModelSharedPointer shareModel,
                                                      bool isAdded,
                                                      quint64) {
    if (isAdded || !shareModel || shareModel->getContentType() != kShareContentAuxiliaryCamera)
        return;
    if (!isCreatedLocally(shareModel)) {
        if (ITStreamService* streams = streamService())
            streams->stopAuxStreamByUserID(shareModel->getCreatorID());
    }
    // Compared by ID, so a different model object for the same share still clears it.
    if (m_shownShare && m_shownShare->getID() == shareModel->getID())
        m_shownShare.reset();
}

// True means that the question was put to the user, not that the share was closed.
bool TAuxiliaryCameraMgr::closeSharingModel(TShareModelSharedPointer shareModel) {
    if (!m_shownShare || !shareModel) {
        HALLA_INFO << "share model is null";
        return false;
    }
    if (m_shownShare->getContentType() != kShareContentAuxiliaryCamera) {
        HALLA_INFO << "model is not aux camera";
        return false;
    }
    if (!currentMemberMayShare()) {
        HALLA_INFO << "share disabled";
        return false;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (!dialogs)
        return false;
    // One question over the camera's name: a camera is not a file, and a
    // second question would ask the same again.
    ITDialogUIMgr::DialogParam question;
    question.title = KivoWordings::m_make_sure_to_end_sharing_current_module;
    question.windowTitle = KivoWordings::m_finish_share;
    question.message = shortTitle(shareModel->getTitle());
    // The answer may come after this manager is destroyed; the QPointer is null by then and the
    // answer is dropped. The right to share is asked again because it can be lost while the
    // question is open.
    const QPointer<TAuxiliaryCameraMgr> self(this);
    dialogs->showSimpleConfirmDialog(
        question, [self, shareModel](bool confirmed) {
            if (!confirmed || !self || !currentMemberMayShare())
                return;
            ITShareService* shares = shareService();
            const bool started = shares && shares->closeShare(
                shareModel,
                [] {
                    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
                        tooltips->showToolTipForAllMainWindow(
                            KivoWordings::m_share_virtual_finished_by_you, false);
                },
                [](int errorCode) {
                    HALLA_INFO << "fail to close share screen, error code:" << errorCode;
                });
            if (!started)
                HALLA_INFO << "fail to close share screen, the request was refused";
        });
    return true;
}

// With no known local member the answer is false, so a share then counts as someone else's.
bool TAuxiliaryCameraMgr::isCreatedLocally(const TShareModelSharedPointer& share) const {
    const TMemberModelSharedPointer member = currentMember();
    return share && member && share->getCreatorID() == member->id();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
