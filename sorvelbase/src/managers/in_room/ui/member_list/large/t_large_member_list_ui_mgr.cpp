/*
 * Runs the floating member-list window of the large class: it builds the window when a room is
 * entered, shows, moves or embeds it on request, and keeps its title, search offer and chat switch
 * in step with the services. The manager takes room events and outside calls, while its private
 * part holds the widgets, the menu and the list handler whose model the list shows. User actions
 * travel from the list widget's signals to the handler, and the handler's signals come back to
 * switch pages and to check the hover bar and menu. On entering, the view is built and the handler
 * filled before anything is connected, then each service's present value is applied before its
 * changes are followed. Hiding the window emits closeButtonClicked, so that the buttons which
 * opened it can follow.
 */
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kWindowWidth = 380;
constexpr int kWindowHeight = 468;
constexpr int kTitleHeight = 34;
constexpr int kCloseButtonSize = 30;
const QPoint kBestOffset(40, 140);
// These flags make the window a free-standing tool window. They are needed again in showWindowAt,
// because giving the window a parent takes its window type away.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

void registerType() {
    qRegisterMetaType<TLargeMemberListUIMgr*>();
}

ITMemberListService* memberService() {
    return context_helper::servicesInstance<ITMemberListService>();
}

// Null when there is no member service or it has no current member yet; callers have to cope with
// both.
TMemberModelSharedPointer localUser() {
    ITMemberListService* members = memberService();
    return members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
}

// The assistant host counts as managing here. An unknown member does not, so the plain attendee
// caption is used until the local user is known.
bool isManaging(const TMemberModelSharedPointer& member) {
    if (member.isNull())
        return false;
    const TMemberRole role = member->role();
    return role == kMemberRoleHost || role == kMemberRoleAdmin || role == kMemberRoleAssistantHost;
}

}  // namespace

void TLargeMemberListUIMgrPrivate::tipOnAllMainWindows(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

// Runs registerType when the application object is constructed, so the pointer type is known to
// the meta-type system before any room is entered.
Q_COREAPP_STARTUP_FUNCTION(registerType)

// ---- manager ----

TLargeMemberListUIMgr::TLargeMemberListUIMgr() : TLargeMemberListUIMgr(nullptr) {}

TLargeMemberListUIMgr::TLargeMemberListUIMgr(QObject* parent)
    : QObject(parent),
      d_ptr(new TLargeMemberListUIMgrPrivate(this)),
      m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
    // A break the room comes back from leaves the list as the user had it.
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
            hideWindow();
    };
    m_capture->roomReconnectHandler = [](TInRoomEvent*) {};
}

TLargeMemberListUIMgr::~TLargeMemberListUIMgr() = default;

// May run again for a later room on the same manager. Three things keep each signal connected
// once: buildView returns early while the window exists, the connections here are unique, and
// connectChatControl drops its old one first. A failed entry leaves everything untouched, so there
// may be no window at all afterwards.
void TLargeMemberListUIMgr::onEnterRoom(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    TLargeMemberListUIMgrPrivate* d = d_ptr.data();
    d->buildView();
    // Has to come after buildView, which creates the list widget used below, and before the model
    // is attached, so the list gets a model that is already filled.
    d->handler.init();
    KivoLargeMemberListHoverView* hover = d->listWidget->hoverView();
    connect(hover->permissionBtn(), &QAbstractButton::clicked, &d->handler,
            &TLargeMemberListHandler::onPermissionTrigger, Qt::UniqueConnection);
    connect(hover->microphoneBtn(), &QAbstractButton::clicked, &d->handler,
            &TLargeMemberListHandler::onMicrophoneTrigger, Qt::UniqueConnection);
    connect(&d->handler, &TLargeMemberListHandler::searchFinished, d,
            &TLargeMemberListUIMgrPrivate::onSearchFinished, Qt::UniqueConnection);
    connect(&d->handler, &TLargeMemberListHandler::dataChanged, d,
            &TLargeMemberListUIMgrPrivate::onDataChanged, Qt::UniqueConnection);
    const QPointer<KivoLargeMemberListModel> model = d->handler.model();
    d->listWidget->attachListModel(model);
    // A cut list ends with a tip row that is no real member; the view is told its id so it can
    // tell that row from the others.
    if (!model.isNull())
        d->listWidget->setTipMemberID(model->getTipMemberID());
    d->connectChatControl();

    // What a finished load sets (the local user, the search offer) is set
    // now as well: the list may have loaded already.
    ITMemberListService* members = memberService();
    d->onServiceInitFinished(true, false);

    const auto services = TContextEngine::kContextTypeServices;
    // The signal reports later changes only, so the present count is applied by hand first. Chat
    // permission and class status below follow the same pattern, with a missing service read as
    // count 0, chat not allowed and class not started.
    d->onCountChanged(members != nullptr ? members->memberCount() : 0);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(memberCountChanged(uint)), d, SLOT(onCountChanged(uint)),
                             Qt::UniqueConnection);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), d,
                             SLOT(onServiceInitFinished(bool, bool)), Qt::UniqueConnection);

    auto* roomStatus = context_helper::servicesInstance<ITRoomStatusService>();
    d->onChatAllowedStatusChanged(roomStatus != nullptr && roomStatus->isAllowChat(), false);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(chatAllowedStatusChanged(bool, bool)), d,
                             SLOT(onChatAllowedStatusChanged(bool, bool)), Qt::UniqueConnection);

    auto* largeStatus = context_helper::servicesInstance<ITLargeRoomStatusService>();
    d->onLargeRoomStatusChanged(largeStatus != nullptr ? largeStatus->roomStatus()
                                                       : ITRoomStatusService::kRoomStatusNotStarted,
                                false);
    context_helper::tconnect(
        services, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
        SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), d,
        SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
        Qt::UniqueConnection);
}

QWidget* TLargeMemberListUIMgr::window() const {
    return d_ptr->window;
}

// Showing places the window anew at a fixed offset from the chosen screen's top left corner,
// wherever the user had dragged it. On a second screen whose geometry starts at (1920, 0) it lands
// at (1960, 140). Without a screen given, the primary one is used; without that either, the window
// stays where it is. Hiding here emits closeButtonClicked even if the window was hidden already,
// unlike hideWindow.
void TLargeMemberListUIMgr::showWindow(bool show, QScreen* screen) {
    KivoWindow* window = d_ptr->window;
    if (window == nullptr)
        return;
    if (!show) {
        window->setDragable(false);
        window->hide();
        emit closeButtonClicked();
        return;
    }
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    showWindowAt(screen != nullptr ? screen->geometry().topLeft() + kBestOffset : window->pos());
}

void TLargeMemberListUIMgr::showWindowAt(const QPoint& topLeft) {
    KivoWindow* window = d_ptr->window;
    if (window == nullptr)
        return;
    // Takes the window back out of a parent set through setWindowParent. The flags must be passed
    // along to make it a tool window again, and since setParent hides a widget, the show below is
    // needed even if it was visible inside the parent.
    if (window->parentWidget() != nullptr)
        window->setParent(nullptr, kWindowFlags);
    window->setDragable(true);
    window->move(topLeft);
    window->show();
    window->raise();
}

void TLargeMemberListUIMgr::hideWindow() {
    // The early return keeps closeButtonClicked from being emitted for a window that is not on
    // screen, for example when a disconnect comes while the list is closed.
    if (d_ptr->window.isNull() || !d_ptr->window->isVisible())
        return;
    d_ptr->window->hide();
    // The tool buttons that opened it follow it, as after its close button.
    emit closeButtonClicked();
}

// Embeds the window in another widget. QWidget::setParent drops the window type and hides the
// widget, so the caller has to show it again; showWindowAt undoes the embedding.
void TLargeMemberListUIMgr::setWindowParent(QWidget* parent) {
    if (!d_ptr->window.isNull())
        d_ptr->window->setParent(parent);
}

// Gives the member in the hover bar's current row, looked up in the model at the time of the call.
// The pointer is null when there is no list, no model or no valid row, so callers must check it.
QSharedPointer<TMemberModel> TLargeMemberListUIMgr::getHoverMember() const {
    KivoLargeMemberListWidget* list = d_ptr->listWidget;
    KivoLargeMemberListHoverView* hover = list != nullptr ? list->hoverView() : nullptr;
    const QPointer<KivoLargeMemberListModel> model = d_ptr->handler.model();
    if (hover == nullptr || model.isNull() || !hover->currentIndex().isValid())
        return {};
    return model->memberAt(hover->currentIndex());
}

QWidget* TLargeMemberListUIMgr::hoverWindow() const {
    return d_ptr->listWidget != nullptr ? d_ptr->listWidget->hoverView() : nullptr;
}

// ---- private part ----

TLargeMemberListUIMgrPrivate::TLargeMemberListUIMgrPrivate(TLargeMemberListUIMgr* manager)
    : q_ptr(manager) {}

// The window is created without a parent, so nothing else is sure to delete it. deleteLater lets
// an event of the window or menu that is still being handled finish first. If the window went with
// a parent set through setWindowParent, the QPointer is null and nothing is deleted twice.
TLargeMemberListUIMgrPrivate::~TLargeMemberListUIMgrPrivate() {
    handler.uninit();
    if (repaintTimer != nullptr)
        repaintTimer->stop();
    if (!memberMenu.isNull())
        memberMenu->deleteLater();
    if (!window.isNull())
        window->deleteLater();
}

// Builds the widgets once. The early return also protects the connections made below without
// Qt::UniqueConnection, which would double on a second pass. If the window was destroyed along
// with a parent, the pointer is null and the next entry builds a new one.
void TLargeMemberListUIMgrPrivate::buildView() {
    if (!window.isNull())
        return;
    window = new KivoWindow(QStringLiteral("member_list"), 0, nullptr, 1);
    window->setMovable(false);
    window->setWindowFlags(kWindowFlags);
    window->setFixedSize(kWindowWidth, kWindowHeight);
    window->setTitleBarHeight(0);
    connect(window.data(), &KivoWindow::showRequest, this, &TLargeMemberListUIMgrPrivate::onViewShow,
            Qt::UniqueConnection);
    connect(window.data(), &KivoWindow::showRequest, this,
            &TLargeMemberListUIMgrPrivate::onViewHidden, Qt::UniqueConnection);

    auto* container = new QWidget(window->centralWidget());
    container->setObjectName(QStringLiteral("main_container"));
    listWidget = new KivoLargeMemberListWidget(container);
    listWidget->attachCurrentMember(localUser());
    connect(listWidget.data(), &KivoLargeMemberListWidget::visibleStateChanged, this,
            &TLargeMemberListUIMgrPrivate::onListViewVisibleStateChanged);
    connect(listWidget.data(), &KivoLargeMemberListWidget::searchRequest, this,
            &TLargeMemberListUIMgrPrivate::onSearchRequest);
    connect(listWidget.data(), &KivoLargeMemberListWidget::searchClear, this,
            &TLargeMemberListUIMgrPrivate::onSearchClear);

    auto* titleBar = new QWidget(container);
    titleBar->setObjectName(QStringLiteral("title_container"));
    titleBar->setFixedHeight(kTitleHeight);
    auto* close = new KivoToolButton(QStringLiteral("close_button"), titleBar);
    close->setObjectName(QStringLiteral("close_button"));
    close->setIconName(QString::fromLatin1(Theme::Icon::kShareThumbnailWindowClose));
    close->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    TLargeMemberListUIMgr* manager = q_ptr;
    // Besides hiding the window, the signal tells the buttons that opened the list to switch off.
    // The connection has this object as its context, so it ends with it even though the window is
    // deleted later.
    connect(close, &QAbstractButton::clicked, this, [this, manager] {
        if (!window.isNull())
            window->hide();
        emit manager->closeButtonClicked();
    });
    auto* title = new QLabel(titleBar);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    // The count is not known here, so the managing caption gets an empty place for it. onEnterRoom
    // soon replaces the text through onCountChanged.
    title->setText(isManaging(localUser()) ? KivoWordings::m_manage_attendee_p.arg(QString())
                                           : KivoWordings::m_attendee);
    window->setWindowTitle(title->text());
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    // An empty strip as wide as the close button balances it on the other side. Of the 380 px, 30
    // go to each end, and the title is centred in the 320 between, which is the middle of the
    // window.
    titleLayout->addSpacing(kCloseButtonSize);
    titleLayout->addStretch();
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    titleLayout->addWidget(close);

    window->hide();

    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    auto* line = new QLabel(container);
    line->setObjectName(QStringLiteral("line"));
    // Across the window: a wider line would widen the list beyond it.
    line->setFixedHeight(1);
    layout->addWidget(line);
    layout->addWidget(listWidget);

    updateView();

    auto* central = new QHBoxLayout(window->centralWidget());
    central->setSpacing(0);
    central->setContentsMargins(0, 0, 0, 0);
    central->addWidget(container);

    connect(listWidget.data(), &KivoLargeMemberListWidget::menuRequest, this,
            &TLargeMemberListUIMgrPrivate::onMenuRequest);
    connect(listWidget.data(), &KivoLargeMemberListWidget::hoverViewMouseLeave, this,
            &TLargeMemberListUIMgrPrivate::onHoverViewMouseLeave);
    // Registers the list as a place for tooltips under its own window kind.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(listWidget.data(), ITTooltipUIMgr::kWindowMemberList);
    sorvel_style::applyThemeSheet(window, QStringLiteral("large_member_list"));
}

// Starts a steady repaint of the list. A repeated call reuses the timer and first cuts its
// connection to this object; otherwise each call would add one more repaint per tick. The timer
// also runs while the window is hidden, where QWidget::update does nothing.
void TLargeMemberListUIMgrPrivate::updateView() {
    if (repaintTimer != nullptr) {
        repaintTimer->stop();
        repaintTimer->disconnect(this);
    } else {
        repaintTimer = new QTimer(this);
    }
    repaintTimer->setInterval(TLargeMemberListUIMgr::kRepaintMs);
    repaintTimer->setSingleShot(false);
    connect(repaintTimer, &QTimer::timeout, this, [this] {
        if (!listWidget.isNull())
            listWidget->update();
    });
    repaintTimer->start();
}

void TLargeMemberListUIMgrPrivate::updateViewTitle() {
    if (window.isNull())
        return;
    // Found by the object name given in buildView; if the two names differ, the title silently
    // stops following the count.
    auto* title = window->findChild<QLabel*>(QStringLiteral("title_label"));
    if (title == nullptr)
        return;
    ITMemberListService* members = memberService();
    // With 35 members a managing user gets 35 put into the caption's own placeholder, and others
    // get the attendee caption followed by (35). In the second form arg applies only to the
    // bracket literal, not to the caption before it.
    const QString count = QString::number(members != nullptr ? members->memberCount() : 0);
    // The managing caption carries its own place for the count.
    title->setText(isManaging(localUser())
                       ? KivoWordings::m_manage_attendee_p.arg(count)
                       : KivoWordings::m_attendee + QStringLiteral("(%1)").arg(count));
    // A free window is named by its caption in the window list.
    window->setWindowTitle(title->text());
}

void TLargeMemberListUIMgrPrivate::connectChatControl() {
    if (listWidget.isNull() || listWidget->chatControlButton() == nullptr)
        return;
    KivoToolButton* button = listWidget->chatControlButton();
    // A lambda cannot be connected with Qt::UniqueConnection, so the old connection is removed by
    // hand. This drops everything from the button to this object, so any further connection
    // between them must be made after this line.
    disconnect(button, nullptr, this, nullptr);
    connect(button, &QAbstractButton::clicked, this, [](bool checked) {
        auto* status = context_helper::servicesInstance<ITRoomStatusService>();
        if (status == nullptr)
            return;
        // clicked carries the state after the click: a switch that was off arrives as true and
        // asks for kChatAllowed.
        status->updateRoomStatus(ITRoomStatusService::kStatusAllowChat,
                                 checked ? ITRoomStatusService::kChatAllowed
                                         : ITRoomStatusService::kChatNotAllowed,
                                 nullptr, {}, {});
    });
}

void TLargeMemberListUIMgrPrivate::onChatAllowedStatusChanged(bool isAllowed, bool) {
    if (listWidget.isNull() || listWidget->chatControlButton() == nullptr)
        return;
    KivoToolButton* button = listWidget->chatControlButton();
    // setChecked emits toggled but not clicked, so showing the service's state does not send a new
    // request back to it.
    button->setChecked(isAllowed);
    // The checked switch says what holds; the forbid wording is a notice
    // about another member and needs a name, so it is not a caption.
    button->setText(isAllowed ? KivoWordings::m_live_member_list_allow_audience_chat_already
                              : KivoWordings::m_live_member_list_allow_audience_chat);
}

void TLargeMemberListUIMgrPrivate::onCountChanged(unsigned int count) {
    HALLA_INFO << "member list count:" << count;
    // The count argument is only logged; the title asks the service itself, so it can be refreshed
    // the same way on a role change.
    updateViewTitle();
}

void TLargeMemberListUIMgrPrivate::onCurrentMemberRoleChanged(TMemberModelSharedPointer,
                                                              TMemberRole role) {
    updateViewTitle();
    if (listWidget.isNull())
        return;
    listWidget->onCurrentUserRoleChanged(role);
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    // Whether user info is displayed depends on the role too, so it is worked out again here. A
    // user who stops being host before the class is in progress loses the display at once.
    onLargeRoomStatusChanged(
        status != nullptr ? status->roomStatus() : ITRoomStatusService::kRoomStatusNotStarted,
        false);
}

// The arguments are not read; status and role are asked for afresh, so a status signal and a role
// change lead to the same result. Once the class is in progress user info is on for everyone;
// before or after that only a host has it.
void TLargeMemberListUIMgrPrivate::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus,
                                                            bool) {
    if (listWidget.isNull())
        return;
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    const bool begun =
        status != nullptr && status->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
    const TMemberModelSharedPointer self = localUser();
    listWidget->enableDisplayUserInfo(begun ||
                                      (!self.isNull() && self->role() == kMemberRoleHost));
}

// Binds this object to the current local member. The service may hand out a new member object, for
// example after a fresh load, so the old one is disconnected first; otherwise its changes would go
// on raising tips. The same object again, or none, changes nothing. The kept shared pointer holds
// the followed object alive until it is replaced.
void TLargeMemberListUIMgrPrivate::followLocalUser() {
    const TMemberModelSharedPointer self = localUser();
    if (self.isNull() || self == followedUser)
        return;
    if (!followedUser.isNull())
        disconnect(followedUser.data(), nullptr, this, nullptr);
    followedUser = self;
    if (!listWidget.isNull())
        listWidget->attachCurrentMember(self);
    // Applied by hand before connecting, because roleChanged reports only what changes from now
    // on.
    onCurrentMemberRoleChanged(self, self->role());
    connect(self.data(), &TMemberModel::roleChanged, this,
            &TLargeMemberListUIMgrPrivate::onCurrentMemberRoleChanged, Qt::UniqueConnection);
    connect(self.data(), &TMemberModel::shareEnabledChanged, this,
            &TLargeMemberListUIMgrPrivate::onCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
    connect(self.data(), &TMemberModel::microphoneEnabledChanged, this,
            &TLargeMemberListUIMgrPrivate::onCurrentMemberMicrophoneEnabledChanged,
            Qt::UniqueConnection);
}

// Runs on entering the room and after each finished load, and does not read how the load went. The
// right to search is asked for each time, since it can differ then; without an authority manager
// search is off.
void TLargeMemberListUIMgrPrivate::onServiceInitFinished(bool, bool) {
    followLocalUser();
    if (listWidget.isNull())
        return;
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    listWidget->enableMemberSearch(authority != nullptr &&
                                   authority->can(ITAuthorityMgr::kAuthorityLargeMemberSearch));
}

void TLargeMemberListUIMgrPrivate::onCurrentMemberShareEnabledChanged(
    TMemberModelSharedPointer user, bool) {
    // No tip while the service is reading the room's members, as values set by a load are not news
    // to the user. The wording follows the member's present state, not the signal's flag.
    if (user.isNull() || isReadingRoomMembers(memberService()))
        return;
    tipOnAllMainWindows(user->shareEnabled() ? KivoWordings::m_authorization_granted
                                             : KivoWordings::m_authorization_cancelled);
}

void TLargeMemberListUIMgrPrivate::onCurrentMemberMicrophoneEnabledChanged(
    TMemberModelSharedPointer user, bool, QMap<QString, QVariant> extraParams) {
    if (user.isNull() || isReadingRoomMembers(memberService()))
        return;
    // A change that came with a stage change is announced by the stage.
    const QString stageKey = QStringLiteral("0");
    // Only an entry that is present and false silences the tip: an empty map or an entry of true
    // lets it through.
    if (extraParams.contains(stageKey) && !extraParams.value(stageKey).toBool())
        return;
    tipOnAllMainWindows(user->microphoneEnabled() ? KivoWordings::m_turn_on_mic_by_host
                                                  : KivoWordings::m_turn_off_mic_by_host);
}

void TLargeMemberListUIMgrPrivate::onViewShow() {
    handler.enableListSort(true);
}

void TLargeMemberListUIMgrPrivate::onViewHidden() {
    handler.enableListSort(false);
}

void TLargeMemberListUIMgrPrivate::onListViewVisibleStateChanged(bool visible) {
    HALLA_INFO << "visible state:" << visible << ", then "
               << (visible ? "SUSPEND" : "RESUME") << " sort member list";
}

void TLargeMemberListUIMgrPrivate::onSearchRequest(const QString& keyword) {
    handler.searchMember(keyword);
}

// The page changes only when the answer arrives, so until then the user keeps seeing the previous
// one.
void TLargeMemberListUIMgrPrivate::onSearchFinished(bool hasResult) {
    if (listWidget.isNull())
        return;
    listWidget->switchCentralIndex(hasResult ? KivoLargeMemberListWidget::MemberListIndex
                                             : KivoLargeMemberListWidget::SearchEmptyIndex);
}

void TLargeMemberListUIMgrPrivate::onSearchClear() {
    handler.searchMember(QString());
    // Going back to the full list is not a search answer, so onSearchFinished cannot be relied on
    // to leave the empty-result page; it is switched here.
    if (!listWidget.isNull())
        listWidget->switchCentralIndex(KivoLargeMemberListWidget::MemberListIndex);
}

void TLargeMemberListUIMgrPrivate::onHoverViewMouseLeave() {
    // Moving the mouse from the bar into its menu also counts as leaving the bar. The bar stays
    // while the menu is open, and a chosen item hides it afterwards.
    if ((!memberMenu.isNull() && memberMenu->isVisible()) || listWidget.isNull())
        return;
    hideHoverBar();
}

void TLargeMemberListUIMgrPrivate::hideHoverBar() {
    if (listWidget.isNull() || listWidget->hoverView() == nullptr)
        return;
    if (listWidget->hoverView()->isVisible())
        listWidget->hoverView()->hide();
}

void TLargeMemberListUIMgrPrivate::onDataChanged() {
    // The menu goes first and in every case, even if the bar turns out to be still valid, as its
    // items were chosen for the state before the change.
    hideMenu();
    if (listWidget.isNull())
        return;
    KivoLargeMemberListHoverView* hover = listWidget->hoverView();
    if (hover == nullptr || !hover->isVisible())
        return;
    const QPointer<KivoLargeMemberListModel> model = handler.model();
    // After a reset the bar's row may hold another member, or none.
    if (model.isNull() || model->memberAt(hover->currentIndex()).isNull()) {
        hover->hide();
        return;
    }
    // The bar keeps its row, not its member. If it stood on row 12 and that row now holds somebody
    // else, it is refreshed to show that member.
    listWidget->updateHoverView(hover->currentIndex());
}

// Only hides: WA_DeleteOnClose does not act on hide, so the menu object lives on until
// onMenuRequest closes it or the list widget is destroyed.
void TLargeMemberListUIMgrPrivate::hideMenu() {
    if (!memberMenu.isNull() && memberMenu->isVisible())
        memberMenu->hide();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
