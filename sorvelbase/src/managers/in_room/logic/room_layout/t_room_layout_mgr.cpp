/*
 * Works out which layout this client shows from the user's last picks, the layout the room
 * synchronises, the room mode, own screen sharing and the use of two screens. Changes of mode,
 * sharing or screens go through updateCurrentLayoutModeByStateChanged(), which recomputes
 * m_current; room changes arrive in onSyncingLayoutStateChangedByRemote() and are applied at once.
 * Both ways end in layoutModeChanged. If this user is synchronising, local results are also pushed
 * to the room. enter() must fill the sync fields before it applies the room mode, because the
 * recompute reads them.
 */
#include "managers/in_room/logic/room_layout/t_room_layout_mgr.h"

#include <QHash>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_layout_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

using KivoGateway::Room::LayoutMode;

const QString kLayoutServiceId = QStringLiteral("Sorvel.ITRoomLayoutService");
const QString kRoomStatusServiceId = QStringLiteral("Sorvel.ITRoomStatusService");
// Connect and disconnect share these strings, so the two calls cannot drift apart. The leading 2
// and 1 are Qt's codes for a signal and a slot.
const char kLayoutStateSignal[] = "2layoutModeStateChanged(LayoutModeInfo,bool)";
const char kLayoutStateSlot[] = "1onSyncingLayoutStateChangedByRemote(LayoutModeInfo,bool)";
constexpr int kSyncLayoutRight = 17;

// Relies on the share layouts having consecutive values, 3 to 5: a mode placed between them would
// count as a share layout too. The value 0 is neither a share nor a video layout.
bool isShareLayout(int mode) {
    return mode >= KivoGateway::Room::kLayoutSideBySide &&
           mode <= KivoGateway::Room::kLayoutDataOnly;
}

bool isVideoLayout(int mode) {
    return mode == KivoGateway::Room::kLayoutGallery || mode == KivoGateway::Room::kLayoutSpeech;
}

// One video layout and one share layout show a chosen speaker; only for these two is a speaker
// taken from the room or sent to it alone.
bool carriesSpeaker(int mode) {
    return mode == KivoGateway::Room::kLayoutSpeech || mode == KivoGateway::Room::kLayoutEmbed;
}

ITRoomLayoutService* layoutService() {
    return context_helper::servicesInstance<ITRoomLayoutService>();
}

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

bool maySyncLayout() {
    ITAuthorityMgr* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority != nullptr &&
           authority->can(static_cast<ITAuthorityMgr::AuthorityCategory>(kSyncLayoutRight));
}

bool roomServiceAvailable() {
    return KivoCoreService::instance()->roomService() != nullptr;
}

void showTooltip(const QString& text) {
    if (ITTooltipUIMgr* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

// 0 for an empty or non-numeric ID.
qint64 userIdNumber(const QString& id) {
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

TRoomLayoutMgr::TRoomLayoutMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            enter();
    };
    m_capture->leaveRoomHandler = [this](TInRoomEvent*) { leave(); };
}

TRoomLayoutMgr::~TRoomLayoutMgr() = default;

// Share layouts have no place of their own on two screens: 3 and 5 give gallery (1), 4 gives
// speech (2). The video layouts map to themselves, and applySyncedLayout() relies on that.
int TRoomLayoutMgr::multiScreenLayout(int mode) {
    static const QHash<int, int> table = {
        {KivoGateway::Room::kLayoutGallery, KivoGateway::Room::kLayoutGallery},
        {KivoGateway::Room::kLayoutSpeech, KivoGateway::Room::kLayoutSpeech},
        {KivoGateway::Room::kLayoutSideBySide, KivoGateway::Room::kLayoutGallery},
        {KivoGateway::Room::kLayoutEmbed, KivoGateway::Room::kLayoutSpeech},
        {KivoGateway::Room::kLayoutDataOnly, KivoGateway::Room::kLayoutGallery},
    };
    return table.value(mode, 0);
}

int TRoomLayoutMgr::shownOnThisScreen(int mode) const {
    return m_multiScreen ? multiScreenLayout(mode) : mode;
}

// While the room synchronises, the service's record decides, not m_current, so a recompute or a
// user's pick does not change this answer by itself. Without a service or with sync off it is the
// last mode stored.
KivoGateway::Room::LayoutMode TRoomLayoutMgr::currentLayoutMode() const {
    ITRoomLayoutService* service = layoutService();
    if (service && service->layoutModeState().syncEnabled)
        return static_cast<LayoutMode>(shownOnThisScreen(service->layoutModeState().layoutMode));
    return static_cast<LayoutMode>(m_current);
}

void TRoomLayoutMgr::setMultiScreenMode(bool multiScreen) {
    m_multiScreen = multiScreen;
    HALLA_INFO << "is multi screen:" << multiScreen;
    updateCurrentLayoutModeByStateChanged();
}

void TRoomLayoutMgr::emitLayout(int mode) {
    emit layoutModeChanged(static_cast<LayoutMode>(mode));
}

// The order of the tests is the priority: own screen sharing first, then two screens, then the
// room mode. A synchronised layout is used only if it fits: in share mode with the room on speech
// (2) and m_lastShare 3, the result is 3. On two screens, share mode uses m_lastVideo whatever the
// room sends.
void TRoomLayoutMgr::updateCurrentLayoutModeByStateChanged() {
    if (m_ownScreenSharing)
        m_current = KivoGateway::Room::kLayoutOwnScreenShared;
    else if (m_multiScreen)
        m_current = !m_shareMode && m_remoteSyncing ? multiScreenLayout(m_remote) : m_lastVideo;
    else if (m_shareMode)
        m_current = m_remoteSyncing && isShareLayout(m_remote) ? m_remote : m_lastShare;
    else
        m_current = m_remoteSyncing && !isShareLayout(m_remote) ? m_remote : m_lastVideo;
    HALLA_INFO << "layoutModeChanged:" << m_current;
    emitLayout(m_current);
    // Comes after the local signal. The push is refused during own screen sharing, which keeps
    // this recompute from sending kLayoutOwnScreenShared to the room.
    if (m_ownSyncing)
        syncLayoutStateToRemote(nullptr);
}

// The pick is remembered by kind, so leaving share mode and coming back to it restores the last
// share pick. It is shown even while the room synchronises, until the next recompute or room
// change.
void TRoomLayoutMgr::setLayoutModeByUser(const KivoGateway::Room::LayoutMode& mode) {
    if (isShareLayout(mode))
        m_lastShare = mode;
    else if (isVideoLayout(mode))
        m_lastVideo = mode;
    m_current = mode;
    if (m_ownSyncing)
        syncLayoutStateToRemote(nullptr);
    emitLayout(mode);
    if (mode != KivoGateway::Room::kLayoutEmbed)
        return;
    ITVideoSourcesMgr* sources = context_helper::inMeetingInstance<ITVideoSourcesMgr>();
    if (!sources)
        HALLA_WARNING << "Query ITVideoSourcesMgr* failed!";
    if (!sources || sources->isVideoSourcesEmpty())
        showTooltip(KivoWordings::m_sync_layout_embed_no_picture);
}

// True means the request was handed to the service or the room already has this state; false means
// nothing was sent. The callback runs only with a request's answer, so it is not called on false
// or for an unchanged state.
bool TRoomLayoutMgr::syncLayoutStateToRemote(const std::function<void(int)>& callback) {
    if (m_ownScreenSharing || m_multiScreen) {
        HALLA_INFO << "Ignore sync layout to remote, is screen sharing:" << m_ownScreenSharing
                   << " is multi screen:" << m_multiScreen;
        return false;
    }
    if (!roomServiceAvailable()) {
        HALLA_INFO << "Ignore sync layout to remote cause room service is not abailable!";
        return false;
    }
    HALLA_INFO << "Try to sync layout state to remote: syncing: " << m_ownSyncing
               << " layout: " << m_current << " speaker:" << m_localSpeakerId;
    // Built from the fields, so callers must set m_current and m_ownSyncing before they call.
    LayoutModeInfo record;
    record.layoutMode = m_current;
    record.speakerUserId = userIdNumber(m_localSpeakerId);
    record.syncEnabled = m_ownSyncing;
    ITRoomLayoutService* service = layoutService();
    if (!service) {
        HALLA_WARNING << "roomLayoutService service is not abailable!";
        return false;
    }
    if (record == service->layoutModeState()) {
        HALLA_INFO << "Ignore sync layout state to remote cause same as remote: syncing:"
                   << record.syncEnabled << " layout:" << record.layoutMode
                   << " speaker:" << record.speakerUserId;
        return true;
    }
    // The texts follow the request, not the state when the answer comes.
    const QString sentText = record.syncEnabled ? KivoWordings::m_sync_layout_start_send
                                                : KivoWordings::m_sync_layout_cancel_send;
    const QString failedText = record.syncEnabled ? KivoWordings::m_sync_layout_start_failed
                                                  : KivoWordings::m_sync_layout_cancel_failed;
    service->updateLayoutMode(
        record, this,
        [sentText, callback] {
            HALLA_INFO << "Sync layout state to remote success!";
            showTooltip(sentText);
            if (callback)
                callback(0);
        },
        [failedText, callback](int code) {
            HALLA_CRITICAL << "Sync layout state to remote failed:" << code;
            showTooltip(failedText);
            if (callback)
                callback(code);
        });
    return true;
}

// m_ownSyncing is changed before the push because the record is built from it. A failed answer
// turns it back and signals again: for true, listeners get true and then false. If nothing could
// be sent, they get only the turned-back value.
void TRoomLayoutMgr::setSyncingStateToRemote(bool syncing) {
    m_ownSyncing = syncing;
    // The answer may come after this object is gone; QPointer then reads as null and the callback
    // stops.
    QPointer<TRoomLayoutMgr> guard(this);
    const bool sent = syncLayoutStateToRemote([guard, syncing](int code) {
        if (!guard)
            return;
        if (code == 0) {
            HALLA_INFO << "Set syncing state to remote success!";
            return;
        }
        HALLA_CRITICAL << "Set syncing state to remote failed: " << code;
        guard->m_ownSyncing = !syncing;
        emit guard->remoteSyncingStateChanged(!syncing);
    });
    if (!sent) {
        HALLA_CRITICAL << "Set syncing state to remote failed cause call syncing function return "
                          "false!";
        m_ownSyncing = !syncing;
    }
    emit remoteSyncingStateChanged(m_ownSyncing);
}

void TRoomLayoutMgr::setSeeHimOnlyId(const QString& id) {
    if (id == m_seeHimOnlyId)
        return;
    m_seeHimOnlyId = id;
    emit seeHimOnlyUserIdChanged(id);
}

// The ID is stored before the push and the signal, so readers of localSpeakerId() see the new one.
// A speaker that came from the room also passes here; onSyncLocalSpeakerToRemote() drops it when
// the service's record already holds it.
void TRoomLayoutMgr::setLocalSpeakerId(const QString& id) {
    if (id == m_localSpeakerId)
        return;
    m_localSpeakerId = id;
    if (maySyncLayout())
        onSyncLocalSpeakerToRemote(id);
    emit localSpeakerIdChanged(id);
}

void TRoomLayoutMgr::onSyncingLayoutStateChangedByRemote(const LayoutModeInfo& info,
                                                         bool isChangedByRemote) {
    HALLA_INFO << "Layout syncing state changed: syncing:" << info.syncEnabled
               << " isRemote:" << isChangedByRemote << " layoutMode:" << info.layoutMode
               << " speaker:" << info.speakerUserId;
    ITRoomLayoutService* service = layoutService();
    if (service && maySyncLayout())
        m_ownSyncing = service->layoutModeState().syncEnabled;
    // Only a new sync state or a new changer is announced. If member 7, the last changer, moves
    // the layout from 1 to 2 with sync still on, no notice appears; if member 9 does it, one can.
    if (m_remoteSyncing != info.syncEnabled || m_lastChanger != info.changerUserId) {
        HALLA_INFO << "Remote is syncing:" << info.syncEnabled;
        m_lastChanger = info.changerUserId;
        m_remoteSyncing = info.syncEnabled;
        emit remoteSyncingStateChanged(info.syncEnabled);
        ITMemberListService* members = memberList();
        const TMemberModelSharedPointer changer =
            members ? members->getMemberWithUserID(QString::number(info.changerUserId))
                    : TMemberModelSharedPointer();
        if (changer && changer != members->currentMember() && !changer->isCurrentMember()) {
            const QString& text = info.syncEnabled ? KivoWordings::m_sync_layout_start_recv_p
                                                   : KivoWordings::m_sync_layout_cancel_recv_p;
            showTooltip(text.arg(changer->name()));
        }
    }
    if (info.syncEnabled) {
        applySyncedLayout(info);
        return;
    }
    // With sync off the user returns to the last layout of the current kind; on two screens a last
    // share layout of 3 shows as 1. The last video layout needs no mapping.
    m_remote = 0;
    // The field follows what is shown, so currentLayoutMode() agrees with the
    // last layoutModeChanged.
    m_current = m_shareMode ? shownOnThisScreen(m_lastShare) : m_lastVideo;
    emitLayout(m_current);
}

// A synchronised layout also becomes the last pick of its kind, so it stays on screen when the
// room stops synchronising.
void TRoomLayoutMgr::applySyncedLayout(const LayoutModeInfo& info) {
    m_remote = info.layoutMode;
    emitLayout(shownOnThisScreen(m_remote));
    if (carriesSpeaker(m_remote))
        setLocalSpeakerId(QString::number(info.speakerUserId));
    if (isShareLayout(m_remote)) {
        m_lastShare = m_remote;
        m_current = shownOnThisScreen(m_lastShare);
    } else if (isVideoLayout(m_remote)) {
        m_lastVideo = m_remote;
        m_current = m_remote;
    }
}

void TRoomLayoutMgr::initLayout() {
    ITRoomLayoutService* service = layoutService();
    if (!service)
        return;
    const LayoutModeInfo state = service->layoutModeState();
    m_remoteSyncing = state.syncEnabled;
    m_lastChanger = state.changerUserId;
    if (maySyncLayout())
        m_ownSyncing = state.syncEnabled;
    if (state.syncEnabled)
        applySyncedLayout(state);
}

// Sends the service's own record with only the speaker replaced, so the room keeps its layout
// whatever this client shows. Nothing is sent unless the room synchronises a layout that carries a
// speaker.
void TRoomLayoutMgr::onSyncLocalSpeakerToRemote(const QString& id) {
    if (m_ownScreenSharing) {
        HALLA_INFO << "Ignore sync speaker to remote, is screen sharing:" << m_ownScreenSharing
                   << "is multi screen:" << m_multiScreen;
        return;
    }
    if (!roomServiceAvailable()) {
        HALLA_INFO << "Ignore sync speaker to remote cause room service is not abailable!";
        return;
    }
    ITRoomLayoutService* service = layoutService();
    if (!service) {
        HALLA_INFO << "roomLayoutService is not abailable!";
        return;
    }
    LayoutModeInfo state = service->layoutModeState();
    if (!state.syncEnabled || !carriesSpeaker(state.layoutMode))
        return;
    // Stops an echo: a speaker just received from the room equals the one in the record and is not
    // sent back.
    if (QString::number(state.speakerUserId) == id)
        return;
    ITMemberListService* members = memberList();
    // The speaker must be in the member list; an empty ID would otherwise go out as 0.
    if (id.isEmpty() || !members || !members->getMemberWithUserID(id)) {
        HALLA_CRITICAL << "Speaker is invalid, can't set current layout state to remote, current "
                          "layout mode: "
                       << m_current;
        return;
    }
    HALLA_INFO << "Try to sync speaker to remote: syncing:" << state.syncEnabled
               << " layout:" << state.layoutMode << id;
    state.speakerUserId = userIdNumber(id);
    service->updateLayoutMode(state, this, nullptr, [](int code) {
        HALLA_CRITICAL << "Sync speaket to remote failed!" << code;
    });
}

void TRoomLayoutMgr::onRoomModeChanged(ITRoomStatusService::RoomMode roomMode,
                                       bool isChangeByRemote) {
    HALLA_INFO << "room mode:" << static_cast<int>(roomMode) << ", by remote:" << isChangeByRemote;
    m_shareMode = roomMode == ITRoomStatusService::kRoomModeShare;
    updateCurrentLayoutModeByStateChanged();
}

// Both arguments are ignored: the right is asked again, and a user who has it now takes over the
// room's sync state.
void TRoomLayoutMgr::onCurrentUserRoleChanged(TMemberModelSharedPointer, TMemberRole) {
    ITRoomLayoutService* service = layoutService();
    if (service && maySyncLayout())
        m_ownSyncing = service->layoutModeState().syncEnabled;
}

void TRoomLayoutMgr::onScreenSharingStateChanged(bool isScreenSharing, bool isSelfScreenSharing) {
    HALLA_INFO << "Is screen sharing:" << isScreenSharing
               << "is self sharing:" << isSelfScreenSharing;
    const bool own = isScreenSharing && isSelfScreenSharing;
    m_ownScreenSharing = own;
    // Another member's sharing causes no recompute here; the share layout comes with the room
    // mode.
    if (own || !isScreenSharing)
        updateCurrentLayoutModeByStateChanged();
}

// The present state is applied by hand before each signal is connected, since a signal tells only
// later changes. The room mode comes last: its recompute may push, and it needs m_remoteSyncing,
// m_remote and m_ownSyncing from the steps before.
void TRoomLayoutMgr::enter() {
    const auto services = TContextEngine::kContextTypeServices;
    ITRoomLayoutService* layouts = layoutService();
    if (layouts)
        onSyncingLayoutStateChangedByRemote(layouts->layoutModeState(), false);
    context_helper::tconnect(services, kLayoutServiceId, kLayoutStateSignal, this, kLayoutStateSlot,
                             Qt::UniqueConnection);
    initLayout();
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer self =
        members ? members->currentMember() : TMemberModelSharedPointer();
    if (self) {
        onCurrentUserRoleChanged(self, self->role());
        connect(self.data(), &TMemberModel::roleChanged, this,
                &TRoomLayoutMgr::onCurrentUserRoleChanged, Qt::UniqueConnection);
    }
    if (ITRoomStatusService* status = context_helper::servicesInstance<ITRoomStatusService>())
        onRoomModeChanged(status->roomMode(), false);
    context_helper::tconnect(
        services, kRoomStatusServiceId, "2roomModeChanged(ITRoomStatusService::RoomMode,bool)",
        this, "1onRoomModeChanged(ITRoomStatusService::RoomMode,bool)", Qt::UniqueConnection);
    HALLA_INFO << "Layout mamager has been init!";
}

void TRoomLayoutMgr::leave() {
    if (!roomServiceAvailable()) {
        HALLA_CRITICAL << "room is nullptr";
        return;
    }
    // Disconnecting comes before the reset, so a late layout signal cannot fill the fields again.
    // The last picks go back to their first values, gallery and side by side, and no
    // layoutModeChanged is sent.
    context_helper::tdisconnect(TContextEngine::kContextTypeServices, kLayoutServiceId,
                                kLayoutStateSignal, this, kLayoutStateSlot);
    m_remoteSyncing = false;
    m_ownSyncing = false;
    m_current = 0;
    m_remote = 0;
    m_lastVideo = KivoGateway::Room::kLayoutGallery;
    m_lastShare = KivoGateway::Room::kLayoutSideBySide;
    HALLA_INFO << "Layout manager has been uninit!";
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
