/*
 * Runs a small floating video window that shows one member, the speaker, while the room is in the
 * embed layout. Signals about the layout, the synchronised state and the source list lead to
 * onSpeakerIdChanged(), which attaches the speaker's source to the seat cell and ties the camera
 * and microphone buttons to that source's actions. checkSetHimAsSpeakerIsValid() finds a
 * replacement when the speaker has no source any more. The speaker's ID is not stored here: it is
 * read from the layout service while the layout is synchronised and from the layout manager
 * otherwise, so a choice in the menu goes to the manager and returns as a signal.
 */
#include "ui/in_room/normal_sharing/pip/t_sharing_pip_page.h"

#include <cinttypes>

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QRectF>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_speaker_list_popup.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr char kTag[] = "UNDEF";
constexpr int kEmbed = KivoGateway::Room::kLayoutEmbed;

// The radius of 16 is half the 32 pixel side set in roundButton(), which makes the button a
// circle; change the two together.
const QString kButtonSheet = QStringLiteral(
    "KivoToolButton { background-color: rgba(0,0,0,0.6); border: none; border-radius: 16px; }");
const QString kHoveredSheet = QStringLiteral(
    "KivoToolButton {  background-color: rgba(10,132,254,0.9); border: none; border-radius: "
    "16px;} ");

// Looked up afresh on each call and possibly null, so the callers test it before use.
ITRoomLayoutMgr* layoutMgr() {
    return context_helper::inMeetingInstance<ITRoomLayoutMgr>();
}

// Without the service the callers work on a default-constructed state rather than on an error.
LayoutModeInfo layoutState() {
    const auto* service = context_helper::servicesInstance<ITRoomLayoutService>();
    return service == nullptr ? LayoutModeInfo() : service->layoutModeState();
}

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

QSharedPointer<TMemberModel> currentMember() {
    const ITMemberListService* members = memberList();
    return members == nullptr ? QSharedPointer<TMemberModel>() : members->currentMember();
}

QSharedPointer<TMemberModel> memberOf(const QString& userId) {
    const ITMemberListService* members = memberList();
    return members == nullptr ? QSharedPointer<TMemberModel>() : members->getMemberWithUserID(userId);
}

// Denies when there is no authority manager, so buttons get hidden and the speaker submenu is
// disabled rather than offered unchecked.
bool can(ITAuthorityMgr::AuthorityCategory category) {
    const auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority != nullptr && authority->can(category);
}

// A layout manager in another layout than embed; without one the speaker
// slots still run.
bool outsideEmbed() {
    const ITRoomLayoutMgr* layout = layoutMgr();
    return layout != nullptr && layout->currentLayoutMode() != kEmbed;
}

// Member and source IDs are strings while the synchronised state holds a number, hence the
// conversion: speaker 42 becomes "42" and can be compared with source->id(). An empty string means
// that nothing is synchronised and there is no layout manager.
QString currentSpeakerId() {
    const LayoutModeInfo state = layoutState();
    if (state.syncEnabled)
        return QString::number(state.speakerUserId);
    const ITRoomLayoutMgr* layout = layoutMgr();
    return layout == nullptr ? QString() : layout->localSpeakerId();
}

// Free to choose, or the synchronised layout is the user's own.
bool localUserControlsSpeaker(const LayoutModeInfo& state) {
    if (!state.syncEnabled)
        return true;
    // With the current member unknown, a synchronised layout counts as somebody else's.
    const QSharedPointer<TMemberModel> me = currentMember();
    return !me.isNull() && QString::number(state.changerUserId) == me->id();
}

// False when either side is unknown, so a missing source and a missing member do not pass for a
// match.
bool isOwnSource(const QSharedPointer<KivoVideoSourceModel>& source) {
    const QSharedPointer<TMemberModel> me = currentMember();
    return !source.isNull() && !me.isNull() && source->id() == me->id();
}

// Returns the bytes by value. A constData() pointer taken from the result, as the log calls do, is
// valid only until the end of that full expression and must not be stored.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// The button belongs to `parent`. It starts enabled and without an action; the callers decide
// whether it is checkable.
KivoToolButton* roundButton(const char* icon, QWidget* parent) {
    auto* button = new KivoToolButton(QString::fromLatin1(icon), parent);
    button->setIconName(QString::fromLatin1(icon));
    button->setStyleSheet(kButtonSheet);
    button->setFixedSize(32, 32);
    button->setEnabled(true);
    button->setIconOnly(true);
    return button;
}

}  // namespace

TSharingPiPPage::TSharingPiPPage(QWidget* parent)
    : KivoWindow(QStringLiteral("video_seats_view"), 0, parent, 1) {
    setObjectName(QStringLiteral("embed_video_page"));
    // Less the 5 pixel contents margins set below, 314x181 leaves 304x171 and the 282x163 minimum
    // leaves 272x153, both exactly 16:9. Changing the margins means recalculating these sizes.
    resize(314, 181);
    setMaximumSize(640, 360);
    setMinimumSize(282, 163);
    enableBorderResize(true);
    setDragable(true);

    m_cell = new TRoomVideoSeatCell(TRoomVideoSeatCell::kSurfaceModePureVideo, this);
    // Mouse events pass through the picture to what lies beneath it, so that the cell does not
    // keep a drag from the window.
    m_cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    // These connections are matched by signature text at run time. Renaming a slot or changing a
    // parameter type still compiles but leaves the page without the signal, so signatures here and
    // in the declarations must change together.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, QStringLiteral("sorvl.ITRoomLayoutMgr"),
                             SIGNAL(localSpeakerIdChanged(const QString&)), this,
                             SLOT(onSpeakerIdChanged(const QString&)));
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomLayoutService"),
                             SIGNAL(layoutModeStateChanged(const LayoutModeInfo&, bool)), this,
                             SLOT(onLayoutModeStateChanged(const LayoutModeInfo&, bool)));
    setupCentralWidget(m_cell, true);
    connect(this, &KivoWindow::showRequest, this, &TSharingPiPPage::onShowRequest);

    const QString sources = QStringLiteral("Sorvel.ITVideoSourcesMgr");
    const QString layout = QStringLiteral("sorvl.ITRoomLayoutMgr");
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, sources,
                             SIGNAL(videoSourcesChanged()), this,
                             SLOT(checkSetHimAsSpeakerIsValid()), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, sources,
                             SIGNAL(videoSourcesChanged()), this, SLOT(checkPageVisible()),
                             Qt::UniqueConnection);
    // The slots take no argument and read the current layout mode from the manager, which lets the
    // same slots serve videoSourcesChanged() as well.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, layout,
                             SIGNAL(layoutModeChanged(const KivoGateway::Room::LayoutMode&)), this,
                             SLOT(checkPageVisible()));
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, layout,
                             SIGNAL(layoutModeChanged(const KivoGateway::Room::LayoutMode&)), this,
                             SLOT(checkSetHimAsSpeakerIsValid()));

    buildButtons();
    setContentsMargins(5, 5, 5, 5);
    auto* shadow = new KivoWindowShadowEffect(this, 5, true, true);
    QColor shade(Qt::black);
    shade.setAlphaF(0.7f);
    shadow->setColor(shade);
    // The page filters its own events: eventFilter() watches for the mouse release that ends a
    // drag.
    installEventFilter(this);
}

// The menu may have deleted itself on closing or may never have been opened; deleting null does
// nothing.
TSharingPiPPage::~TSharingPiPPage() {
    delete m_menu.data();
}

// Builds the row of round buttons over the picture. The width of 104 is three buttons of 32 and
// two gaps of 4. The bar is not in a layout of the page; resizeEvent() positions it.
void TSharingPiPPage::buildButtons() {
    m_buttonBar = new QWidget(this);
    m_buttonBar->setAttribute(Qt::WA_TranslucentBackground);
    m_buttonBar->setFixedSize(104, 32);
    auto* row = new QHBoxLayout(m_buttonBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_cameraButton = roundButton(Theme::Icon::kPureVideoModeCamera, m_buttonBar);
    m_cameraButton->setCheckable(true);
    row->addWidget(m_cameraButton);
    row->addSpacing(4);
    m_microphoneButton = roundButton(Theme::Icon::kPureVideoModeMic, m_buttonBar);
    m_microphoneButton->setCheckable(true);
    row->addWidget(m_microphoneButton);
    row->addSpacing(4);
    const QSharedPointer<TMemberModel> me = currentMember();
    // Hidden buttons take no room in the layout but the two gaps stay, so the stretch fills the
    // remaining 64 pixels (104 - 8 - 32) and keeps the "more" button at the right end. This is
    // just the starting state: onSpeakerIdChanged() and onCurrentUserRoleChanged() set the
    // visibility again.
    if (!me.isNull() && me->role() == kMemberRoleAttendee) {
        m_cameraButton->hide();
        m_microphoneButton->hide();
        row->addStretch(0);
    }
    m_moreButton = roundButton(Theme::Icon::kSyncLayoutSurfaceMore, m_buttonBar);
    m_moreButton->setCheckable(false);
    // Lets eventFilter() see the pointer enter and leave, which switches the button's style sheet.
    m_moreButton->installEventFilter(this);
    connect(m_moreButton, &QToolButton::clicked, this, &TSharingPiPPage::popupMenu);
    row->addWidget(m_moreButton);
}

// Gives the surface and the player the same mode, as each has a setting of its own. Either may be
// null and is then skipped; the choice is not stored, so one created later does not learn of it
// from here.
void TSharingPiPPage::updateCropMode(bool fill) {
    if (KivoVideoSourcePlayerSurface* surface = m_cell->videoSurface())
        surface->setFitMode(fill ? KivoVideoSourcePlayerSurface::kFitModeAspectFill
                                 : KivoVideoSourcePlayerSurface::kFitModeAspectFit);
    if (KivoVideoSourcePlayer* player = m_cell->videoPlayer())
        player->setFitMode(fill ? KivoVideoSourcePlayer::kFitModeAspectFill
                                : KivoVideoSourcePlayer::kFitModeAspectFit);
}

ITVideoSourcesMgr* TSharingPiPPage::videoSourcesMgr() const {
    return context_helper::inMeetingInstance<ITVideoSourcesMgr>();
}

// Null stands both for a missing manager and for a user without a source; callers treat the two
// alike.
QSharedPointer<KivoVideoSourceModel> TSharingPiPPage::queryVideoSource(const QString& userId) const {
    const ITVideoSourcesMgr* sources = videoSourcesMgr();
    return sources == nullptr ? QSharedPointer<KivoVideoSourceModel>() : sources->query(userId);
}

// Decides visibility from scratch: the layout must be embed and there must be at least one video
// source. It does not look at who the speaker is, so it can be called from any signal that touches
// either condition.
void TSharingPiPPage::checkPageVisible() {
    const ITRoomLayoutMgr* layout = layoutMgr();
    const ITVideoSourcesMgr* sources = videoSourcesMgr();
    const bool visible = layout != nullptr && layout->currentLayoutMode() == kEmbed &&
                         sources != nullptr && !sources->isVideoSourcesEmpty();
    setVisible(visible);
    if (visible)
        show();
    raise();
}

// Shows the source of user `id` and sets up the buttons and the surface for it. Without a source
// the cell is emptied and the page hidden, and no substitute is looked for; that is left to
// checkSetHimAsSpeakerIsValid(). Calling it again for the same speaker is how the buttons and user
// details are refreshed.
void TSharingPiPPage::onSpeakerIdChanged(const QString& id) {
    if (outsideEmbed())
        return;
    const QSharedPointer<KivoVideoSourceModel> source = queryVideoSource(id);
    if (source.isNull()) {
        HALLA_LINE(kTag, "Can not find the video source for speaker(id): %s", utf8(id).constData());
        m_cell->dettach();
        hide();
        return;
    }
    HALLA_INFO << "speakerId: " << id;
    m_cell->attach(source);
    source->startPresent();

    const QSharedPointer<TMemberModel> me = currentMember();
    const int myRole = me.isNull() ? kMemberRoleNone : me->role();
    // An unknown current member has kMemberRoleNone and so gets no rights over other members'
    // devices.
    const bool privileged =
        myRole == kMemberRoleAdmin || myRole == kMemberRoleHost || myRole == kMemberRoleAssistantHost;
    const bool self = isOwnSource(source);
    if (KivoVideoSourcePlayerSurface* surface = m_cell->videoSurface()) {
        // A source the member list does not know counts as a plain member.
        const QSharedPointer<TMemberModel> member = memberOf(source->id());
        const int role = member.isNull() ? kMemberRoleNone : member->role();
        // The buttons trigger the source's own actions, so they must be attached anew whenever the
        // speaker changes; otherwise they would go on controlling the previous member.
        m_cameraButton->attachAction(source->action(QStringLiteral("camera")).data());
        m_cameraButton->show();
        m_microphoneButton->attachAction(source->action(QStringLiteral("mute")).data());
        m_microphoneButton->show();
        // The buttons stay visible but greyed for those who may not use them: an attendee watching
        // somebody else gets both disabled, and the same attendee shown as speaker gets both
        // enabled.
        m_cameraButton->setEnabled(privileged || self);
        m_microphoneButton->setEnabled(privileged || self);

        surface->setMicAction(source->action(QStringLiteral("mute")).data());
        // The page's own bar already offers microphone, menu and camera, so the surface's versions
        // are switched off.
        surface->showMic(false);
        surface->showMoreBtn(false);
        surface->showCameraBtn(false);
        // popupMenu() reads this action back from the surface to build its permission item, so it
        // has to be that of the source now shown.
        surface->setPermissionAction(source->action(QStringLiteral("permissions")).data());
        surface->setUserInfo(source->id(), source->name(), self, role == kMemberRoleHost,
                             role == kMemberRoleAdmin);
        surface->setUserSubInfo(!member.isNull() && member->isVirtual()
                                    ? KivoWordings::m_live_leave_the_moment
                                    : QString());
        surface->setCloseAction(nullptr);
        // If the page has no such property the rectangle is empty and the height handed on is 0.
        surface->setProperty("bounding_rect_height",
                             property("bounding_rect").toRectF().height());
    }
    checkPageVisible();
    updatePullStreamAction(id);
}

// Tells the visible source manager which video is on screen here: the speaker's, or none. A
// speaker whose camera is off, or whom the member list does not know, gives an empty list.
void TSharingPiPPage::updatePullStreamAction(const QString& id) {
    auto* visible = context_helper::inMeetingInstance<ITVisibleVideoSourceMgr>();
    if (visible == nullptr)
        return;
    QList<TViewCellInfo> list;
    const QSharedPointer<TMemberModel> member = memberOf(id);
    if (!member.isNull() && member->cameraEnabled())
        list.append(TViewCellInfo{id, true});
    for (const TViewCellInfo& cell : list)
        HALLA_INFO << "visible userId:" << cell.userID;
    // The empty list is passed on too; returning early instead would leave the previous speaker
    // listed as visible.
    visible->setVisibleVideoSourceList(list);
}

// Makes sure that the speaker still has a source and picks another if not. Whoever controls the
// speaker corrects the choice in the layout manager, while the others merely show a different
// source on their own page. For example, with sources 7 and 9 and speaker 5 gone, both cases
// settle on 7, the first in the list.
void TSharingPiPPage::checkSetHimAsSpeakerIsValid() {
    if (outsideEmbed())
        return;
    const ITVideoSourcesMgr* manager = videoSourcesMgr();
    const QList<QSharedPointer<KivoVideoSourceModel>> sources =
        manager == nullptr ? QList<QSharedPointer<KivoVideoSourceModel>>() : manager->videoSources();
    const LayoutModeInfo state = layoutState();
    ITRoomLayoutMgr* layout = layoutMgr();
    // Empty when the list is empty or its first entry is null.
    const QString firstId = sources.isEmpty() || sources.first().isNull() ? QString()
                                                                          : sources.first()->id();

    if (localUserControlsSpeaker(state)) {
        if (sources.isEmpty()) {
            HALLA_LINE(kTag, "Can not find speaker cause the member list is empty!");
            // Clearing the ID keeps a departed member from remaining the local speaker.
            if (layout != nullptr)
                layout->setLocalSpeakerId(QString());
            hide();
            if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
                tooltips->showToolTipForAllMainWindow(
                    KivoWordings::m_sync_layout_embed_speaker_camera_off, false);
            return;
        }
        const QString local = layout == nullptr ? QString() : layout->localSpeakerId();
        if (queryVideoSource(local).isNull()) {
            // Nothing is attached here: the manager's localSpeakerIdChanged() is connected to
            // onSpeakerIdChanged(), which then shows the new speaker. Hence the return straight
            // after.
            if (layout != nullptr)
                layout->setLocalSpeakerId(firstId);
            HALLA_LINE(kTag, "Old speaker is invalid, find new one: %s", utf8(firstId).constData());
            return;
        }
        // With the right source already in the cell, just the visible list is renewed, since the
        // speaker's camera may have been switched meanwhile. Attaching again would restart the
        // presentation for each change in the source list.
        const QSharedPointer<KivoVideoSourceModel> shown = m_cell->attachedSource();
        if (shown.isNull() || shown->id() != local)
            onSpeakerIdChanged(local);
        else
            updatePullStreamAction(local);
        return;
    }

    // From here on another member controls the synchronised layout, so the local speaker ID is not
    // consulted.
    const QString id = QString::number(state.speakerUserId);
    if (!queryVideoSource(id).isNull()) {
        onSpeakerIdChanged(id);
    } else if (sources.isEmpty()) {
        HALLA_INFO << "Can not find speaker cause the member list is empty!";
        m_cell->dettach();
        hide();
    } else if (isOwnSource(sources.first())) {
        // The first source is the user's own, so the choice goes through the layout manager
        // instead of being a change to this page alone.
        if (layout != nullptr)
            layout->setLocalSpeakerId(firstId);
        HALLA_INFO << QString::asprintf(
                          "Syncing speaker(%" PRId64 ") is invalid, we find other(%s) to display! "
                          "And sync speaker to remote cause speaker is my self.",
                          static_cast<int64_t>(state.speakerUserId), utf8(firstId).constData());
    } else {
        // Shown on this page only; the synchronised speaker stays as it is, and once that member
        // has a source again the branch above returns to it.
        onSpeakerIdChanged(firstId);
        HALLA_INFO << QString::asprintf(
                          "Syncing speaker(%" PRId64 ") is invalid, we find other(%s) to display!",
                          static_cast<int64_t>(state.speakerUserId), utf8(firstId).constData());
    }
}

// With synchronisation off the event carries no speaker to follow, and the one on display stays
// until another signal changes it.
void TSharingPiPPage::onLayoutModeStateChanged(const LayoutModeInfo& info, bool) {
    if (!info.syncEnabled)
        return;
    HALLA_LINE(kTag, "Syncing speaker is changed: %" PRId64,
               static_cast<int64_t>(info.speakerUserId));
    onSpeakerIdChanged(QString::number(info.speakerUserId));
}

// Without synchronisation the local speaker is set up first, so the check that follows finds the
// source attached and does little more. With it, the check itself calls onSpeakerIdChanged().
void TSharingPiPPage::onShowRequest() {
    const auto* service = context_helper::servicesInstance<ITRoomLayoutService>();
    if (service != nullptr && !service->layoutModeState().syncEnabled) {
        const ITRoomLayoutMgr* layout = layoutMgr();
        onSpeakerIdChanged(layout == nullptr ? QString() : layout->localSpeakerId());
    }
    checkSetHimAsSpeakerIsValid();
}

// Takes neither the member nor the role from its arguments: the authority manager is asked what is
// allowed now. Separate rights apply to one's own devices and to those of others, and a button
// without the right is hidden, not greyed.
void TSharingPiPPage::onCurrentUserRoleChanged(QSharedPointer<TMemberModel>, int) {
    if (outsideEmbed())
        return;
    const QSharedPointer<KivoVideoSourceModel> source = queryVideoSource(currentSpeakerId());
    if (source.isNull())
        return;
    const bool self = isOwnSource(source);
    const bool camera = can(self ? ITAuthorityMgr::kAuthorityOpenSelfCamera
                                 : ITAuthorityMgr::kAuthorityHandleOthersCamera);
    const bool microphone = can(self ? ITAuthorityMgr::kAuthorityOpenSelfMicrophone
                                     : ITAuthorityMgr::kAuthorityHandleOthersMicrophone);
    if (camera) {
        m_cameraButton->attachAction(source->action(QStringLiteral("camera")).data());
        m_cameraButton->show();
    } else {
        m_cameraButton->hide();
    }
    if (microphone) {
        m_microphoneButton->attachAction(source->action(QStringLiteral("mute")).data());
        m_microphoneButton->show();
    } else {
        m_microphoneButton->hide();
    }
}

// Builds the menu anew for each click, so that names, rights and the permission state are those of
// this moment.
void TSharingPiPPage::popupMenu() {
    if (!m_menu.isNull()) {
        // Closing deletes the old menu by WA_DeleteOnClose, but not until control returns to the
        // event loop, so the pointer is cleared at once.
        m_menu->close();
        m_menu = nullptr;
    }
    auto* menu = new KivoMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(140);
    m_menu = menu;

    const QString current = currentSpeakerId();
    const QSharedPointer<TMemberModel> speaker = memberOf(current);
    const QSharedPointer<KivoVideoSourceModel> speakerSource = queryVideoSource(current);
    // The member list's name comes first, then the source's. With neither, the placeholder is
    // filled with nothing and trimmed() removes a space left at the end of the title.
    const QString speakerName = !speaker.isNull() ? speaker->name()
                                : !speakerSource.isNull() ? speakerSource->name()
                                                          : QString();
    auto* submenu =
        new KivoMenu(KivoWordings::m_surface_menu_select_as_speaker_p.arg(speakerName).trimmed(),
                     menu);
    menu->addMenu(submenu);
    // The submenu is listed even without the right, but disabled and with no rows built.
    submenu->setEnabled(can(ITAuthorityMgr::kAuthoritySelectSpeechInPip));
    if (submenu->isEnabled()) {
        QVector<ItemInfo> rows;
        if (const ITVideoSourcesMgr* sources = videoSourcesMgr()) {
            for (const QSharedPointer<KivoVideoSourceModel>& source : sources->videoSources()) {
                if (source.isNull())
                    continue;
                // A source the member list does not know is listed by its own ID and name.
                const QSharedPointer<TMemberModel> member = memberOf(source->id());
                rows.push_back(member.isNull() ? ItemInfo{source->id(), source->name()}
                                               : ItemInfo{member->id(), member->name()});
            }
        }
        QListView* list = kivo_speaker_list::addTo(submenu, rows, current);
        connect(list, &QListView::clicked, this, &TSharingPiPPage::onSpeakerRowClicked);
    }

    const QSharedPointer<TMemberModel> me = currentMember();
    KivoVideoSourcePlayerSurface* surface = m_cell->videoSurface();
    // The permission item concerns attendees and is for those who are not attendees themselves. It
    // also needs a surface, which holds the action set in onSpeakerIdChanged().
    if (!speaker.isNull() && speaker->role() == kMemberRoleAttendee && !me.isNull() &&
        me->role() != kMemberRoleAttendee && surface != nullptr) {
        // Held weakly because the action belongs to the source's side and may go while the menu is
        // open; the lambda below checks it again before triggering. The wording follows the
        // checked state now: checked offers to forbid, unchecked to give.
        QPointer<QAction> permission = surface->permissonAction();
        if (permission.isNull()) {
            // Never shown: nothing would close it, so it goes now.
            delete menu;
            return;
        }
        QAction* item = new QAction((permission->isChecked()
                                         ? KivoWordings::m_surface_menu_forbid_permission_p
                                         : KivoWordings::m_surface_menu_give_permission_p)
                                        .arg(speaker->name()),
                                    menu);
        connect(item, &QAction::triggered, this, [permission] {
            if (!permission.isNull())
                permission->trigger();
        });
        menu->addAction(item);
    }

    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(QCursor::pos());
}

// Passes the chosen member to the layout manager; the page itself changes when
// localSpeakerIdChanged() comes back.
void TSharingPiPPage::onSpeakerRowClicked(const QModelIndex& index) {
    const QString userId = index.data(KivoSurfaceMenuModel::kUserIdRole).toString();
    // hide() does not set off WA_DeleteOnClose, so the menu object lives on until the next
    // popupMenu() closes it or the destructor deletes it.
    if (!m_menu.isNull())
        m_menu->hide();
    // Choosing the present speaker again just puts the menu away.
    if (userId == currentSpeakerId())
        return;
    if (ITRoomLayoutMgr* layout = layoutMgr())
        layout->setLocalSpeakerId(userId);
}

void TSharingPiPPage::setMoreButtonHovered(bool hovered) {
    // The added space has no meaning in a style sheet. Unpolishing and polishing afterwards make
    // the style apply the new sheet to the button at once.
    m_moreButton->setStyleSheet(hovered ? kHoveredSheet : kButtonSheet + QLatin1Char(' '));
    m_moreButton->style()->unpolish(m_moreButton);
    m_moreButton->style()->polish(m_moreButton);
    m_moreButton->update();
}

// Observes without swallowing: whatever is handled here still goes to the base class, whose result
// is returned.
bool TSharingPiPPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_moreButton) {
        if (event->type() == QEvent::Enter)
            setMoreButtonHovered(true);
        else if (event->type() == QEvent::Leave)
            setMoreButtonHovered(false);
    } else if (watched == this && event->type() == QEvent::MouseButtonRelease) {
        // The positions compared are those at two successive releases, not at press and release,
        // so a move made by code in between counts too. Released at (80, 50) and later at (100,
        // 50), the page emits (100, 50), (80, 50) and false; a click without a move gives true as
        // the third value.
        const QPoint old = m_lastPosition;
        m_lastPosition = pos();
        emit dragMoved(m_lastPosition, old, old == m_lastPosition);
    }
    return KivoWindow::eventFilter(watched, event);
}

// Needs m_buttonBar, so buildButtons() must have run before the first resize event is delivered.
void TSharingPiPPage::resizeEvent(QResizeEvent* event) {
    KivoWindow::resizeEvent(event);
    // Keeps the bar 15 pixels from the right edge: at the initial width of 314 its left is 314 -
    // 104 - 15 = 195. Raising it keeps the picture from covering the buttons.
    m_buttonBar->move(width() - m_buttonBar->width() - 15, 13);
    m_buttonBar->raise();
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
