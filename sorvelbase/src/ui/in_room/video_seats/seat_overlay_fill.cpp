/*
 * Copies what the room knows about a source's member into the overlay of its tile. The source's id
 * leads to the member and to whether it is the current user, and these decide the rights, role
 * marks and second line shown. The tests come before the first setter, so a failed call changes
 * nothing.
 */
#include "ui/in_room/video_seats/seat_overlay_fill.h"

#include <QAction>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr char kTag[] = "VideoSeat";

// The shared pointer is gone when this returns, so the result is valid only while another owner
// holds the action.
QAction* actionOf(const QSharedPointer<KivoVideoSourceModel>& source, const char* name) {
    return source->action(QString::fromLatin1(name)).data();
}

}  // namespace

bool fillSeatOverlay(KivoVideoSourcePlayerSurface* surface,
                     const QSharedPointer<KivoVideoSourceModel>& source,
                     const SeatOverlayFill& fill) {
    if (!source) {
        HALLA_LINE(kTag, "video source is null");
        return false;
    }
    if (!surface)
        return false;
    ITMemberListService* members = video_room::memberList();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(source->id()) : nullptr;
    // Also reached when there is no member list service at all.
    if (!member) {
        HALLA_LINE(kTag, "user is null");
        return false;
    }
    const bool own = video_room::isCurrentUser(source->id());
    surface->setPermissionAction(actionOf(source, "permissions"));
    // Without a video source manager the button keeps its state; with one, a single source hides
    // it and two show it.
    if (fill.showMoreByCount && video_room::videoSources())
        surface->showMoreBtn(video_room::videoSourceCount() > 1);
    surface->setMicAction(actionOf(source, "mute"));
    // One's own microphone and those of others need different rights, so the same button can show
    // on one tile and be missing on the next.
    surface->showMicButton(own ? video_room::can(ITAuthorityMgr::kAuthorityOpenSelfMicrophone)
                               : video_room::can(ITAuthorityMgr::kAuthorityHandleOthersMicrophone));
    surface->setCameraAction(actionOf(source, "camera"));
    surface->setUserInfo(source->id(), source->name(), own, member->role() == kMemberRoleHost,
                         member->role() == kMemberRoleAdmin);
    surface->setUserSubInfo(member->isVirtual() ? KivoWordings::m_live_leave_the_moment
                                                : QString());
    // When this is off, the overlay keeps the fit mode it already has.
    if (fill.setFitMode)
        surface->setFitMode(fill.crop ? KivoVideoSourcePlayerSurface::kFitModeAspectFill
                                      : KivoVideoSourcePlayerSurface::kFitModeAspectFit);
    surface->setCloseAction(nullptr);
    return true;
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
