/*
 * Builds the meeting list window in code and passes what its buttons ask for on as signals. Rows
 * are filled from ItemDetailInfo values; a row's join or delete click goes out through the
 * window's own signals, carrying the meeting number held in that row. A stacked widget shows
 * either the list or an empty page, and setListItem and addListItem choose between them. The
 * checked state of the nickname button drives the popup menu, and the menu's hide signal resets
 * that button. The constructor's order matters: the top bar measures the window's width, and the
 * menu is made after the bar.
 */
#include "windows/kivo_meeting_list.h"

#include <algorithm>

#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "platform/widget_toolkit/kivo_name_fit.h"
#include "widgets/kivo_box_layouts.h"
#include "widgets/kivo_move_widget.h"
#include "widgets/kivo_question_dialog.h"
#include "widgets/kivo_text_width.h"
#include "windows/kivo_setting_mgr.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace {

// The nickname button: its least width, and the arrow beside its name.
constexpr int kLeastNicknameWidth = 70;
// The gap and arrow width are used twice, to lay out the button and to work out its width in
// showNickname, so the two agree only while both read these constants.
constexpr int kNicknameArrowGap = 8;
constexpr int kNicknameArrowWidth = 6;

// Object names are shared here: both left-hand labels of a row get the same one, so a lookup by
// name does not single out a label.
QLabel* rowLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

// A caption and its value: a half-width colon is followed by a space, a
// full-width one holds its own.
QString captioned(const QString& caption, const QString& value) {
    // "Room:" and "123" give "Room: 123". A caption without any colon is joined directly too, so
    // "Room" and "123" give "Room123".
    if (caption.endsWith(QLatin1Char(':')))
        return caption + QLatin1Char(' ') + value;
    return caption + value;
}

QFrame* verticalLine(QWidget* parent, int height) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setObjectName(QStringLiteral("frmV"));
    line->setFixedHeight(height);
    return line;
}

}  // namespace

KivoMeetingListItem::KivoMeetingListItem(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("svMeetingInfoItem"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new KivoHBoxLayout(this);
    layout->setContentsMargins(24, 0, 4, 0);

    // Created without a parent because addLayout below hands it to the row's layout. The labels
    // are children of the row itself, as a layout cannot own widgets.
    auto* left = new KivoVBoxLayout;
    // This spacer and its twin under the labels expand equally, which keeps the two lines centred
    // vertically in the row.
    left->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_leftTop = rowLabel(QStringLiteral("globalFontMeetingList"), this);
    left->addWidget(m_leftTop);
    left->addSpacing(6);
    m_leftBottom = rowLabel(QStringLiteral("globalFontMeetingList"), this);
    left->addWidget(m_leftBottom);
    left->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addLayout(left);
    layout->addSpacing(24);
    QFrame* line = verticalLine(this, 48);
    line->setLineWidth(1);
    layout->addWidget(line);
    layout->addSpacing(24);

    auto* middle = new KivoVBoxLayout;
    middle->addStretch();
    m_subject = new KivoElidedLabel(this);
    m_subject->setObjectName(QStringLiteral("globalFontMeetingList"));
    middle->addWidget(m_subject);
    middle->addSpacing(4);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("globalGrayFont"));
    middle->addWidget(m_number);
    middle->addStretch();
    layout->addLayout(middle);

    // A shortened subject ends clear of the button.
    layout->addSpacing(12);
    layout->addStretch();
    auto* join = new QPushButton(KivoWordings::m_room_join, this);
    join->setObjectName(QStringLiteral("SvMeetingListjoinBtn"));
    join->setFixedSize(68, 30);
    // m_info is read at the click, not when the row is built, so the signal follows the latest
    // setDetailInfo. Until that has run, it would send room type 1 and an empty number.
    connect(join, &QPushButton::clicked, this, [this] {
        emit joinButtonClicked(static_cast<kivo_halla::KivoRoomType>(m_info.roomType),
                               m_info.meetingNumber);
    });
    layout->addWidget(join);
    auto* right = new KivoVBoxLayout;
    auto* remove = new QPushButton(this);
    remove->setObjectName(QStringLiteral("globalSettingCloseBtn"));
    // Only asks for the deletion. The row stays where it is; within this window's code, rows go
    // away when setListItem refills the list.
    connect(remove, &QPushButton::clicked, this,
            [this] { emit deleteButtonClicked(m_info.meetingNumber); });
    right->addWidget(remove);
    right->addStretch();
    layout->addLayout(right);
}

// Can be called again to refresh a row. The label gets the number with its caption, while m_info
// keeps it bare, and the bare number is what the buttons send.
void KivoMeetingListItem::setDetailInfo(const ItemDetailInfo& info) {
    m_info = info;
    m_leftTop->setText(info.leftTopText);
    m_leftBottom->setText(info.leftBottomText);
    m_subject->setWholeText(info.subject);
    m_number->setText(captioned(KivoWordings::m_room_id, info.meetingNumber));
}

// The parent owns the menu, but the popup flag makes it a window of its own, so it is placed in
// screen coordinates. setMenuOpen relies on its fixed width to line it up.
KivoAuxiliary::KivoAuxiliary(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("svAuxiliary"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(140, 72);
    auto* layout = new KivoVBoxLayout(this);
    auto* settings = new QPushButton(KivoWordings::m_setting, this);
    settings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* logout = new QPushButton(KivoWordings::m_setting_logout, this);
    logout->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(settings);
    layout->addWidget(logout);
    // Hiding comes first: it runs hideEvent at once, so the nickname button is already reset when
    // the receiver starts, and no open popup holds the mouse and keyboard meanwhile. The logout
    // button keeps the same order.
    connect(settings, &QPushButton::clicked, this, [this] {
        hide();
        emit systemSettingClicked();
    });
    connect(logout, &QPushButton::clicked, this, [this] {
        hide();
        emit exitLoginClicked();
    });
}

// Reports a hide whatever caused it, including a click outside, which closes a popup without going
// through setMenuOpen. Without this signal the nickname button would stay checked and its arrow
// would still point up.
void KivoAuxiliary::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit hideWnd();
}

KivoArrangeMeetingWidget::KivoArrangeMeetingWidget(const QString& userName, QWidget* parent)
    : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/_sorvel_base_internal/icon/desktop")));
    setObjectName(QStringLiteral("arrangeMeeting"));
    // Its top bar has no title: a task bar names it by what it lists.
    setWindowTitle(KivoWordings::m_class_list);
    // Kept for its meaning on other platforms; no effect here.
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    // Has to precede initTopBar, since showNickname reads width() to see how much room the name
    // may take.
    setFixedWidth(660);
    new KivoMoveWidget(this, this, this);

    auto* layout = new KivoVBoxLayout(this);
    m_topBar = initTopBar(userName);
    layout->addWidget(m_topBar);
    layout->addWidget(initCentre());
    layout->addWidget(initBottom());

    // setMenuOpen uses m_menu without a null check, so the nickname button must not be toggled
    // before this point.
    m_menu = new KivoAuxiliary(this);
    m_menu->hide();
    connect(m_menu, &KivoAuxiliary::systemSettingClicked,
            [this] { KivoSettingMgr::instance()->showSettingWidget(this); });
    connect(m_menu, &KivoAuxiliary::exitLoginClicked, this, &KivoArrangeMeetingWidget::exitLogin);
    // Unchecking the button emits toggled, which calls setMenuOpen(false) and hides the menu
    // again. That ends there: the menu is already hidden, and setChecked(false) on an unchecked
    // button emits nothing.
    connect(m_menu, &KivoAuxiliary::hideWnd, this, [this] {
        m_nickname->setChecked(false);
        m_nicknameArrow->setStyleSheet(QStringLiteral("image:url(:/nav_down);"));
    });
}

QWidget* KivoArrangeMeetingWidget::initTopBar(const QString& userName) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("SvArrangeTopBarWidget"));
    bar->setFixedHeight(52);
    auto* layout = new KivoHBoxLayout(bar);
    layout->addStretch();

    m_nickname = new QPushButton(bar);
    m_nickname->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // A push button's size hint comes from its own text and icon, not from the label and arrow
    // laid out inside it, so the width is set by hand: this minimum first, then the measured one
    // in showNickname.
    m_nickname->setFixedWidth(kLeastNicknameWidth);
    m_nickname->setCheckable(true);
    auto* inner = new KivoHBoxLayout(m_nickname);
    inner->addStretch();
    m_nicknameLabel = new QLabel(m_nickname);
    m_nicknameLabel->setMouseTracking(true);
    m_nicknameLabel->setObjectName(QStringLiteral("globalFont12"));
    inner->addWidget(m_nicknameLabel);
    inner->addSpacing(kNicknameArrowGap);
    m_nicknameArrow = new QLabel(m_nickname);
    m_nicknameArrow->setObjectName(QStringLiteral("SvNickNameImg"));
    m_nicknameArrow->setFixedWidth(kNicknameArrowWidth);
    inner->addWidget(m_nicknameArrow);
    // Listening to toggled rather than clicked lets a user's click and the setChecked(false) sent
    // when the menu hides take the same path.
    connect(m_nickname, &QPushButton::toggled, this, &KivoArrangeMeetingWidget::setMenuOpen);
    layout->addWidget(m_nickname);
    layout->addSpacing(12);
    layout->addWidget(verticalLine(bar, 18));
    layout->addSpacing(12);

    auto* refresh = new QPushButton(bar);
    refresh->setObjectName(QStringLiteral("refreshBtn"));
    connect(refresh, &QPushButton::clicked, this, &KivoArrangeMeetingWidget::refreshMeetingList);
    layout->addWidget(refresh);
    layout->addSpacing(10);
    auto* minimise = new QPushButton(bar);
    minimise->setObjectName(QStringLiteral("globalMiniBtn"));
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    layout->addWidget(minimise);
    layout->addSpacing(10);
    auto* close = new QPushButton(bar);
    close->setObjectName(QStringLiteral("globalCloseBtn"));
    // Does not close the window itself; it emits the same signal as the menu's logout entry and
    // leaves the rest to the receiver.
    connect(close, &QPushButton::clicked, this, &KivoArrangeMeetingWidget::exitLogin);
    layout->addWidget(close);
    layout->addSpacing(16);
    // Must stay last: showNickname adds up the items already in the layout, so anything added
    // afterwards would not be counted and a long name could overfill the bar.
    showNickname(userName, layout);
    return bar;
}

// The name whole, and shortened at its end only where the bar leaves it
// less room than it needs; the button grows with it.
void KivoArrangeMeetingWidget::showNickname(const QString& userName, QLayout* bar) {
    // Everything in the bar except the name's own text. The spacings make 60 and the arrow with
    // its gap 14, so of 660 pixels the name gets at most 586, less the margins, the line and the
    // three buttons.
    int taken = bar->contentsMargins().left() + bar->contentsMargins().right() +
                kNicknameArrowGap + kNicknameArrowWidth;
    for (int i = 0; i < bar->count(); ++i) {
        QLayoutItem* item = bar->itemAt(i);
        // The nickname button is left out because its width is the result being worked out.
        if (item->widget() != m_nickname)
            taken += item->sizeHint().width();
    }
    // Applies the label's style before measuring; otherwise the metrics could belong to a font
    // other than the one drawn.
    m_nicknameLabel->ensurePolished();
    const QString shown = kivo_name_fit::fitted(m_nicknameLabel->fontMetrics(), userName,
                                                QString(), width() - taken);
    m_nicknameLabel->setText(shown);
    // The full name appears as a tooltip only when it was shortened; an empty tooltip shows
    // nothing.
    m_nicknameLabel->setToolTip(shown == userName ? QString() : userName);
    const int needed = m_nicknameLabel->fontMetrics().horizontalAdvance(shown) +
                       kNicknameArrowGap + kNicknameArrowWidth;
    // A name 40 pixels wide needs 54 and gets the minimum of 70; one of 100 gets 114.
    m_nickname->setFixedWidth(std::max(kLeastNicknameWidth, needed));
}

QWidget* KivoArrangeMeetingWidget::initCentre() {
    m_centre = new QStackedWidget(this);
    m_centre->setObjectName(QStringLiteral("centerStackedWidget"));
    // Four rows of 104 pixels would need 416, so a fourth meeting already makes the list scroll.
    m_centre->setFixedHeight(402);
    m_list = new QListWidget(m_centre);
    m_list->setObjectName(QStringLiteral("SvMeetingListWidget"));
    // Scrolling by item would jump a whole tall row at a time.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emptyPage = new QWidget(m_centre);
    m_emptyPage->setObjectName(QStringLiteral("SvNoMeetingWidget"));
    auto* empty = new KivoVBoxLayout(m_emptyPage);
    empty->addStretch();
    auto* picture = new QLabel(m_emptyPage);
    picture->setObjectName(QStringLiteral("noMeetingLabel"));
    picture->setFixedHeight(120);
    empty->addWidget(picture);
    empty->addSpacing(10);
    auto* text = new QLabel(KivoWordings::m_room_schedule_empty, m_emptyPage);
    text->setObjectName(QStringLiteral("globalGrayFont"));
    text->setAlignment(Qt::AlignCenter);
    empty->addWidget(text);
    empty->addStretch();
    m_centre->addWidget(m_list);
    m_centre->addWidget(m_emptyPage);
    // The empty page stands until the first setListItem or addListItem, so a list not yet filled
    // looks the same as one with no meetings.
    m_centre->setCurrentWidget(m_emptyPage);
    return m_centre;
}

QWidget* KivoArrangeMeetingWidget::initBottom() {
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("bottomFrame"));
    auto* layout = new KivoHBoxLayout(bottom);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addStretch();
    auto* small = new QPushButton(KivoWordings::m_room_schedule, bottom);
    small->setObjectName(QStringLiteral("arrangeMeetingBtn"));
    small->setFixedHeight(40);
    kivo_halla_demo::fitWidthToCaption(small, 120, 24);
    // The two schedule buttons differ in the room type they send: 1 from the small one, 5 from the
    // large one.
    connect(small, &QPushButton::clicked, this,
            [this] { emit scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(1)); });
    layout->addWidget(small);
    layout->addSpacing(10);
    auto* large = new QPushButton(KivoWordings::m_live_schedule, bottom);
    large->setObjectName(QStringLiteral("arrangeLargeBtn"));
    large->setFixedHeight(40);
    kivo_halla_demo::fitWidthToCaption(large, 120, 24);
    connect(large, &QPushButton::clicked, this,
            [this] { emit scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(5)); });
    layout->addWidget(large);
    layout->addStretch();
    return bottom;
}

// Runs on each change of the button's checked state. Closing may start here or in the menu; both
// ways end with the arrow down and the menu hidden.
void KivoArrangeMeetingWidget::setMenuOpen(bool open) {
    if (!open) {
        m_nicknameArrow->setStyleSheet(QStringLiteral("image:url(:/nav_down);"));
        m_menu->hide();
        return;
    }
    m_nicknameArrow->setStyleSheet(QStringLiteral("image:url(:/nav_up);"));
    const QPoint buttonTop = mapToGlobal(m_nickname->mapTo(this, QPoint(0, 0)));
    // The menu's right edge lies 64 pixels inside the window's. With the window at x = 100, the
    // menu starts at 100 + 660 - 140 - 64 = 556 and ends at 696. Vertically it overlaps the bottom
    // 10 pixels of the button.
    m_menu->move(mapToGlobal(QPoint(0, 0)).x() + width() - m_menu->width() - 64,
                 buttonTop.y() + m_nickname->height() - 10);
    m_menu->show();
}

// Adds a row at the end without checking whether the meeting is already listed, and leaves the
// choice of page to its callers.
void KivoArrangeMeetingWidget::appendRow(const KivoMeetingListItem::ItemDetailInfo& item) {
    auto* row = new KivoMeetingListItem(m_list);
    connect(row, &KivoMeetingListItem::joinButtonClicked, this,
            &KivoArrangeMeetingWidget::joinMeeting);
    connect(row, &KivoMeetingListItem::deleteButtonClicked, this,
            &KivoArrangeMeetingWidget::requestDeleteMeeting);
    row->setDetailInfo(item);
    auto* entry = new QListWidgetItem;
    // The entry does not take its size from the widget placed on it; without this hint the row
    // would be only as high as an empty text item.
    entry->setSizeHint(QSize(628, 104));
    // The entry must be in the list before setItemWidget, which finds the place for the widget
    // through the entry's index. The list then owns both.
    m_list->addItem(entry);
    m_list->setItemWidget(entry, row);
}

// Replaces the whole list: clear deletes the old entries with their row widgets, so pointers to
// rows must not be kept across this call. An empty list brings up the empty page.
void KivoArrangeMeetingWidget::setListItem(const QList<KivoMeetingListItem::ItemDetailInfo>& items) {
    m_list->clear();
    for (const auto& item : items)
        appendRow(item);
    m_centre->setCurrentWidget(items.isEmpty() ? m_emptyPage : static_cast<QWidget*>(m_list));
}

void KivoArrangeMeetingWidget::addListItem(const KivoMeetingListItem::ItemDetailInfo& item) {
    appendRow(item);
    // Needed when the list was empty before, as the new row would otherwise sit behind the empty
    // page.
    m_centre->setCurrentWidget(m_list);
}

void KivoArrangeMeetingWidget::askToDeleteWithMembers(const QString& meetingId) {
    // The ID is captured by copy, so the answer does not depend on the caller's string still
    // existing. No row is removed here, whatever the answer.
    KivoQuestionDialog::ask(this, KivoWordings::m_room_delete_members_inside,
                            KivoWordings::m_cancel, KivoWordings::m_confirm,
                            [this, meetingId] { emit deleteWithMembersConfirmed(meetingId); });
}

bool KivoArrangeMeetingWidget::showsEmptyPage() const {
    // Tells which page is showing, not how many rows there are; changing the list through
    // listWidget() does not switch the page.
    return m_centre->currentWidget() == m_emptyPage;
}
