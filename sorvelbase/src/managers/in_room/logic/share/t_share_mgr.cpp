/*
 * Routes the room's current share to the manager for its kind of content, tells members of shares
 * that start and end, and carries out the switch between share and video mode. Entering the room
 * hands out the watermark and connects the service signals. From then on a new current share, a
 * finished share read or a change to share mode goes through dispatch(), which also sets the
 * large-room mixed stream when the share is the user's own. Start notices pass through the event
 * queue so that a quick close can cancel them. Services and managers are looked up on use, and a
 * missing one skips its step.
 */
#include "managers/in_room/logic/share/t_share_mgr.h"

#include <utility>

#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/meeting_attributes.h"
#include "common/wordings/han_spacing.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_auxiliary_camera_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_share_screen_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/stream/it_mix_stream_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "managers/in_room/logic/share/share_shown_name.h"
#include "managers/in_room/logic/share/t_share_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

using StreamType = KivoGateway::LargeRoom::UpdateStreamRequest::StreamType;
using OperateType = KivoGateway::LargeRoom::UpdateStreamRequest::OperateType;

constexpr auto kServices = TContextEngine::kContextTypeServices;

ITShareService* shareService() {
    return context_helper::servicesInstance<ITShareService>();
}

TMemberModelSharedPointer currentMember() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// Empty while no current member is known, so a comparison has to rule out the empty id first.
QString currentMemberId() {
    const TMemberModelSharedPointer member = currentMember();
    return member ? member->id() : QString();
}

// Points into the entrance service: use it at once and do not keep it. Null without that service.
const RoomConfig* roomConfig() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? &entrance->roomConfig() : nullptr;
}

// No caller and no answers: a refused change leaves the mode the service has.
void requestRoomMode(ITRoomStatusService::RoomMode mode) {
    if (auto* status = context_helper::servicesInstance<ITRoomStatusService>())
        status->updateRoomStatus(ITRoomStatusService::kStatusRoomMode, mode, QPointer<QObject>(),
                                 {}, {});
}

void showOnMainWindows(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

// The notice of a share going on.
QString sharingNotice(const TShareModelSharedPointer& share) {
    // The text is also the handle by which a notice is withdrawn, so the start and the end of a
    // share must both build it here.
    return wordings::fillHanSpaced(KivoWordings::m_sb_is_sharing_module_p,
                                   {share->getCreatorName(), shareShownName(share)});
}

// The sharer knows what it shares: it is never told of it in the third person.
bool isOwnShare(const TShareModelSharedPointer& share) {
    // Without the check for an empty id, a share with no creator id would count as the user's own
    // while the current member is unknown.
    const QString self = currentMemberId();
    return !self.isEmpty() && share->getCreatorID() == self;
}

// A large class's notices wait for the class to begin.
bool classNotBegun() {
    // A notice held back on this answer is dropped by the callers, not kept for later. Ordinary
    // rooms, and rooms whose configuration is unknown, hold nothing back.
    const RoomConfig* config = roomConfig();
    if (config == nullptr || !config->isLargeRoom())
        return false;
    const auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>();
    // In a large room a missing status service counts as not begun, so silence is the fallback.
    return large == nullptr || large->roomStatus() != ITRoomStatusService::kRoomStatusInProgress;
}

void showUnlessClassNotBegun(const QString& text) {
    if (!classNotBegun())
        showOnMainWindows(text);
}

void closeSwitchDialog() {
    // Closes by the fixed id, so the caller need not know whether the dialog is open.
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->closeDialog(QString::fromLatin1(TShareMgr::kSwitchToVideoModeDialogID));
}

// The mixed-stream kind that carries a share of this kind.
StreamType mixedStreamKindOf(ShareContentType kind) {
    switch (kind) {
        case kShareContentMediaFile:
            return StreamType::kStreamTypeMediaFile;
        case kShareContentScreen:
            return StreamType::kStreamTypeScreenShare;
        // Whiteboards, files and the auxiliary camera have no mixed-stream kind of their own here
        // and fall back to the camera and microphone.
        default:
            return StreamType::kStreamTypeCameraAndMicrophone;
    }
}

// Calls the content manager of the share's kind; a missing one is skipped.
void handToContentManager(const TShareModelSharedPointer& share) {
    auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>();
    switch (share->getContentType()) {
        case kShareContentWhiteboard:
        case kShareContentFile:
            if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
                courseware->update(share);
            break;
        case kShareContentMediaFile:
            if (media)
                media->update(share);
            break;
        case kShareContentScreen:
            // Local media is paused before the new share is handed over, and also when the screen
            // manager is missing. The auxiliary camera below follows the same order.
            if (media)
                media->pauseLocalMedia();
            if (auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>())
                screen->update(share);
            break;
        case kShareContentAuxiliaryCamera:
            if (media)
                media->pauseLocalMedia();
            if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraMgr>())
                camera->update(share);
            break;
        default:
            break;
    }
}

// Only a large room registers the mixed-stream service.
void updateMixerStream(StreamType kind) {
    auto* mix = context_helper::servicesInstance<ITMixStreamService>();
    auto* streams = context_helper::servicesInstance<ITStreamService>();
    if (mix == nullptr || streams == nullptr)
        return;
    const QString self = currentMemberId();
    const auto media = [&] { return streams->getAuxStreamID(self, ITStreamService::kAuxStreamMedia); };
    const auto aux = [&] { return streams->getAuxStreamID(self, ITStreamService::kAuxStreamAux); };
    // The stops come before the start, so the kind being replaced is withdrawn first. For a media
    // file the screen stream is stopped and then the media stream started; the main stream is
    // stopped in none of the cases. Going back to camera and microphone stops both of the others,
    // as either may have been running.
    switch (kind) {
        case StreamType::kStreamTypeCameraAndMicrophone:
            mix->updateLargeStream(media(), StreamType::kStreamTypeMediaFile, OperateType::kOperateTypeStop);
            mix->updateLargeStream(aux(), StreamType::kStreamTypeScreenShare, OperateType::kOperateTypeStop);
            mix->updateLargeStream(streams->getMainStreamID(self),
                                   StreamType::kStreamTypeCameraAndMicrophone,
                                   OperateType::kOperateTypeStart);
            break;
        case StreamType::kStreamTypeMediaFile:
            mix->updateLargeStream(aux(), StreamType::kStreamTypeScreenShare, OperateType::kOperateTypeStop);
            mix->updateLargeStream(media(), StreamType::kStreamTypeMediaFile, OperateType::kOperateTypeStart);
            break;
        case StreamType::kStreamTypeScreenShare:
            mix->updateLargeStream(media(), StreamType::kStreamTypeMediaFile, OperateType::kOperateTypeStop);
            mix->updateLargeStream(aux(), StreamType::kStreamTypeScreenShare, OperateType::kOperateTypeStart);
            break;
        default:
            break;
    }
}

// Empty when the member service is missing or does not know the user.
QString memberName(quint64 userId) {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(QString::number(userId)) : TMemberModelSharedPointer();
    return member ? member->name() : QString();
}

}  // namespace

// The same id is used to open the dialog and to close it from elsewhere, which is how
// closeSwitchDialog() finds it.
const char* const TShareMgr::kSwitchToVideoModeDialogID = "TShareSwitchToVideoModeDialogID";

TShareMgrPrivate::TShareMgrPrivate(TShareMgr* owner) : q(owner) {}

// A failed entry changes nothing: no watermark is set and no signal connected. After a good one
// the present state is also applied by direct calls, because signals sent before the connections
// were made are not repeated.
void TShareMgrPrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    const TMemberModelSharedPointer self = currentMember();
    const QString watermark = self ? self->name() : QString();
    // The watermark is the member's name, or empty text when no current member is known yet.
    if (auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>())
        media->setWatermark(watermark);
    if (auto* screen = context_helper::inMeetingInstance<ITShareScreenUIMgr>())
        screen->setWatermark(watermark);
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->setWatermark(watermark);

    // These connections are made by service name and signature text, so both must match the
    // declarations exactly. UniqueConnection is asked for so that entering again does not run a
    // slot twice for one signal.
    const QString shares = QStringLiteral("Sorvel.ITShareService");
    context_helper::tconnect(kServices, shares,
                             SIGNAL(listItemUpdated(TShareModelSharedPointer, bool, quint64)), this,
                             SLOT(onListItemUpdated(TShareModelSharedPointer, bool, quint64)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kServices, shares, SIGNAL(initFinished(bool)), this,
                             SLOT(onShareServiceInitFinished(bool)), Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberServiceInitFinished(bool, bool)), Qt::UniqueConnection);
    // Handles a share that was already current when the user came in; a null one is ignored by the
    // slot.
    onCurrentShareModelUpdated(q->currentShareModel());
    context_helper::tconnect(kServices, shares,
                             SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
                             SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)),
                             Qt::UniqueConnection);
    // Brings the dialog in line with the present right to share; later changes arrive through the
    // connection below.
    oCurrentMemberShareEnabledChanged(self, self && self->shareEnabled());
    if (self)
        connect(self.data(), &TMemberModel::shareEnabledChanged, this,
                &TShareMgrPrivate::oCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
                             SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)),
                             Qt::UniqueConnection);
}

// A member moved to the waiting state may no longer answer the switch question, so the dialog is
// closed. Leaving that state needs nothing.
void TShareMgrPrivate::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() == 0 && event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        closeSwitchDialog();
}

// Needs a non-null share. The same share can come through here several times, on entry, after the
// share read and on a change to share mode, so the content managers have to cope with repeats;
// TShareScreenMgr::update(), for one, returns early when the ID is unchanged.
void TShareMgrPrivate::dispatch(const TShareModelSharedPointer& share) {
    HALLA_INFO << "current share:" << share->toString();
    handToContentManager(share);
    // The streams switched are those of the current member, so another member's share must leave
    // them alone.
    if (isOwnShare(share))
        updateMixerStream(mixedStreamKindOf(share->getContentType()));
}

// Asked when a dialog is answered, not when it is opened, because the right to share or the
// waiting state may have changed in between. An unknown current member counts as no.
bool TShareMgrPrivate::mayGoAhead() const {
    const TMemberModelSharedPointer self = currentMember();
    return self && self->shareEnabled() && !self->meetingAttributes().isWait();
}

// Handles both directions of a list change. An added share is put down for a queued notice, while
// a removed one first has its start notice cancelled and is then told as ended.
void TShareMgrPrivate::onListItemUpdated(TShareModelSharedPointer shareModel,
                                         bool isAdded,
                                         quint64 operatorID) {
    if (!shareModel)
        return;
    // An ended share is not going on: its notice, not yet decided, waiting
    // or shown, is taken back.
    if (!isAdded) {
        // Taking the entry out is enough to cancel a queued start notice: the call still runs but
        // finds nothing to tell.
        m_startsToTell.remove(shareModel->getID());
        if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
            tooltips->withdrawTooltip(sharingNotice(shareModel));
    }
    // The flag matters: an empty or non-numeric id converts to 0, and without it an operator id of
    // 0 would pass for the user. This check stands after the withdrawal above, so a share the user
    // ended still loses its start notice.
    bool isNumber = false;
    const quint64 self = currentMemberId().toULongLong(&isNumber);
    if (isNumber && operatorID == self)
        return;
    // The room's start-up read lists what is open, not what was just
    // started: the share current once it is read is told then.
    const ITShareService* shares = shareService();
    // The ownership test applies to starts only. When someone else closes the user's share, the
    // end is still told below, except for a screen share.
    if (isAdded && (isOwnShare(shareModel) || shares == nullptr || !shares->areRoomSharesRead()))
        return;
    if (isAdded) {
        // Decided here for the start notice; the queued call does not ask again.
        if (classNotBegun())
            return;
        // Decided once every notice already queued to this thread is
        // handled: the close of a share that ended meanwhile comes first.
        const QString id = shareModel->getID();
        // Noted so that the end of the share read does not tell the same share again. If share "7"
        // is told here and is current when initFinished arrives, the ids match and no second
        // notice appears.
        m_toldShareId = id;
        m_startsToTell.insert(id, shareModel);
        // Say share A is added and its removal is already queued behind it: the removal runs first
        // and takes A out of m_startsToTell, so this call shows nothing. With this object as
        // context, Qt also drops the call if the object is destroyed before it runs.
        QMetaObject::invokeMethod(
            this, [this, id] { tellStartedUnlessClosed(id); }, Qt::QueuedConnection);
        return;
    }
    QString text;
    // The end of an auxiliary camera share names the member who ended it, who need not be the
    // sharer; the general text further down names only the share.
    if (shareModel->getContentType() == kShareContentAuxiliaryCamera)
        text = KivoWordings::m_share_virtual_camera_finish_p.arg(memberName(operatorID));
    else if (shareModel->getContentType() == kShareContentScreen)
        return;  // the screen share's own notice of its end names the sharer
    else
        text = wordings::fillHanSpaced(KivoWordings::m_sb_ended_sharing_module_p,
                                       {shareShownName(shareModel)});
    showUnlessClassNotBegun(text);
}

void TShareMgrPrivate::tellStartedUnlessClosed(const QString& id) {
    // take() removes the entry as it reads it, so a second queued call for the same id finds
    // nothing and the start is told once.
    if (const TShareModelSharedPointer share = m_startsToTell.take(id))
        showOnMainWindows(sharingNotice(share));
}

// Runs after the share list has been read. The current share is dispatched again, and another
// member's is told unless its start was told already.
void TShareMgrPrivate::onShareServiceInitFinished(bool success) {
    if (!success)
        return;
    const TShareModelSharedPointer current = q->currentShareModel();
    onCurrentShareModelUpdated(current);
    // Reads the old id and stores the new one in a single step. With "7" told before and "9" now
    // current, "9" is stored and told; a further finish with "9" still current stays silent. No
    // current share clears the id.
    const QString told = std::exchange(m_toldShareId, current ? current->getID() : QString());
    if (current && !isOwnShare(current) && current->getID() != told)
        showUnlessClassNotBegun(sharingNotice(current));
}

// Only a large room goes on to its unique whiteboard, and only once the member list has loaded
// successfully.
void TShareMgrPrivate::onMemberServiceInitFinished(bool successd, bool) {
    const RoomConfig* config = roomConfig();
    if (!successd || config == nullptr || !config->isLargeRoom())
        return;
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->shareUniqueWhiteboard();
}

void TShareMgrPrivate::onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel) {
    if (sharingModel)
        dispatch(sharingModel);
}

// Both arguments are ignored: a change in either direction closes the dialog, so an answer is
// never based on the earlier right.
void TShareMgrPrivate::oCurrentMemberShareEnabledChanged(TMemberModelSharedPointer, bool) {
    closeSwitchDialog();
}

// Returning to share mode hands the current share to its content manager again, since the current
// share itself need not have changed and would then send no signal. Other modes are ignored.
void TShareMgrPrivate::onRoomModeChanged(ITRoomStatusService::RoomMode roomMode, bool) {
    if (roomMode != ITRoomStatusService::kRoomModeShare)
        return;
    if (const TShareModelSharedPointer current = q->currentShareModel())
        dispatch(current);
}

TShareMgr::TShareMgr(QObject* parent)
    : QObject(parent), d(new TShareMgrPrivate(this)), m_capture(new TInRoomEventCapture(this)) {
    // The registered names repeat the type text used in the signal signatures. Qt looks argument
    // types up by these names when it has to queue such a signal.
    qRegisterMetaType<TShareModelSharedPointer>("TShareModelSharedPointer");
    qRegisterMetaType<ITRoomStatusService::RoomMode>("ITRoomStatusService::RoomMode");
    // The handlers hold the private object by plain pointer, so they may run only while d is
    // alive.
    TShareMgrPrivate* p = d.data();
    m_capture->enterRoomHandler = [p](TInRoomEvent* event) { p->onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
    m_capture->waitingChangedHandler = [p](TInRoomEvent* event) {
        p->onWaitingStateChangedEvent(event);
    };
}

TShareMgr::~TShareMgr() = default;

void TShareMgr::switchToShareMode() {
    requestRoomMode(ITRoomStatusService::kRoomModeShare);
}

// Three cases: without a current share the mode is requested at once, during the user's screen
// share a yes first closes the current share, and otherwise a yes changes only the mode and leaves
// the share open.
void TShareMgr::switchToVideoMode() {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    const TShareModelSharedPointer current = currentShareModel();
    const auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>();
    const bool sharingScreen = screen != nullptr && screen->isSharingScreen();
    if (sharingScreen && !current)
        HALLA_INFO << "a screen share without a current share: video mode at once";
    if (!current) {
        requestRoomMode(ITRoomStatusService::kRoomModeVideo);
        return;
    }
    if (dialogs == nullptr)
        return;
    // Either dialog may be answered after this manager is gone, so the callbacks check this guard
    // before they touch anything.
    const QPointer<TShareMgrPrivate> guard(d.data());
    // This question is opened without an id, so closeSwitchDialog() does not reach it; a right
    // lost meanwhile is caught by mayGoAhead() when the answer comes.
    if (sharingScreen) {
        dialogs->showSimpleConfirmDialog(
            QString(), KivoWordings::m_make_sure_to_return_to_video_communication,
            [guard, current](bool confirmed) {
                if (!confirmed || guard.isNull() || !guard->mayGoAhead())
                    return;
                ITShareService* shares = shareService();
                if (shares == nullptr)
                    return;
                // Built before the close and captured as text, so the success callback does not
                // need the share model.
                const QString exited =
                    KivoWordings::m_screen_share_has_been_exited_p.arg(current->getCreatorName());
                // The mode is requested only after the service reports the share closed. On
                // failure the error is logged and the room stays in its present mode.
                shares->closeShare(
                    current,
                    [exited] {
                        showOnMainWindows(exited);
                        requestRoomMode(ITRoomStatusService::kRoomModeVideo);
                    },
                    [](int errorCode) {
                        HALLA_INFO << "fail to close share screen, error code:" << errorCode;
                    });
            });
        return;
    }
    const QString id = QString::fromLatin1(kSwitchToVideoModeDialogID);
    // An earlier dialog with this id is closed first, so that asking twice leaves one question
    // open rather than two.
    dialogs->closeDialog(id);
    dialogs->showSimpleConfirmDialog(QString(), KivoWordings::m_back_to_video_mode_altert_text, id,
                                     [guard](bool confirmed) {
                                         if (confirmed && !guard.isNull() && guard->mayGoAhead())
                                             requestRoomMode(ITRoomStatusService::kRoomModeVideo);
                                     });
}

// Only picks the manager by content type. Any question to the user and check of rights is left to
// that manager, as TShareScreenMgr::closeSharingModel() shows for screens.
void TShareMgr::closeSharingModel() {
    const TShareModelSharedPointer current = currentShareModel();
    if (!current) {
        HALLA_INFO << "sharing model is null";
        return;
    }
    switch (current->getContentType()) {
        case kShareContentMediaFile:
            if (auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>())
                media->closeSharingModel(current);
            break;
        case kShareContentScreen:
            if (auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>())
                screen->closeSharingModel(current);
            break;
        case kShareContentAuxiliaryCamera:
            if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraMgr>())
                camera->closeSharingModel(current);
            break;
        // Whiteboards and files share one manager, the same pairing as in handToContentManager();
        // a new content type needs a case in both places.
        case kShareContentWhiteboard:
        case kShareContentFile:
            if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
                courseware->closeSharingModel(current);
            break;
        default:
            break;
    }
}

// Read from the service on each call, with no copy kept here, so two calls can give different
// shares. Callers that go on to use the result take it into a local first. Null without the
// service.
TShareModelSharedPointer TShareMgr::currentShareModel() const {
    const ITShareService* shares = shareService();
    return shares ? shares->currentShareModel() : TShareModelSharedPointer();
}

QVector<TShareModelSharedPointer> TShareMgr::shareModelList() const {
    const ITShareService* shares = shareService();
    return shares ? shares->shareModelList() : QVector<TShareModelSharedPointer>();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
