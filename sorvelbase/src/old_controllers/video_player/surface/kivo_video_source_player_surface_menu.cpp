// The tile menu of the overlay's more button: see only him, speaker choice,
// share permission, drawing pen and off stage, by layout mode and rights.
#include <QCursor>
#include <QLabel>
#include <QListView>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/stage_offers.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_speaker_list_popup.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_menu.h"

namespace {

constexpr char kTag[] = "VideoSurface";

LayoutModeInfo layoutState() {
    ITRoomLayoutService* layout = context_helper::servicesInstance<ITRoomLayoutService>();
    // Without the service the callers get a default state, so they need no null check.
    return layout ? layout->layoutModeState() : LayoutModeInfo();
}

bool isManagerUser() {
    const TMemberModelSharedPointer self = video_room::currentMember();
    // False while the current member is unknown, so nobody gains a manager's choices by accident.
    return self && video_room::isManagerRole(self->role());
}

// Roles that never hand out rights: attendees, and nobody known.
bool isAttendeeUser() {
    const TMemberModelSharedPointer self = video_room::currentMember();
    return !self || self->role() == kMemberRoleAttendee;
}

}  // namespace

QString KivoVideoSourcePlayerSurface::speakerId() const {
    const LayoutModeInfo state = layoutState();
    // A synced layout takes the speaker from the room's state, as decimal text (42 becomes "42")
    // to compare with user ids. Otherwise the local choice counts, empty without a layout manager.
    if (state.syncEnabled)
        return QString::number(state.speakerUserId, 10);
    ITRoomLayoutMgr* layout = video_room::layoutMgr();
    return layout ? layout->localSpeakerId() : QString();
}

bool KivoVideoSourcePlayerSurface::speakerChoiceEnabled() const {
    // While the layout is synced only a manager may change the speaker; unsynced, anyone may.
    return !layoutState().syncEnabled || isManagerUser();
}

void KivoVideoSourcePlayerSurface::onMoreMenuRequest(bool) {
    if (m_moreMenu) {
        m_moreMenu->close();
        // Deletion on close is deferred, so the QPointer would still point to the old menu; it is
        // cleared by hand.
        m_moreMenu = nullptr;
    }
    auto* menu = new KivoMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(140);
    // Must be set before the switch, as the addMenu methods fill m_moreMenu and do nothing without
    // it.
    m_moreMenu = menu;
    switch (video_room::currentLayoutMode()) {
        case 1:
            addMenuSeeHim();
            break;
        case 2:
            // A large tile lets the user pick from all seats; a seat tile offers just its own
            // member.
            if (isLargeMode())
                addMenuSelectSpeech();
            else
                addMenuSetSpeech();
            addMenuSeeHim();
            break;
        case 3:
            addMenuPermission();
            addMenuDraw();
            addMenuOffStage();
            break;
        case 4:
            addMenuSelectSpeech();
            break;
        default:
            break;
    }
    // In layout mode 1 with one source, for example, nothing is added. Such a menu is never shown
    // and so never closed, and WA_DeleteOnClose would not free it; it is deleted directly.
    if (menu->actions().isEmpty()) {
        m_moreMenu = nullptr;
        delete menu;
        return;
    }
    // Returns at once, so the entries run later and must carry the values they need.
    menu->popup(QCursor::pos());
}

void KivoVideoSourcePlayerSurface::addMenuSeeHim() {
    if (!m_moreMenu || videoSourceCount() <= 1)
        return;
    ITRoomLayoutMgr* layout = video_room::layoutMgr();
    const bool watched = layout && layout->seeHimOnlyId() == nameId();
    QAction* item =
        m_moreMenu->addAction((watched ? KivoWordings::m_surface_menu_cancle_only_see_him_p
                                       : KivoWordings::m_surface_menu_only_see_him_p)
                                  .arg(memberName()));
    item->setCheckable(true);
    item->setChecked(watched);
    // A checkable action flips before it emits triggered, so the signal carries the new state: on
    // a watched member the click sends false, on another one true.
    connect(item, &QAction::triggered, this, &KivoVideoSourcePlayerSurface::seeHimRequest);
}

void KivoVideoSourcePlayerSurface::addMenuSetSpeech() {
    if (!m_moreMenu || videoSourceCount() <= 1)
        return;
    QAction* item =
        m_moreMenu->addAction(KivoWordings::m_surface_menu_set_as_speaker_p.arg(memberName()));
    // Shown greyed out instead of left out when the user may not choose.
    item->setEnabled(speakerChoiceEnabled());
    // Taken now, so the request still names the member in the title if the tile changes hands
    // while the menu is open.
    const QString id = nameId();
    connect(item, &QAction::triggered, this, [this, id] { emit setSpeechRequest(id); });
}

void KivoVideoSourcePlayerSurface::addMenuSelectSpeech() {
    if (!m_moreMenu)
        return;
    // Titled by the current speaker; without one, by the text alone.
    const TMemberModelSharedPointer current = getMemberByID(speakerId());
    auto* submenu = new KivoMenu(
        KivoWordings::m_surface_menu_select_as_speaker_p.arg(current ? current->name() : QString())
            .trimmed(),
        m_moreMenu);
    m_moreMenu->addMenu(submenu);
    const bool enabled = speakerChoiceEnabled();
    // Without the right to choose, the submenu remains as a disabled title naming the speaker, and
    // no list is built.
    submenu->setEnabled(enabled);
    if (!enabled)
        return;

    QListView* view = kivo_speaker_list::addTo(submenu, getSeatsList(), speakerId());
    connect(view, &QListView::clicked, this, &KivoVideoSourcePlayerSurface::onSpeakerRowClicked);
}

void KivoVideoSourcePlayerSurface::onSpeakerRowClicked(const QModelIndex& index) {
    const QString userId = index.data(KivoSurfaceMenuModel::kUserIdRole).toString();
    // hide() does not trigger WA_DeleteOnClose, so the list survives its own signal; the next
    // onMoreMenuRequest() closes the old menu.
    if (m_moreMenu)
        m_moreMenu->hide();
    // The speaker is looked up again at the click; picking the current one sends nothing.
    if (userId != speakerId())
        emit setSpeechRequest(userId);
}

void KivoVideoSourcePlayerSurface::addMenuPermission() {
    if (!m_moreMenu || isAttendeeUser() || !m_permissionAction)
        return;
    // Hosts and admins as the tile's member get no such entry, whoever is asking.
    if (m_nameLabel->property("is_host").toBool() || m_nameLabel->property("is_admin").toBool())
        return;
    QAction* item = m_moreMenu->addAction((m_permissionAction->isChecked()
                                               ? KivoWordings::m_surface_menu_forbid_permission_p
                                               : KivoWordings::m_surface_menu_give_permission_p)
                                              .arg(memberName()));
    // The action may be deleted while the menu is open, so the lambda holds a guarded pointer and
    // checks it. Triggering the action leaves the change itself to its owner.
    QPointer<QAction> permission = m_permissionAction;
    connect(item, &QAction::triggered, this, [permission] {
        if (permission)
            permission->trigger();
    });
}

void KivoVideoSourcePlayerSurface::addMenuDraw() {
    if (!m_moreMenu)
        return;
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    ITLargeRoomStatusService* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    // The pen is offered only in a large room whose status is in progress; a missing service
    // counts as no.
    if (!entrance || !entrance->roomConfig().isLargeRoom() || !status ||
        status->roomStatus() != ITRoomStatusService::kRoomStatusInProgress)
        return;
    if (isAttendeeUser() || m_nameLabel->property("is_host").toBool() ||
        m_nameLabel->property("is_admin").toBool())
        return;
    ITShareAuthorityMgr* share = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
    ITMemberListService* members = video_room::memberList();
    const QString id = nameId();
    const TMemberModelSharedPointer member = members ? members->getMemberWithUserID(id) : nullptr;
    // The member must be on stage at the moment the menu opens.
    if (!share || !member || member->largeAttributes().onStageStatus() != kOnStageStatusOn)
        return;
    QAction* item =
        m_moreMenu->addAction(share->canDraw(id) ? KivoWordings::m_recycle_pen_authorization
                                                 : KivoWordings::m_give_pen_authorization);
    connect(item, &QAction::triggered, this, [id] {
        // Manager and right are fetched again at the click, so the entry reverses the right as it
        // is then, even if it changed after the title was chosen.
        if (ITShareAuthorityMgr* rights = context_helper::inMeetingInstance<ITShareAuthorityMgr>())
            rights->setEnabledDraw(id, !rights->canDraw(id));
    });
}

void KivoVideoSourcePlayerSurface::addMenuOffStage() {
    if (!m_moreMenu || video_room::roomType() != 5)
        return;
    ITMemberListService* members = video_room::memberList();
    const TMemberModelSharedPointer self = video_room::currentMember();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(nameId()) : nullptr;
    // The null checks must stay in front, because the last condition dereferences both members.
    if (!self || !member || !stage_offers::leaveStageOffered(
                                 stage_offers::isHostOrAdmin(self->role()), *member))
        return;
    QAction* item = m_moreMenu->addAction(KivoWordings::m_invite_to_stage_leave);
    const QString id = nameId();
    const QString name = m_nameLabel->property("name").toString();
    connect(item, &QAction::triggered, this, [this, id, name] { emit offStageRequest(id, name); });
}

QVector<ItemInfo> KivoVideoSourcePlayerSurface::getSeatsList() const {
    QVector<ItemInfo> rows;
    ITVideoSourcesMgr* sources = video_room::videoSources();
    if (!sources)
        return rows;
    for (const QSharedPointer<KivoVideoSourceModel>& source : sources->videoSources()) {
        if (!source)
            continue;
        // Rows keep the order of the sources. A source whose member is not found is skipped, and
        // two sources with the same id give two rows.
        if (const TMemberModelSharedPointer member = getMemberByID(source->id()))
            rows.push_back({member->id(), member->name()});
    }
    return rows;
}
