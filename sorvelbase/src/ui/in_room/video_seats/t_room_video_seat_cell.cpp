/*
 * Wraps a video player and its overlay surface in a button that fills the seat. attach() hands a
 * source to the player and listens to its network quality, while the overlay's signals run into
 * slots that look up the room's managers and pass the request on. The cell keeps no source of its
 * own: the slots ask the player which one is attached, so they act on the current source.
 */
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

#include <QAction>
#include <QHBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr char kTag[] = "VideoSeatCell";

}  // namespace

TRoomVideoSeatCell::TRoomVideoSeatCell(SurfaceMode mode, QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The mode is passed on by number, so the two SurfaceMode enums must keep the same values.
    auto* surface = new KivoVideoSourcePlayerSurface(
        static_cast<KivoVideoSourcePlayerSurface::SurfaceMode>(mode), nullptr);
    m_player = new KivoVideoSourcePlayer(this, surface);
    m_player->setObjectName(QStringLiteral("video_player"));
    m_player->setFrameShape(QFrame::NoFrame);
    m_player->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_player->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_player->setSourceIconDisplayFlag(1);
    m_player->setFitMode(KivoVideoSourcePlayer::kFitModeAspectFill);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_player);
    // These connections belong to this one surface. If the player is later given another, nothing
    // is wired to it.
    connect(surface, &KivoVideoSourcePlayerSurface::seeHimRequest, this,
            &TRoomVideoSeatCell::onSeeHimRequest);
    connect(surface, &KivoVideoSourcePlayerSurface::setSpeechRequest, this,
            &TRoomVideoSeatCell::onSetSpeechRequest);
    connect(surface, &KivoVideoSourcePlayerSurface::offStageRequest, this,
            &TRoomVideoSeatCell::onOffStageRequest);
    connect(surface, &KivoVideoSourcePlayerSurface::networkQualityToastRequest, this,
            &TRoomVideoSeatCell::networkQualityToastRequest);
}

TRoomVideoSeatCell::~TRoomVideoSeatCell() = default;

QSharedPointer<KivoVideoSourceModel> TRoomVideoSeatCell::attachedSource() const {
    return m_player ? m_player->attachedSource() : QSharedPointer<KivoVideoSourceModel>();
}

// Tested by cast on each call, because the player's surface can be swapped for a plain widget;
// callers have to expect null.
KivoVideoSourcePlayerSurface* TRoomVideoSeatCell::videoSurface() const {
    return m_player ? qobject_cast<KivoVideoSourcePlayerSurface*>(m_player->surface()) : nullptr;
}

// Moves the cell to another source; a null one detaches the old source and goes on to the player
// as null.
void TRoomVideoSeatCell::attach(QSharedPointer<KivoVideoSourceModel> source) {
    if (!m_player)
        return;
    const QSharedPointer<KivoVideoSourceModel> previous = m_player->attachedSource();
    if (previous && previous == source)
        return;
    if (previous) {
        // The quality slot looks at the attached source and not at the sender, so a signal from
        // the previous source would otherwise show up as the new one's quality.
        disconnect(previous.data(), nullptr, this, nullptr);
        if (const QSharedPointer<QAction> fullscreen =
                previous->action(QStringLiteral("fullscreen")))
            disconnect(fullscreen.data(), nullptr, this, nullptr);
    }
    m_player->dettach();
    if (source)
        connect(source.data(), &KivoVideoSourceModel::networkQualityChanged, this,
                &TRoomVideoSeatCell::onSourceNetworkQualityChanged);
    m_player->attach(source);
}

void TRoomVideoSeatCell::dettach() {
    if (m_player)
        m_player->dettach();
}

void TRoomVideoSeatCell::setSurfaceMode(const SurfaceMode& mode) {
    if (KivoVideoSourcePlayerSurface* surface = videoSurface())
        surface->setSurfaceMode(static_cast<KivoVideoSourcePlayerSurface::SurfaceMode>(mode));
}

// Hides QWidget::grab(), which is not virtual: a call through a QWidget pointer captures the
// button instead of the player.
QPixmap TRoomVideoSeatCell::grab(const QRect& rect) {
    return m_player ? m_player->grab(rect) : QPixmap();
}

// Another member's quality, good or bad, goes to the overlay as a tip. The user's own is only
// signalled outwards, and only when bad.
void TRoomVideoSeatCell::onSourceNetworkQualityChanged(bool good) {
    if (!KivoCoreService::instance()->roomService()) {
        HALLA_LINE(kTag, "room service is nullptr");
        return;
    }
    KivoVideoSourcePlayerSurface* surface = videoSurface();
    const QSharedPointer<KivoVideoSourceModel> source = attachedSource();
    if (!surface || !source)
        return;
    ITMemberListService* members = video_room::memberList();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(source->id()) : nullptr;
    // An unknown member counts as somebody else, so the tip still appears when the lookup fails.
    const bool own = member && video_room::isCurrentUser(member->id());
    if (!own) {
        surface->showNetwordQulityTip(good);
        return;
    }
    if (!good)
        emit selfNetworkQualityBad();
}

// Switching on sends the attached source's id to the layout manager, switching off an empty one.
// The click is logged before the checks, so it leaves a trace even when nothing can be done.
void TRoomVideoSeatCell::onSeeHimRequest(bool on) {
    const QSharedPointer<KivoVideoSourceModel> source = attachedSource();
    // Held in a local so that the bytes outlive the log call; without a source, constData() still
    // yields a valid empty string.
    const QByteArray id = source ? source->id().toUtf8() : QByteArray();
    HALLA_LINE(kTag, "Set see him only by click: %s %s", on ? "true" : "false", id.constData());
    ITRoomLayoutMgr* layout = video_room::layoutMgr();
    if (!source || !layout)
        return;
    layout->setSeeHimOnlyId(on ? source->id() : QString());
}

// Takes the id from the overlay's signal and not from the attached source, unlike
// onSeeHimRequest().
void TRoomVideoSeatCell::onSetSpeechRequest(const QString& id) {
    HALLA_LINE(kTag, "Set local speaker by click: %s", id.toUtf8().constData());
    if (ITRoomLayoutMgr* layout = video_room::layoutMgr())
        layout->setLocalSpeakerId(id);
}

// Only asks the on-stage manager; the cell itself changes nothing.
void TRoomVideoSeatCell::onOffStageRequest(const QString& userId, const QString& userName) {
    HALLA_LINE(kTag, "offstage by click: %s", userId.toUtf8().constData());
    if (auto* onStage = context_helper::inMeetingInstance<ITMemberOnStageMgr>())
        onStage->askLeaveStage(userId, userName);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
