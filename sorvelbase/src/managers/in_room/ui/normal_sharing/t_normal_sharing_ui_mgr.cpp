/*
 * Assembles the sharing page from the views of other managers and keeps it in step with the room's
 * share, rights, roles, layout and large-room status. onEnterRoomEvent applies the state it finds
 * and subscribes to later changes. Two methods do the central work: updateUiData switches the page
 * to the view of a share kind, and setCanvasToolBarVisible decides whether the drawing tools show.
 * The latter reads the current view, so its result depends on the last switch. m_page may be null,
 * before createView or after its deletion, and the methods that touch it check for that.
 */
#include "managers/in_room/ui/normal_sharing/t_normal_sharing_ui_mgr.h"

#include <QCoreApplication>
#include <QShortcut>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_canvas_tool_bar_ui_mgr.h"
#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/managers/it_large_wait_ui_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_pip_page_ui_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_courseware_ui_mgr.h"
#include "interfaces/managers/it_share_media_ui_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_sharing_guide_page_ui_mgr.h"
#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_sharing_ui_mgr.h"
#include "interfaces/managers/it_video_seat_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/canvas_hot_keys.h"
#include "managers/in_room/ui/normal_sharing/page_hot_keys.h"
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"
#include "services/room_service_texts.h"
#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"
#include "ui/in_room/waiting/kivo_room_waiting_seats_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using ui::TNormalSharingPage;

namespace {

void registerType() {
    qRegisterMetaType<TNormalSharingUIMgr*>();
}

constexpr int kLargeClass = RoomConfig::kConferenceTypeLarge;
// Compared with a shared file's fileType; a match checks the click tool instead of the pen.
constexpr int kDynamicSlides = 512;
// The layout mode whose seat page is attached beside the share; also the argument that fetches
// that page.
constexpr int kSeatStripMode = 3;
constexpr auto kInMeeting = TContextEngine::kContextTypeInMeeting;
constexpr auto kServices = TContextEngine::kContextTypeServices;

// Gives 0 when the entrance service is missing.
int conferenceType() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

// A missing authority manager means no right, so controls stay hidden rather than appear without a
// check.
bool canShare() {
    auto* authority = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
    return authority != nullptr && authority->canShare();
}

bool canDraw() {
    auto* authority = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
    return authority != nullptr && authority->canDraw();
}

TShareModelSharedPointer currentShare() {
    auto* share = context_helper::inMeetingInstance<ITShareMgr>();
    return share ? share->currentShareModel() : TShareModelSharedPointer();
}

// No share maps to 0, the guide row of kKindPages, so callers need no separate case for a null
// model.
int kindOf(const TShareModelSharedPointer& model) {
    return model ? static_cast<int>(model->getContentType()) : 0;
}

ITTopToolBarSharingUIMgr* topToolBar() {
    return context_helper::inMeetingInstance<ITTopToolBarSharingUIMgr>();
}

// Shows in the primary main window only; showTips is the variant for all main windows.
void showTooltip(const QString& text, bool isError) {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (tooltips == nullptr)
        return;
    if (isError)
        tooltips->showErrorTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
    else
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// Null without a current registry. The flag goes on to the registry's query: initView passes true,
// a mere mouse click passes false.
KivoCurrentSharingModuleController* sharingController(bool create) {
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    return registry ? registry->query<KivoCurrentSharingModuleController>(create) : nullptr;
}

// The share kind is the index into the table of these rows, so their order is fixed, and a new row
// needs the upper bound of 5 in updateUiData raised with it.
struct KindPage {
    TNormalSharingPage::ViewIndex index;
    const char* background;
};

// By share kind, 0 to 5.
const KindPage kKindPages[] = {
    {TNormalSharingPage::kViewGuide, "normal"},
    {TNormalSharingPage::kViewCourseware, "whiteboard_sharing"},
    {TNormalSharingPage::kViewCourseware, "file_sharing"},
    {TNormalSharingPage::kViewMedia, "media_player"},
    {TNormalSharingPage::kViewScreen, "screen_sharing"},
    {TNormalSharingPage::kViewAuxiliaryCamera, "screen_sharing"},
};

}  // namespace

// Registers the type by name when the application object is constructed.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TNormalSharingUIMgr::TNormalSharingUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TNormalSharingUIMgr::TNormalSharingUIMgr() : TNormalSharingUIMgr(nullptr) {}

TNormalSharingUIMgr::~TNormalSharingUIMgr() = default;

// Applies the present state, then connects to changes. It may run before createView: slots that
// need the page then return early, and createView applies the current share itself at its end. The
// unique connections keep a second entry from making a slot run twice per signal.
void TNormalSharingUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed entry has no room state to follow, so nothing is connected.
    if (event->errorCode() != 0)
        return;
    // The mode in force now is applied by hand, as the connection reports only later changes.
    if (auto* layout = context_helper::inMeetingInstance<ITRoomLayoutMgr>())
        onLayoutModeChanged(layout->currentLayoutMode());
    context_helper::tconnect(kInMeeting, QStringLiteral("sorvl.ITRoomLayoutMgr"),
                             SIGNAL(layoutModeChanged(const KivoGateway::Room::LayoutMode&)), this,
                             SLOT(onLayoutModeChanged(const KivoGateway::Room::LayoutMode&)),
                             Qt::UniqueConnection);
    // These signatures are text matched at run time: after renaming a slot or changing its
    // parameter types the code still compiles, but the connection fails.
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
                             SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
                             SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(initFinished(bool)), this,
                             SLOT(onShareServiceInitFinished(bool)), Qt::UniqueConnection);
    context_helper::tconnect(kInMeeting, QStringLiteral("Sorvel.ITTopToolBarSharingUIMgr"),
                             SIGNAL(canvasToolVisibleRequested(bool)), this,
                             SLOT(onCanvasToolVisibleRequested(bool)), Qt::UniqueConnection);
    if (conferenceType() == kLargeClass) {
        // Passing false for notify keeps the "room is started" tooltip away from someone who
        // enters a room already in progress.
        if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>())
            onLargeRoomStatusChanged(status->roomStatus(), false);
        context_helper::tconnect(
            kServices, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
            SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
            SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
            Qt::UniqueConnection);
    }
    context_helper::tconnect(
        kServices, QStringLiteral("Sorvel.ITMemberListService"),
        SIGNAL(memberAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                      TMemberModelSharedPointer)),
        this,
        SLOT(onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                                  TMemberModelSharedPointer)),
        Qt::UniqueConnection);
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    // The member model is followed directly, so only the local member's role changes arrive here,
    // not those of others.
    if (const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr) {
        onCurrentUserRoleChanged(me, me->role());
        connect(me.data(), &TMemberModel::roleChanged, this,
                &TNormalSharingUIMgr::onCurrentUserRoleChanged, Qt::UniqueConnection);
    }
    // The first count goes through the same slot as later ones, which in a large class
    // re-evaluates the waiting views.
    if (members != nullptr)
        onMemberCountChanged(members->memberCount());
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(memberCountChanged(uint)), this,
                             SLOT(onMemberCountChanged(uint)), Qt::UniqueConnection);
    // Joining and leaving share one slot, because both can change whether a host is present.
    for (const char* change : {SIGNAL(memberAdded(TMemberModelSharedPointer)),
                               SIGNAL(memberRemoved(TMemberModelSharedPointer))}) {
        context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITMemberListService"), change,
                                 this, SLOT(onMemberListChanged(TMemberModelSharedPointer)),
                                 Qt::UniqueConnection);
    }
    context_helper::tconnect(kInMeeting, QStringLiteral("Sorvel.ITShareAuthorityMgr"),
                             SIGNAL(shareEnabledChanged(const QString&, bool, bool)), this,
                             SLOT(onShareEnabledChanged(const QString&, bool, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kInMeeting, QStringLiteral("Sorvel.ITChatAuthorityMgr"),
                             SIGNAL(chatEnabledChanged(const QString&, bool, bool)), this,
                             SLOT(onChatEnabledChanged(const QString&, bool, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kInMeeting, QStringLiteral("Sorvel.ITShareAuthorityMgr"),
                             SIGNAL(drawEnabledChanged(const QString&, bool, bool)), this,
                             SLOT(onDrawEnabledChanged(const QString&, bool, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(chatAllowedStatusChanged(bool, bool)), this,
                             SLOT(onAllowControlChat(bool, bool)), Qt::UniqueConnection);
    // The right found at entry, not a change: no notice.
    updateControlWidgetsForCurrentSharing();
    // Comes after the page has been switched to the current share's view: setCanvasToolBarVisible
    // refuses the bar while the guide view is shown, and in the other order it would judge by the
    // previous view.
    followDrawRight(canDraw());
}

// Builds the page on the first call and collects the other managers' views into it; a manager that
// is not found leaves its place unfilled. Later calls return the same page while it lives.
QWidget* TNormalSharingUIMgr::createView() {
    if (!m_page.isNull())
        return m_page;
    auto* page = new TNormalSharingPage(nullptr);
    // Stored before anything is attached, because updateVideoSeatsView and initView's helpers work
    // through m_page and would return early on null.
    m_page = page;
    // The tool bar view may exist already, so it is reused and created only when missing.
    if (auto* canvas = context_helper::inMeetingInstance<ITCanvasToolBarUIMgr>())
        page->attachTooBarView(canvas->getView() ? canvas->getView() : canvas->createView());
    // A large class gets no embedded video view.
    if (conferenceType() != kLargeClass) {
        if (auto* pip = context_helper::inMeetingInstance<ITPiPPageUIMgr>())
            page->attachEmbedVideoView(pip->getView() ? pip->getView() : pip->createView());
    }
    updateVideoSeatsView();
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareUIMgr>())
        page->attachCoursewareView(courseware->createView());
    if (auto* media = context_helper::inMeetingInstance<ITShareMediaUIMgr>())
        page->attachMediaView(media->createView());
    if (auto* screen = context_helper::inMeetingInstance<ITSharingScreenUIMgr>())
        page->attachScreenView(screen->createView());
    if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraUIMgr>())
        page->attachAuxiliaryCamera(camera->createView());
    if (auto* guide = context_helper::inMeetingInstance<ITSharingGuidePageUIMgr>())
        page->attachGuideView(guide->createView());
    page->resetLayout();
    // Passes the text on once the share views have been created; with no custom text set this is
    // the local member's name.
    setCustomWatermark(getWatermark());
    initView(page);
    // The tooltip manager receives a guarded pointer, so it can notice when the sharing view has
    // been deleted.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(QPointer<QWidget>(page->getValidSharingView()),
                            ITTooltipUIMgr::kWindowSharingView);
    // Brings a new page to the share already running, which would otherwise wait for the next
    // share signal.
    updateControlWidgetsForCurrentSharing();
    return page;
}

// Never builds the page; null until createView has run.
QWidget* TNormalSharingUIMgr::getView() {
    return m_page;
}

// Connects a newly built page and puts the drawing tools and page keys into their starting state.
// createView calls it after attaching the views, since it hides the attached tool bar.
void TNormalSharingUIMgr::initView(TNormalSharingPage* page) {
    connect(page, &TNormalSharingPage::endCurrentSharingRequest, this,
            &TNormalSharingUIMgr::onEndCurrentSharingRequested);
    connect(page, &TNormalSharingPage::guidePageShow, this, &TNormalSharingUIMgr::onGuidePageShow);
    connect(page, &TNormalSharingPage::mouseClicked, this,
            [this](QPoint point) { onMouseClicked(QPointF(point)); });
    if (auto* canvas = context_helper::inMeetingInstance<ITCanvasToolBarUIMgr>()) {
        // The tools start from their defaults with the bar hidden; a share with drawing brings it
        // up later.
        canvas->resetToDefaultStatus();
        if (QWidget* bar = canvas->getView())
            bar->hide();
    }
    context_helper::tconnect(kInMeeting, QStringLiteral("Sorvel.ITCanvasToolBarUIMgr"),
                             SIGNAL(canvasToolBarHidden()), this, SLOT(onCanvasToolBarHidden()),
                             Qt::UniqueConnection);
    connect(page, &TNormalSharingPage::effectiveGeometryChanged, this,
            &TNormalSharingUIMgr::onEffectiverRectChanged);
    // Lets switchCoursewareRequested reach the controller that changes the active courseware. The
    // unique connection matters when a page is built again, because both ends outlive the page.
    if (KivoCurrentSharingModuleController* controller = sharingController(true))
        connect(this, &TNormalSharingUIMgr::switchCoursewareRequested, controller,
                &KivoCurrentSharingModuleController::onHotKeyNextActiveRequested,
                Qt::UniqueConnection);
    // With several screens the seats are not shown beside the share.
    if (!m_multiScreen)
        page->showVideoSeatsView(true);
    // Also passes the hidden state to the top tool bar, so its canvas button agrees with the bar.
    setCanvasToolBarVisible(false, true);
    enableCoursewareHotKey(true);
    HALLA_INFO << "EXIT";
}

// Hands one text to the four kinds of share view, so the watermark stays the same when the share
// kind changes.
void TNormalSharingUIMgr::setCustomWatermark(const QString& text) {
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareUIMgr>())
        courseware->setWatermark(text);
    if (auto* media = context_helper::inMeetingInstance<ITShareMediaUIMgr>())
        media->setWatermark(text);
    if (auto* screen = context_helper::inMeetingInstance<ITSharingScreenUIMgr>())
        screen->setWatermark(text);
    if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraUIMgr>())
        camera->setWatermark(text);
    // Kept for getWatermark, which prefers a non-empty stored text to the member's name.
    m_customWatermark = text;
}

// The stored text comes first, then the local member's name, and an empty string if there is no
// local member.
QString TNormalSharingUIMgr::getWatermark() const {
    if (!m_customWatermark.isEmpty())
        return m_customWatermark;
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr;
    return me ? me->name() : QString();
}

void TNormalSharingUIMgr::setMultiScreenMode(bool multiScreen) {
    // Set before the updates, because updateVideoSeatsView reads it to choose between attaching
    // and detaching the seats.
    m_multiScreen = multiScreen;
    updateVideoSeatsView();
    updateControlWidgetsForCurrentSharing();
}

// Without a page the view is not remembered for later; callers need createView first.
void TNormalSharingUIMgr::addPluginView(QWidget* view) {
    if (!m_page.isNull())
        m_page->addPluginView(view);
}

// Callers get a null rectangle while there is no page.
QRect TNormalSharingUIMgr::getValidViewGeometry() {
    return m_page.isNull() ? QRect() : m_page->getValidSharingGeometry();
}

// Makes the seat strip follow m_multiScreen: attached and shown on a single screen, detached with
// several.
void TNormalSharingUIMgr::updateVideoSeatsView() {
    if (m_page.isNull())
        return;
    // Fetched only when no strip is attached, so repeated calls do not attach and lay out again.
    if (!m_multiScreen && m_page->getVideoSeatsView() == nullptr) {
        if (auto* seats = context_helper::inMeetingInstance<ITVideoSeatUIMgr>()) {
            m_page->attachVideoSeatsView(seats->getVideoSeatPage(kSeatStripMode));
            m_page->resetLayout();
        }
    }
    if (!m_multiScreen) {
        m_page->showVideoSeatsView(true);
    } else {
        // Attaching null takes the strip out of the page; the layout is then reset to go without
        // it.
        m_page->attachVideoSeatsView(nullptr);
        m_page->resetLayout();
    }
}

// Re-applies the current share without a new share signal, for use after a change of rights or
// screens.
void TNormalSharingUIMgr::updateControlWidgetsForCurrentSharing() {
    if (m_page.isNull()) {
        HALLA_INFO << "window no create";
        return;
    }
    updateUiData(kindOf(currentShare()));
}

// Switches view, background, close button and guide mode to one share kind. It can hide the canvas
// tool bar but never shows it.
void TNormalSharingUIMgr::updateUiData(int kind) {
    if (m_page.isNull())
        return;
    // Keeps the table access below in range: a kind such as 6 leaves the page on its present view.
    if (kind < 0 || kind > 5) {
        HALLA_INFO << "unknown share kind:" << kind;
        return;
    }
    const KindPage& choice = kKindPages[kind];
    const bool draw = canDraw();
    // Refreshed whatever the kind, so the guide has the right mode when it appears after a share
    // ends.
    if (auto* guide = context_helper::inMeetingInstance<ITSharingGuidePageUIMgr>())
        guide->updateMode();
    HALLA_INFO << "switch page index:" << static_cast<int>(choice.index) << " type:" << kind;
    m_page->switchShowViewIndex(choice.index);
    m_page->updateCurrentBackground(QString::fromLatin1(choice.background));
    updateCloseButton(kind);
    // A member without the draw right loses the bar at once. With the right the bar is left as it
    // is, since whether to show it is decided in askCanvasNeedShow.
    if (!draw)
        setCanvasToolBarVisible(false, true);
}

void TNormalSharingUIMgr::updateCloseButton(int kind) {
    if (m_page.isNull())
        return;
    // The close ends the share for everyone: offered to whoever may do that.
    bool visible = kind != 0 && canShare() && closableByCurrentMember(currentShare());
    // Overrides the rights above. In a large class a whiteboard has no close button even for a
    // member who could close it, while a file shared there still follows the rights.
    if (conferenceType() == kLargeClass && kind == kShareContentWhiteboard)
        visible = false;
    m_page->setVisibleCloseCurrentSharing(visible);
}

// Asks the tool bar manager whether this content needs the canvas tools and applies the answer,
// which setCanvasToolBarVisible may still turn down.
void TNormalSharingUIMgr::askCanvasNeedShow(bool whiteboard, bool dynamicSlides) {
    auto* canvas = context_helper::inMeetingInstance<ITCanvasToolBarUIMgr>();
    if (canvas == nullptr)
        return;
    // The answer arrives through a callback that might run after this manager is gone; the guard
    // turns it into a no-op then.
    QPointer<TNormalSharingUIMgr> guard(this);
    canvas->getCanvasNeedShow(whiteboard, dynamicSlides, [guard](bool show) {
        if (!guard.isNull())
            guard->setCanvasToolBarVisible(show, true);
    });
}

// Prepares the manager of the shared kind first and switches the page last. It is also called by
// hand with the current share, after the share service's start and on entering share mode, so it
// has to stand being run twice for the same model.
void TNormalSharingUIMgr::onCurrentShareModelUpdated(TShareModelSharedPointer model) {
    const int kind = kindOf(model);
    // A null model has kind 0 and falls to the default case, so the cases below can use the model
    // without checking it.
    if (!model)
        setCanvasToolBarVisible(false, false);
    switch (kind) {
        case kShareContentWhiteboard:
        case kShareContentFile: {
            // A file of type 512 starts with the click tool checked; other files and the
            // whiteboard start with the pen.
            const bool dynamicSlides = model->getFileMetaData().fileType == kDynamicSlides;
            if (auto* canvas = context_helper::inMeetingInstance<ITCanvasToolBarUIMgr>())
                canvas->setToolChecked(
                    dynamicSlides ? ITCanvasToolBarUIMgr::kClick : ITCanvasToolBarUIMgr::kPath, true);
            askCanvasNeedShow(kind == kShareContentWhiteboard, dynamicSlides);
            break;
        }
        case kShareContentMediaFile:
            if (auto* media = context_helper::inMeetingInstance<ITShareMediaUIMgr>()) {
                media->update();
                const qint64 duration = model->getVideoMetaData().duration;
                // A duration of -1 becomes 0. Cast straight to quint64 it would wrap to
                // 18446744073709551615 and become the progress bar's maximum.
                media->setProgressMaxValue(duration > 0 ? quint64(duration) : 0);
            }
            // With false as second argument the bar goes away, but the top tool bar's canvas state
            // is not touched by this call.
            setCanvasToolBarVisible(false, false);
            break;
        case kShareContentScreen:
            if (auto* screen = context_helper::inMeetingInstance<ITSharingScreenUIMgr>())
                screen->update();
            setCanvasToolBarVisible(false, false);
            break;
        case kShareContentAuxiliaryCamera:
            if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraUIMgr>())
                camera->update();
            setCanvasToolBarVisible(false, false);
            break;
        default:
            break;
    }
    // Runs for a null model too: kind 0 brings the guide page back.
    updateUiData(kind);
}

// After a failed start nothing is read and the page stays as it was.
void TNormalSharingUIMgr::onShareServiceInitFinished(bool ok) {
    if (ok)
        onCurrentShareModelUpdated(currentShare());
}

void TNormalSharingUIMgr::onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool) {
    // On entering share mode the running share is applied again; without one nothing is reset
    // here.
    if (mode == ITRoomStatusService::kRoomModeShare) {
        if (const TShareModelSharedPointer share = currentShare())
            onCurrentShareModelUpdated(share);
    }
    if (m_page.isNull())
        return;
    // Several screens keep the seats out of the page; otherwise the strip is attached if missing
    // and shown.
    if (m_multiScreen)
        m_page->attachVideoSeatsView(nullptr);
    else
        updateVideoSeatsView();
}

// The gate for the drawing tools. It sets the bar, its keys and drawing on the courseware to one
// value, so that none stays active without the others. checkTool says whether the top tool bar's
// canvas state is set as well.
void TNormalSharingUIMgr::setCanvasToolBarVisible(bool visible, bool checkTool) {
    if (m_page.isNull())
        return;
    // A wish to show is only a wish: visible = true becomes false on the guide view or without the
    // draw right, and the steps below then actively hide the tools.
    if (m_page->currentViewIndex() == TNormalSharingPage::kViewGuide || !canDraw())
        visible = false;
    HALLA_INFO << "visible:" << visible << "check tool:" << checkTool;
    if (checkTool) {
        if (ITTopToolBarSharingUIMgr* top = topToolBar())
            top->setCanvasToolVisible(visible, true);
    }
    if (QWidget* bar = m_page->getToolBarView())
        bar->setVisible(visible);
    enableCanvasToolBarHotKey(visible);
    // Drawing is switched together with the bar, so no strokes can be made while the tools are
    // hidden.
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->enableCanvas(visible);
}

// Answers from the top tool bar's state, not from the bar widget, and is false when there is no
// top tool bar.
bool TNormalSharingUIMgr::isCanvasToolVisible() const {
    ITTopToolBarSharingUIMgr* top = topToolBar();
    return top != nullptr && top->isCanvasToolVisible();
}

// The request still passes the checks on view and right, and the outcome is written back to the
// top tool bar, so a refused request resets its state.
void TNormalSharingUIMgr::onCanvasToolVisibleRequested(bool visible) {
    setCanvasToolBarVisible(visible, true);
}

// Only brings the top tool bar's state into line; the bar's keys and the courseware's drawing are
// not touched here.
void TNormalSharingUIMgr::onCanvasToolBarHidden() {
    if (ITTopToolBarSharingUIMgr* top = topToolBar())
        top->setCanvasToolVisible(false, true);
}

// On the guide page there is nothing to draw on, so the canvas state is cleared as if the bar had
// been hidden.
void TNormalSharingUIMgr::onGuidePageShow() {
    onCanvasToolBarHidden();
}

void TNormalSharingUIMgr::onEffectiverRectChanged(QSize size, QRect rect) {
    HALLA_INFO << "size:" << size << " effective rect: " << rect;
    setCanvasToolBoundingRect(rect);
}

// Leaves a margin of 10 pixels on each side: (0, 0, 800, 600) becomes (10, 10, 780, 580). The
// origin moves by 10, so the size must shrink by 20.
void TNormalSharingUIMgr::setCanvasToolBoundingRect(const QRect& rect) {
    if (auto* canvas = context_helper::inMeetingInstance<ITCanvasToolBarUIMgr>())
        canvas->setCanvasToolBoundingRect(
            QRect(rect.x() + 10, rect.y() + 10, rect.width() - 20, rect.height() - 20));
}

// Applies a layout mode to the seat strip. It is ignored with several screens or while no strip is
// attached.
void TNormalSharingUIMgr::onLayoutModeChanged(const KivoGateway::Room::LayoutMode& mode) {
    const int number = static_cast<int>(mode);
    HALLA_INFO << "layout mode:" << number;
    auto* seats = context_helper::inMeetingInstance<ITVideoSeatUIMgr>();
    if (seats == nullptr || m_page.isNull() || m_page->getVideoSeatsView() == nullptr ||
        m_multiScreen)
        return;
    // Modes 3 to 6 are passed on to the seats, and 3 also attaches its strip page again. A mode
    // such as 2 is not passed on.
    if (number >= 3 && number <= 6) {
        seats->setLayoutMode(number);
        if (number == kSeatStripMode) {
            m_page->attachVideoSeatsView(seats->getVideoSeatPage(kSeatStripMode));
            m_page->resetLayout();
        }
    }
    // Modes 4 and 5 hide the strip; others show it, including modes outside 3 to 6.
    m_page->showVideoSeatsView(number != 4 && number != 5);
}

// Decides which waiting views cover the page in a large class, for members with the waiting right.
// The tooltip at the end does not depend on that right.
void TNormalSharingUIMgr::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status,
                                                   bool notify) {
    if (m_page.isNull())
        return;
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    if (authority != nullptr && authority->can(ITAuthorityMgr::kAuthorityWaitInLarge)) {
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        // Without a member list the host counts as absent, and below, without a stage manager, the
        // stage counts as empty; both lean towards waiting.
        const bool hostPresent = members && !members->queryMembersByRole(kMemberRoleHost).isEmpty();
        auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
        const bool nobodyOnStage = stage == nullptr || stage->onStageUserCount() < 1;
        // Attached at the first need and then only shown or hidden.
        if (m_page->getSharingWaitingView() == nullptr) {
            if (auto* wait = context_helper::inMeetingInstance<ITLargeWaitUIMgr>())
                m_page->attachSharingWaitingView(wait->createView());
        }
        const auto mode = hostPresent ? KivoRoomWaitingSeatsView::kTipModeHostNotStart
                                      : KivoRoomWaitingSeatsView::kTipModeHostNotEnter;
        // A view of the right type is given the new tip; otherwise, also when none is attached, a
        // new one is attached and the layout reset. Either way the view exists when its visibility
        // is set below.
        if (auto* seats = qobject_cast<KivoRoomWaitingSeatsView*>(m_page->getSeatsWaitingView())) {
            seats->setMode(mode);
        } else {
            m_page->attachSeatsWaitingView(new KivoRoomWaitingSeatsView(mode, nullptr));
            m_page->resetLayout();
        }
        const bool started = status == ITRoomStatusService::kRoomStatusInProgress;
        if (QWidget* sharingWait = m_page->getSharingWaitingView())
            sharingWait->setVisible(!started);
        // Before the start both waiting views show. Once started the sharing one goes, but the
        // seats one stays while there is neither a host nor anyone on stage: host absent and one
        // member on stage hides it, host absent and an empty stage keeps it.
        m_page->getSeatsWaitingView()->setVisible(!started || (!hostPresent && nobodyOnStage));
    }
    // Only a reported change announces the start; re-evaluations pass false and stay silent.
    if (notify && status == ITRoomStatusService::kRoomStatusInProgress)
        showTooltip(KivoWordings::m_large_room_tips_room_is_start, false);
}

// Runs the waiting-view decision again with the unchanged room status, after a change of members,
// roles or stage.
void TNormalSharingUIMgr::reevaluateLargeRoom() {
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    if (status != nullptr)
        onLargeRoomStatusChanged(status->roomStatus(), false);
}

void TNormalSharingUIMgr::onMemberLargeMeetingAttributeUpdated(
    ITMemberListService::LargeMemberAttribute attribute,
    TMemberModelSharedPointer member) {
    // Other attributes have no effect on the waiting views or the drawing tools.
    if (attribute != ITMemberListService::kAttributeOnStageStatus)
        return;
    reevaluateLargeRoom();
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr;
    // Brings up the tools when the local member goes on stage with the share right. The pointers
    // are compared, so the updated model must be the same object as the current member's.
    // setCanvasToolBarVisible still asks for the draw right.
    if (member && me && member == me && member->largeAttributes().onStageStatus() == kOnStageStatusOn &&
        member->shareEnabled())
        setCanvasToolBarVisible(true, true);
}

// The arguments are not needed, because the rights are looked up anew; a role change can grant or
// take the right to close the share.
void TNormalSharingUIMgr::onCurrentUserRoleChanged(TMemberModelSharedPointer, TMemberRole) {
    updateCloseButton(kindOf(currentShare()));
    if (conferenceType() == kLargeClass)
        reevaluateLargeRoom();
}

// The number itself is unused; a change in it is just the cue to look at host and stage again.
void TNormalSharingUIMgr::onMemberCountChanged(unsigned int) {
    if (conferenceType() == kLargeClass)
        reevaluateLargeRoom();
}

// Only a host's coming or going matters to the waiting tip, so other members are skipped.
void TNormalSharingUIMgr::onMemberListChanged(TMemberModelSharedPointer member) {
    if (conferenceType() == kLargeClass && member && member->role() == kMemberRoleHost)
        reevaluateLargeRoom();
}

namespace {

// Role 0 stands for an unknown local member.
TMemberRole currentRole() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr;
    return me ? me->role() : TMemberRole(0);
}

bool attendeeOrGuest() {
    const TMemberRole role = currentRole();
    return role == kMemberRoleAttendee || role == kMemberRoleGuest;
}

bool readingRoomMembers() {
    return isReadingRoomMembers(context_helper::servicesInstance<ITMemberListService>());
}

}  // namespace

// Tells an attendee or guest about a changed chat right. The page is refreshed even when the
// notice is held back while the member list is being read.
void TNormalSharingUIMgr::onChatEnabledChanged(const QString&, bool enabled, bool isSelf) {
    // Changes to other members' rights concern neither this page nor its notices.
    if (!isSelf)
        return;
    if (attendeeOrGuest() && !readingRoomMembers()) {
        if (enabled)
            showTooltip(KivoWordings::m_member_has_been_remove_banned_by_you, false);
        else
            showTooltip(KivoWordings::m_member_has_been_banned_by_you, true);
    }
    updateControlWidgetsForCurrentSharing();
}

// Follows the chat handler's conditions, but both outcomes use the normal tooltip style.
void TNormalSharingUIMgr::onShareEnabledChanged(const QString&, bool enabled, bool isSelf) {
    if (!isSelf)
        return;
    if (attendeeOrGuest() && !readingRoomMembers())
        showTooltip(enabled ? KivoWordings::m_share_authotization_granted
                            : KivoWordings::m_authorization_cancelled,
                    false);
    updateControlWidgetsForCurrentSharing();
}

void TNormalSharingUIMgr::onDrawEnabledChanged(const QString&, bool enabled, bool isSelf) {
    if (!isSelf)
        return;
    const TMemberRole role = currentRole();
    // Guests are told of each change of their own; attendees only if they lack the share right. An
    // attendee who can share sees no tooltip, yet the tools below still follow the change.
    if ((role == kMemberRoleGuest || (role == kMemberRoleAttendee && !canShare())) &&
        !readingRoomMembers())
        showTooltip(enabled ? KivoWordings::m_pen_authorization_open_by_host
                            : KivoWordings::m_pen_authorization_recycle_by_host,
                    false);
    // The page is refreshed before the tools are decided, because showing them depends on the
    // current view.
    updateControlWidgetsForCurrentSharing();
    followDrawRight(enabled);
}

// Matches the tools to the draw right. A lost right hides them at once; a gained one shows them
// only for a whiteboard or file, after the tool bar manager's answer.
void TNormalSharingUIMgr::followDrawRight(bool enabled) {
    if (!enabled) {
        setCanvasToolBarVisible(false, true);
        return;
    }
    const int kind = kindOf(currentShare());
    if (kind == kShareContentWhiteboard || kind == kShareContentFile)
        askCanvasNeedShow(kind == kShareContentWhiteboard, false);
    else
        setCanvasToolBarVisible(false, false);
}

// Chooses the notice for a changed chat permission by room type, by role and by whether the change
// is being announced.
void TNormalSharingUIMgr::onAllowControlChat(bool allowed, bool notify) {
    auto* chat = context_helper::inMeetingInstance<ITChatAuthorityMgr>();
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr;
    // Someone who cannot chat anyway gets no notice.
    if (chat == nullptr || !chat->canChat(me ? me->id() : QString()))
        return;
    const bool large = conferenceType() == kLargeClass;
    const bool host = me && me->role() == kMemberRoleHost;
    QString text;
    // Large class, announced, not the host: the "by host" audience text. Large class otherwise, or
    // an announced change seen by the host of another room: the "already" text.
    if (large || (notify && host)) {
        if (notify && !host && large)
            text = allowed ? KivoWordings::m_live_member_list_allow_audience_chat_by_host
                           : KivoWordings::m_live_member_list_forbid_audience_chat_by_host;
        else
            text = allowed ? KivoWordings::m_live_member_list_allow_audience_chat_already
                           : KivoWordings::m_live_member_list_forbid_audience_chat_already;
    } else if (notify) {
        // An announced change in other rooms, for members who are not the host.
        text = allowed ? KivoWordings::m_chat_enabled_by_host_tips
                       : KivoWordings::m_chat_disabled_by_host_tips;
    } else {
        // Left for other rooms when nothing is announced, whatever the role.
        text = allowed ? KivoWordings::m_control_allow_on_chat_enable_tips
                       : KivoWordings::m_control_allow_on_chat_disable_tips;
    }
    showTips(text, false, false);
}

void TNormalSharingUIMgr::showTips(const QString& text, bool isError, bool) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, isError);
}

// Reached from the page's close button, whose visibility updateCloseButton ties to the rights.
void TNormalSharingUIMgr::onEndCurrentSharingRequested() {
    if (auto* share = context_helper::inMeetingInstance<ITShareMgr>())
        share->closeSharingModel();
}

// The position is unused: a click anywhere on the page shrinks the controller's view.
void TNormalSharingUIMgr::onMouseClicked(QPointF) {
    if (KivoCurrentSharingModuleController* controller = sharingController(false))
        controller->shrinkView();
}

bool TNormalSharingUIMgr::onRoomHotKeyRequested(const QString&) {
    return true;
}

// Creates the page-turning shortcuts on the first call with a page, then switches them on or off
// together.
void TNormalSharingUIMgr::enableCoursewareHotKey(bool on) {
    if (m_page.isNull())
        return;
    if (m_pageKeys.isEmpty()) {
        for (const page_hot_keys::HotKey& row : page_hot_keys::all()) {
            auto* key = new QShortcut(row.key, m_page);
            // The keys work while the page's window is active, wherever in it the focus lies.
            key->setContext(Qt::WindowShortcut);
            if (row.key == QKeySequence(RoomService::kHotKeyLeft)) {
                connect(key, &QShortcut::activated, this, &TNormalSharingUIMgr::onLeftHotKeyClicked);
            } else if (row.key == QKeySequence(RoomService::kHotKeyRight)) {
                connect(key, &QShortcut::activated, this, &TNormalSharingUIMgr::onRightHotKeyCliked);
            } else {
                // The method pointer is copied into the lambda, and the top tool bar is looked up
                // at each key press, so a key does nothing while there is none.
                const auto flip = row.flip;
                connect(key, &QShortcut::activated, this, [flip] {
                    if (ITTopToolBarSharingUIMgr* top = topToolBar())
                        (top->*flip)();
                });
            }
            m_pageKeys << key;
        }
    }
    for (const QPointer<QShortcut>& key : qAsConst(m_pageKeys)) {
        // The shortcuts are children of the page and are deleted with it, which leaves null
        // entries in the list.
        if (key != nullptr)
            key->setEnabled(on);
    }
}

void TNormalSharingUIMgr::onLeftHotKeyClicked() {
    if (ITTopToolBarSharingUIMgr* top = topToolBar())
        top->flipPrevious();
}

void TNormalSharingUIMgr::onRightHotKeyCliked() {
    if (ITTopToolBarSharingUIMgr* top = topToolBar())
        top->flipNext();
}

// Looks a key text up by exact comparison and reports the first match.
bool TNormalSharingUIMgr::checkIfCanvasToolHotKey(const QString& key, QString& toolName) {
    // Cleared first, so a miss leaves an empty name and not the caller's old value.
    toolName.clear();
    for (const canvas_hot_keys::HotKey& row : canvas_hot_keys::all()) {
        if (row.key == key) {
            toolName = row.tool;
            return true;
        }
    }
    return false;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
