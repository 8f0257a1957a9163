/*
 * Creates, fills, places and closes the one or two main windows of a meeting, in answer to room
 * events, screen changes, settings and toolbar requests. Room events arrive through m_capture; a
 * successful enter wires the signals, opens the windows and fills them with views fetched from the
 * in-meeting managers. m_displayMode decides what goes where: in single-screen mode the primary
 * window carries video, sharing and chat, in multi-screen mode sharing and chat go to the
 * secondary. It must therefore be set before a window is filled. m_windows maps a window type to
 * the window that plays it in the present mode. Kick-outs, refused retries and the room dialogs'
 * close request all end in onCloseMainWindowRequest.
 */
#include "managers/global/ui/main_window/t_main_window_ui_mgr.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "common/wordings/room_id_wording.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_chat_frame_ui_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/managers/it_record_ui_mgr.h"
#include "interfaces/managers/it_room_content_frame_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_waiting_view_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_window_place.h"
#include "platform/widget_toolkit/kivo_window_states.h"
#include "ui/global/t_main_window.h"

namespace sorvel::global::mgr {

namespace {

using sorvel::global::ui::TMainWindow;

constexpr int kLargeClassType = 5;
// removeTooltipWindows counts names from 0 up to this, so it covers 0 to 8; a window name of 9 or
// more would stay registered after the room is left.
constexpr int kTooltipWindowCount = 9;
// Where a window a share hides stood, kept on the window until it shows.
constexpr char kPlaceWhileHidden[] = "kivo_place_while_hidden";
// Whether the window stood on the screen when it was hidden.
constexpr char kOnScreenWhileHidden[] = "kivo_on_screen_while_hidden";

// Null while there is no misc service, so callers check the result before use.
KivoSettingsController* settingsController() {
    KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService();
    return misc ? misc->settings() : nullptr;
}

// Looked up at each use rather than stored, because these managers belong to the in-meeting
// context and not to this object. Callers treat null as "not there" and skip that part of the
// work.
template <typename T>
T* inMeeting() {
    return context_helper::inMeetingInstance<T>();
}

int primaryScreen() {
    return ScreenInfo::primaryScreen();
}

// The first screen that is not the primary one; the primary without another.
int secondaryScreen() {
    // With screens 0 and 1 and the primary at 1, the loop returns 0; with three screens and the
    // primary at 0, it returns 1. With one screen the loop finds nothing and both windows end up
    // sharing the primary.
    const int primary = primaryScreen();
    for (int index = 0; index < ScreenInfo::screenCount(); ++index) {
        if (index != primary)
            return index;
    }
    return primary;
}

}  // namespace

// The capture is a child of this object and its handlers hold a bare this, so the two have to live
// and die together.
TMainWindowUIMgr::TMainWindowUIMgr(QObject* parent) : QObject(parent) {
    m_capture = new TInRoomEventCapture(this);
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        onRoomDisconnectEvent(event);
    };
    m_capture->roomReconnectHandler = [this](TInRoomEvent* event) { onRoomReconnectEvent(event); };
    m_capture->roomKickOutHandler = [this](TInRoomEvent* event) { onRoomKickOutEvent(event); };
}

// The windows are created without a parent, so no Qt ownership frees them and they are deleted
// here. The guarded pointers read null for a window already destroyed, and deleting null does
// nothing.
TMainWindowUIMgr::~TMainWindowUIMgr() {
    delete m_primaryWindow.data();
    delete m_secondaryWindow.data();
}

QWidget* TMainWindowUIMgr::getMainWindow(ITMainWindowUIMgr::MainWindowType type) const {
    // In single-screen mode the primary window answers for whichever type is asked. In
    // multi-screen mode the type is looked up, and the result is null when no window was entered
    // for it.
    if (m_displayMode == kDisplaySingleScreen)
        return m_primaryWindow.data();
    return m_windows.value(type).data();
}

// Holds zero, one or two ids, the primary's first. Asking a widget for its winId makes Qt create
// the native window if it has none yet.
QVector<qint64> TMainWindowUIMgr::getWinIds() {
    QVector<qint64> ids;
    for (Window* window : {m_primaryWindow.data(), m_secondaryWindow.data()}) {
        if (window)
            ids << static_cast<qint64>(window->winId());
    }
    return ids;
}

// Visits the primary window, then the secondary, and skips one that does not exist, so callers
// need no null checks and no test of the display mode.
void TMainWindowUIMgr::forEachWindow(const std::function<void(Window*)>& apply) {
    if (m_primaryWindow)
        apply(m_primaryWindow);
    if (m_secondaryWindow)
        apply(m_secondaryWindow);
}

// Also runs when a lost room is attended again, with windows already open; the steps below
// therefore reuse what exists instead of creating it twice.
void TMainWindowUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed enter opens nothing and leaves existing windows untouched; a refused retry is dealt
    // with in onReAttendResult.
    if (event->errorCode() != 0)
        return;
    if (KivoSettingsController* settings = settingsController())
        settings->onRoomLogin();
    // Comes before the windows are shown, because showing them may emit multiScreenChanged, and
    // the slot that recomputes the geometry has to be connected by then.
    setupMultiScreenChanged();
    showMainWindow(isDefaultMultiWindowMode() ? kDisplayMultiScreen : kDisplaySingleScreen);

    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        const RoomConfig& config = entrance->roomConfig();
        const QString idText =
            sorvel::wordings::roomIdWording(config.conferenceType == kLargeClassType)
                .arg(config.roomId, 0, QLatin1Char(' '));
        // The bracket as the language sets it: "Class (ID: 1)", "课堂（会议号：1）".
        m_windowTitle = KivoWordings::m_room_title_with_id_p.arg(config.subject, idText);
    }
    // Windows made by showMainWindow took the title as it was before this enter, so the new one is
    // pushed to them now.
    updateWindowTitle();
    forEachWindow([](Window* window) {
        window->updateLoginStatus(TMainWindow::kLoginSucceeded, 0, QVariant());
    });
    // Does nothing on a first enter, since m_linkDownShown is set only by a disconnect that had a
    // window to show it.
    tellLinkBack();

    // Enters can repeat during the life of this object. The unique connection keeps a second enter
    // from making the slot run twice for one signal.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITRoomDialogUIMgr"),
                             SIGNAL(closeMainWindowRequest()), this,
                             SLOT(onCloseMainWindowRequest()), Qt::UniqueConnection);
    const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    // The signal connected below reports later changes only, so the present mode is applied once
    // by hand. Without a status service the room counts as a video room.
    onRoomModeChanged(status ? status->roomMode() : ITRoomStatusService::kRoomModeVideo, false);
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITRoomStatusService"),
        SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
        SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)), Qt::UniqueConnection);
    // The customised toolbars are served from the export context, which need not exist; without it
    // there is nothing to connect to.
    if (TContextEngine::context(TContextEngine::kContextTypeExportImpl)) {
        context_helper::tconnect(
            TContextEngine::kContextTypeExportImpl,
            QStringLiteral("Sorvel.ITExportCustomizedBottomToolbarController"),
            SIGNAL(setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)), this,
            SLOT(onSetBottomToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode)),
            Qt::UniqueConnection);
        context_helper::tconnect(
            TContextEngine::kContextTypeExportImpl,
            QStringLiteral("Sorvel.ITExportCustomizedTopToolbarController"),
            SIGNAL(setHiddenModeRequest(sorvel_base::SVMeetingBarHiddenMode)), this,
            SLOT(onSetTopToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode)),
            Qt::UniqueConnection);
    }
}

void TMainWindowUIMgr::removeTooltipWindows() {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (!tooltips)
        return;
    for (int name = 0; name < kTooltipWindowCount; ++name)
        tooltips->removeWindow(static_cast<ITTooltipUIMgr::WindowName>(name));
}

// The windows stay open here: they are closed by onCloseMainWindowRequest. Clearing the flag keeps
// a later enter from announcing a restored link for a room that was left.
void TMainWindowUIMgr::onLeaveRoomEvent(TInRoomEvent*) {
    m_linkDownShown = false;
    removeTooltipWindows();
    if (KivoSettingsController* settings = settingsController())
        settings->onRoomLogout();
}

void TMainWindowUIMgr::onRoomDisconnectEvent(TInRoomEvent* event) {
    // Converted to bool before it is stored, so that the windows receive a QVariant holding a
    // plain true or false even if the event lacks the parameter, which then reads as false.
    const QVariant reconnecting =
        event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool();
    const int code = event->errorCode();
    // The lost room is attended again by itself: a refusal of that attend
    // closes the windows as a refused retry does.
    if (!reconnecting.toBool())
        listenToReAttend();
    // Set only if a window was there to show the break, and kept if an earlier disconnect had
    // already set it. tellLinkBack uses it to avoid announcing a recovery the user never saw a
    // loss for.
    m_linkDownShown = m_linkDownShown || m_primaryWindow || m_secondaryWindow;
    forEachWindow([code, reconnecting](Window* window) {
        window->updateLoginStatus(TMainWindow::kDisconnected, code, reconnecting);
    });
}

// A failure is shown in the windows, which stay open. m_linkDownShown then stays set, so that a
// later success still brings the message.
void TMainWindowUIMgr::onRoomReconnectEvent(TInRoomEvent* event) {
    const int code = event->errorCode();
    forEachWindow([code](Window* window) {
        window->updateLoginStatus(
            code == 0 ? TMainWindow::kLoginSucceeded : TMainWindow::kLoginFailed, code, QVariant());
    });
    if (code == 0)
        tellLinkBack();
}

// After a short break and after a lost room attended again alike. While the
// user shares its screen, the share's own bar says it.
void TMainWindowUIMgr::tellLinkBack() {
    if (!m_linkDownShown)
        return;
    // Cleared before the sharing check, so a message suppressed during a share is dropped for good
    // and does not turn up at some later reconnect.
    m_linkDownShown = false;
    if (const auto* screen = inMeeting<ITShareScreenMgr>();
        screen != nullptr && screen->isCurrentMemberSharingScreen())
        return;
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(KivoWordings::m_network_reconnect_succeeded,
                                    ITTooltipUIMgr::kWindowPrimaryMain);
}

// The order matters: the windows are told the reason while they still exist, then the settings are
// logged out, and the last call deletes the windows and takes down the room service.
void TMainWindowUIMgr::onRoomKickOutEvent(TInRoomEvent* event) {
    m_linkDownShown = false;
    removeTooltipWindows();
    const int reason = event->queryParam(TInRoomEvent::kParamKickOutReason).toInt();
    const QVariant message = event->queryParam(TInRoomEvent::kParamKickOutText).toString();
    forEachWindow([reason, message](Window* window) {
        window->updateLoginStatus(TMainWindow::kKickedOut, reason, message);
    });
    if (KivoSettingsController* settings = settingsController())
        settings->onRoomLogout();
    onCloseMainWindowRequest();
}

// A model held in m_settingsModel goes before the controller's. The result is null when neither is
// available, and callers then behave as if multi-screen was not selected.
KivoSettingsModel* TMainWindowUIMgr::settingsModel() const {
    if (m_settingsModel)
        return m_settingsModel;
    KivoSettingsController* controller = settingsController();
    return controller ? controller->model() : nullptr;
}

// No authority manager means not allowed, so outside a meeting the answer is false and the
// single-screen path is taken.
bool TMainWindowUIMgr::multiScreenAllowed() const {
    const auto* authority = inMeeting<ITAuthorityMgr>();
    return authority && authority->can(ITAuthorityMgr::kAuthoritySupportMultiScreen);
}

// Needs three things at once: the permission, the user's setting and a second screen. With the
// setting on but one screen attached it returns false, and onScreenCountChanged switches over once
// another screen appears.
bool TMainWindowUIMgr::isDefaultMultiWindowMode() const {
    if (!multiScreenAllowed()) {
        HALLA_INFO << "is not support multi screen";
        return false;
    }
    const KivoSettingsModel* model = settingsModel();
    return model && model->isMultiScreenSelected() && ScreenInfo::screenCount() > 1;
}

void TMainWindowUIMgr::setupMultiScreenChanged() {
    if (!multiScreenAllowed()) {
        HALLA_INFO << "is not support multi screen";
        return;
    }
    // Qt cannot recognise a repeated connection to a lambda, so a unique connection would not help
    // for the screen notifier below. This flag keeps a second enter from connecting it again.
    if (m_screenReactionsConnected)
        return;
    m_screenReactionsConnected = true;
    // The count to compare later notifications with; it is taken before connecting so that the
    // first real change is measured against the state at setup.
    m_screenCount = ScreenInfo::screenCount();
    connect(
        ScreenInfo::notifier(), &ScreenInfoNotifier::screensChanged, this,
        [this] {
            // The notifier may also fire for changes that leave the number of screens alone. With
            // two screens before and after, the counts match and the windows keep their places.
            const int count = ScreenInfo::screenCount();
            if (count == m_screenCount)
                return;
            m_screenCount = count;
            onScreenCountChanged(count);
        },
        Qt::QueuedConnection);
    if (KivoSettingsModel* model = settingsModel())
        connect(model, &KivoSettingsModel::screenModeSelChanged, this,
                &TMainWindowUIMgr::onSettingsScreenModeSelChanged,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    // Queued, so the response runs in a later turn of the event loop, after
    // switchPositionOfMultiScreenWindow has returned from taking both windows out of full screen.
    connect(this, &TMainWindowUIMgr::multiScreenWindowSwitchRequest, this,
            &TMainWindowUIMgr::onMultiScreenWindowSwitchResponse,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    // setDisplayMode emits this before the windows are filled and placed. Queuing puts the
    // geometry update after that work, where it sees the finished windows.
    connect(this, &TMainWindowUIMgr::multiScreenChanged, this,
            &TMainWindowUIMgr::onMultiScreenChanged,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
}

// A multi-screen request with one screen attached falls back to the single window, so the mode
// passed in is a wish; m_displayMode holds what was really chosen.
void TMainWindowUIMgr::showMainWindow(DisplayMode mode) {
    if (mode == kDisplayMultiScreen && ScreenInfo::screenCount() != 1)
        showMultiScreenModeWindows();
    else
        showSingleScreenModeWindow();
    // Connected at each enter, since the in-meeting managers may be new ones for a new room. The
    // two toolbars reach different overloads of onToggleFullScreenRequest, told apart by the type
    // argument.
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITTopToolbarUIMgr"),
        SIGNAL(toggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType, bool)), this,
        SLOT(onToggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType, bool)),
        Qt::UniqueConnection);
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITBottomToolbarUIMgr"),
        SIGNAL(toggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType, bool)), this,
        SLOT(onToggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType, bool)),
        Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITShareScreenMgr"),
                             SIGNAL(mainWindowVisibleRequest(bool)), this,
                             SLOT(onMainWindowVisibleRequest(bool)), Qt::UniqueConnection);
}

// The window has no parent and belongs to this object: the destructor, the close request or the
// switch to single-screen mode disposes of it. It starts out with the current title, which on a
// first enter has not been built yet.
TMainWindowUIMgr::Window* TMainWindowUIMgr::createWindow() {
    auto* window = new Window(nullptr);
    connect(window, &Window::titleBarClicked, this, &TMainWindowUIMgr::onTitleClicked);
    connect(window, &Window::closeButtonClicked, this,
            &TMainWindowUIMgr::onTitleCloseButtonClicked);
    connect(window, &Window::retryRequested, this, &TMainWindowUIMgr::onRetryRequested);
    connect(window, &Window::windowStateChanged, this, &TMainWindowUIMgr::onWindowStateChanged);
    window->setTitleBarText(m_windowTitle);
    return window;
}

void TMainWindowUIMgr::showSingleScreenModeWindow() {
    // First, because fillPrimaryWindow reads m_displayMode to choose the views, and would
    // otherwise fill the window for the previous mode.
    setDisplayMode(kDisplaySingleScreen);
    // A new window opens centred on its screen; one the room had keeps its place.
    if (!m_primaryWindow) {
        m_primaryWindow = createWindow();
        // Fitted to that screen before it is centred there: it was sized for
        // the screen at the origin, which need not be the primary one.
        const int screen = primaryScreen();
        m_primaryWindow->adjustMinimumSizeHintOnScreen(screen);
        m_primaryWindow->move(defaultPosition(m_primaryWindow, screen));
    }
    fillPrimaryWindow();
    // Both types point at the primary window, so a full-screen request for the sharing toolbar
    // finds it too. This also replaces the secondary window entered by multi-screen mode before
    // that window is dropped.
    m_windows.insert(kMainWindowSharing, m_primaryWindow.data());
    m_windows.insert(kMainWindowPrimary, m_primaryWindow.data());
    m_primaryWindow->updateAllGeometry(nullptr);
    m_primaryWindow->show();
    m_primaryWindow->setFocus();
    // Coming from multi-screen mode. The member lists are handed to the primary window first,
    // because Qt destroys child widgets together with their parent.
    if (m_secondaryWindow) {
        if (auto* members = inMeeting<ITMeetingMemberListUIMgr>())
            members->setWindowParent(m_primaryWindow);
        if (auto* members = inMeeting<ITLargeMemberListUIMgr>())
            members->setWindowParent(m_primaryWindow);
        m_secondaryWindow->hide();
        m_secondaryWindow->deleteLater();
        // deleteLater leaves the guarded pointer set until the event loop runs. Clearing it now
        // keeps forEachWindow off the dying window and lets a quick return to multi-screen mode
        // create a fresh one.
        m_secondaryWindow = nullptr;
    }
    registerWindow(m_primaryWindow,
                   {TRoomWindowNames::kWindowPrimaryMain, TRoomWindowNames::kWindowVideoMain,
                    TRoomWindowNames::kWindowSharingMain});
}

// Uses the window's current size, so adjustMinimumSizeHintOnScreen has to run before it. A 1000 by
// 600 window on an available area of 1920 by 1040 at the origin gets its centre at (959, 519) and
// its top left at (460, 220).
QPoint TMainWindowUIMgr::defaultPosition(Window* window, int screen) {
    QRect geometry = window->geometry();
    geometry.moveCenter(ScreenInfo::availableGeometry(screen).center());
    return geometry.topLeft();
}

void TMainWindowUIMgr::showMultiScreenModeWindows() {
    // Checked again here because the screen-count and settings slots call this method directly,
    // and the permission may have changed since they were connected.
    if (!multiScreenAllowed()) {
        HALLA_INFO << "is not support multi screen, switch to signle window show";
        showSingleScreenModeWindow();
        return;
    }
    setDisplayMode(kDisplayMultiScreen);
    if (!m_primaryWindow)
        m_primaryWindow = createWindow();
    if (!m_secondaryWindow)
        m_secondaryWindow = createWindow();
    fillPrimaryWindow();
    fillSecondaryWindow();
    // The sharing type moves from the primary window to the secondary; insert replaces the entry
    // left by single-screen mode.
    m_windows.insert(kMainWindowSharing, m_secondaryWindow.data());
    m_windows.insert(kMainWindowPrimary, m_primaryWindow.data());
    const int screens[] = {primaryScreen(), secondaryScreen()};
    Window* windows[] = {m_primaryWindow, m_secondaryWindow};
    // Unlike single-screen mode, windows that already existed are moved as well, since each has to
    // stand on its own screen. The size is fitted before the position is computed because centring
    // depends on it.
    for (int i = 0; i < 2; ++i) {
        windows[i]->adjustMinimumSizeHintOnScreen(screens[i]);
        windows[i]->move(defaultPosition(windows[i], screens[i]));
        windows[i]->updateAllGeometry(nullptr);
        windows[i]->show();
    }
    m_primaryWindow->setFocus();
    registerWindow(m_primaryWindow,
                   {TRoomWindowNames::kWindowPrimaryMain, TRoomWindowNames::kWindowVideoMain,
                    TRoomWindowNames::kWindowSharingMain});
    // Registered after the primary, so that for the sharing name, which is in both lists, the
    // secondary window is the last one given.
    registerWindow(m_secondaryWindow,
                   {TRoomWindowNames::kWindowSecondaryMain, TRoomWindowNames::kWindowSharingMain});
}

// The plain numbers are cast to the window names of both the dialog and the tooltip manager, so
// the two enumerations have to agree with TRoomWindowNames in their values.
void TMainWindowUIMgr::registerWindow(Window* window, const QVector<int>& names) {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    for (int name : names) {
        if (dialogs)
            dialogs->addWindow(window, static_cast<ITDialogUIMgr::WindowName>(name));
        if (tooltips)
            tooltips->addWindow(window, static_cast<ITTooltipUIMgr::WindowName>(name));
    }
}

// A mode that is already set is not announced again. The member is changed before the signal, so a
// directly connected receiver that asks for the mode gets the new one.
void TMainWindowUIMgr::setDisplayMode(DisplayMode mode) {
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    emit multiScreenChanged(mode == kDisplayMultiScreen);
    if (auto* sharing = inMeeting<ITNormalSharingUIMgr>())
        sharing->setMultiScreenMode(mode == kDisplayMultiScreen);
    if (auto* layout = inMeeting<ITRoomLayoutMgr>())
        layout->setMultiScreenMode(mode == kDisplayMultiScreen);
}

// Runs at each show and at each room mode change, so it has to be repeatable on a filled window.
// The managers are optional: a missing one leaves its slot as it was, or passes null for the
// content and chat views.
void TMainWindowUIMgr::fillPrimaryWindow() {
    if (!m_primaryWindow)
        return;
    Window* window = m_primaryWindow;
    auto* content = inMeeting<ITRoomContentFrameUIMgr>();
    auto* top = inMeeting<ITTopToolbarUIMgr>();
    auto* bottom = inMeeting<ITBottomToolbarUIMgr>();
    if (auto* record = inMeeting<ITRecordUIMgr>())
        window->setRecordView(record->createView());
    QWidget* video =
        content ? content->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo) : nullptr;
    if (m_displayMode == kDisplayMultiScreen) {
        window->addMainContentView(video);
        if (top)
            window->setTopToolbar(top->createToolbar(ITTopToolbarUIMgr::kTopToolbarVideo));
        if (bottom)
            window->setBottomToolbar(
                bottom->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
        window->switchMainContentView(video);
        // In multi-screen mode the chat sits in the secondary window, so the primary gives it up
        // here; fillSecondaryWindow runs afterwards and takes it.
        window->setInFrameChatView(nullptr);
    } else {
        QWidget* sharing =
            content ? content->getView(ITRoomContentFrameUIMgr::kRoomContentFrameSharing) : nullptr;
        window->addMainContentView(video);
        window->addMainContentView(sharing);
        const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
        const bool shareMode = status && status->roomMode() == ITRoomStatusService::kRoomModeShare;
        // The number is cast to both toolbar types: a sharing room gives 1 for each, any other
        // room 0. Content view, toolbars and chat placement follow the same choice, so they cannot
        // disagree.
        const int type = shareMode ? 1 : 0;
        if (top)
            window->setTopToolbar(
                top->createToolbar(static_cast<ITTopToolbarUIMgr::TopToolbarType>(type)));
        if (bottom)
            window->setBottomToolbar(
                bottom->createToolbar(static_cast<ITBottomToolbarUIMgr::BottomToolbarType>(type)));
        window->switchMainContentView(shareMode ? sharing : video);
        if (bottom)
            bottom->setChatViewInBottomType(
                static_cast<ITBottomToolbarUIMgr::BottomToolbarType>(type));
        auto* chat = inMeeting<ITChatFrameUIMgr>();
        window->setInFrameChatView(chat ? chat->getView() : nullptr);
    }
    if (auto* waiting = inMeeting<ITWaitingViewUIMgr>())
        window->setWaitingView(waiting->createView(ITWaitingViewUIMgr::kWaitViewPrimary));
}

// Always shows the sharing view, whatever the room mode. It returns at once in single-screen mode,
// where there is no secondary window, so onRoomModeChanged can call it unconditionally.
void TMainWindowUIMgr::fillSecondaryWindow() {
    if (!m_secondaryWindow)
        return;
    Window* window = m_secondaryWindow;
    auto* content = inMeeting<ITRoomContentFrameUIMgr>();
    auto* bottom = inMeeting<ITBottomToolbarUIMgr>();
    if (auto* top = inMeeting<ITTopToolbarUIMgr>())
        window->setTopToolbar(top->createToolbar(ITTopToolbarUIMgr::kTopToolbarSharing));
    if (content) {
        QWidget* sharing = content->getView(ITRoomContentFrameUIMgr::kRoomContentFrameSharing);
        window->addMainContentView(sharing);
        window->switchMainContentView(sharing);
    }
    if (bottom)
        window->setBottomToolbar(
            bottom->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
    if (auto* record = inMeeting<ITRecordUIMgr>())
        window->setRecordView(record->createView());
    if (auto* chat = inMeeting<ITChatFrameUIMgr>())
        window->setInFrameChatView(chat->getView());
    if (auto* waiting = inMeeting<ITWaitingViewUIMgr>())
        window->setWaitingView(waiting->createView(ITWaitingViewUIMgr::kWaitViewSecondary));
    if (bottom)
        bottom->setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarSharing);
}

void TMainWindowUIMgr::updateWindowTitle() {
    const QString title = m_windowTitle;
    forEachWindow([&title](Window* window) { window->setTitleBarText(title); });
}

// The arguments are not used: fillPrimaryWindow asks the status service for the mode itself. The
// primary goes first because it releases the chat that the secondary then takes.
void TMainWindowUIMgr::onRoomModeChanged(ITRoomStatusService::RoomMode, bool) {
    fillPrimaryWindow();
    fillSecondaryWindow();
}

void TMainWindowUIMgr::onCloseMainWindowRequest() {
    // Loops over the addresses of the members, not copies, so that the members themselves end up
    // null. The windows are deleted at once and not later, so they are gone before the room
    // service is taken down below.
    for (QPointer<Window>* slot : {&m_primaryWindow, &m_secondaryWindow}) {
        if (*slot) {
            (*slot)->hide();
            delete slot->data();
        }
        *slot = nullptr;
    }
    // Set directly and not through setDisplayMode, so the closing room's managers are not told and
    // nothing is emitted. The next room opening in multi-screen mode then counts as a change and
    // is announced.
    m_displayMode = kDisplaySingleScreen;
    m_linkDownShown = false;
    KivoCoreService::instance()->uninitRoomService();
}

void TMainWindowUIMgr::onSetBottomToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    forEachWindow([mode](Window* window) { window->setBottomToolBarHiddenMode(mode); });
}

void TMainWindowUIMgr::onSetTopToolbarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    forEachWindow([mode](Window* window) { window->setTopToolBarHiddenMode(mode); });
}

// Only a click on the title's text copies the room id; a click elsewhere on the bar is ignored.
void TMainWindowUIMgr::onTitleClicked(bool clickedInText) {
    if (!clickedInText)
        return;
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        QGuiApplication::clipboard()->setText(entrance->roomConfig().roomId);
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(KivoWordings::m_copy_succeeded, false);
}

// Closes nothing itself but asks the user first. The windows go when the room dialogs emit
// closeMainWindowRequest.
void TMainWindowUIMgr::onTitleCloseButtonClicked() {
    if (auto* dialogs = inMeeting<ITRoomDialogUIMgr>())
        dialogs->showLeaveRoomDialog(TRoomWindowNames::kWindowPrimaryMain, {});
}

// Used for the user's retry and for the automatic one after a lost room. If both asked, the unique
// connection still delivers one result once.
void TMainWindowUIMgr::listenToReAttend() {
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITRoomEntranceService"),
                             SIGNAL(reAttendResult(int, QVariant)), this,
                             SLOT(onReAttendResult(int, QVariant)), Qt::UniqueConnection);
}

void TMainWindowUIMgr::onRetryRequested() {
    // Connected before the attend is started, so a result emitted during the call itself is not
    // missed.
    listenToReAttend();
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        entrance->reAttend();
}

// A retry that failed leaves no room behind: the windows close, and the
// host program, told of the failed join, says why over its own window.
void TMainWindowUIMgr::onReAttendResult(int code, const QVariant&) {
    // One result is awaited per request. Disconnecting first, on success as well, keeps the result
    // of an unrelated later attend from closing the windows.
    context_helper::tdisconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITRoomEntranceService"),
        SIGNAL(reAttendResult(int, QVariant)), this, SLOT(onReAttendResult(int, QVariant)));
    if (code == 0)
        return;
    HALLA_WARNING << "the retry failed, code:" << code;
    onCloseMainWindowRequest();
}

void TMainWindowUIMgr::toggleFullScreen(ITMainWindowUIMgr::MainWindowType target,
                                        bool fullScreen,
                                        int animation) {
    auto* window = qobject_cast<Window*>(m_windows.value(target).data());
    if (!window)
        return;
    // Leaving full screen clears just that bit and asks for activation; a maximised bit that is
    // set stays, so such a window goes back to maximised.
    if (fullScreen)
        kivo_window_states::setWindowStates(window, window->windowState() ^ Qt::WindowFullScreen);
    else
        kivo_window_states::setWindowStates(
            window, (window->windowState() & ~Qt::WindowFullScreen) | Qt::WindowActive);
    window->updateDisplayMode(fullScreen, static_cast<Window::AnimalType>(animation));
}

// A sharing toolbar acts on the window entered for sharing, any other on the primary one. In
// single-screen mode both are the same window, and the type then still decides how the bars
// behave.
void TMainWindowUIMgr::onToggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType type,
                                                 bool fullScreen) {
    const bool sharing = type == ITTopToolbarUIMgr::kTopToolbarSharing;
    toggleFullScreen(sharing ? kMainWindowSharing : kMainWindowPrimary, fullScreen,
                     sharing ? Window::kAnimalFloatingBars : Window::kAnimalTopBarDocked);
}

void TMainWindowUIMgr::onToggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type,
                                                 bool fullScreen) {
    const bool sharing = type == ITBottomToolbarUIMgr::kBottomToolbarSharing;
    toggleFullScreen(sharing ? kMainWindowSharing : kMainWindowPrimary, fullScreen,
                     sharing ? Window::kAnimalFloatingBars : Window::kAnimalTopBarDocked);
    // The request came from the bottom toolbar, so the top one has to be told to match. The type
    // is carried over by number, which relies on both enumerations using the same values.
    if (auto* top = inMeeting<ITTopToolbarUIMgr>())
        top->setFullScreen(static_cast<ITTopToolbarUIMgr::TopToolbarType>(int(type)), fullScreen);
}

// Keeps the toolbars and bars in step when the window's state changes by whatever route, not just
// through a toolbar button. Notices sent before the change took effect are ignored.
void TMainWindowUIMgr::onWindowStateChanged(bool isNormal, bool postChanged) {
    if (!postChanged)
        return;
    // sender() is set only while the slot runs for a signal. Called directly it is null, and the
    // method then returns without touching a window.
    Window* window = nullptr;
    if (sender() == m_primaryWindow.data())
        window = m_primaryWindow;
    else if (sender() == m_secondaryWindow.data())
        window = m_secondaryWindow;
    if (!window)
        return;
    auto* content = inMeeting<ITRoomContentFrameUIMgr>();
    QWidget* video =
        content ? content->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo) : nullptr;
    // The view on show decides, not which window it is, because in single-screen mode the primary
    // window may be showing the sharing view. Without a video view the window is treated as
    // sharing.
    const bool showsVideo = video && window->currentMainContentView() == video;
    if (auto* top = inMeeting<ITTopToolbarUIMgr>())
        top->setFullScreen(showsVideo ? ITTopToolbarUIMgr::kTopToolbarVideo
                                      : ITTopToolbarUIMgr::kTopToolbarSharing,
                           !isNormal);
    window->updateDisplayMode(
        !isNormal, showsVideo ? Window::kAnimalTopBarDocked : Window::kAnimalFloatingBars);
}

void TMainWindowUIMgr::onMainWindowVisibleRequest(bool visible) {
    forEachWindow([visible](Window* window) {
        if (!visible) {
            // Only a window that stands somewhere of its own comes back there.
            const bool placed = window->isVisible() &&
                                !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
            // A maximised, full-screen or invisible window stores an invalid value, which makes
            // the later show skip the placement and call plain show. A normal window at (100, 80)
            // sized 800 by 600 stores just that rectangle.
            window->setProperty(kPlaceWhileHidden, placed ? QVariant(window->geometry()) : QVariant());
            window->setProperty(kOnScreenWhileHidden, kivo_window_states::isOnScreen(window));
            window->hide();
            return;
        }
        const QVariant place = window->property(kPlaceWhileHidden);
        // Read first and then dropped, so a place saved for this hide cannot be applied again by a
        // later show; setting an invalid value removes a dynamic property.
        window->setProperty(kPlaceWhileHidden, QVariant());
        // A window that stood on the screen comes back on it, whatever
        // minimise the toolkit still remembers.
        if (window->property(kOnScreenWhileHidden).toBool()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            kivo_window_states::startNormal(window);
        }
        window->setProperty(kOnScreenWhileHidden, QVariant());
        // The saved place is applied only if the window is still hidden at this point; one that is
        // already showing is left where it is.
        if (place.isValid() && window->isHidden())
            kivo_window_place::showAt(window, place.toRect());
        else
            window->show();
    });
    // While the main windows are hidden, closing some other window could make it the last one
    // closed and end the application. Quitting is allowed again once they are back.
    QGuiApplication::setQuitOnLastWindowClosed(visible);
}

void TMainWindowUIMgr::onScreenCountChanged(int count) {
    const KivoSettingsModel* model = settingsModel();
    const bool selected = model && model->isMultiScreenSelected();
    // Acts if the user selected multi-screen mode, or if that mode is on and its second screen has
    // gone. Going from 2 screens to 1 in multi-screen mode gives single; from 1 to 2 with the
    // setting gives multi; from 1 to 2 without it changes nothing.
    const bool apply = selected || (count <= 1 && m_displayMode == kDisplayMultiScreen);
    HALLA_INFO << "screen count changed:" << count
               << ", current multi screen mode: " << isMultiScreen() << ", is multi screen "
               << selected;
    if (!apply)
        return;
    HALLA_INFO << "auto apply, multi screen mode:" << (count > 1);
    if (count > 1)
        showMultiScreenModeWindows();
    else
        showSingleScreenModeWindow();
}

// Index 0 means one window, any other index two. With one screen attached, index 1 is refused and
// the present windows stay, while index 0 is still carried out.
void TMainWindowUIMgr::onSettingsScreenModeSelChanged(int index) {
    const int count = ScreenInfo::screenCount();
    if (count == 1 && index != 0) {
        HALLA_INFO << "screen count == " << count << ", but index == " << index
                   << ", invalid request";
        return;
    }
    if (index != 0)
        showMultiScreenModeWindows();
    else
        showSingleScreenModeWindow();
}

// The new mode does not matter here: the geometry is recomputed either way. It runs queued, so
// windows closed in the meantime are simply skipped.
void TMainWindowUIMgr::onMultiScreenChanged(bool) {
    HALLA_INFO << "ENTRY";
    forEachWindow([](Window* window) { window->updateAllGeometry(nullptr); });
}

void TMainWindowUIMgr::switchPositionOfMultiScreenWindow() {
    if (!m_primaryWindow || !m_secondaryWindow)
        return;
    // Both windows leave full screen before they are moved. The top-toolbar overload does not
    // update the toolbar's own state, as the bottom one does, so that is done here separately.
    for (auto type : {ITTopToolbarUIMgr::kTopToolbarVideo, ITTopToolbarUIMgr::kTopToolbarSharing}) {
        onToggleFullScreenRequest(type, false);
        if (auto* top = inMeeting<ITTopToolbarUIMgr>())
            top->setFullScreen(type, false);
    }
    emit multiScreenWindowSwitchRequest();
}

void TMainWindowUIMgr::onMultiScreenWindowSwitchResponse() {
    // Checked again because this runs later than the request, and a close or a switch to
    // single-screen mode may have come in between.
    if (!m_primaryWindow || !m_secondaryWindow)
        return;
    const int primary = primaryScreen();
    const int secondary = secondaryScreen();
    // The current side is read from the window's position rather than remembered. With screens 0
    // and 1, a primary window on screen 0 gives the targets 1 and 0; at the next switch it is
    // found on screen 1 and the targets are 0 and 1 again.
    const bool primaryOnPrimary =
        ScreenInfo::availableGeometry(primary).contains(m_primaryWindow->pos());
    const int targets[] = {primaryOnPrimary ? secondary : primary,
                           primaryOnPrimary ? primary : secondary};
    // Guarded copies, since the timer callback below uses them after a pause in which a window may
    // be deleted or the members replaced.
    QPointer<Window> windows[] = {m_primaryWindow, m_secondaryWindow};
    QPoint positions[2];
    for (int i = 0; i < 2; ++i) {
        windows[i]->adjustMinimumSizeHintOnScreen(targets[i]);
        // Computed after the fit to the target screen, because a changed size also changes the
        // centred position.
        positions[i] = defaultPosition(windows[i], targets[i]);
    }
    // Both windows are hidden during the pause, and closing another window then must not end the
    // application. The earlier value is kept so that the callback puts back what was set, not
    // simply true.
    const bool quitOnLastClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    for (int i = 0; i < 2; ++i) {
        windows[i]->hide();
        windows[i]->move(positions[i]);
    }
    // The window system may still report a window's earlier placement while
    // it is hidden (a geometry change queued before the hide), which moves
    // the hidden widget back: each is placed again right before it shows.
    QTimer::singleShot(m_swapPauseMs, this,
                       [windows, positions, targets, quitOnLastClosed] {
                           for (int i = 0; i < 2; ++i) {
                               // A window destroyed during the pause is skipped; the other one is
                               // still shown, and the quit setting is restored after the loop in
                               // either case.
                               if (!windows[i])
                                   continue;
                               windows[i]->move(positions[i]);
                               windows[i]->updateAllGeometryOnScreen(targets[i]);
                               windows[i]->show();
                           }
                           QGuiApplication::setQuitOnLastWindowClosed(quitOnLastClosed);
                       });
}

}  // namespace sorvel::global::mgr
