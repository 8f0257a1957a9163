/*
 * Opens, places and closes the windows that go with a local screen share, from the region overlay
 * and the picker to borders, count-downs, notices and the floating tool bar with its pop-ups.
 * Placement starts from the sharing screen, asked for through a getter, and windows that viewers
 * must not see are handed to the share filter. Uses of the floating bar's buttons come back
 * through onDesktopToolBarTriggered, which passes them on to the room's managers or emits a
 * signal. Held windows are deleted through the event loop, and closeAllView ends everything, also
 * from the destructor.
 */
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_bottom_toolbar_ui_mgr.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "interfaces/managers/it_invite_ui_mgr.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_screen_share_toolbar_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_controller.h"
#include "old_controllers/room_scene/sharing/desktop_windows/floating_bar_window.h"
#include "old_controllers/room_scene/sharing/desktop_windows/screen_share_window_filter.h"
#include "old_controllers/room_scene/sharing/desktop_windows/share_clear_place.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_publish_tool_bar.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "services/room_service_texts.h"
#include "ui/in_room/t_count_down_window.h"

using sorvel::inroom::ui::TCountDownWindow;

namespace {

constexpr char kTag[] = "SharingScreen";

// Works in desktop coordinates, so the screen's own offset is kept: a 200 by 100 window on a 1920
// by 1080 screen that starts at x 1920 lands at x 2780, y 490.
QRect centredIn(const QSize& size, const QScreen* screen) {
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->geometry());
}

// The shown windows that ask the user something.
QVector<QWidget*> shownQuestions() {
    // Tip dialogs and message dialogs count, if they are visible top-level windows. The dialog
    // from showDialog is a tip dialog and so is among them.
    QVector<QWidget*> questions;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() &&
            (qobject_cast<KivoTipDialog*>(window) || qobject_cast<TMessageDialog*>(window)))
            questions << window;
    }
    return questions;
}

// Checked before the controller registry is asked for, and before the bar's pop-ups are closed,
// since either may be reached when the room service has already gone.
bool roomServiceExists() {
    KivoCoreService* core = KivoCoreService::instance();
    return core != nullptr && core->roomService() != nullptr;
}

// The room's controller of that type; with `create` made when absent.
template <typename Controller>
Controller* roomController(bool create) {
    // Null when there is no room service or no registry, and with `create` false also when the
    // controller was not made yet. Closing paths pass false, so that closing does not first build
    // what it closes.
    KivoRoomControllerManager* registry = roomServiceExists() ? KivoRoomControllerManager::current()
                                                              : nullptr;
    return registry != nullptr ? registry->query<Controller>(create) : nullptr;
}

ITScreenShareToolbarMgr* floatingToolBar() {
    return context_helper::inMeetingInstance<ITScreenShareToolbarMgr>();
}

// Null for no overlay, for an overlay without a bar and for a bar of another class, so a caller
// needs one check.
KivoScreenshotPublishToolBar* publishToolBar(KivoScreenshotView* overlay) {
    return overlay ? qobject_cast<KivoScreenshotPublishToolBar*>(overlay->toolBar()) : nullptr;
}

// Deletes a window the manager holds, through the event loop: a close may
// run inside the window's own signal chain.
template <typename Window>
void deleteHeld(QPointer<Window>& window) {
    if (window) {
        window->hide();
        window->deleteLater();
    }
    // Cleared at once, although the window lives until the event loop deletes it. The caller can
    // store a successor right away, and the old window's end does not affect it.
    window = nullptr;
}

}  // namespace

// Both connections are queued, so the overlay is closed after the handling of the screen change
// itself has returned.
KivoDesktopViewManager::KivoDesktopViewManager(QObject* parent) : QObject(parent) {
    // A screen plugged in or out closes the region overlay.
    connect(qGuiApp, &QGuiApplication::screenAdded, this,
            &KivoDesktopViewManager::closeRegionScreenShowView, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            &KivoDesktopViewManager::closeRegionScreenShowView, Qt::QueuedConnection);
}

// The held windows have no parent, so they would outlive the manager if they were not closed here.
KivoDesktopViewManager::~KivoDesktopViewManager() {
    closeAllView();
}

void KivoDesktopViewManager::setSharingScreenGetter(const std::function<QScreen*()>& getter) {
    m_sharingScreenGetter = getter;
}

void KivoDesktopViewManager::setScreenFromRectGetter(
    const std::function<QScreen*(const QRect&, bool)>& getter) {
    m_screenFromRectGetter = getter;
}

void KivoDesktopViewManager::setCurrentShareInfoGetter(const std::function<QVariantMap()>& getter) {
    m_currentShareInfoGetter = getter;
}

// A getter that is unset or returns null leads to the primary screen. The result is still null
// when there is no screen at all, which is why several callers check it.
QScreen* KivoDesktopViewManager::sharingScreen() const {
    QScreen* screen = m_sharingScreenGetter ? m_sharingScreenGetter() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

void KivoDesktopViewManager::filterWindowWhenScreenShare(QWidget* window, bool exclude, bool keep) {
    screen_share_window_filter::filterWindowWhenScreenShare(window, exclude, keep);
}

// Region overlay ----------------------------------------------------------------

void KivoDesktopViewManager::popupRegionScreenshotView() {
    HALLA_LINE(kTag, "entry");
    // One overlay at a time: a second request leaves the open one and its selection as they are.
    if (m_regionOverlay)
        return;
    // The overlay takes the bar as its child.
    auto* bar = new KivoScreenshotPublishToolBar(nullptr);
    // The bar starts with the action that begins a share; putRegionScreenshotViewEffect swaps it
    // once the share is running.
    bar->setQuitAction(m_quitScreenSharingAction);
    bar->setShareAction(m_readyShareAction);
    connect(bar, &KivoScreenshotPublishToolBar::sigOperationDenied, this, [this](QString tip) {
        if (m_regionOverlay)
            KivoIndicatorWrapper::showTextHUD(m_regionOverlay, tip, QPoint(), false);
    });
    connect(bar, &KivoScreenshotPublishToolBar::shareButtonMaskClicked, this, [] {
        if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
            toolBar->showTip(KivoWordings::m_operator_failure);
    });
    KivoScreenshotView* overlay = KivoScreenshotView::create();
    if (overlay == nullptr) {
        // The bar has no parent until an overlay takes it, so on failure it must be deleted here.
        delete bar;
        return;
    }
    m_regionOverlay = overlay;
    overlay->installToolBar(bar);
    connect(bar, &KivoScreenshotPublishToolBar::sizeChanged, overlay,
            &KivoScreenshotView::adjustToolBarGeometry);
    // Connected before showSelector, so that a selection reported while the selector opens is not
    // missed.
    connect(overlay, &KivoScreenshotView::selectorChange, this, &KivoDesktopViewManager::onRegionSelected);
    connect(overlay, &KivoScreenshotView::finished, this,
            &KivoDesktopViewManager::onRegionOverlayFinished, Qt::QueuedConnection);
    connect(overlay, &KivoScreenshotView::escapeRequested, this,
            &KivoDesktopViewManager::screenshotViewEscapeHotKeyRequested);
    // The floating bar of a running share stays above the overlay.
    connect(overlay, &KivoScreenshotView::raised, this, &KivoDesktopViewManager::raiseDesktopToolBar);
    overlay->clearPixmap();
    overlay->showSelector();
    overlay->setTransparent(true);
    // Filtered first and raised over second: the last step puts the floating bar back above the
    // overlay that has just been shown.
    screen_share_window_filter::keepOutOfSharing(overlay);
    raiseDesktopToolBar();
}

void KivoDesktopViewManager::raiseDesktopToolBar() {
    if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
        toolBar->updateToolBar();
}

void KivoDesktopViewManager::onRegionSelected(QRect rect) {
    // Both sides must reach their minimum, and a side exactly at the minimum passes. A selection
    // that is wide enough but too low still turns the share button off and leaves the last
    // reported geometry standing.
    const bool valid = rect.width() >= kMinimumRegionWidth && rect.height() >= kMinimumRegionHeight;
    if (KivoScreenshotPublishToolBar* bar = publishToolBar(m_regionOverlay))
        bar->enableShare(valid);
    if (valid) {
        emit screenSharingRegionGeometryChanged(rect);
        return;
    }
    HALLA_WARN_LINE(kTag, "[selectorChange], selected region is too small, size: (%d * %d)",
                    rect.width(), rect.height());
}

// Queued: the overlay is destroyed only after its close event has returned.
void KivoDesktopViewManager::onRegionOverlayFinished() {
    HALLA_LINE(kTag, "[finished] screen sharing is over");
    // Destroyed before the signal goes out, so a listener that opens a new region overlay at once
    // does not meet the old one.
    KivoScreenshotView::destroy();
    m_regionOverlay = nullptr;
    emit screenshotViewEscapeHotKeyRequested(0);
}

void KivoDesktopViewManager::putRegionScreenshotViewEffect(int errorCode) {
    if (!m_regionOverlay)
        return;
    // On failure the overlay stays open with its start action, so the user can try again. The
    // notice goes over the selector where there is one, else over the whole overlay.
    if (errorCode != 0) {
        HALLA_ERROR_LINE(kTag, "failure to start screen sharing, error code: %d", errorCode);
        QWidget* over = m_regionOverlay->selectorWidget();
        KivoIndicatorWrapper::showTextHUD(over != nullptr ? over : m_regionOverlay.data(),
                                          KivoWordings::m_screen_sharing_failure, QPoint(), false);
        return;
    }
    HALLA_LINE(kTag, "entry");
    // From here the bar's button carries the action of the running share instead of the one that
    // starts it.
    if (KivoScreenshotPublishToolBar* bar = publishToolBar(m_regionOverlay))
        bar->setShareAction(m_sharingScreenAction);
    // Shared, the region is worked in: the windows beneath take the pointer.
    m_regionOverlay->setPassThrough(true);
}

// The overlay shows no extra widgets: the label is kept for it, hidden.
void KivoDesktopViewManager::dismissRegionScreenshotView(int errorCode) {
    if (!m_regionOverlay)
        return;
    if (errorCode == 0) {
        HALLA_LINE(kTag, "entry");
        m_regionOverlay->exit();
        return;
    }
    HALLA_LINE(kTag, "failure to stop sharing, error code: %d", errorCode);
    // Looked up by object name, so a second failure reuses the label of the first instead of
    // adding another widget.
    auto* label = m_regionOverlay->findChild<QLabel*>(QStringLiteral("errorLabel"));
    if (label == nullptr) {
        label = new QLabel(m_regionOverlay);
        label->setObjectName(QStringLiteral("errorLabel"));
        label->hide();
        m_regionOverlay->addExWidget(label, Qt::RightToLeft);
    }
    // The arguments bind to the second literal alone, then the blank is put in front: code 7 gives
    // a blank, the wording and \"(7)\".
    label->setText(QStringLiteral(" ") + QStringLiteral("%1(%2)")
                                              .arg(KivoWordings::m_screen_sharing_interpreted)
                                              .arg(errorCode));
    m_regionOverlay->adjustExWidgetSize();
}

// Leaves and destroys the overlay in one go, unlike dismissRegionScreenshotView, which only asks
// it to exit. It is also the slot for a changed set of screens.
void KivoDesktopViewManager::closeRegionScreenShowView() {
    if (!m_regionOverlay)
        return;
    m_regionOverlay->exit();
    KivoScreenshotView::destroy();
}

// Picker ------------------------------------------------------------------------

namespace {

// Connects `signal` of `controller` to `handler` for one emission, after
// dropping every earlier connection of that signal to `receiver`.
template <typename Signal, typename Handler>
void connectOnce(KivoShareThumbnailController* controller,
                 Signal signal,
                 QObject* receiver,
                 Handler handler) {
    // A picker closed without using a signal leaves that handler waiting. Dropping it here keeps
    // an old handler, with its old captured values, from running beside the new one.
    QObject::disconnect(controller, signal, receiver, nullptr);
    // The lambda needs the handle of its own connection, which exists only after connect has
    // returned. The shared holder is captured empty and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(controller, signal, receiver, [connection, handler](auto... args) {
        // Disconnected before the handler runs, so a handler that makes the controller emit again
        // is not entered a second time.
        QObject::disconnect(*connection);
        handler(args...);
    });
}

}  // namespace

// Opens the picker for a first share, or with `switching` for a new target of the running one. The
// flag decides what a cancel means, so the handlers are connected anew at each call.
void KivoDesktopViewManager::showThumbNailWindow(bool switching) {
    auto* picker = roomController<KivoShareThumbnailController>(true);
    if (picker == nullptr)
        return;
    picker->showThumbNailWindow(sharingScreen());
    // The running target is marked as the starting choice. A share info without an id yields 0.
    if (switching && m_currentShareInfoGetter)
        picker->setItemSelected(m_currentShareInfoGetter().value(QStringLiteral("id")).toInt());
    connectOnce(picker, &KivoShareThumbnailController::shareScreenStart, this,
                [this](int shareType, const QVariantMap& param) {
                    emit thumbnailSelectFinished(shareType, param);
                });
    connectOnce(picker, &KivoShareThumbnailController::cancelRequest, this, [this, switching] {
        // Cancelling a first share is reported to the listeners. Cancelling a switch only closes
        // the picker and emits nothing.
        if (!switching) {
            emit thumbnailSelectCancel();
            return;
        }
        // The running share goes on with its target.
        if (auto* open = roomController<KivoShareThumbnailController>(false))
            open->closeThumbNailWindow(false);
    });
    connectOnce(picker, &KivoShareThumbnailController::privacyRequest, this,
                [this](bool isScreenSharing) { emit sharingPrivacyRequest(isScreenSharing); });
}

void KivoDesktopViewManager::closeThumbNailWindow() {
    if (auto* picker = roomController<KivoShareThumbnailController>(false))
        picker->closeThumbNailWindow(false);
}

// Member-video strip ---------------------------------------------------------

// The native window must exist on the sharing screen before it is shown.
void KivoDesktopViewManager::showDesktopVideoWidget() {
    auto* controller = roomController<KivoDesktopVideoController>(true);
    QWidget* view = controller ? controller->mainView(true) : nullptr;
    if (view == nullptr)
        return;
    // With this attribute show() creates the native window without putting it on a screen, so that
    // windowHandle() has something to return and the move cannot be seen.
    view->setAttribute(Qt::WA_DontShowOnScreen, true);
    view->show();
    if (QWindow* handle = view->windowHandle())
        handle->setScreen(sharingScreen());
    view->hide();
    // The attribute must be off again before the real show below, or the strip would stay
    // invisible.
    view->setAttribute(Qt::WA_DontShowOnScreen, false);
    controller->showMainView();
}

void KivoDesktopViewManager::closeDesktopVideoWidget() {
    if (auto* controller = roomController<KivoDesktopVideoController>(false))
        controller->closeMainView();
}

// Reaches the three places where the user could still act on the share. What does not exist is
// skipped, and the controller is not created just to be disabled.
void KivoDesktopViewManager::setNetworkDisconnect(bool lost) {
    if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
        toolBar->setNetworkDisconnect(lost);
    if (KivoScreenshotPublishToolBar* bar = publishToolBar(m_regionOverlay))
        bar->enableShareButtonMask(lost);
    auto* controller = roomController<KivoDesktopVideoController>(false);
    if (QWidget* view = controller ? controller->mainView(true) : nullptr)
        view->setEnabled(!lost);
}

// Borders -------------------------------------------------------------------

void KivoDesktopViewManager::popuScreenBorderView() {
    closeScreenBorderView();
    m_screenBorder = new KivoScreenshotBorderView(nullptr);
    // Set before the first show, because changing a window flag hides a widget that is already
    // visible.
    m_screenBorder->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_screenBorder->show();
    if (QScreen* screen = sharingScreen())
        m_screenBorder->setGeometry(screen->availableGeometry());
    screen_share_window_filter::keepOutOfSharing(m_screenBorder);
    // The edges are filtered one by one in addition to the border widget itself.
    for (QWidget* edge : m_screenBorder->edges())
        screen_share_window_filter::keepOutOfSharing(edge);
}

void KivoDesktopViewManager::closeScreenBorderView() {
    deleteHeld(m_screenBorder);
}

void KivoDesktopViewManager::popupWindowSharingBorderView(QRect rect) {
    closeWindowSharingBorderView();
    m_windowBorder = new KivoScreenshotBorderView(nullptr);
    m_windowBorder->show();
    // Raised first and fitted second, so the geometry is set on the window that remains after the
    // flag changes.
    raiseWindowBorder();
    refreshWindowSharingBorderView(rect);
}

void KivoDesktopViewManager::closeWindowSharingBorderView() {
    deleteHeld(m_windowBorder);
}

// Turning the top-most flag on lifts the border above the other windows; turning it off lets them
// cover it again later. Each flag change hides the window, so each needs its own show(), and the
// border ends up visible even if it was hidden before.
void KivoDesktopViewManager::raiseWindowBorder() {
    if (!m_windowBorder)
        return;
    m_windowBorder->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_windowBorder->show();
    m_windowBorder->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    m_windowBorder->show();
}

void KivoDesktopViewManager::refreshWindowSharingBorderView(QRect rect) {
    // `rect` is the shared window's rectangle; borderGeometry turns it into the one the border
    // needs.
    if (m_windowBorder)
        m_windowBorder->setGeometry(KivoScreenshotBorderView::borderGeometry(rect));
}

void KivoDesktopViewManager::setWindowSharingBorderViewVisible(bool visible) {
    if (m_windowBorder)
        m_windowBorder->setVisible(visible);
}

bool KivoDesktopViewManager::windowBorderViewVisible() const {
    return m_windowBorder && m_windowBorder->isVisible();
}

// Count-downs ---------------------------------------------------------------

void KivoDesktopViewManager::showCountDownWindow() {
    closeCountDownWindow();
    auto* window = new TCountDownWindow(kShareCountDownSeconds, nullptr);
    m_shareCountDown = window;
    window->setText(KivoWordings::m_start_screen_sharing_now);
    window->setTickInterval(m_countDownTickMs);
    // The captured pointer is compared and not dereferenced. If a newer count-down has taken its
    // place, the late signal of an old one leaves the member alone.
    connect(window, &TCountDownWindow::closed, this, [this, window] {
        if (m_shareCountDown == window)
            m_shareCountDown = nullptr;
    });
    connect(window, &TCountDownWindow::finished, this, &KivoDesktopViewManager::countDownFinish);
    window->start();
    setupAndShowCountdown(window);
}

// Closes the window instead of using deleteHeld, so the window's own closed signal can run. The
// member is cleared afterwards in any case.
void KivoDesktopViewManager::closeCountDownWindow() {
    if (m_shareCountDown)
        m_shareCountDown->close();
    m_shareCountDown = nullptr;
}

// The native window must exist on the sharing screen before it is visible,
// or the window system may show it first on another one.
void KivoDesktopViewManager::setupAndShowCountdown(QPointer<TCountDownWindow> window) {
    QScreen* screen = sharingScreen();
    if (!window || screen == nullptr)
        return;
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    // Computed from the window's size before the hidden show, and applied while the window exists
    // but cannot be seen.
    const QRect placed = centredIn(window->size(), screen);
    window->show();
    window->setGeometry(placed);
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    window->show();
    screen_share_window_filter::keepOutOfSharing(window);
}

// Shows the count-down to a live start, except to the member whose own screen share is the current
// one. If the member or the share is unknown, the exception does not apply and the window appears.
void KivoDesktopViewManager::onLiveCountdownBegin(int beginCount) {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    const QSharedPointer<TMemberModel> member = members ? members->currentMember() : nullptr;
    const QSharedPointer<TShareModel> share = shares ? shares->currentShareModel() : nullptr;
    if (share && member && share->getContentType() == kShareContentScreen &&
        share->getCreatorID() == member->id())
        return;
    // A count-down still open is replaced, so a repeated begin does not stack windows.
    deleteHeld(m_liveCountDown);
    m_liveCountDown = new TCountDownWindow(beginCount, nullptr);
    // The modality is set before the window is shown, as Qt does not apply a change to a visible
    // one. No start() follows here: the number is moved on by onLiveCountdownDurationChanged.
    m_liveCountDown->setWindowModality(Qt::ApplicationModal);
    m_liveCountDown->setText(KivoWordings::m_live_start_now);
    setupAndShowCountdown(m_liveCountDown);
}

void KivoDesktopViewManager::onLiveCountdownDurationChanged(int currentCount) {
    // Without a window, as for the member who is sharing, the ticks are passed over.
    if (m_liveCountDown)
        m_liveCountDown->setCount(currentCount);
}

void KivoDesktopViewManager::onLiveCountdownEnd() {
    deleteHeld(m_liveCountDown);
}

// Dialog and spinner ----------------------------------------------------------

void KivoDesktopViewManager::showDialog(const QString& text, QScreen* screen) {
    // One dialog at a time: a new text replaces the one on view, without waiting for an answer to
    // it.
    closeDialog();
    HALLA_LINE(kTag, "show dialog tip %s...", text.toUtf8().constData());
    auto* dialog = new KivoTipDialog(QStringLiteral("dialog_room"), nullptr);
    m_dialog = dialog;
    dialog->setText(text);
    dialog->setButtonList({KivoWordings::m_confirm});
    dialog->setIsChecked(true);
    dialog->setScreen(screen != nullptr ? screen : QGuiApplication::primaryScreen());
    dialog->init({});
    // Guards against the order of events: a dialog that was replaced may report its closing late,
    // and must not clear the pointer to its successor.
    connect(dialog, &KivoWindow::closed, this, [this, dialog] {
        if (m_dialog == dialog)
            m_dialog = nullptr;
    });
    // Set before show(), since a later flag change would hide the dialog again.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog->registerButtonClickFunc([](int, const QString&) {});
    // The floating bar on view is made the dialog's owner before the dialog is shown.
    kivo_owned_dialog::own(dialog, floating_bar_window::shown());
    dialog->show();
    dialog->activateWindow();
    screen_share_window_filter::keepOutOfSharing(dialog);
}

void KivoDesktopViewManager::closeDialog() {
    deleteHeld(m_dialog);
}

void KivoDesktopViewManager::showSpinner(const QString& text) {
    closeSpinner();
    KivoIndicator* spinner = KivoIndicator::createInstance(KivoIndicator::kLevelPlain,
                                                           KivoIndicator::kStyleBusy, nullptr);
    m_spinner = spinner;
    spinner->setText(text);
    spinner->setIcon(KivoIndicator::kIconBusy);
    spinner->setHUDDuration(0);
    // The spinner may go without closeSpinner. The pointer is compared, not used, because the
    // object is already being destroyed.
    connect(spinner, &QObject::destroyed, this, [this, spinner] {
        if (m_spinner == spinner)
            m_spinner = nullptr;
    });
    spinner->setAttribute(Qt::WA_TranslucentBackground);
    // The flags are set as a whole and not added, so these three are the ones that hold, and they
    // must be in place before show().
    spinner->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    spinner->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Shown over what is shared while the share waits: never part of it.
    screen_share_window_filter::keepOutOfSharing(spinner);
    spinner->show();
    // Centred after the show, when the spinner's size is known with its text; the next step may
    // move it away from a question.
    if (QScreen* screen = sharingScreen())
        spinner->setGeometry(centredIn(spinner->size(), screen));
    keepSpinnerClearOfQuestions();
}

void KivoDesktopViewManager::keepSpinnerClearOfQuestions() {
    if (m_spinner.isNull())
        return;
    const QScreen* screen = sharingScreen();
    // Without a sharing screen the spinner stays on the screen it is on.
    if (screen == nullptr)
        screen = m_spinner->screen();
    const QVector<QWidget*> questions = shownQuestions();
    QVector<QRect> frames;
    for (const QWidget* question : questions)
        frames << question->frameGeometry();
    // Starts from the centre on each call and not from the present place, so once a question is
    // gone the spinner returns to the middle.
    m_spinner->setGeometry(share_clear_place::clearOfQuestions(
        centredIn(m_spinner->size(), screen), frames, screen->geometry()));
    // Where it cannot be clear, the questions still stand above it.
    m_spinner->raise();
    // The order counts: the spinner was raised first, so each question raised after it ends up
    // above it.
    for (QWidget* question : questions)
        question->raise();
}

void KivoDesktopViewManager::closeSpinner() {
    deleteHeld(m_spinner);
}

// Floating tool bar ---------------------------------------------------------------

void KivoDesktopViewManager::showDesktopToolBar() {
    HALLA_LINE(kTag, "entry");
    ITScreenShareToolbarMgr* toolBar = floatingToolBar();
    if (toolBar == nullptr)
        return;
    // Unique: a bar shown again keeps the one connection.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITScreenShareToolbarMgr"),
                             SIGNAL(toolbarTriggered(const QString&, bool)), this,
                             SLOT(onDesktopToolBarTriggered(const QString&, bool)), Qt::UniqueConnection);
    // The bar is built, then shown, and its check marks are set last, as setToolChecked finds no
    // button without a bar. The marks are set silently, so they do not open or close the chat or
    // the list.
    toolBar->setupToolBar(m_sharingScreenAction);
    toolBar->showToolBar(sharingScreen());
    auto* chat = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    // The new bar takes over a chat that is already open, so the first click on its button closes
    // the chat instead of opening it again.
    toolBar->setToolChecked(RoomService::kToolNameChatWindow, chat != nullptr && chat->viewShown());
    // The list as a free window is the bar's; docked, it goes with the room window.
    const QWidget* members = memberListView();
    toolBar->setToolChecked(RoomService::kToolNameMember,
                            members != nullptr && members->isWindow() && members->isVisible());
}

// The member list and the invite window go with the bar. The chat does not, since the bar may be
// made again for the share's next target.
void KivoDesktopViewManager::closeDesktopToolBar() {
    if (ITScreenShareToolbarMgr* toolBar = floatingToolBar()) {
        toolBar->closeToolBar();
        closeToolBarPopupWindow();
    }
}

void KivoDesktopViewManager::poputToast(const QString& text) const {
    if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
        toolBar->showTip(text);
}

// Pop-ups of the floating tool bar ------------------------------------------

QRect KivoDesktopViewManager::sharedArea() const {
    // The narrowest known area wins: the selected region, then the shared window by its visible
    // border, and last the whole sharing screen. The selector's corner is mapped to desktop
    // coordinates, as its own position is relative to its parent.
    if (m_regionOverlay && m_regionOverlay->selectorWidget() != nullptr) {
        const QWidget* selector = m_regionOverlay->selectorWidget();
        return QRect(selector->mapToGlobal(QPoint(0, 0)), selector->size());
    }
    if (m_windowBorder && m_windowBorder->isVisible())
        return m_windowBorder->frameGeometry();
    QScreen* screen = sharingScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

// A missing or hidden bar gives an empty rectangle, which clearOfShare treats as a bar at the top
// centre.
QPoint KivoDesktopViewManager::besideFloatingBar(const QSize& size) const {
    ITScreenShareToolbarMgr* toolBar = floatingToolBar();
    QScreen* screen = sharingScreen();
    return share_clear_place::clearOfShare(size, sharedArea(),
                                           toolBar ? toolBar->toolBarGeometry() : QRect(),
                                           screen ? screen->availableGeometry() : QRect());
}

void KivoDesktopViewManager::showChatWindow(bool show) {
    auto* chat = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    if (chat == nullptr)
        return;
    if (!show) {
        // Cleared before the chat is hidden, so a closing signal sent from within hideView finds
        // the flag already down.
        m_chatOpenedFromBar = false;
        chat->hideView();
        return;
    }
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITChatPopupUIMgr"),
                             SIGNAL(popupChatClosed()), this, SLOT(onChatWindowClosed()), Qt::UniqueConnection);
    if (QWidget* window = chat->getView()) {
        // Placed and filtered before it is shown, so the chat does not appear first over the
        // shared area or in the viewers' picture.
        window->move(besideFloatingBar(window->size()));
        screen_share_window_filter::keepOutOfSharing(window);
    }
    chat->showView();
    // Remembers that this chat belongs to the share; closeChatOpenedFromBar hides it at the end
    // for that reason alone.
    m_chatOpenedFromBar = true;
}

// The chat was closed from its own side, so the button has to follow. The silent uncheck does not
// lead back into showChatWindow.
void KivoDesktopViewManager::onChatWindowClosed() {
    m_chatOpenedFromBar = false;
    if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
        toolBar->setToolChecked(RoomService::kToolNameChatWindow, false);
}

void KivoDesktopViewManager::closeToolBarPopupWindow() {
    if (!roomServiceExists())
        return;
    // The list's button is not touched here: closeDesktopToolBar has dropped the bar by then.
    showMemberListWindow(false);
    auto* invite = context_helper::inMeetingInstance<ITInviteUIMgr>();
    QWidget* window = invite ? invite->getView() : nullptr;
    if (window != nullptr && window->isVisible())
        window->hide();
}

// At the share's end only: a bar made again for the share's next target
// finds the chat still open. A chat the room window opened before the share
// stays the room's.
void KivoDesktopViewManager::closeChatOpenedFromBar() {
    auto* chat = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    if (m_chatOpenedFromBar && chat != nullptr && chat->viewShown())
        chat->hideView();
    m_chatOpenedFromBar = false;
}

namespace {

// Hides the list, or shows it free at `place(its size)`; its window, or null.
template <typename List, typename Place>
QWidget* showFreeList(List* list, bool show, QScreen* screen, Place place) {
    if (list == nullptr)
        return nullptr;
    // A template, because the two member lists are separate interfaces that share these method
    // names. `place` is called only when a window is about to be shown, so hiding costs no search
    // for a free spot.
    QWidget* window = list->window();
    if (!show || window == nullptr)
        list->showWindow(show, screen);
    else
        list->showWindowAt(place(window->size()));
    return window;
}

}  // namespace

// The window of the list that fits the room's type, or null for other types, without a service or
// without a list. Unlike showMemberListWindow it changes nothing.
QWidget* KivoDesktopViewManager::memberListView() const {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr)
        return nullptr;
    switch (entrance->roomConfig().conferenceType) {
        case RoomConfig::kConferenceTypeMeeting: {
            auto* list = context_helper::inMeetingInstance<ITMeetingMemberListUIMgr>();
            return list != nullptr ? list->window() : nullptr;
        }
        case RoomConfig::kConferenceTypeLarge: {
            auto* list = context_helper::inMeetingInstance<ITLargeMemberListUIMgr>();
            return list != nullptr ? list->window() : nullptr;
        }
        default:
            return nullptr;
    }
}

void KivoDesktopViewManager::showMemberListWindow(bool show) {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr)
        return;
    // Screen and placement are prepared once for both room types; `beside` puts the list next to
    // the floating bar, clear of what is shared.
    QScreen* screen = sharingScreen();
    const auto beside = [this](const QSize& size) { return besideFloatingBar(size); };
    QWidget* window = nullptr;
    switch (entrance->roomConfig().conferenceType) {
        case RoomConfig::kConferenceTypeMeeting:
            window = showFreeList(context_helper::inMeetingInstance<ITMeetingMemberListUIMgr>(),
                                  show, screen, beside);
            break;
        case RoomConfig::kConferenceTypeLarge:
            window = showFreeList(context_helper::inMeetingInstance<ITLargeMemberListUIMgr>(),
                                  show, screen, beside);
            break;
        default:
            break;
    }
    // Opened over the shared screen, the list is the sharer's own window:
    // the viewers must not see it, as they see neither the chat nor the bar.
    if (show && window != nullptr)
        screen_share_window_filter::keepOutOfSharing(window);
}

void KivoDesktopViewManager::addNeedFilterWindow() const {
    // Makes the invite window ahead of its use and filters it while it is hidden, so it is covered
    // before its first appearance. A window that is not hidden is left alone.
    auto* invite = context_helper::inMeetingInstance<ITInviteUIMgr>();
    QWidget* window = invite ? invite->createView() : nullptr;
    if (window != nullptr && window->isHidden())
        screen_share_window_filter::keepOutOfSharing(window);
}

// Can be called in any state and more than once: the steps skip what is not open, and the
// controllers are looked up without being created. The bar goes before the chat, because closing
// the bar leaves the chat open.
void KivoDesktopViewManager::closeAllView() {
    closeDialog();
    closeScreenBorderView();
    closeWindowSharingBorderView();
    closeRegionScreenShowView();
    closeDesktopToolBar();
    closeChatOpenedFromBar();
    closeCountDownWindow();
    closeDesktopVideoWidget();
    closeThumbNailWindow();
    closeSpinner();
    deleteHeld(m_liveCountDown);
}

// Floating tool bar buttons ----------------------------------------------------

void KivoDesktopViewManager::onDesktopToolBarTriggered(const QString& toolName, bool checked) {
    using namespace RoomService;
    if (toolName == kToolNameRoomMoreSettings) {
        installed_neighbours::current()->showSettingsView(true);
    } else if (toolName == kToolNameInvite) {
        if (auto* invite = context_helper::inMeetingInstance<ITInviteUIMgr>()) {
            // Opened from the floating bar, it is the bar's dialog: the room
            // window is hidden while the screen is shared.
            invite->showView(floating_bar_window::shown());
            // Filtered after showView, when the view to hand over is sure to have been asked for.
            screen_share_window_filter::keepOutOfSharing(invite->getView());
        }
    } else if (toolName == kToolNameChatWindow) {
        showChatWindow(checked);
    } else if (toolName == kToolNameScreenShare) {
        // The share is already running, so the picker opens in switching mode and a cancel keeps
        // the present target.
        showThumbNailWindow(true);
    } else if (toolName == kToolNameMember) {
        showMemberListWindow(checked);
    } else if (toolName == kToolNameStopConference || toolName == kToolNameLeaveConference) {
        emit requestStopConference();
    } else if (toolName == kToolNameRecord) {
        // The click is passed to the record button of the bottom toolbar, so both bars take the
        // same path. The floating button's own text and mark follow the record state signal.
        auto* bottom = context_helper::inMeetingInstance<ITBottomToolbarUIMgr>();
        if (QToolButton* button =
                bottom ? bottom->getBottomButton(ITBottomToolbarUIMgr::kBottomToolbarSharing, kToolNameRecord)
                       : nullptr)
            button->click();
    } else if (toolName == kToolNameCancelJoinLive) {
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
        const QSharedPointer<TMemberModel> self = members ? members->currentMember() : nullptr;
        if (stage != nullptr && self)
            stage->askLeaveStage(self->id(), self->name());
    } else if (toolName == kToolNameCameraDevice || toolName == kToolNameMicrophoneDevice) {
        auto* av = context_helper::inMeetingInstance<ITSelfAVMgr>();
        if (av == nullptr)
            return;
        // `checked` is the state the user asks for, so it is passed on as it is: a camera button
        // that has just been checked asks for the camera to go on.
        const bool switched = toolName == kToolNameCameraDevice ? av->enableCamera(checked)
                                                                : av->enableMicrophone(checked);
        if (switched)
            return;
        HALLA_WARN_LINE(kTag, "%s could not be switched", toolName.toUtf8().constData());
        // The button goes back to the state the device kept.
        if (ITScreenShareToolbarMgr* toolBar = floatingToolBar())
            toolBar->setToolChecked(toolName, !checked);
    } else if (toolName == kToolNameSpeakerDevice) {
        KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
        KivoSettingsController* settings = app != nullptr ? app->settings() : nullptr;
        // Checked means muted for this tool, so the value is turned round: a click that checks the
        // button calls enableSpeaker(false).
        if (KivoSettingsModel* model = settings != nullptr ? settings->model() : nullptr)
            model->enableSpeaker(!checked);
    }
}
