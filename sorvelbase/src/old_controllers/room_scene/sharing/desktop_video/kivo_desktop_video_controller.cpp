/*
 * Builds the floating video window inside a frameless main view, and keeps its content, screen
 * position and played sources in step with the room. The sources manager's change signal and the
 * window's own refresh request both end in onVideoSourcesChanged, which hands the window the own
 * source and then the full list. In the other direction, the window reports the ids it shows, and
 * these go to the visible-source manager. The private object holds a guarded pointer to the window
 * and also filters the view's events, so that width changes keep the right edge in place.
 */
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller.h"

#include <functional>

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/managers/it_visible_video_source_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller_p.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window.h"
#include "old_controllers/room_scene/sharing/desktop_windows/screen_share_window_filter.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_task_list.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

constexpr char kTag[] = "DesktopVideo";
constexpr int kScreenMargin = 10;

TMemberModelSharedPointer currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
}

// The returned check looks the member up at each call, so a role change counts without registering
// again. An unknown user or an absent member service gives false.
std::function<bool(const QString&)> hasRole(TMemberRole role) {
    return [role](const QString& userId) {
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        const TMemberModelSharedPointer member =
            members != nullptr ? members->getMemberWithUserID(userId) : TMemberModelSharedPointer();
        return member != nullptr && member->role() == role;
    };
}

}  // namespace

KivoDesktopVideoController::KivoDesktopVideoController(QObject* parent)
    : KivoRoomController(QString(), parent),
      d(std::make_unique<KivoDesktopVideoControllerPrivate>(this)) {}

// Defaulted here, where the private class is complete, because unique_ptr needs the full type to
// delete it.
KivoDesktopVideoController::~KivoDesktopVideoController() = default;

void KivoDesktopVideoController::onInitView() {
    KivoRoomController::onInitView();
    auto* view = qobject_cast<KivoWindow*>(mainView(false));
    if (view == nullptr)
        return;
    view->disableSystemMove(true);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // A tool window of the share: named, but out of the task list.
    view->setWindowTitle(KivoWordings::m_video_area);
    kivo_task_list::keepOut(view);
    // Routes the view's events through the private object's eventFilter, which corrects the
    // position on resize.
    view->installEventFilter(d.get());
    if (!d->window.isNull())
        return;
    // Made without a parent: setupCentralWidget re-parents only a widget of
    // another parent, and a toolkit window made with the view as parent
    // would stay a window of its own, hidden beside an empty view.
    auto* window = new KivoDesktopVideoWindow(nullptr);
    // Held in a QPointer, which turns null when the window is destroyed, so later calls test it
    // before use.
    d->window = window;
    connect(window, &KivoDesktopVideoWindow::refreshRequest, d.get(),
            &KivoDesktopVideoControllerPrivate::onVideoSourcesChanged);
    const TMemberModelSharedPointer self = currentMember();
    // Both properties are read once, while the window is built; the source refresh does not update
    // them.
    window->setProperty("self_id", self != nullptr ? self->id() : QString());
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    window->setProperty("host_name",
                        entrance != nullptr ? entrance->roomConfig().hostName : QString());
    window->registerIsAdminFunc(hasRole(kMemberRoleAdmin));
    window->registerIsHostFunc(hasRole(kMemberRoleHost));

    view->setupCentralWidget(window, true);
    if (KivoTitleBar* bar = view->titleBar())
        bar->hide();
    // Changing the flags hides a widget that is already visible, so this belongs to the set-up,
    // before the view is shown.
    view->setWindowFlags(view->windowFlags() | Qt::FramelessWindowHint |
                         Qt::WindowStaysOnTopHint);
    view->setContentsMargins(0, 0, 0, 0);
    // Movable by a drag, which keeps it 10 px inside its screen.
    view->setMovable(true);
    // The same distance as kScreenMargin, so the place showMainView picks already lies within the
    // drag limit.
    view->setBoundingRectSpace(10);
}

void KivoDesktopVideoController::viewDidInit() {
    KivoRoomController::viewDidInit();
    if (KivoDesktopVideoWindow* window = d->window) {
        connect(window, &KivoDesktopVideoWindow::adjustPullStreamStrategyRequest, this,
                &KivoDesktopVideoController::onAdjustPullStreamStrategyRequest);
        // The lambda may hold the raw window pointer because the window is also the sender: once
        // it is destroyed, the connection is gone. The sources are fetched at each page turn, so
        // paging works on the current list.
        connect(window, &KivoDesktopVideoWindow::videoPlayerPageTurnRequest, this,
                [window](bool isPageUp) {
                    if (auto* sources = context_helper::inMeetingInstance<ITVideoSourcesMgr>())
                        window->disposePageTurn(sources->videoSources(), isPageUp);
                });
    }
    // The floating window is never part of the shared picture.
    screen_share_window_filter::keepOutOfSharing(mainView(false));
}

void KivoDesktopVideoController::viewDidLoad(RoomService::LoadReason reason, int) {
    if (reason != RoomService::kLoadReasonRepeatedLogin &&
        reason != RoomService::kLoadReasonRoomPrepared)
        return;
    d->onVideoSourcesChanged();
    // Connected by signature text, so renaming the signal or the slot still compiles but breaks
    // the link at run time. The direct call before it covers the sources that are already there.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITVideoSourcesMgr"),
                             SIGNAL(videoSourcesChanged()), d.get(), SLOT(onVideoSourcesChanged()),
                             Qt::AutoConnection);
}

// The order matters: the window is filled first, then shown, then placed by its width, and last
// its shown ids are sent on as the played ones.
void KivoDesktopVideoController::showMainView() {
    d->onVideoSourcesChanged();
    KivoRoomController::showMainView(false);
    QWidget* view = mainView(false);
    if (view == nullptr)
        return;
    QWindow* native = view->windowHandle();
    QScreen* screen = native != nullptr ? native->screen() : nullptr;
    // A view without a native window has no screen of its own yet, so the primary one stands in.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry().adjusted(kScreenMargin, kScreenMargin,
                                                                -kScreenMargin, -kScreenMargin);
        // With an available area of 1920 by 1040 at 0,0 and a view 300 wide, the reduced area
        // starts at 10 and is 1900 wide, so x is 1610 and the right edge lies at 1910.
        view->move(area.x() + area.width() - view->width(), area.y());
    }
    if (!d->window.isNull())
        onAdjustPullStreamStrategyRequest(d->window->sourceIdList());
}

void KivoDesktopVideoController::closeMainView() {
    KivoRoomController::closeMainView();
}

void KivoDesktopVideoController::onAdjustPullStreamStrategyRequest(const QStringList& ids) {
    auto* visible = context_helper::inMeetingInstance<ITVisibleVideoSourceMgr>();
    if (visible == nullptr)
        return;
    // An empty id list is passed on as well, not skipped.
    QList<TViewCellInfo> cells;
    for (const QString& id : ids)
        cells.append(TViewCellInfo{id, false});
    HALLA_LINE(kTag, "played while sharing: %d", static_cast<int>(cells.size()));
    visible->setVisibleVideoSourceList(cells);
}

void KivoDesktopVideoControllerPrivate::onVideoSourcesChanged() {
    auto* sources = context_helper::inMeetingInstance<ITVideoSourcesMgr>();
    if (sources == nullptr)
        return;
    const QList<QSharedPointer<KivoVideoSourceModel>> all = sources->videoSources();
    const TMemberModelSharedPointer self = currentMember();
    QSharedPointer<KivoVideoSourceModel> own;
    // The own source is the one whose id equals the current member's id. With no current member or
    // no match it stays null, and the window is given that null.
    if (self != nullptr) {
        for (const auto& source : all) {
            if (source != nullptr && source->id() == self->id()) {
                own = source;
                break;
            }
        }
    }
    if (window.isNull())
        return;
    // Set before the refresh, so the window already knows the own source when it lays out the
    // list, which still contains it.
    window->setSelfVideoSourceModel(own);
    window->refreshPlayerView(all);
}

bool KivoDesktopVideoControllerPrivate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == q->mainView(false)) {
        auto* view = static_cast<QWidget*>(watched);
        const auto* resize = static_cast<QResizeEvent*>(event);
        const int grown = resize->size().width() - resize->oldSize().width();
        // Growing from 300 to 420 moves x from 1610 to 1490, so the right edge stays at 1910. A
        // hidden view is left alone, since showMainView places it, and a first resize has no valid
        // old size to compare with. The move changes no size, so it does not set off this branch
        // again.
        if (view->isVisible() && resize->oldSize().isValid() && grown != 0)
            view->move(view->x() - grown, view->y());
    }
    return QObject::eventFilter(watched, event);
}
