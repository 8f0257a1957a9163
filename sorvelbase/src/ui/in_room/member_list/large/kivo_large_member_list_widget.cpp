/*
 * Builds the panel from top to bottom as search bar, stacked pages, separator and bottom bar, and
 * floats one hover bar over the table. A hover change picks the row's member, decides whether the
 * bar and its more button apply, fills and places the bar, then follows that member's microphone
 * and share signals until the next hover change. Moving or hiding the panel takes the bar away, as
 * does the wheel on a long list. The pages are looked up by object name, so the names given while
 * building matter. The model, the current member and the tip row's ID come from outside through
 * the attach and set calls.
 */
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/widgets/kivo_hover_table_view.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_search_widget.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_delegate.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/member_table_view.h"

namespace {

constexpr int kSearchBarHeight = 52;
constexpr int kBottomBarHeight = 60;
constexpr int kHoverBarWidth = 380;
constexpr int kEmptyIconSize = 90;
// A longer list scrolls the hovered row away: the bar goes before it moves.
constexpr int kRowsThatFit = 8;

// Also false when the meeting context has no authority manager, so whatever depends on the right
// stays hidden.
bool can(ITAuthorityMgr::AuthorityCategory category) {
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority != nullptr && authority->can(category);
}

// A 1-pixel line across the panel. Wider than the 380-pixel window it
// would hold the panel, and with it the rows' right-hand marks, wider too.
QLabel* separator(QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    return line;
}

}  // namespace

KivoLargeMemberListWidget::KivoLargeMemberListWidget(QWidget* parent)
    : KivoWidget(QString(), parent) {
    // The order matters: the layout below takes the parts made here, and createHoverView() needs
    // the table from createCentralContainer() as its parent.
    createSearchBar();
    createCentralContainer();
    createBottomContainer();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_searchWidget);
    // createCentralContainer() returns nothing, so its container is fetched by name; the name here
    // has to stay the one set there.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("central_container"),
                                          Qt::FindDirectChildrenOnly));
    layout->addWidget(separator(this));
    layout->addWidget(m_bottomContainer);
    m_bottomContainer->setVisible(can(ITAuthorityMgr::kAuthorityRoomControl));
    createHoverView();
    // A coarse timer may be off by about 5 percent, some 3 ms at 60, which does not matter to an
    // animation.
    m_repaintTimerId = startTimer(kRepaintMs, Qt::CoarseTimer);
}

KivoLargeMemberListWidget::~KivoLargeMemberListWidget() {
    HALLA_INFO << "ENTRY";
}

void KivoLargeMemberListWidget::createSearchBar() {
    // A second call keeps the existing bar, so its signals are not connected twice.
    if (m_searchWidget != nullptr)
        return;
    m_searchWidget = new KivoSearchWidget(QString::fromLatin1(Theme::Icon::kMemberSearch),
                                          QStringLiteral("member_search_close"), this);
    m_searchWidget->setObjectName(QStringLiteral("member_search"));
    m_searchWidget->setFixedHeight(kSearchBarHeight);
    m_searchWidget->setPlaceholderText(KivoWordings::m_search_larget_member);
    // Keywords and the clear request are passed straight on as the panel's own signals; no
    // filtering happens here.
    connect(m_searchWidget, &KivoSearchWidget::request, this,
            &KivoLargeMemberListWidget::searchRequest);
    connect(m_searchWidget, &KivoSearchWidget::clear, this,
            &KivoLargeMemberListWidget::searchClear);
}

void KivoLargeMemberListWidget::createCentralContainer() {
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("central_container"));
    auto* pages = new QStackedLayout(container);
    pages->setSpacing(0);
    pages->setContentsMargins(0, 0, 0, 0);
    // m_scrollBar is assigned nowhere else in this class. Its address goes to the factory, and
    // later code tests the pointer before using it.
    if (m_tableView == nullptr) {
        m_tableView = member_list_ui::createMemberTableView(&m_scrollBar);
        connect(m_tableView, &KivoHoverTableView::signalHoverItemChanged, this,
                &KivoLargeMemberListWidget::onHoverItemChanged);
        // The view does not own its delegate, so the table is made the parent and deletes it.
        // enableDisplayUserInfo() later casts the view's delegate back to this type.
        m_tableView->setItemDelegate(new KivoLargeMemberListDelegate(m_tableView));
    }
    // The order of adding has to match CentralWidgetIndex: the table becomes page 0, the empty
    // page becomes page 1.
    pages->addWidget(m_tableView);
    createSearchEmptyPage();
    // The lookup works because the page is still a direct child of the panel. addWidget() then
    // moves it under the container, after which the same lookup would no longer find it.
    pages->addWidget(findChild<QWidget*>(QStringLiteral("search_empty_container"),
                                         Qt::FindDirectChildrenOnly));
    pages->setCurrentIndex(MemberListIndex);
}

QWidget* KivoLargeMemberListWidget::createSearchEmptyPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("search_empty_container"));
    auto* row = new QHBoxLayout(page);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(page);
    icon->setFixedSize(kEmptyIconSize, kEmptyIconSize);
    icon->setPixmap(
        KivoThemer::instance()->truncateIcon(QString::fromLatin1(Theme::Icon::kMemberSearchEmpty)));
    auto* text = new QLabel(KivoWordings::m_member_list_search_empty, page);
    text->setObjectName(QStringLiteral("txt_empty_text"));
    // The stretches above and below the column's contents, and on both sides of the column, keep
    // icon and text centred at any panel size.
    column->addStretch();
    column->addWidget(icon);
    column->addWidget(text);
    column->addStretch();
    row->addStretch();
    row->addLayout(column);
    row->addStretch();
    return page;
}

void KivoLargeMemberListWidget::createBottomContainer() {
    m_bottomContainer = new QWidget(this);
    m_bottomContainer->setObjectName(QStringLiteral("bottom_container"));
    m_bottomContainer->setFixedHeight(kBottomBarHeight);
    // No click is handled here; the button is reached through chatControlButton().
    m_chatControlBtn = new KivoToolButton(QStringLiteral("chat_control_btn"), m_bottomContainer);
    m_chatControlBtn->setObjectName(QStringLiteral("chat_control_btn"));
    m_chatControlBtn->setCheckable(true);
    // 150 px at least: the caption grows it rather than being cut.
    m_chatControlBtn->setMinimumWidth(150);
    m_chatControlBtn->setFixedHeight(30);
    auto* layout = new QHBoxLayout(m_bottomContainer);
    layout->setSpacing(0);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addStretch();
    layout->addWidget(m_chatControlBtn);
    layout->addStretch();
}

void KivoLargeMemberListWidget::createHoverView() {
    m_hoverView = new KivoLargeMemberListHoverView(m_tableView);
    m_hoverView->setFixedSize(kHoverBarWidth, member_list_ui::kRowHeight);
    m_hoverView->hide();
    // The bar covers the row it serves, so wheel turns over it are reported back and applied to
    // the table's scroll bar. The other two requests are only passed on.
    connect(m_hoverView, &KivoLargeMemberListHoverView::wheelRequest, this,
            &KivoLargeMemberListWidget::onWheelRequest);
    connect(m_hoverView, &KivoLargeMemberListHoverView::menuRequest, this,
            &KivoLargeMemberListWidget::menuRequest);
    connect(m_hoverView, &KivoLargeMemberListHoverView::mouseLeave, this,
            &KivoLargeMemberListWidget::hoverViewMouseLeave);
}

// Any table model is displayed, but the hover bar needs a KivoLargeMemberListModel:
// onHoverItemChanged() stops at its cast for another one. The view does not take ownership.
void KivoLargeMemberListWidget::attachListModel(QAbstractTableModel* model) {
    if (m_tableView != nullptr)
        m_tableView->setModel(model);
}

// While no member is attached, the hover rules treat the user as someone other than a host.
void KivoLargeMemberListWidget::attachCurrentMember(QSharedPointer<TMemberModel> member) {
    m_currentMember = member;
}

// The hover rules compare row IDs with this one to leave the tip row out, so it has to equal the
// model's getTipMemberID().
void KivoLargeMemberListWidget::setTipMemberID(const QString& id) {
    m_tipMemberID = id;
}

void KivoLargeMemberListWidget::enableDisplayUserInfo(bool enabled) {
    HALLA_INFO << "enabled:" << enabled;
    if (m_tableView == nullptr)
        return;
    // The cast answers null for a delegate of another type, and the switch is then ignored.
    if (auto* delegate = qobject_cast<KivoLargeMemberListDelegate*>(m_tableView->itemDelegate()))
        delegate->enableDisplayUserInfo(enabled);
}

void KivoLargeMemberListWidget::enableMemberSearch(bool enabled) {
    if (m_searchWidget == nullptr)
        return;
    HALLA_INFO << "enabled:" << enabled;
    m_searchWidget->setVisible(enabled);
}

void KivoLargeMemberListWidget::switchCentralIndex(CentralWidgetIndex index) {
    // The stack is not kept as a member; this method and centralIndex() both reach it through the
    // container's name and layout.
    auto* container =
        findChild<QWidget*>(QStringLiteral("central_container"), Qt::FindDirectChildrenOnly);
    if (container == nullptr) {
        HALLA_INFO << "find widget error";
        return;
    }
    auto* pages = qobject_cast<QStackedLayout*>(container->layout());
    if (pages == nullptr) {
        HALLA_INFO << "cast layout error";
        return;
    }
    HALLA_INFO << "switch to " << int(index);
    pages->setCurrentIndex(index);
}

int KivoLargeMemberListWidget::centralIndex() const {
    auto* container =
        findChild<QWidget*>(QStringLiteral("central_container"), Qt::FindDirectChildrenOnly);
    auto* pages = container != nullptr ? qobject_cast<QStackedLayout*>(container->layout())
                                       : nullptr;
    // -1 says that the container or its stacked layout was not found, so a caller can tell that
    // from page 0.
    return pages != nullptr ? pages->currentIndex() : -1;
}

void KivoLargeMemberListWidget::updateHoverView(QModelIndex index) {
    if (m_hoverView == nullptr || m_tableView == nullptr || m_tableView->model() == nullptr)
        return;
    // The row map is read again from the model, so the bar gets the member's present state;
    // toMap() gives an empty map if the model answers with something else.
    m_hoverView->updateUserData(m_tableView->model()->data(index, member_row::kMemberRowMapRole).toMap(), index);
}

void KivoLargeMemberListWidget::onCurrentUserRoleChanged(int) {
    if (m_bottomContainer != nullptr)
        m_bottomContainer->setVisible(can(ITAuthorityMgr::kAuthorityRoomControl));
}

bool KivoLargeMemberListWidget::showsHoverBar(const TMemberModelSharedPointer& member) const {
    // The tip row is a notice, not a member: nothing to act on.
    if (member.isNull() || member->id() == m_tipMemberID)
        return false;
    // The host branch returns outright, so a host's own stage status is never looked at.
    if (!m_currentMember.isNull() && m_currentMember->role() == kMemberRoleHost)
        return !member->isCurrentMember();
    return member->isCurrentMember() &&
           member->largeAttributes().onStageStatus() == kOnStageStatusOn;
}

// Needs a member that is not null: onHoverItemChanged() calls it only after showsHoverBar() has
// turned a null one away.
bool KivoLargeMemberListWidget::showsMoreButton(const TMemberModelSharedPointer& member) const {
    bool visible;
    if (!m_currentMember.isNull() && m_currentMember->role() == kMemberRoleHost) {
        visible = !member->isCurrentMember();
    } else {
        // For anyone but a host the member is the user's own by now, as showsHoverBar() lets no
        // other row through. The button then depends on the class being in progress.
        auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
        visible = status != nullptr &&
                  status->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
    }
    // With a stage limit of 1 nobody gets the button; from 2 on the choice above stands. A missing
    // stage manager hides it too.
    auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
    return visible && stage != nullptr && stage->maxOnStageCount() > 1 &&
           member->id() != m_tipMemberID;
}

void KivoLargeMemberListWidget::onHoverItemChanged(int row, int) {
    // The previous member's signals are cut before any early return, so a row no longer hovered
    // cannot refresh the bar. On the first hover the handles are empty and disconnecting them does
    // nothing.
    disconnect(m_micConnection);
    disconnect(m_permissionConnection);
    // Row -1 ends the tracking but leaves the bar as it stands; the bar reports the mouse leaving
    // it through a signal of its own.
    if (row == -1 || m_hoverView == nullptr || m_tableView == nullptr)
        return;
    // qobject_cast also answers null for a null pointer, so one test covers both a missing model
    // and one of another type.
    auto* model = qobject_cast<KivoLargeMemberListModel*>(m_tableView->model());
    if (model == nullptr)
        return;
    const int scrolled = m_scrollBar != nullptr ? m_scrollBar->value() : 0;
    // A hidden search bar takes no room: the offset is 52 while it shows and 0 while it does not.
    const int searchHeight =
        m_searchWidget != nullptr && m_searchWidget->isVisible() ? m_searchWidget->height() : 0;
    const QPoint target =
        member_list_ui::hoverBarPosition(this, m_tableView, searchHeight, row, scrolled);
    const QModelIndex index = model->index(row, 0);
    const TMemberModelSharedPointer member = model->memberAt(index);
    if (!showsHoverBar(member))
        return;
    // Settled before the bar is filled: in this variant the more button's visibility is the
    // panel's to decide, and its span is the one the bar measures.
    m_hoverView->moreBtn()->setVisible(showsMoreButton(member));
    const QVariantMap data = model->data(index, member_row::kMemberRowMapRole).toMap();
    // Placed before it maps: the window manager places a window mapped
    // without a place of its own.
    m_hoverView->updateUserData(data, index);
    m_hoverView->move(target);
    m_hoverView->show();
    // The handles are kept so that the next hover change cuts exactly these two connections. With
    // the panel as context object, they also end when the panel is destroyed.
    m_micConnection = connect(member.data(), &TMemberModel::microphoneEnabledChanged, this,
                              [this](QSharedPointer<TMemberModel> changed, bool value,
                                     QVariantMap) { onHoverMemberMicChanged(changed, value); });
    m_permissionConnection = connect(member.data(), &TMemberModel::shareEnabledChanged, this,
                                     &KivoLargeMemberListWidget::onHoverMemberPermissionChanged);
}

// Both arguments are ignored, as the refresh rereads the whole row from the model.
void KivoLargeMemberListWidget::onHoverMemberMicChanged(QSharedPointer<TMemberModel>, bool) {
    refreshHoverView();
}

void KivoLargeMemberListWidget::onHoverMemberPermissionChanged(QSharedPointer<TMemberModel>,
                                                               bool) {
    refreshHoverView();
}

void KivoLargeMemberListWidget::refreshHoverView() {
    // The row refreshed is the one the bar reports as its current index, which need not be the row
    // under the mouse.
    if (m_hoverView != nullptr)
        updateHoverView(m_hoverView->currentIndex());
}

void KivoLargeMemberListWidget::onWheelRequest(int direction) {
    if (m_scrollBar == nullptr)
        return;
    // Eight rows keep the bar up, nine hide it; the scroll is requested either way.
    if (m_hoverView != nullptr && m_tableView != nullptr && m_tableView->model() != nullptr &&
        m_tableView->model()->rowCount() > kRowsThatFit)
        m_hoverView->hide();
    member_list_ui::scrollByWheel(m_scrollBar, direction);
}

void KivoLargeMemberListWidget::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    // Column 0 is set to the panel's full width on each resize, so the rows reach its right edge.
    if (m_tableView != nullptr)
        m_tableView->setColumnWidth(0, width());
}

void KivoLargeMemberListWidget::showEvent(QShowEvent* event) {
    KivoWidget::showEvent(event);
    emit visibleStateChanged(true);
}

void KivoLargeMemberListWidget::hideEvent(QHideEvent* event) {
    KivoWidget::hideEvent(event);
    // The bar is mapped as a window of its own and does not vanish with the panel, so it is hidden
    // explicitly, before listeners hear of the change.
    if (m_hoverView != nullptr)
        m_hoverView->hide();
    emit visibleStateChanged(false);
}

void KivoLargeMemberListWidget::moveEvent(QMoveEvent* event) {
    KivoWidget::moveEvent(event);
    // A move would leave the bar at its old place, away from its row; the next hover places it
    // afresh.
    if (m_hoverView != nullptr)
        m_hoverView->hide();
}

void KivoLargeMemberListWidget::timerEvent(QTimerEvent* event) {
    KivoWidget::timerEvent(event);
    // Other timers' ticks cause no repaint here. update() only queues one, so ticks that pile up
    // before the next paint merge.
    if (event->timerId() == m_repaintTimerId)
        update();
}
