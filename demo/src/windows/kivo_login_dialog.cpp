/*
 * Builds the join window and turns its fields into a join request, sent as a signal. The
 * constructor makes the top bar and then the form, and only afterwards sets the tab order and
 * restores a kept draft, since both need the finished widgets. Text changes drive the join button
 * and the notes under the fields, and a change of class type refills the role list. Mouse and
 * keyboard meet in quickJoin(), the keyboard by way of a check that points to the missing field.
 * The environment picker is a popup built when first opened, and its choice is stored in the
 * settings, whose change signal renews the caption in the top bar.
 */
#include "windows/kivo_login_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyleFactory>

#include "kivo_halla/kivo_halla.h"
#include "platform/widget_toolkit/kivo_window_placement.h"
#include "widgets/kivo_server_place.h"
#include "settings/kivo_settings.h"
#include "widgets/kivo_box_layouts.h"
#include "widgets/kivo_move_widget.h"
#include "widgets/kivo_name_line_edit.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_list_delegates.h"
#include "windows/kivo_room_id_validator.h"
#include "widgets/kivo_text_width.h"
#include "windows/kivo_setting_mgr.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace {

// From the class type's row to the room type sent with the request: row 0 gives 1, row 1 gives 5.
const QMap<int, int>& kRoomTypeMap() {
    static const QMap<int, int> map = {{0, 1}, {1, 5}};
    return map;
}

QString linkEnvText(int type) {
    switch (type) {
        case 0:
            return KivoWordings::m_login_link_env_domestic;
        case 1:
            return KivoWordings::m_login_link_env_overseas;
        default:
            return QString();
    }
}

QComboBox* makeList(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    auto* view = new QListView(combo);
    view->setObjectName(QStringLiteral("listview"));
    combo->setView(view);
    // A widget does not own its style.
    if (QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"))) {
        windows->setParent(combo);
        combo->setStyle(windows);
    }
    // After setView(): the delegate installs its event filter on the view the combo has at this
    // moment.
    combo->setItemDelegate(new KivoComboListDelegate(combo));
    combo->setFixedSize(280, 40);
    return combo;
}

// A short line under a field that says why the field wants something; its
// height is the gap below the field, so the form keeps its layout.
QLabel* makeFieldNote(QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("LoginFieldNote"));
    note->setFixedSize(280, 14);
    return note;
}

}  // namespace

KivoLoginDialog::KivoLoginDialog(QWidget* parent) : QDialog(parent) {
    qRegisterMetaType<SvQuickJoinRoomInfo>("SVQuickJoinMeetingInfo");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("LoginDlg"));
    setWindowTitle(KivoWordings::m_quick_join);
    setFixedSize(660, 520);
    new KivoMoveWidget(this, this, this);
    // Both arrows are made before the top bar, which puts the up arrow in its label while being
    // built.
    m_arrowUp = kivoTintedSvg(QStringLiteral(":option_up"), QColor(QStringLiteral("#93959a")));
    m_arrowDown = kivoTintedSvg(QStringLiteral(":option_down"), QColor(QStringLiteral("#93959a")));

    auto* layout = new KivoVBoxLayout(this);
    m_topBar = initTopBarWidget();
    layout->addWidget(m_topBar);
    layout->addSpacing(50);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch();
    auto* column = new KivoVBoxLayout;
    auto* heading = new KivoHBoxLayout;
    auto* headingButton = new QPushButton(KivoWordings::m_quick_join, this);
    headingButton->setObjectName(QStringLiteral("TopCenterBtn"));
    headingButton->setFixedHeight(20);
    // At least 80 pixels: a caption of 70 with 4 added stays at 80, one of 90 gets 94.
    kivo_halla_demo::fitWidthToCaption(headingButton, 80, 4);
    headingButton->setCheckable(true);
    // A heading, not a stop of the keyboard.
    headingButton->setFocusPolicy(Qt::NoFocus);
    heading->addWidget(headingButton);
    heading->addStretch();
    column->addLayout(heading);
    m_quickJoinForm = initQuickJoinWidget();
    column->addWidget(m_quickJoinForm);
    column->addStretch();
    centre->addLayout(column);
    centre->addStretch();
    layout->addLayout(centre);

    // The caption follows the settings object, so the code that stores a choice need not touch the
    // button.
    connect(KivoSettings::instance(), &KivoSettings::envTypeChagned, this,
            [this] { updateLinkEnvText(); });
    // Only now do all the widgets in the tab order exist.
    setTabStops();
    // Filling in the draft fires the fields' change signals, already connected by now, so a full
    // draft enables the join button by itself.
    restoreDraft();
    // A restart for a new language ends this window with the program: what
    // the user typed waits for the next start instead of being lost.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (kivo_halla::KivoHalla::instance()->restartsForNewLanguage())
            keepDraft();
    });
    m_roomId->setFocus();
}

void KivoLoginDialog::restoreDraft() {
    // The class type goes first: changing it refills the role list, and the role must be looked up
    // in the list that stays. A row out of range, a role of 0 or a role the list lacks leaves the
    // current choice.
    const KivoSettings::JoinDraft draft = KivoSettings::instance()->takeJoinDraft();
    if (draft.roomTypeRow >= 0 && draft.roomTypeRow < m_roomType->count())
        m_roomType->setCurrentIndex(draft.roomTypeRow);
    if (draft.role != 0 && m_role->findData(draft.role) >= 0)
        m_role->setCurrentIndex(m_role->findData(draft.role));
    m_roomId->setText(draft.roomId);
    m_nickname->setText(draft.userName);
}

// Keeps the texts as typed, spaces included. The role is kept by value and not by row, because its
// row differs with the class type; with no role current, toInt() gives 0, which restoreDraft()
// passes over.
void KivoLoginDialog::keepDraft() const {
    KivoSettings::JoinDraft draft;
    draft.roomId = m_roomId->text();
    draft.userName = m_nickname->text();
    draft.roomTypeRow = m_roomType->currentIndex();
    draft.role = m_role->currentData().toInt();
    KivoSettings::instance()->keepJoinDraft(draft);
}

// The form first, then the top bar; the bar's buttons and the links take the
// focus from keys only, so a click leaves no mark on them.
void KivoLoginDialog::setTabStops() {
    const QList<QWidget*> stops = {m_roomId,        m_nickname,       m_roomType,
                                   m_role,          m_quickJoin,      m_createRoom,
                                   m_linkEnvButton, m_settingsButton, m_minimiseButton,
                                   m_closeButton};
    // setTabOrder() links two widgets at a time, so the chain has to be built from first to last.
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
    for (QWidget* button : {static_cast<QWidget*>(m_quickJoin), static_cast<QWidget*>(m_createRoom),
                            static_cast<QWidget*>(m_linkEnvButton), static_cast<QWidget*>(m_settingsButton),
                            static_cast<QWidget*>(m_minimiseButton), static_cast<QWidget*>(m_closeButton)})
        button->setFocusPolicy(Qt::TabFocus);
}

QWidget* KivoLoginDialog::initTopBarWidget() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("LoginTopBar"));
    bar->setFixedHeight(52);
    auto* layout = new KivoHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 18, 0);
    layout->addStretch();

    m_linkEnvPicker = new QWidget(bar);
    m_linkEnvPicker->setCursor(Qt::PointingHandCursor);
    auto* picker = new QHBoxLayout(m_linkEnvPicker);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->setSpacing(0);
    m_linkEnvButton = new QPushButton(m_linkEnvPicker);
    m_linkEnvButton->setObjectName(QStringLiteral("btn_link_env"));
    m_linkEnvButton->setCheckable(true);
    m_linkEnvButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_linkEnvButton->setLayoutDirection(Qt::RightToLeft);
    connect(m_linkEnvButton, &QPushButton::clicked, this, &KivoLoginDialog::showLinkEnvView);
    picker->addWidget(m_linkEnvButton);
    picker->addSpacing(6);
    m_linkEnvArrow = new QLabel(m_linkEnvPicker);
    m_linkEnvArrow->setFixedSize(12, 12);
    m_linkEnvArrow->setPixmap(m_arrowUp);
    picker->addWidget(m_linkEnvArrow);
    // A release on the arrow or the gap is not taken by the label and passes up to the picker,
    // where eventFilter() turns it into a click of the button. The button takes its own releases,
    // so one click does not count twice.
    m_linkEnvPicker->installEventFilter(this);
    updateLinkEnvText();
    layout->addWidget(m_linkEnvPicker);
    layout->addSpacing(16);

    auto* settings = new QPushButton(KivoWordings::m_setting, bar);
    m_settingsButton = settings;
    settings->setObjectName(QStringLiteral("globalFont12"));
    settings->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    kivo_halla_demo::fitWidthToCaption(settings, 40, 4);
    settings->setCursor(Qt::PointingHandCursor);
    // No context object is needed: the lambda holds only the sender, and the connection ends with
    // it.
    connect(settings, &QPushButton::clicked,
            [settings] { KivoSettingMgr::instance()->showSettingWidget(settings); });
    layout->addWidget(settings);
    layout->addSpacing(12);
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setObjectName(QStringLiteral("frmV"));
    line->setFixedHeight(18);
    layout->addWidget(line);
    layout->addSpacing(12);
    auto* minimise = new QPushButton(bar);
    m_minimiseButton = minimise;
    minimise->setObjectName(QStringLiteral("globalMiniBtn"));
    minimise->setFixedSize(18, 18);
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    layout->addWidget(minimise);
    layout->addSpacing(10);
    auto* close = new QPushButton(bar);
    m_closeButton = close;
    close->setObjectName(QStringLiteral("globalCloseBtn"));
    close->setFixedSize(18, 18);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    return bar;
}

// The order of the steps matters here: the class type must be filled before its signal is
// connected, and the role list comes after it because its content depends on the class type.
QWidget* KivoLoginDialog::initQuickJoinWidget() {
    auto* form = new QWidget(this);
    auto* layout = new KivoVBoxLayout(form);
    layout->setContentsMargins(0, 34, 0, 0);

    m_roomId = new QLineEdit(form);
    m_roomId->setObjectName(QStringLiteral("LoginLineEdit"));
    m_roomId->setFixedSize(280, 40);
    m_roomId->setPlaceholderText(KivoWordings::m_quick_join_input_id);
    // The validator is kept in a local for the lambda below, which asks it why the last input was
    // refused; as the field's child it lives as long as the field.
    auto* rule = new KivoRoomIdValidator(m_roomId);
    m_roomId->setValidator(rule);
    // A refused key or paste leaves the field as it was: the note says why.
    connect(m_roomId, &QLineEdit::inputRejected, this, [this, rule] {
        m_roomIdNote->setText(rule->lastRefusal() == KivoRoomIdValidator::kTooLong
                                  ? KivoWordings::m_quick_join_id_at_most_digits_p.arg(
                                        KivoRoomIdValidator::kMaxDigits)
                                  : KivoWordings::m_quick_join_id_digits_only);
    });
    // Sent for the user's edits only, not for setText(). It also clears the note when the field is
    // emptied, a case onQuickJoinInfoChanged() leaves alone.
    connect(m_roomId, &QLineEdit::textEdited, this, [this] { m_roomIdNote->clear(); });
    // Unlike textEdited, textChanged is sent for setText() too, so a restored draft passes through
    // the same check as typing.
    connect(m_roomId, &QLineEdit::textChanged, this, &KivoLoginDialog::onQuickJoinInfoChanged);
    layout->addWidget(m_roomId);
    m_roomIdNote = makeFieldNote(form);
    layout->addWidget(m_roomIdNote);

    m_nickname = new KivoNameLineEdit(form);
    m_nickname->setObjectName(QStringLiteral("LoginLineEdit"));
    m_nickname->setFixedSize(280, 40);
    m_nickname->setPlaceholderText(KivoWordings::m_login_input_nickname);
    connect(m_nickname, &QLineEdit::textChanged, this, &KivoLoginDialog::onQuickJoinInfoChanged);
    layout->addWidget(m_nickname);
    m_nicknameNote = makeFieldNote(form);
    layout->addWidget(m_nicknameNote);

    m_roomType = makeList(form);
    m_roomType->addItem(KivoWordings::m_login_class_type_small);
    m_roomType->addItem(KivoWordings::m_login_class_type_large);
    m_roomType->setCurrentIndex(0);
    // Connected after the items are in: the first addItem() makes row 0 current, and the slot
    // would then refill m_role before it is made.
    connect(m_roomType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivoLoginDialog::onRoomTypeComboChanged);
    layout->addWidget(m_roomType);
    layout->addSpacing(14);

    m_role = makeList(form);
    initRoleComboData();
    layout->addWidget(m_role);
    layout->addSpacing(30);

    m_quickJoin = new QPushButton(KivoWordings::m_quick_join_room, form);
    m_quickJoin->setObjectName(QStringLiteral("LoginBtn"));
    m_quickJoin->setFixedSize(280, 42);
    // Both fields start empty; onQuickJoinInfoChanged() enables the button once each holds more
    // than spaces.
    m_quickJoin->setEnabled(false);
    m_quickJoin->setCursor(Qt::PointingHandCursor);
    connect(m_quickJoin, &QPushButton::clicked, this, &KivoLoginDialog::quickJoin);
    layout->addWidget(m_quickJoin);
    layout->addSpacing(16);

    m_createRoom = new QPushButton(KivoWordings::m_create_room, form);
    m_createRoom->setObjectName(QStringLiteral("LoginLink"));
    m_createRoom->setFixedSize(280, 30);
    m_createRoom->setCursor(Qt::PointingHandCursor);
    connect(m_createRoom, &QPushButton::clicked, this, &KivoLoginDialog::loginClicked);
    layout->addWidget(m_createRoom);
    layout->addStretch();
    return form;
}

// A change of class type keeps the role picked where the new type offers
// it, else falls to the student's, the role with the fewest rights.
void KivoLoginDialog::initRoleComboData() {
    // Read before clear(), which drops it. On the first fill the list is empty and this is an
    // invalid QVariant.
    const QVariant picked = m_role->currentData();
    m_role->clear();
    if (m_roomType->currentIndex() == kSmallClassRow)
        m_role->addItem(KivoWordings::m_login_role_assistant, kAssistantRole);
    m_role->addItem(KivoWordings::m_login_role_student, kStudentRole);
    m_role->addItem(KivoWordings::m_login_role_teacher, kTeacherRole);
    m_role->setFixedHeight(40);
    // The first fill takes row 0. Later the picked value is looked up again: an assistant is not
    // found after a change to the large class, findData() gives -1, and the student's row is
    // taken.
    const int kept = picked.isValid() ? m_role->findData(picked) : 0;
    m_role->setCurrentIndex(kept >= 0 ? kept : m_role->findData(kStudentRole));
}

// Called by showLinkEnvView() the first time the picker opens; the page is then kept and shown
// again. As a popup window it closes on a press outside it.
void KivoLoginDialog::initLinkEnvWiget() {
    m_linkEnvPage = new QWidget(this);
    m_linkEnvPage->setObjectName(QStringLiteral("page_linkenv"));
    m_linkEnvPage->setFixedSize(152, 166);
    m_linkEnvPage->setStyleSheet(
        QStringLiteral("#page_linkenv{border:1px solid #f1f1f1;border-radius:4px;}"));
    m_linkEnvPage->setWindowFlags(m_linkEnvPage->windowFlags() | Qt::FramelessWindowHint |
                                  Qt::Popup);
    auto* layout = new QVBoxLayout(m_linkEnvPage);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 11, 1, 17);

    m_linkEnvList = new QListView(m_linkEnvPage);
    m_linkEnvList->setObjectName(QStringLiteral("listview_env"));
    m_linkEnvList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_linkEnvList->verticalScrollBar()->setEnabled(false);
    // The row is the environment's value: the click handler casts it to LinkEnvType and
    // showLinkEnvView() casts it back. A new entry must keep rows and enum values in step.
    m_linkEnvModel = new QStringListModel({linkEnvText(0), linkEnvText(1)},
                                          m_linkEnvPage);
    m_linkEnvList->setModel(m_linkEnvModel);
    auto* delegate = new KivoLinkEnvListDetegate(m_linkEnvList);
    // The delegate reads its text from this model and not from the index; without it the rows
    // would be drawn empty.
    delegate->setListModel(m_linkEnvModel);
    m_linkEnvList->setItemDelegate(delegate);
    // The dialog watches the list being shown and hidden to turn the arrow. The delegate has its
    // own filter on the same list; both pass the events on.
    m_linkEnvList->installEventFilter(this);
    connect(m_linkEnvList, &QListView::clicked, this, [](const QModelIndex& index) {
        if (!index.isValid())
            return;
        const auto type = static_cast<KivoSettings::LinkEnvType>(index.row());
        // The choice goes to the stored settings and to the settings manager, each of which is
        // told by its own call.
        KivoSettings::instance()->setLinkEnvType(type);
        KivoSettingMgr::instance()->setLinkEnvType(type);
    });
    layout->addWidget(m_linkEnvList);

    layout->addSpacing(6);
    auto* lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(16, 0, 16, 0);
    auto* line = new QLabel(m_linkEnvPage);
    line->setObjectName(QStringLiteral("linkenv_line"));
    line->setFixedHeight(1);
    lineRow->addWidget(line);
    layout->addLayout(lineRow);
    layout->addSpacing(16);
    auto* tipRow = new QHBoxLayout;
    tipRow->setContentsMargins(16, 0, 16, 0);
    auto* tip = new QLabel(KivoWordings::m_login_link_env_tips, m_linkEnvPage);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip->setWordWrap(true);
    tipRow->addWidget(tip);
    layout->addLayout(tipRow);
}

void KivoLoginDialog::setEnableBtns(bool enable) {
    // Only the link for creating a room changes; the join button's state belongs to
    // onQuickJoinInfoChanged().
    m_createRoom->setEnabled(enable);
}

// Serves both fields, so it ignores the text passed in and reads the two afresh. A field holding
// only spaces counts as empty: its note stays and the join button is disabled.
void KivoLoginDialog::onQuickJoinInfoChanged(QString) {
    if (!m_roomId->text().trimmed().isEmpty())
        m_roomIdNote->clear();
    if (!m_nickname->text().trimmed().isEmpty())
        m_nicknameNote->clear();
    m_quickJoin->setEnabled(!m_roomId->text().trimmed().isEmpty() &&
                            !m_nickname->text().trimmed().isEmpty());
}

void KivoLoginDialog::onRoomTypeComboChanged(int) {
    initRoleComboData();
}

// Reached from the button, which is disabled while a field is blank, and from joinFromKeys(),
// which checks both fields first.
void KivoLoginDialog::quickJoin() {
    if (m_roomId->text().isEmpty() || m_nickname->text().isEmpty()) {
        KivoTipItem::showTopTip(this, KivoWordings::m_quick_join_failed_id_nickname_empty, 3000, 16);
        return;
    }
    SvQuickJoinRoomInfo info;
    // Trimmed here, so spaces typed around the ID or the name stay in the fields but do not enter
    // the request.
    info.roomId = m_roomId->text().trimmed();
    info.userName = m_nickname->text().trimmed();
    // A row outside the map, such as -1 for no selection, falls back to room type 1.
    info.roomType = kRoomTypeMap().value(m_roomType->currentIndex(), 1);
    info.role = m_role->currentData().toInt();
    // The dialog only announces the request; it neither closes nor disables itself here.
    emit quickJoinMeeting(info);
}

void KivoLoginDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter is kept from QDialog, which would click its default button instead. With a
    // modifier held, the key goes on to QDialog.
    if (enter && event->modifiers() == Qt::NoModifier) {
        joinFromKeys();
        return;
    }
    // The join window is the program's main window: Escape must not close it
    // (the dialog's own rejection), which would end the program. An open
    // list or picker takes its own Escape before it reaches here.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Centres the window only while it has no place: move() sets WA_Moved, so a later show leaves it
// where it was last put.
void KivoLoginDialog::showEvent(QShowEvent* event) {
    // A window manager would put a window without a place in a corner of its
    // own choice, and without one it stays at the screen's top left.
    if (!testAttribute(Qt::WA_Moved))
        move(kivo_window_placement::centredOn(nullptr, size()));
    QDialog::showEvent(event);
    // Without a window manager nothing gives a new window the keyboard: the
    // ID field would miss what a person types as soon as the window shows.
    activateWindow();
}

bool KivoLoginDialog::event(QEvent* event) {
    // The window manager has placed the window by the time it activates it.
    if (event->type() == QEvent::WindowActivate)
        kivo_server_place::followServerPlace(this);
    // The activation is passed on like every other event: following the place is an extra and does
    // not replace the dialog's handling.
    return QDialog::event(event);
}

// Enter works even while the join button is disabled, so the checks are made here. The first blank
// field, the ID before the name, gets the focus and a note below it; the note goes once something
// other than spaces is typed.
void KivoLoginDialog::joinFromKeys() {
    if (m_roomId->text().trimmed().isEmpty()) {
        m_roomId->setFocus(Qt::OtherFocusReason);
        m_roomIdNote->setText(KivoWordings::m_quick_join_input_id);
        return;
    }
    if (m_nickname->text().trimmed().isEmpty()) {
        m_nickname->setFocus(Qt::OtherFocusReason);
        m_nicknameNote->setText(KivoWordings::m_login_input_nickname);
        return;
    }
    quickJoin();
}

void KivoLoginDialog::showLinkEnvView(bool) {
    if (m_linkEnvPage == nullptr)
        initLinkEnvWiget();
    // Set at each opening, since the setting may have changed meanwhile; the delegate draws its
    // check mark on the current row.
    m_linkEnvList->setCurrentIndex(
        m_linkEnvModel->index(static_cast<int>(KivoSettings::instance()->linkEnvType()), 0));
    const QPoint global = m_linkEnvPicker->mapToGlobal(QPoint(0, 0));
    // The page opens below the picker and to its left: for a picker at (500, 100), 80 wide and 52
    // high, it goes to (416, 142), overlapping the bar by 10 pixels.
    m_linkEnvPage->move(global.x() - m_linkEnvPicker->width() - 4,
                        global.y() + m_linkEnvPicker->height() - 10);
    m_linkEnvPage->show();
}

void KivoLoginDialog::updateLinkEnvText() {
    // Anything but the domestic environment is shown with the overseas caption.
    m_linkEnvButton->setText(linkEnvText(
        KivoSettings::instance()->linkEnvType() != KivoSettings::kLinkDomestic ? 1 : 0));
}

// Handles two watched objects: the picker in the top bar and, once the popup has been built, its
// list. Until then m_linkEnvList is null and the second branch is skipped.
bool KivoLoginDialog::eventFilter(QObject* object, QEvent* event) {
    if (object == m_linkEnvPicker && event->type() == QEvent::MouseButtonRelease) {
        // click() emits clicked and so opens the list through showLinkEnvView(), as a press on the
        // button itself does.
        m_linkEnvButton->click();
    } else if (m_linkEnvList != nullptr && object == m_linkEnvList) {
        // The list is shown and hidden along with its page, so closing the popup by a press
        // outside turns the arrow back too.
        if (event->type() == QEvent::Show)
            m_linkEnvArrow->setPixmap(m_arrowDown);
        else if (event->type() == QEvent::Hide)
            m_linkEnvArrow->setPixmap(m_arrowUp);
    }
    // The base filter lets the event through: the picker and the list still handle it themselves.
    return QDialog::eventFilter(object, event);
}
