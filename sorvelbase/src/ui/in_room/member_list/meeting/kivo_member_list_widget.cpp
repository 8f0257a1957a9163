/*
 * Stacks a top bar with the member count and the lock, the member table, and a bottom bar with the
 * room-wide controls. followRights() decides which controls show, at construction and again on
 * each role change. A hover change from the table finds the row's member, then fills and places
 * the hover bar. The more button toggles a pop-up whose boxes are read afresh from the room's
 * services at each opening. However the pop-up gets hidden, its Hide event ends in eventFilter(),
 * which puts the more button back to rest.
 */
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/widgets/kivo_hover_table_view.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_delegate.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_popup_press_through.h"
#include "ui/in_room/member_list/member_table_view.h"

namespace {

// The hover bar's row map is asked for under this role, so it has to agree with the one the model
// serves it under.
constexpr int kRowMapRole = Qt::UserRole + 1;
constexpr int kRowHeight = member_list_ui::kRowHeight;
// A long list scrolls away under the bar, so the bar goes.
constexpr int kRowsShownWithoutScrolling = 8;

// Without an authority manager the answer is no, which hides the lock and the bottom bar.
bool can(ITAuthorityMgr::AuthorityCategory category) {
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority != nullptr && authority->can(category);
}

// Off: the room does not let this client control everyone's microphone.
bool roomControlsAllMicrophones() {
    // A missing entrance service counts as off.
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->roomConfig().allowControlAllMicrophones;
}

KivoToolButton* textButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new KivoToolButton(name, parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setText(text);
    return button;
}

}  // namespace

KivoMemberListWidget::KivoMemberListWidget(QWidget* parent) : KivoWidget(QString(), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // All three parts have to exist before followRights(), which uses them without a null check;
    // the hover bar further down needs the table as its parent.
    buildTopBar();
    buildTable();
    buildBottomBar();
    layout->addWidget(m_topContainer);
    layout->addWidget(m_tableView);
    layout->addWidget(m_bottomContainer);

    followRights();

    m_popup = new KivoMemberListPopupWidget(this);
    m_popup->hide();
    // A click outside closes the pop-up without calling any slot here; its Hide event is how the
    // panel learns of it.
    m_popup->installEventFilter(this);
    // A press beside it reaches what it was aimed at, as it would with the
    // pop-up closed.
    sorvel::inroom::ui::TPopupPressThrough::install(m_popup, m_moreBtn);
    connect(m_moreBtn, &QToolButton::clicked, this, &KivoMemberListWidget::togglePopup);

    m_hoverView = new KivoMemberListHoverView(m_tableView);
    m_hoverView->setFixedSize(380, kRowHeight);
    m_hoverView->hide();
    // Wheel turns are applied to the table's scroll bar, while the menu and leave requests are
    // passed on as the panel's own signals.
    connect(m_hoverView, &KivoMemberListHoverView::wheelRequest, this,
            &KivoMemberListWidget::onWheelRequest);
    connect(m_hoverView, &KivoMemberListHoverView::menuRequest, this,
            &KivoMemberListWidget::menuRequest);
    connect(m_hoverView, &KivoMemberListHoverView::mouseLeave, this,
            &KivoMemberListWidget::hoverViewMouseLeave);

    // The rows' sound waves follow the live levels.
    m_repaintTimer = startTimer(60, Qt::CoarseTimer);
}

KivoMemberListWidget::~KivoMemberListWidget() {
    HALLA_INFO << "ENTRY";
    // The test covers a bar that is already gone. Deleting it here takes it off its parent's child
    // list, so the table does not delete it a second time.
    if (!m_hoverView.isNull()) {
        m_hoverView->hide();
        delete m_hoverView.data();
    }
}

void KivoMemberListWidget::buildTopBar() {
    m_topContainer = new QWidget(this);
    m_topContainer->setObjectName(QStringLiteral("top_container"));
    m_topContainer->setFixedHeight(42);
    m_countLabel = new QLabel(m_topContainer);
    m_countLabel->setObjectName(QStringLiteral("member_count_label"));
    m_countLabel->setFixedHeight(42);
    m_countLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The icon explains the lock beside it; the button already names it.
    m_lockTip = new KivoTipIcon(KivoWordings::m_memberlist_lock_conference_tip, Qt::AlignBottom,
                                m_topContainer);
    m_lockTip->setFixedSize(16, 16);
    m_lockTip->setIconName(Theme::Icon::kTipInfoCircle);
    m_lockBtn = new KivoToolButton(QStringLiteral("lock_coference_btn"), m_topContainer);
    // At least 88 wide, wider for a caption that needs it.
    m_lockBtn->setMinimumWidth(88);
    m_lockBtn->setFixedHeight(26);
    m_lockBtn->setCheckable(true);
    m_lockBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* top = new QHBoxLayout(m_topContainer);
    top->setContentsMargins(20, 0, 20, 0);
    top->setSpacing(6);
    top->addWidget(m_countLabel);
    top->addWidget(m_lockTip);
    // The stretch takes the spare width, so the count and its tip stay on the left and the lock on
    // the right.
    top->addStretch();
    top->addWidget(m_lockBtn);
}

void KivoMemberListWidget::buildTable() {
    m_tableView = member_list_ui::createMemberTableView(&m_scrollBar);
    m_tableView->setParent(this);
    connect(m_tableView, &KivoHoverTableView::signalHoverItemChanged, this,
            &KivoMemberListWidget::onHoverItemChanged);
    // The table is the delegate's parent and so deletes it; setItemDelegate() takes no ownership.
    m_tableView->setItemDelegate(new KivoMemberListDelegate(m_tableView));
}

void KivoMemberListWidget::buildBottomBar() {
    m_bottomContainer = new QWidget(this);
    m_bottomContainer->setObjectName(QStringLiteral("bottom_container"));
    m_bottomContainer->setFixedHeight(60);
    m_closeAllMicrophoneBtn = textButton(QStringLiteral("close_all_micrphone_btn"),
                                         KivoWordings::m_control_all_mic_off, m_bottomContainer);
    m_openAllMicrophoneBtn = textButton(QStringLiteral("open_all_micrphone_btn"),
                                        KivoWordings::m_control_all_mic_on, m_bottomContainer);
    // The two share the bar's room alike, neither narrower than its caption
    // in the panel's style asks (a tool button's least size is its hint):
    // "全員のミュートを解除" needs more than the others.
    for (KivoToolButton* button : {m_closeAllMicrophoneBtn, m_openAllMicrophoneBtn}) {
        button->setFixedHeight(30);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_moreBtn = new KivoToolButton(QStringLiteral("more_menu_btn"), m_bottomContainer);
    m_moreBtn->setIconName(Theme::Icon::kOpenListDownArrow);
    m_moreBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The style puts the icon before the text; the reversed direction moves the arrow to the
    // text's right.
    m_moreBtn->setLayoutDirection(Qt::RightToLeft);
    // The short caption: the longer text names a count that nothing gives.
    m_moreBtn->setText(KivoWordings::m_more);
    m_moreBtn->setFixedSize(80, 30);
    m_moreBtn->setCheckable(true);
    m_moreBtn->setChecked(false);
    auto* bottom = new QHBoxLayout(m_bottomContainer);
    // 15 above, 30 for the buttons and 15 below fill the bar's 60 pixels exactly.
    bottom->setContentsMargins(16, 15, 16, 15);
    bottom->setSpacing(10);
    bottom->addWidget(m_closeAllMicrophoneBtn);
    bottom->addWidget(m_openAllMicrophoneBtn);
    bottom->addWidget(m_moreBtn);
}

// Can only hide the bar, never show it, so it has to come after the call that sets the bar's
// visibility by right.
void KivoMemberListWidget::applyBottomBarSwitch() {
    if (!roomControlsAllMicrophones())
        m_bottomContainer->hide();
}

KivoMemberListHoverView* KivoMemberListWidget::hoverView() const {
    return m_hoverView;
}

// This and the three check box accessors below rely on m_popup, which the constructor sets and
// nothing here replaces.
KivoToolButton* KivoMemberListWidget::closeAllCameraBtn() const {
    return m_popup->closeAllVideoBtn();
}

QCheckBox* KivoMemberListWidget::allowMicrphoneCheckBox() const {
    return m_popup->allowMicrphoneCheckBox();
}

QCheckBox* KivoMemberListWidget::allowCameraCheckBox() const {
    return m_popup->allowCameraCheckBox();
}

QCheckBox* KivoMemberListWidget::allowChatCheckBox() const {
    return m_popup->allowChatCheckBox();
}

void KivoMemberListWidget::setMemberCountText(const QString& text) {
    if (m_countLabel != nullptr)
        m_countLabel->setText(text);
}

// The rows of any table model are displayed, but the hover bar needs a KivoMemberListModel, as
// onHoverItemChanged() returns at its cast otherwise.
void KivoMemberListWidget::attachListModel(QAbstractTableModel* model) {
    if (m_tableView != nullptr)
        m_tableView->setModel(model);
}

void KivoMemberListWidget::updateHoverView(QModelIndex index) {
    if (m_hoverView.isNull())
        return;
    // An invalid index gives an invalid variant and thus an empty map, which is then what the bar
    // is filled with.
    m_hoverView->updateUserData(index.data(kRowMapRole).toMap(), index);
}

// The rights already hold the new role.
void KivoMemberListWidget::currentUserRoleChanged(int) {
    followRights();
}

// The role alone is not enough: a room may offer no lock, even to its host.
void KivoMemberListWidget::followRights() {
    const bool mayLock = can(ITAuthorityMgr::kAuthorityLockRoom);
    m_lockTip->setVisible(mayLock);
    m_lockBtn->setVisible(mayLock);
    // The bar stays only if the right and the room's switch agree: with the right but without the
    // switch, it is shown here and hidden again by the next call, before anything is painted.
    m_bottomContainer->setVisible(can(ITAuthorityMgr::kAuthorityRoomControl));
    applyBottomBarSwitch();
}

void KivoMemberListWidget::onHoverItemChanged(int row, int) {
    // Row -1 means that no row is hovered, and the bar is left as it stands.
    if (row == -1 || m_hoverView.isNull())
        return;
    const int scroll = m_scrollBar != nullptr ? m_scrollBar->value() : 0;
    // The 0 stands where the large class's panel passes its search bar's height; this panel has no
    // search bar.
    const QPoint target = member_list_ui::hoverBarPosition(this, m_tableView, 0, row, scroll);
    auto* model = qobject_cast<KivoMemberListModel*>(m_tableView->model());
    if (model == nullptr)
        return;
    const QModelIndex index = model->index(row, 0);
    const TMemberModelSharedPointer member = model->memberAt(index);
    // The user's own row gets no bar, whatever the role. The null test comes first because the
    // second one dereferences the member.
    if (!member || member->isCurrentMember())
        return;
    // Placed before it maps: the window manager places a window mapped
    // without a place of its own.
    m_hoverView->updateUserData(index.data(kRowMapRole).toMap(), index);
    m_hoverView->move(target);
    m_hoverView->show();
}

void KivoMemberListWidget::onWheelRequest(int delta) {
    if (m_scrollBar == nullptr)
        return;
    QAbstractItemModel* model = m_tableView->model();
    // Nine rows hide the bar, eight keep it; the scroll itself is requested in both cases.
    if (model != nullptr && model->rowCount() > kRowsShownWithoutScrolling && !m_hoverView.isNull())
        m_hoverView->hide();
    member_list_ui::scrollByWheel(m_scrollBar, delta);
}

void KivoMemberListWidget::togglePopup() {
    // The click has already toggled the button's checked state. Hiding the pop-up brings
    // eventFilter() into play, which clears it again.
    if (!m_popup->isHidden()) {
        m_moreBtn->setIconName(Theme::Icon::kOpenListDownArrow);
        m_popup->hide();
        return;
    }
    // The button's position is relative to the bottom bar and the bar's to the panel, so their sum
    // is the panel coordinate that mapToGlobal() expects.
    const QPoint g = mapToGlobal(m_bottomContainer->pos() + m_moreBtn->pos());
    // The pop-up's right edge 8 pixels left of the button's, its content
    // above the button: (g.x - 168, g.y - 146) at its width of 240.
    const int width = m_popup->fitToCaptions();
    // 80 - 8 - 240 gives the -168. A pop-up widened to 262 starts at -190 instead, 22 further
    // left, and keeps its right edge. With a height of 129 it ends 17 pixels above the button's
    // top.
    m_popup->move(g.x() + m_moreBtn->width() - 8 - width, g.y() - 146);
    // The boxes take the room's present rules before the pop-up shows, and a missing service
    // leaves its boxes unchecked. setChecked() emits toggled() on a change but never clicked(), so
    // a listener on toggled() also hears these updates.
    auto* rules = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    m_popup->allowMicrphoneCheckBox()->setChecked(rules != nullptr &&
                                                  rules->isAllowControlMicrophone());
    m_popup->allowCameraCheckBox()->setChecked(rules != nullptr && rules->isAllowControlCamera());
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    m_popup->allowChatCheckBox()->setChecked(status != nullptr && status->isAllowChat());
    m_popup->show();
    m_moreBtn->setIconName(Theme::Icon::kOpenListUpArrow);
}

// A closed pop-up leaves the more button unchecked with the down arrow,
// without a click reaching anyone.
void KivoMemberListWidget::resetMoreButton() {
    // blockSignals() answers the earlier state; restoring that instead of plain false keeps a
    // block that was already in place.
    const bool blocked = m_moreBtn->blockSignals(true);
    m_moreBtn->setChecked(false);
    m_moreBtn->setIconName(Theme::Icon::kOpenListDownArrow);
    m_moreBtn->blockSignals(blocked);
}

bool KivoMemberListWidget::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes on to the base class and the pop-up.
    if (watched == m_popup && event->type() == QEvent::Hide)
        resetMoreButton();
    return KivoWidget::eventFilter(watched, event);
}

void KivoMemberListWidget::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    // The column does not follow the panel by itself, and the delegate's row rectangles end where
    // the column does.
    if (m_tableView != nullptr)
        m_tableView->setColumnWidth(0, width());
}

void KivoMemberListWidget::showEvent(QShowEvent* event) {
    KivoWidget::showEvent(event);
    emit visibleStateChanged(true);
}

void KivoMemberListWidget::hideEvent(QHideEvent* event) {
    KivoWidget::hideEvent(event);
    // The pop-up is a window of its own and would outlast the panel on screen. The direct reset
    // may repeat the one made by the event filter, and a second run changes nothing.
    if (m_popup->isVisible()) {
        m_popup->hide();
        resetMoreButton();
    }
    if (!m_hoverView.isNull())
        m_hoverView->hide();
    emit visibleStateChanged(false);
}

void KivoMemberListWidget::moveEvent(QMoveEvent* event) {
    KivoWidget::moveEvent(event);
    // The bar does not travel with the panel; the next hover works out its place again.
    if (!m_hoverView.isNull())
        m_hoverView->hide();
}

void KivoMemberListWidget::timerEvent(QTimerEvent* event) {
    // The panel's own ticks end here and queue a repaint; the base class gets only the other
    // timers' events.
    if (event->timerId() == m_repaintTimer) {
        update();
        return;
    }
    KivoWidget::timerEvent(event);
}
