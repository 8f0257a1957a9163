/*
 * Builds and runs the meeting's member-list window. The public object passes room events to its
 * private part, which creates the window once and renews its connections on each successful entry.
 * The handler's model feeds the list, and the hover view's current index, looked up in that model,
 * tells which member a click concerns. Signals from the services and the local member update the
 * title, the hover view and the notices. Entry must come first: until then there is no window, and
 * the show calls return at once. Showing ends in a queued step that places the window again.
 */
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/meeting_member_list_lookups.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using meeting_member_list::currentMember;
using meeting_member_list::isManagingRole;
using meeting_member_list::showOnMainWindows;

namespace {

constexpr char kTag[] = "MemberList";
// Added to the screen's top left corner: a screen that starts at (1920, 0) puts the window at
// (1960, 140).
const QPoint kFreeWindowOffset(40, 140);

// Makes the pointer type known to Qt's meta-type system by name at run time. The startup macro
// below runs it when the application object is constructed.
void registerType() {
    qRegisterMetaType<TMeetingMemberListUIMgr*>();
}

// The desktop's own description of the screen (the primary one for null),
// Qt's geometry when it does not know it.
QRect screenGeometry(QScreen* screen) {
    if (screen == nullptr) {
        const int primary = ScreenInfo::primaryScreen();
        // A negative index means the desktop layer reports no primary screen; Qt is asked instead.
        if (primary >= 0)
            return ScreenInfo::geometry(primary);
        screen = QGuiApplication::primaryScreen();
        // With no screen at all the empty rectangle still has its corner at (0, 0), so the window
        // goes to (40, 140).
        return screen != nullptr ? screen->geometry() : QRect();
    }
    // The two descriptions of a screen are matched by name. A screen missing from this list falls
    // through to Qt's geometry.
    for (const ScreenDescription& description : ScreenInfo::screens()) {
        if (description.name == screen->name())
            return description.geometry;
    }
    return screen->geometry();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TMeetingMemberListUIMgr::TMeetingMemberListUIMgr(QObject* parent)
    : QObject(parent),
      d_ptr(new TMeetingMemberListUIMgrPrivate(this)),
      m_capture(new TInRoomEventCapture(this)) {
    TMeetingMemberListUIMgrPrivate* d = d_ptr.data();
    m_capture->enterRoomHandler = [d](TInRoomEvent* event) { d->onEnterRoom(event); };
    // A break the room comes back from leaves the list as the user had it.
    m_capture->roomDisconnectHandler = [this, d](TInRoomEvent* event) {
        // Recorded for temporary and final breaks alike, so that onRoomReconnect() can tell
        // whether the right changed in between.
        d->rememberShareRight();
        if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
            hideWindow();
    };
    m_capture->roomReconnectHandler = [d](TInRoomEvent*) { d->onRoomReconnect(); };
}

TMeetingMemberListUIMgr::~TMeetingMemberListUIMgr() = default;

QWidget* TMeetingMemberListUIMgr::window() const {
    return d_ptr->window;
}

// Hiding through here emits closeButtonClicked even if the window was already hidden, whereas
// hideWindow() stays silent in that case. It also turns off dragging and moving, which
// showWindowAt() turns on again.
void TMeetingMemberListUIMgr::showWindow(bool show, QScreen* screen) {
    KivoWindow* window = d_ptr->window;
    if (window == nullptr)
        return;
    if (!show) {
        window->setDragable(false);
        window->setMovable(false);
        window->hide();
        emit closeButtonClicked();
        return;
    }
    showWindowAt(screenGeometry(screen).topLeft() + kFreeWindowOffset);
}

void TMeetingMemberListUIMgr::showWindowAt(const QPoint& position) {
    KivoWindow* window = d_ptr->window;
    if (window == nullptr)
        return;
    // Takes the window out of any host widget. Changing the parent clears the window type, so the
    // flags must be set after it; setting them leaves the window hidden, hence the show() below.
    window->setParent(nullptr);
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setDragable(true);
    window->setMovable(true);
    window->show();
    window->move(position);
    window->hide();
    // Shown on a later turn, once the window system took the new parent;
    // placed again then, as the window system's late word on the first
    // place may have moved it back meanwhile.
    emit d_ptr->windowShowRequest(position);
}

// The visibility test makes repeated calls harmless: only the call that really hides the window
// emits the signal.
void TMeetingMemberListUIMgr::hideWindow() {
    if (d_ptr->window.isNull() || !d_ptr->window->isVisible())
        return;
    d_ptr->window->hide();
    // The tool buttons that opened it follow it, as after its close button.
    emit closeButtonClicked();
}

// Embeds the window in another widget. Qt hides a widget when its parent changes, so it has to be
// shown again afterwards. showWindowAt() reverses the embedding.
void TMeetingMemberListUIMgr::setWindowParent(QWidget* parent) {
    if (!d_ptr->window.isNull())
        d_ptr->window->setParent(parent);
}

// Goes from the hover view's current index to the model's member. The view's visibility is not
// tested; callers get null when the list, the view, the model or a valid index is lacking.
QSharedPointer<TMemberModel> TMeetingMemberListUIMgr::getHoverMember() const {
    KivoMemberListWidget* list = d_ptr->listWidget;
    if (list == nullptr || list->hoverView() == nullptr)
        return {};
    const QModelIndex index = list->hoverView()->currentIndex();
    const QPointer<KivoMemberListModel> model = d_ptr->handler.model();
    if (!index.isValid() || model.isNull())
        return {};
    return model->memberAt(index);
}

QWidget* TMeetingMemberListUIMgr::hoverWindow() const {
    return d_ptr->listWidget.isNull() ? nullptr : d_ptr->listWidget->hoverView();
}

// The handler is a plain member without a QObject parent, so it is destroyed with this object and
// by nothing else.
TMeetingMemberListUIMgrPrivate::TMeetingMemberListUIMgrPrivate(TMeetingMemberListUIMgr* q)
    : handler(nullptr), q_ptr(q) {}

TMeetingMemberListUIMgrPrivate::~TMeetingMemberListUIMgrPrivate() {
    handler.uninit();
    if (repaintTimer != nullptr)
        repaintTimer->stop();
    // The menu has no parent: it goes with the manager.
    if (!menu.isNull())
        menu->deleteLater();
    // A parent given through setWindowParent() may have deleted the window already; the QPointer
    // is then null. deleteLater() leaves the deletion to the event loop, in case one of the
    // window's own events is still being handled.
    if (!window.isNull()) {
        window->hide();
        window->deleteLater();
    }
}

// Runs on every entry, so the connections made here ask to be unique. A failed entry changes
// nothing.
void TMeetingMemberListUIMgrPrivate::onEnterRoom(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // Must come first: listWidget is used below without a null check.
    initView();
    // On the first entry this refill happens before dataChanged is connected, so onDataChanged()
    // does not hear it. On later entries it does, which closes an open menu and refreshes the
    // hover view.
    handler.init();
    connect(&handler, &TMeetingMemberListHandler::dataChanged, this,
            &TMeetingMemberListUIMgrPrivate::onDataChanged, Qt::UniqueConnection);
    listWidget->attachListModel(handler.model());
    refreshLockButton(false);
    // The queued type provides the later turn showWindowAt() relies on. A direct connection would
    // show the window within the same call.
    connect(this, &TMeetingMemberListUIMgrPrivate::windowShowRequest, this,
            &TMeetingMemberListUIMgrPrivate::onWindowShowRequest,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (KivoMemberListHoverView* hover = listWidget->hoverView()) {
        // Queued, so the handler runs after the button has finished its click. The hovered member
        // is looked up only then.
        const auto queuedUnique = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
        connect(hover->permissionBtn(), &QToolButton::clicked, &handler,
                &TMeetingMemberListHandler::onPermissionTrigger, queuedUnique);
        connect(hover->microphoneBtn(), &QToolButton::clicked, &handler,
                &TMeetingMemberListHandler::onMicrophoneTrigger, queuedUnique);
    }
    connectUI();
    // The connections below belong to this member object. If a later entry brings a new object it
    // is connected too, while the same object is not connected twice.
    const TMemberModelSharedPointer self = currentMember();
    if (self)
        connect(self.data(), &TMemberModel::roleChanged, this,
                &TMeetingMemberListUIMgrPrivate::onRoleChanged, Qt::UniqueConnection);
    const QString members = QStringLiteral("Sorvel.ITMemberListService");
    const auto services = TContextEngine::kContextTypeServices;
    // memberAttributeUpdated is overloaded on the attribute enum, so two connections are needed.
    // The signature text selects the overload, and Qt matches it as text: the enum must be spelled
    // here as in the declarations.
    context_helper::tconnect(
        services, members,
        SIGNAL(memberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                      TMemberModelSharedPointer)),
        this,
        SLOT(onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                          TMemberModelSharedPointer)),
        Qt::UniqueConnection);
    context_helper::tconnect(
        services, members,
        SIGNAL(memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute,
                                      TMemberModelSharedPointer)),
        this,
        SLOT(onMemberMeetingAttributeUpdated(ITMemberListService::MeetingMemberAttribute,
                                             TMemberModelSharedPointer)),
        Qt::UniqueConnection);
    context_helper::tconnect(services, members, SIGNAL(memberCountChanged(unsigned int)), this,
                             SLOT(onCountChanged(unsigned int)), Qt::UniqueConnection);
    if (self)
        connect(self.data(), &TMemberModel::microphoneEnabledChanged, this,
                &TMeetingMemberListUIMgrPrivate::onCurrentMemberMicrophoneEnabledChanged,
                Qt::UniqueConnection);
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(cameraStatusChanged(bool, bool, QString, bool)), this,
                             SLOT(onCameraStatusChanged(bool, bool, QString, bool)),
                             Qt::UniqueConnection);
    connectRoomLock();
}

void TMeetingMemberListUIMgrPrivate::rememberShareRight() {
    // Several breaks before one reconnect keep the right of the first.
    if (shareRightBeforeBreak.has_value())
        return;
    // Without a local member the value stays empty, and a later break can still record it.
    if (const TMemberModelSharedPointer self = currentMember())
        shareRightBeforeBreak = self->shareEnabled();
}

void TMeetingMemberListUIMgrPrivate::onRoomReconnect() {
    // Copied and cleared before any return, so that the next break records a fresh value even if
    // no notice is shown now.
    const std::optional<bool> before = shareRightBeforeBreak;
    shareRightBeforeBreak.reset();
    const TMemberModelSharedPointer self = currentMember();
    // Silent when the right is unchanged. Allowed before and not now gives the cancelled notice;
    // the reverse gives the granted one. If nothing was remembered there is nothing to compare,
    // and the present right is announced.
    if (!self || (before.has_value() && *before == self->shareEnabled()))
        return;
    showOnMainWindows(self->shareEnabled() ? KivoWordings::m_authorization_granted
                                           : KivoWordings::m_authorization_cancelled);
}

QString TMeetingMemberListUIMgrPrivate::titleText() const {
    const TMemberModelSharedPointer self = currentMember();
    // Without a local member the role is none, which is not a managing role, so the plain title
    // results.
    return titleText(self ? self->role() : kMemberRoleNone);
}

// A managing title counts the members it manages.
QString TMeetingMemberListUIMgrPrivate::titleText(TMemberRole role) const {
    // Other roles get a title without a number. For a managing role the service's count is filled
    // in, or 0 if there is no service.
    if (!isManagingRole(role))
        return KivoWordings::m_attendee;
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return KivoWordings::m_manage_attendee_p.arg(members != nullptr ? members->memberCount() : 0);
}

void TMeetingMemberListUIMgrPrivate::setTitle(const QString& text) {
    if (window.isNull())
        return;
    // Found by the object name given in initView(); the two strings must stay the same or the
    // label keeps its old text.
    if (auto* label = window->findChild<QLabel*>(QStringLiteral("title_label")))
        label->setText(text);
    // A free window is named by its caption in the window list.
    window->setWindowTitle(text);
}

// Builds the window once. Later entries return at once and keep the window with its widgets and
// connections.
void TMeetingMemberListUIMgrPrivate::initView() {
    if (!window.isNull())
        return;
    window = new KivoWindow(QStringLiteral("member_list"), 0, nullptr, 1);
    window->setMovable(false);
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setFixedSize(kWindowWidth, kWindowHeight);
    window->setTitleBarHeight(0);
    sorvel_style::applyThemeSheet(window, QStringLiteral("meeting_member_list"));

    auto* container = new QWidget(window->centralWidget());
    container->setObjectName(QStringLiteral("main_container"));
    listWidget = new KivoMemberListWidget(container);
    connect(listWidget, &KivoMemberListWidget::visibleStateChanged, this,
            &TMeetingMemberListUIMgrPrivate::onListViewVisibleStateChanged);

    auto* title = new QWidget(container);
    title->setObjectName(QStringLiteral("title_container"));
    title->setFixedHeight(35);
    auto* close = new KivoToolButton(QStringLiteral("close_button"), title);
    close->setIconName(Theme::Icon::kShareThumbnailWindowClose);
    close->setFixedSize(30, 30);
    TMeetingMemberListUIMgr* q = q_ptr;
    // Hides the window directly and emits the signal itself. Going through hideWindow() as well
    // would be no use after that, since it returns for a hidden window.
    connect(close, &QToolButton::clicked, this, [this, q] {
        if (!window.isNull())
            window->hide();
        emit q->closeButtonClicked();
    });
    auto* label = new QLabel(titleText(), title);
    label->setObjectName(QStringLiteral("title_label"));
    label->setAlignment(Qt::AlignCenter);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    // Matches the 30 pixel close button on the right, so that the label between the two stretches
    // sits in the middle of the window and not 15 pixels to the left.
    titleLayout->addSpacing(30);
    titleLayout->addStretch();
    titleLayout->addWidget(label);
    titleLayout->addStretch();
    titleLayout->addWidget(close);

    window->setWindowTitle(label->text());
    window->hide();

    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);
    containerLayout->addWidget(title);
    containerLayout->addWidget(listWidget);
    // Starts the repaint timer; the list widget it repaints has been created above.
    updateView();
    auto* centralLayout = new QHBoxLayout(window->centralWidget());
    centralLayout->setSpacing(0);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->addWidget(container);

    connect(listWidget, &KivoMemberListWidget::menuRequest, this,
            &TMeetingMemberListUIMgrPrivate::onMenuRequest);
    connect(listWidget, &KivoMemberListWidget::hoverViewMouseLeave, this,
            &TMeetingMemberListUIMgrPrivate::onHoverViewMouseLeave);
    if (const TMemberModelSharedPointer self = currentMember())
        connect(self.data(), &TMemberModel::isWaitChanged, this,
                &TMeetingMemberListUIMgrPrivate::onSelfNeedEntryWaitStateNotify,
                Qt::UniqueConnection);
    // Registers the list under the same key that showOnMemberList() names, which ties those
    // notices to this widget.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(listWidget.data(), ITTooltipUIMgr::kWindowMemberList);
}

// Restarts the one-second repaint and may be called again at will: an existing timer is reused,
// not doubled.
void TMeetingMemberListUIMgrPrivate::updateView() {
    if (repaintTimer != nullptr) {
        repaintTimer->stop();
        // Needed because the timeout goes to a lambda, which Qt cannot connect uniquely. Without
        // this each call would add one more repaint per tick.
        disconnect(repaintTimer, nullptr, this, nullptr);
    } else {
        repaintTimer = new QTimer(this);
    }
    repaintTimer->setInterval(1000);
    repaintTimer->setSingleShot(false);
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    // The list can go with its window while the timer still runs, so it is checked at every tick.
    // update() does nothing on a hidden widget, so the timer need not stop when the window is
    // hidden.
    connect(repaintTimer, &QTimer::timeout, this, [self] {
        if (!self.isNull() && !self->listWidget.isNull())
            self->listWidget->update();
    });
    repaintTimer->start();
}

// The last step of showWindowAt(), run from the event loop. The window may have been deleted since
// the request was queued, hence the check.
void TMeetingMemberListUIMgrPrivate::onWindowShowRequest(QPoint targetPos) {
    if (window.isNull())
        return;
    window->move(targetPos);
    window->show();
    window->raise();
}

void TMeetingMemberListUIMgrPrivate::onDataChanged() {
    // The refill may have removed the member the menu was opened for, so the menu closes before
    // the hover view is brought up to date.
    hideMenu();
    updateHoverView();
}

void TMeetingMemberListUIMgrPrivate::updateHoverView() {
    if (listWidget.isNull() || listWidget->hoverView() == nullptr ||
        !listWidget->hoverView()->isVisible())
        return;
    // The index is looked up in the refilled model. If no member is found there, the view hides;
    // otherwise it is redrawn for the member found now.
    const QModelIndex index = listWidget->hoverView()->currentIndex();
    const QPointer<KivoMemberListModel> model = handler.model();
    if (model.isNull() || !model->memberAt(index))
        listWidget->hoverView()->hide();
    else
        listWidget->updateHoverView(index);
}

// This slot and the next exist to match the two signal overloads. The kind of attribute is
// ignored, as any change redraws the whole hover view.
void TMeetingMemberListUIMgrPrivate::onMemberBaseAttributeUpdated(
    ITMemberListService::MemberBaseAttribute,
    TMemberModelSharedPointer member) {
    onMemberAttributeUpdated(member);
}

void TMeetingMemberListUIMgrPrivate::onMemberMeetingAttributeUpdated(
    ITMemberListService::MeetingMemberAttribute,
    TMemberModelSharedPointer member) {
    onMemberAttributeUpdated(member);
}

// Redraws the hover view only if the change concerns the member it shows. A change to another
// member needs nothing here: the next one-second repaint of the list brings it in.
void TMeetingMemberListUIMgrPrivate::onMemberAttributeUpdated(
    const TMemberModelSharedPointer& member) {
    if (!member || listWidget.isNull() || listWidget->hoverView() == nullptr ||
        !listWidget->hoverView()->isVisible())
        return;
    const QModelIndex index = listWidget->hoverView()->currentIndex();
    const QPointer<KivoMemberListModel> model = handler.model();
    if (!index.isValid() || model.isNull())
        return;
    // Compared by id, so a different object for the same member still counts as a match.
    const TMemberModelSharedPointer hovered = model->memberAt(index);
    if (hovered && hovered->id() == member->id())
        listWidget->updateHoverView(index);
}

void TMeetingMemberListUIMgrPrivate::onCountChanged(unsigned int count) {
    HALLA_LINE(kTag, "member list count:%u", count);
    // A count of zero is logged but not shown, so the last number and title stay in place.
    if (listWidget.isNull() || count == 0)
        return;
    listWidget->setMemberCountText(KivoWordings::m_conference_attendees_count_p.arg(count));
    // Asks for the title anew, since for a managing role it contains the member count. That number
    // is read from the service, not taken from the argument.
    setTitle(titleText());
}

// Uses the role the signal carries, so the title and the list follow the same value without asking
// the service for it.
void TMeetingMemberListUIMgrPrivate::onRoleChanged(QSharedPointer<TMemberModel>, TMemberRole role) {
    setTitle(titleText(role));
    if (!listWidget.isNull())
        listWidget->currentUserRoleChanged(role);
}

void TMeetingMemberListUIMgrPrivate::onCurrentMemberMicrophoneEnabledChanged(
    QSharedPointer<TMemberModel> member,
    bool,
    QVariantMap extraParams) {
    // An entry under this key suppresses the notice if it is false. A missing entry counts as
    // permission to show it.
    const auto announce = extraParams.constFind(QStringLiteral("0"));
    if (announce != extraParams.constEnd() && !announce.value().toBool())
        return;
    if (isReadingRoomMembers(context_helper::servicesInstance<ITMemberListService>()))
        return;
    // The wording follows the member's own state at this moment; the value passed with the signal
    // is not used.
    if (member)
        showOnMainWindows(member->microphoneEnabled() ? KivoWordings::m_turn_on_mic_by_host
                                                      : KivoWordings::m_turn_off_mic_by_host);
}

// Only switching off is announced. The text depends on whether the change came from the remote
// side.
void TMeetingMemberListUIMgrPrivate::onCameraStatusChanged(bool isOpened,
                                                           bool isChangedByRemote,
                                                           QString,
                                                           bool) {
    if (isOpened)
        return;
    showOnMainWindows(isChangedByRemote ? KivoWordings::m_all_attendee_camera_off_by_host
                                        : KivoWordings::m_all_attendee_camera_off);
}

// Hides through the manager so that closeButtonClicked is emitted as well. The end of the wait
// does not show the window again.
void TMeetingMemberListUIMgrPrivate::onSelfNeedEntryWaitStateNotify(QSharedPointer<TMemberModel>,
                                                                    bool isWait) {
    if (isWait)
        q_ptr->hideWindow();
}

void TMeetingMemberListUIMgrPrivate::onListViewVisibleStateChanged(bool visible) {
    // Without a room service the change is neither logged nor acted on.
    if (KivoCoreService::instance()->roomService() == nullptr)
        return;
    HALLA_INFO << "member list visible:" << visible;
    // Refreshed each time the list appears, so that the button need not rely on the state it had
    // when the list was hidden.
    if (visible)
        refreshLockButton(true);
}

void TMeetingMemberListUIMgrPrivate::onHoverViewMouseLeave() {
    // Moving the pointer onto the open menu also leaves the hover view. The view must stay then,
    // because it marks the member in question.
    if (!menu.isNull() && menu->isVisible())
        return;
    hideHoverView();
}

// Does nothing before the list exists, so callers need no check of their own.
void TMeetingMemberListUIMgrPrivate::hideHoverView() const {
    if (!listWidget.isNull() && listWidget->hoverView() != nullptr)
        listWidget->hoverView()->hide();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
