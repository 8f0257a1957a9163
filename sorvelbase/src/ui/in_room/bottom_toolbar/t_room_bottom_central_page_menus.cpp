// The drop-down menus of the central page and their bindings.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSlider>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "interfaces/managers/it_room_lock_mgr.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_menu_delegate.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "platform/widget_toolkit/kivo_centred_row.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_owned_style.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "Central Toolbar";
constexpr int kSharingListWidth = 220;
constexpr int kSharingEmptyHeight = 48;
// Height with audio-only and lock buttons but no chat row: 16 + 30 + 10 + 30 + 16 = 102.
// createRoomMoreMenu adds these same spacings to its layout, so a change to one of them must be
// made here too.
constexpr int kRoomMoreHeight = 102;
// One further row of the room menu: a 10 px gap above a 30 px button. The lock row is subtracted
// with it, and the chat row takes it as its fixed height.
constexpr int kLockRowHeight = 40;

// These object names tie the two halves of the code together: the create functions give them to
// widgets, and the attach and update functions find the widgets again with findChild. A lookup for
// a menu that has not been built yet gives null, which the callers treat as nothing to do.
const QString kSharingsContainer = QStringLiteral("container_sharings_list");
const QString kStreamEconomizeButton = QStringLiteral("menu_btn_stream_economize");
const QString kLockRoomButton = QStringLiteral("menu_btn_lock_room");
const QString kChatButton = QStringLiteral("menu_btn_chat");
const QString kChatRow = QStringLiteral("menu_row_chat");
const QString kRoomMoreContainer = QStringLiteral("room_more_menu_container");
const QString kMicSwitchButton = QStringLiteral("menu_btn_mic_switch");
const QString kSpeakerSwitchButton = QStringLiteral("menu_btn_speaker_switch");
const QString kMicCombo = QStringLiteral("menu_combo_mic_list");
const QString kSpeakerCombo = QStringLiteral("menu_combo_speaker_list");
const QString kMicAgcBox = QStringLiteral("menu_combox_mic_agc");
const QString kMicSlider = QStringLiteral("menu_mic_volumn_slider");
const QString kMicLabel = QStringLiteral("label_mic_slider_display");
const QString kSpeakerSlider = QStringLiteral("menu_speaker_volumn_slider");
const QString kSpeakerLabel = QStringLiteral("label_speaker_slider_display");

// Fills a two-place pattern with the caption and its on or off word. The button's first look, its
// clicks and later state changes all take their text from here.
QString audioOnlyText(bool on) {
    return KivoWordings::m_caption_value_p.arg(KivoWordings::m_audio_only,
                                               on ? KivoWordings::m_on : KivoWordings::m_off);
}

// The text names what a click will do, not the present state: a locked room shows the unlock
// words.
QString lockText(bool locked) {
    return locked ? KivoWordings::m_unlock_conference : KivoWordings::m_lock_conference;
}

KivoToolButton* menuButton(QWidget* parent, const QString& name, const QSize& size) {
    auto* button = new KivoToolButton(name, parent);
    button->setFixedSize(size);
    return button;
}

QLabel* titleLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A device's arrow beside its button opens the device's menu.
QString deviceOf(const QString& tool) {
    if (tool == RoomService::kToolNameMicrophoneDeviceArrow)
        return RoomService::kToolNameMicrophoneDevice;
    if (tool == RoomService::kToolNameSpeakerDeviceArrow)
        return RoomService::kToolNameSpeakerDevice;
    return tool;
}

}  // namespace

// Picks a builder by menu type first and tool name second. Each call builds a new menu. For
// example, the microphone's arrow with the "more" type is mapped by deviceOf to the microphone
// itself and gets createMicrophoneMoreMenu. A pair that matches no branch gives null, so the
// caller must be ready for a tool without a menu.
KivoToolBarWidgetAction* TRoomBottomCentralPage::createMenuFor(const QString& menuType,
                                                               QAction* action) {
    // A null action is allowed and is treated as having an empty name.
    const QString name = deviceOf(action ? action->objectName() : QString());
    if (menuType == RoomService::kToolMenuTypeTableView) {
        if (name == RoomService::kToolNameRoomSharings)
            return createCurrentSharingListMenu();
    } else if (menuType == RoomService::kToolMenuTypeMore) {
        if (name == RoomService::kToolNameConferenceRoomMore ||
            name == RoomService::kToolNameLiveRoomMore)
            return createRoomMoreMenu();
        if (name == RoomService::kToolNameMicrophoneDevice)
            return createMicrophoneMoreMenu();
        if (name == RoomService::kToolNameSpeakerDevice)
            return createSpeakerMoreMenu();
    } else if (menuType == RoomService::kToolMenuTypeDeviceConsole) {
        if (name == RoomService::kToolNameMicrophoneDevice)
            return createMicrophoneConsoleMenu();
        if (name == RoomService::kToolNameSpeakerDevice)
            return createSpeakerConsoleMenu();
    } else if (menuType == RoomService::kToolMenuTypeToolbox) {
        if (name == RoomService::kToolNameRoomMoreToolbox)
            return createRoomMoreToolboxMenu();
    }
    return nullptr;
}

// The container starts as a child of the central widget. wrap relies on that, because it takes the
// action's parent from the container's parent.
QWidget* TRoomBottomCentralPage::newMenuContainer(const QString& objectName) {
    auto* container = new QWidget(centralWidget());
    container->setObjectName(objectName);
    return container;
}

// Turns a finished container into an action that a menu can hold. The action is parented to
// whatever the container's parent is on entry, so it is destroyed with that object at the latest.
KivoToolBarWidgetAction* TRoomBottomCentralPage::wrap(QWidget* container) {
    auto* action = new KivoToolBarWidgetAction(container->parent());
    action->setDefaultWidget(container);
    return action;
}

// Builds one fixed-size button per table entry. Another tool needs just another entry, since the
// loop creates, labels, connects and lays out each in the same way.
KivoToolBarWidgetAction* TRoomBottomCentralPage::createRoomMoreToolboxMenu() {
    QWidget* container = newMenuContainer(QStringLiteral("container_toolbox_list"));
    container->setFixedWidth(150);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        const char* objectName;
        QString label;
        QString tool;
    } entries[] = {
        {"btn_toolbox_timer", KivoWordings::m_plugin_timer, RoomService::kToolNameToolboxTimer},
        {"btn_toolbox_answer_board", KivoWordings::m_tool_clicker,
         RoomService::kToolNameToolboxAnswerBoard},
    };
    QPointer<TRoomBottomCentralPage> guard(this);
    for (const auto& entry : entries) {
        KivoToolButton* button =
            menuButton(container, QString::fromLatin1(entry.objectName), QSize(150, 36));
        button->setContentsMargins(18, 0, 0, 0);
        button->setCheckable(false);
        button->setText(entry.label);
        // The table is local to this function, so the click handler needs its own copy of the tool
        // name. A reference to the entry would dangle once the function returns.
        const QString tool = entry.tool;
        connect(button, &QToolButton::clicked, this, [guard, tool](bool checked) {
            if (guard)
                guard->emitToolTriggered(tool, checked);
        });
        layout->addWidget(button);
    }
    return wrap(container);
}

// Builds two pages in a stack, one with a "none" button and one with the list. The list has no
// model yet: attachCurrentSharingListForCentralToolbar supplies it, and
// onCurrentSharingListRefresh then chooses the page and sets the heights.
KivoToolBarWidgetAction* TRoomBottomCentralPage::createCurrentSharingListMenu() {
    QWidget* container = newMenuContainer(kSharingsContainer);
    container->setFixedWidth(kSharingListWidth);

    auto* emptyPage = new QWidget(container);
    emptyPage->setFixedSize(kSharingListWidth, kSharingRowHeight);
    KivoToolButton* none = menuButton(emptyPage, QStringLiteral("btn_sharings_list_empty"),
                                      QSize(kSharingListWidth, kSharingRowHeight));
    none->setCheckable(false);
    none->setText(KivoWordings::m_none);
    auto* emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setSpacing(0);
    emptyLayout->setContentsMargins(0, 0, 0, 6);
    emptyLayout->addWidget(none);

    auto* listPage = new QWidget(container);
    listPage->setFixedWidth(kSharingListWidth);
    auto* list = new KivoCurrentSharingModuleList(listPage);
    list->setContextMenuPolicy(Qt::NoContextMenu);
    list->setFixedWidth(kSharingListWidth);
    list->verticalHeader()->setDefaultSectionSize(kSharingRowHeight);
    // The list brings its own floating bar; the menu's is thinner.
    if (auto* scroll = list->findChild<KivoFloatScrollBar*>(QStringLiteral("floatscrollbar_room")))
        scroll->setFixedWidth(5);
    // A Qt view does not take ownership of its delegate, so the list is made its parent and
    // deletes it.
    list->setItemDelegate(new KivoCurrentSharingModuleMenuDelegate(list));
    // A choice is made: the list and the menus it opened from close, as any
    // menu does once an item is picked.
    connect(list, &QAbstractItemView::clicked, this, [this] { hideMenu(); });
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setSpacing(0);
    // The 12 px at the bottom is read back from this layout when onCurrentSharingListRefresh works
    // out the height, so it can be changed here alone.
    listLayout->setContentsMargins(0, 0, 0, 12);
    listLayout->addWidget(list);
    // From here on attachCurrentSharingListForCentralToolbar has a view to work with; before this
    // assignment it returns without doing anything.
    m_sharingListView = list;

    auto* stack = new QStackedLayout(container);
    stack->setSpacing(8);
    stack->setContentsMargins(0, 0, 0, 0);
    // The order counts: the refresh selects index 0 for no rows and index 1 for the list.
    stack->addWidget(emptyPage);
    stack->addWidget(listPage);
    stack->setCurrentIndex(0);
    return wrap(container);
}

// Swaps the model behind the list and moves the page's connections with it, then refreshes once so
// that rows already in the model show at once. The menu must have been created first. The view
// does not own the model, so its lifetime stays with the caller.
void TRoomBottomCentralPage::attachCurrentSharingListForCentralToolbar(QAbstractItemModel* model) {
    if (!m_sharingListView)
        return;
    HALLA_LINE(kLogTag, "entry");
    // The old model's signals to this page are cut before the swap, else changes in a list no
    // longer shown would go on resizing the menu.
    if (QAbstractItemModel* previous = m_sharingListView->model())
        disconnect(previous, nullptr, this, nullptr);
    m_sharingListView->setModel(model);
    // The width is set after the model, because the header has no column 0 to resize until a model
    // provides one.
    m_sharingListView->setColumnWidth(0, kSharingListWidth);
    // A model of another type casts to null, and the delegate is then given null as its view
    // model.
    if (auto* rows = qobject_cast<KivoCurrentSharingModuleMenuDelegate*>(
            m_sharingListView->itemDelegate()))
        rows->setViewModel(qobject_cast<KivoCurrentSharingModuleListModel*>(model));
    if (model) {
        // Attaching a model a second time must not double its connections, or each change would
        // run the refresh twice.
        disconnect(model, nullptr, this, nullptr);
        // QAbstractItemModel has no refreshRequest signal, so it is looked up by name at run time.
        // A model without it is still followed through the standard row and reset signals below.
        if (model->metaObject()->indexOfSignal("refreshRequest()") >= 0)
            connect(model, SIGNAL(refreshRequest()), this, SLOT(onCurrentSharingListRefresh()));
        connect(model, &QAbstractItemModel::rowsInserted, this,
                &TRoomBottomCentralPage::onCurrentSharingListRefresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                &TRoomBottomCentralPage::onCurrentSharingListRefresh);
        connect(model, &QAbstractItemModel::modelReset, this,
                &TRoomBottomCentralPage::onCurrentSharingListRefresh);
    }
    onCurrentSharingListRefresh();
}

// The tool and its separator appear and vanish together, so no stray separator is left on the bar.
// Both conditions are needed: two sharings with permission withdrawn stay hidden, as does an
// allowed but empty list.
void TRoomBottomCentralPage::refreshSharingsVisibility(int count) {
    const bool visible = count >= 1 && m_sharingListAllowed;
    setToolElementVisible(RoomService::kToolNameRoomSharings, visible);
    setToolElementVisible(RoomService::kToolNameRoomSharingsSeparator, visible);
}

// Brings page, tool visibility and sizes in line with the model's row count. It recomputes
// everything from the current state, so calling it repeatedly does no harm, and the model's
// signals as well as permission changes lead here.
void TRoomBottomCentralPage::onCurrentSharingListRefresh() {
    if (!m_sharingListView || !m_sharingListView->model()) {
        HALLA_WARN_LINE(kLogTag, "lost list menu view's list model");
        return;
    }
    const int count = m_sharingListView->model()->rowCount();
    // The menu is found by the tool's name with "_menu" appended. It may be missing, so each use
    // below is guarded.
    auto* menu = findChild<QMenu*>(RoomService::kToolNameRoomSharings + QStringLiteral("_menu"));
    QWidget* container = findChild<QWidget*>(kSharingsContainer);
    if (container) {
        if (auto* stack = qobject_cast<QStackedLayout*>(container->layout())) {
            if (count == 0) {
                // For no rows the container and menu get their fixed size here, because the
                // function leaves before the height calculation further down.
                container->setFixedSize(kSharingListWidth, kSharingEmptyHeight);
                if (menu)
                    menu->setFixedHeight(kSharingEmptyHeight);
            }
            stack->setCurrentIndex(count > 0 ? 1 : 0);
            refreshSharingsVisibility(count);
        }
    }
    if (count < 1) {
        // An open menu is closed when its last row goes.
        if (menu)
            menu->hide();
        return;
    }
    // The view's parent is the list page made in createCurrentSharingListMenu, whose layout holds
    // the margins wanted here.
    QWidget* listPage = m_sharingListView->parentWidget();
    int margins = 0;
    if (auto* layout = qobject_cast<QVBoxLayout*>(listPage ? listPage->layout() : nullptr))
        margins = layout->contentsMargins().top() + layout->contentsMargins().bottom();
    // Three rows with the menu's 0 and 12 px margins need 3 * kSharingRowHeight + 12. Beyond
    // kSharingListMaxHeight the height stops growing. Page, container and menu are all given this
    // one value so that they stay equally high.
    const int height = qMin(count * kSharingRowHeight + margins, kSharingListMaxHeight);
    if (listPage)
        listPage->setFixedHeight(height);
    if (container)
        container->setFixedHeight(height);
    if (menu)
        menu->setFixedHeight(height);
}

// Stores the permission and lets the refresh apply it. With no model attached the refresh stops
// early, but the stored flag is used by the next one that gets through. The member serves the log
// line alone.
void TRoomBottomCentralPage::onCurrentMemberPermissionsChanged(QSharedPointer<TMemberModel> member,
                                                               bool allowed) {
    HALLA_LINE(kLogTag, "user:%s, permissions:%s",
               member ? member->toString().toUtf8().constData() : "null",
               allowed ? "true" : "false");
    m_sharingListAllowed = allowed;
    onCurrentSharingListRefresh();
}

// Must be called before createRoomMoreMenu, which asks the function while it builds the menu and
// makes no lock button if there is none. A later change of the answer does not alter a menu
// already built.
void TRoomBottomCentralPage::attachRoomLockVisibleFunc(std::function<bool()> visible) {
    m_lockRoomVisbileFunc = std::move(visible);
}

// Text and "is_checked" style property are changed together here. The button's own checked state
// is left to the caller.
void TRoomBottomCentralPage::setAudioOnlyLook(KivoToolButton* button, bool on) {
    button->setText(audioOnlyText(on));
    sorvel_style::setStyleProperty(button, "is_checked", on);
}

// Builds the audio-only button, the lock button where allowed, and a hidden chat row. The
// container's height is fixed, so it must be counted up to match the rows: 102 px with the lock
// button and 62 px without it.
KivoToolBarWidgetAction* TRoomBottomCentralPage::createRoomMoreMenu() {
    QWidget* container = newMenuContainer(kRoomMoreContainer);
    int height = kRoomMoreHeight;

    KivoToolButton* audioOnly = menuButton(container, kStreamEconomizeButton, QSize(158, 30));
    audioOnly->setCheckable(true);
    audioOnly->setChecked(false);
    audioOnly->setText(audioOnlyText(false));
    QPointer<TRoomBottomCentralPage> guard(this);
    connect(audioOnly, &QToolButton::clicked, this, [guard, audioOnly](bool checked) {
        if (!guard)
            return;
        // The look changes at once and the menu closes before the stream service is asked. Without
        // a service the button still shows the new state.
        guard->setAudioOnlyLook(audioOnly, checked);
        guard->hideMenu();
        if (auto* streams = context_helper::servicesInstance<ITStreamService>())
            streams->pullAudioOnly(checked);
    });
    sorvel_style::setStyleProperty(audioOnly, "is_checked", false);

    KivoToolButton* lock = nullptr;
    if (m_lockRoomVisbileFunc && m_lockRoomVisbileFunc()) {
        lock = menuButton(container, kLockRoomButton, QSize(158, 30));
        lock->setCheckable(true);
        // With no lock manager in the current meeting the room counts as unlocked.
        const auto* lockMgr = context_helper::inMeetingInstance<ITRoomLockMgr>();
        const bool locked = lockMgr && lockMgr->isLocked();
        // setChecked would emit toggled. Signals are held back because this takes over an existing
        // state and is not a choice by the user; the earlier blocking state is put back
        // afterwards.
        const bool blocked = lock->blockSignals(true);
        lock->setChecked(locked);
        lock->blockSignals(blocked);
        sorvel_style::setStyleProperty(lock, "is_checked", locked);
        lock->setText(lockText(locked));
        // Through the interface: the manager's lockRoom is no slot, so a
        // connection by signature would never be made.
        connect(lock, &QToolButton::clicked, this, [](bool checked) {
            if (auto* lockMgr = context_helper::inMeetingInstance<ITRoomLockMgr>())
                lockMgr->lockRoom(checked);
        });
        // Both a reset and a change of the lock status end in the same slot, which redraws the
        // button from the reported value. The connection is asked to be unique because the
        // receiver is the page, which outlives a single menu: building the menu again would
        // otherwise add a second call per signal.
        for (const char* signal : {SIGNAL(statusReseted(bool)), SIGNAL(statusChanged(bool))})
            context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                                     QStringLiteral("Sorvel.ITRoomLockMgr"), signal, this,
                                     SLOT(onRoomLockStatusChanged(bool)), Qt::UniqueConnection);
    } else {
        // No lock button, so its 10 px gap and 30 px height are taken off: 102 - 40 = 62.
        height -= kLockRowHeight;
    }
    container->setFixedSize(190, height);

    // A row of its own, hidden until the chat box leaves the bar.
    auto* chatRow = new QWidget(container);
    chatRow->setObjectName(kChatRow);
    chatRow->setFixedHeight(kLockRowHeight);
    auto* chatColumn = new QVBoxLayout(chatRow);
    chatColumn->setSpacing(0);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    KivoToolButton* chat = menuButton(chatRow, kChatButton, QSize(158, 30));
    chat->setText(KivoWordings::m_chat);
    // The menu is closed before the chat popup is shown, and nothing further happens if the
    // meeting has no popup manager.
    connect(chat, &QToolButton::clicked, this, [guard] {
        if (!guard)
            return;
        guard->hideMenu();
        if (auto* popup = context_helper::inMeetingInstance<ITChatPopupUIMgr>())
            popup->showView();
    });
    chatColumn->addSpacing(10);
    chatColumn->addLayout(kivo_layouts::centredRow(chat));
    // Hidden explicitly, and not counted in the container's height. setChatEntryShown depends on
    // both: it reads isHidden and adds the row's 40 px itself.
    chatRow->hide();
    m_roomMoreChatRow = chatRow;

    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(16);
    layout->addLayout(kivo_layouts::centredRow(audioOnly));
    if (lock) {
        layout->addSpacing(10);
        layout->addLayout(kivo_layouts::centredRow(lock));
    }
    layout->addWidget(chatRow);
    layout->addSpacing(16);
    return wrap(container);
}

// Shows or hides the chat row and lets the fixed-height container grow or shrink by the row's
// height. With the lock button present it goes from 102 to 142 px and back to 102. Before the room
// menu is built there is no row and the call does nothing.
void TRoomBottomCentralPage::setChatEntryShown(bool shown) {
    QWidget* row = m_roomMoreChatRow;
    QWidget* container = row != nullptr ? row->parentWidget() : nullptr;
    // A request for the state the row already has must stop here, or the height would be added or
    // removed twice. isHidden is used rather than isVisible, since a row that is not hidden is
    // still not visible while its menu is closed.
    if (container == nullptr || row->isHidden() != shown)
        return;
    row->setVisible(shown);
    container->setFixedHeight(container->height() + (shown ? 1 : -1) * row->height());
}

// Takes over a state set elsewhere. Signals are blocked while the button is checked, and the look
// is then set by hand, because the click handler that normally does it is not run.
void TRoomBottomCentralPage::onAudioOnlyChanged(bool on) {
    auto* button = findChild<KivoToolButton*>(kStreamEconomizeButton);
    if (!button || button->isChecked() == on)
        return;
    const bool blocked = button->blockSignals(true);
    button->setChecked(on);
    button->blockSignals(blocked);
    setAudioOnlyLook(button, on);
}

// Redraws the lock button from the status the manager reports, so the button ends up on the real
// state even if it differs from what the click asked for. The menu is closed even where there is
// no lock button.
void TRoomBottomCentralPage::onRoomLockStatusChanged(bool locked) {
    if (auto* lock = findChild<KivoToolButton*>(kLockRoomButton)) {
        const bool blocked = lock->blockSignals(true);
        lock->setChecked(locked);
        lock->blockSignals(blocked);
        lock->setText(lockText(locked));
        sorvel_style::setStyleProperty(lock, "is_checked", locked);
    }
    hideMenu();
}

// Shared by the microphone and speaker menus: a settings button and a switch side by side. It
// returns the switch, not the container, so callers reach the container through parentWidget. The
// switch has no text yet; it gets its words when an action is bound or, for the microphone, also
// from updateMicButtonText.
KivoToolButton* TRoomBottomCentralPage::newDeviceMoreMenu(
    const QString& settingsName,
    const QString& switchName,
    void (TRoomBottomCentralPage::*settingsSignal)()) {
    QWidget* container = newMenuContainer(QStringLiteral("container_device_more"));
    container->setFixedSize(240, 62);
    KivoToolButton* settings = menuButton(container, settingsName, QSize(100, 30));
    settings->setText(KivoWordings::m_setting);
    // One signal is connected straight to another: a click makes the page emit the settings
    // request it was given.
    connect(settings, &QToolButton::clicked, this, settingsSignal);
    KivoToolButton* toggle = menuButton(container, switchName, QSize(100, 30));
    auto* row = new QHBoxLayout(container);
    row->setSpacing(0);
    // 16 + 30 + 16 fills the fixed height of 62. Across, the buttons and their gap take 100 + 8 +
    // 100 = 208 of the 240 px, and the two stretches share the remaining 32.
    row->setContentsMargins(0, 16, 0, 16);
    row->addStretch();
    row->addWidget(settings);
    row->addSpacing(8);
    row->addWidget(toggle);
    row->addStretch();
    return toggle;
}

KivoToolBarWidgetAction* TRoomBottomCentralPage::createMicrophoneMoreMenu() {
    m_menuMicButton = newDeviceMoreMenu(QStringLiteral("menu_btn_mic_more"), kMicSwitchButton,
                                        &TRoomBottomCentralPage::micSettingPageRequest);
    return wrap(m_menuMicButton->parentWidget());
}

KivoToolBarWidgetAction* TRoomBottomCentralPage::createSpeakerMoreMenu() {
    KivoToolButton* toggle =
        newDeviceMoreMenu(QStringLiteral("menu_btn_speaker_more"), kSpeakerSwitchButton,
                          &TRoomBottomCentralPage::speakerSettingPageRequest);
    return wrap(toggle->parentWidget());
}

// The words name the action on offer: an enabled microphone shows the text for closing it. The
// member is not used.
void TRoomBottomCentralPage::updateMicButtonText(QSharedPointer<TMemberModel>, bool enabled) {
    if (auto* button = findChild<KivoToolButton*>(kMicSwitchButton))
        button->setText(enabled ? KivoWordings::m_close_microphone
                                : KivoWordings::m_conference_advanced_mic_on);
}

// Ties a menu switch to an action and keeps its text in step with the action's check state. The
// menu has to exist already, else the call returns without binding. The shared pointer is not
// kept, so the caller must hold the action for as long as the binding is wanted.
void TRoomBottomCentralPage::bindSwitchButton(const QString& name,
                                              QSharedPointer<QAction> action,
                                              const QString& checkedText,
                                              const QString& uncheckedText) {
    auto* button = findChild<KivoToolButton*>(name);
    if (!button || !action)
        return;
    QPointer<KivoToolButton> target(button);
    auto show = [target, checkedText, uncheckedText](bool checked) {
        if (target)
            target->setText(checked ? checkedText : uncheckedText);
    };
    QAction* raw = action.data();
    button->attachAction(raw, nullptr);
    // The button is the context object of both connections, so Qt removes them when the button is
    // destroyed.
    connect(raw, &QAction::triggered, button, show);
    // The changed signal carries no value, so the state is read from the action. It also covers
    // changes made by code, for which triggered is not emitted.
    connect(raw, &QAction::changed, button, [show, raw] { show(raw->isChecked()); });
    // No signal has arrived yet, so the first text is set directly.
    show(raw->isChecked());
}

void TRoomBottomCentralPage::attachMenuSpeakerAction(QSharedPointer<QAction> action) {
    // The speaker action's check state means muted.
    bindSwitchButton(kSpeakerSwitchButton, action, KivoWordings::m_open_speaker,
                     KivoWordings::m_close_speaker);
}

void TRoomBottomCentralPage::attachMenuMicrophoneAction(QSharedPointer<QAction> action) {
    // The switch's own words, as on the camera's drop-down.
    bindSwitchButton(kMicSwitchButton, action, KivoWordings::m_conference_advanced_mic_on,
                     KivoWordings::m_close_microphone);
}

// Lets an action drive the audio-only button. A button that already has this action is left alone,
// so repeated calls do not pile up handlers.
void TRoomBottomCentralPage::attachStreamEconomizeAction(QSharedPointer<QAction> action) {
    auto* button = findChild<KivoToolButton*>(kStreamEconomizeButton);
    if (!button || !action || button->attachedAction() == action.data())
        return;
    QAction* raw = action.data();
    button->attachAction(raw, nullptr);
    // Clears whatever the action was connected to on this page, for instance from an earlier menu
    // button, so that a trigger runs one handler.
    disconnect(raw, nullptr, this, nullptr);
    QPointer<KivoToolButton> target(button);
    connect(raw, &QAction::triggered, this, [this, target](bool checked) {
        if (target)
            setAudioOnlyLook(target, checked);
        // The toolbar may carry an audio-only button of its own. It is brought to the same state,
        // but only if it exists and has a default action.
        QToolButton* audioOnly = toCentralToolButton(RoomService::kToolNameAudioOnly);
        if (audioOnly && audioOnly->defaultAction())
            audioOnly->setChecked(checked);
        hideMenu();
    });
    button->setText(audioOnlyText(raw->isChecked()));
}

// Common body of the microphone and speaker consoles: heading, device list, volume row, slider and
// settings button. What differs comes in as names, the volume row and pointers to the page's
// signals. The volume row must already be a child of the menu container, because the container is
// taken from it.
QWidget* TRoomBottomCentralPage::newDeviceConsole(
    const QString& title,
    const QString& comboName,
    QWidget* volumeRow,
    const QString& sliderName,
    const QString& labelName,
    void (TRoomBottomCentralPage::*volumeSignal)(int),
    const QString& settingsName,
    void (TRoomBottomCentralPage::*settingsSignal)()) {
    QWidget* container = volumeRow->parentWidget();
    container->setFixedWidth(240);
    QLabel* heading = titleLabel(container, title);
    auto* combo = new QComboBox(container);
    combo->setObjectName(comboName);
    kivo_owned_style::give(combo, QStringLiteral("Windows"));
    // 208 px is what the layout's side margins leave of the container: 240 - 16 - 16.
    combo->setFixedSize(208, 30);
    combo->setView(new QListView(combo));

    auto* sliderRow = new QWidget(container);
    sliderRow->setFixedHeight(16);
    auto* slider = new QSlider(Qt::Horizontal, sliderRow);
    slider->setObjectName(sliderName);
    slider->setFixedSize(180, 12);
    // setDeviceVolume checks incoming values against this range, so it also decides which volumes
    // from the device are accepted.
    slider->setRange(0, 100);
    slider->setValue(0);
    auto* value = new QLabel(QStringLiteral("0"), sliderRow);
    value->setObjectName(labelName);
    value->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(sliderRow);
    row->setSpacing(8);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(slider);
    row->addWidget(value);
    // Moving the slider emits the page's volume request and nothing more. The number beside it is
    // written by setDeviceVolume when the model reports a volume.
    connect(slider, &QSlider::valueChanged, this, volumeSignal);

    // The device's settings page, as the camera's menu opens its own.
    KivoToolButton* settings = menuButton(container, settingsName, QSize(100, 30));
    settings->setCheckable(false);
    settings->setText(KivoWordings::m_setting);
    // The pointer to the signal is copied into the handler and emitted after the menu has been
    // closed, so the menu is not left open over the page that is asked for.
    connect(settings, &QToolButton::clicked, this, [this, settingsSignal] {
        hideMenu();
        emit(this->*settingsSignal)();
    });

    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(16, 6, 16, 0);
    layout->addWidget(heading);
    layout->addSpacing(10);
    layout->addWidget(combo);
    layout->addSpacing(16);
    layout->addWidget(volumeRow);
    layout->addSpacing(10);
    layout->addWidget(sliderRow);
    layout->addSpacing(14);
    layout->addLayout(kivo_layouts::centredRow(settings));
    layout->addSpacing(14);
    return container;
}

KivoToolBarWidgetAction* TRoomBottomCentralPage::createMicrophoneConsoleMenu() {
    QWidget* container = newMenuContainer(QStringLiteral("container_device_console"));
    auto* agcRow = new QWidget(container);
    QLabel* volume = titleLabel(agcRow, KivoWordings::m_volume);
    auto* agc = new QCheckBox(KivoWordings::m_microphone_autovolume, agcRow);
    agc->setObjectName(kMicAgcBox);
    agc->setFixedHeight(16);
    // clicked is emitted for the user's clicks and not for setChecked, so a state coming from the
    // model does not return to the model as a new request.
    connect(agc, &QCheckBox::clicked, this,
            &TRoomBottomCentralPage::onAutoMicVolumnCheckBoxClicked);
    // Side by side where both captions fit the menu's 208 px, else the
    // switch goes under the caption (the English one is too long).
    volume->ensurePolished();
    agc->ensurePolished();
    constexpr int kRowWidth = 208;
    constexpr int kGap = 8;
    // With captions of 40 and 120 px the sum is 40 + 8 + 120 = 168, which fits in one line. With
    // 40 and 170 px it is 218, more than 208, so the box goes below.
    const bool sideBySide =
        volume->sizeHint().width() + kGap + agc->sizeHint().width() <= kRowWidth;
    auto* row = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                               agcRow);
    row->setSpacing(sideBySide ? 0 : 6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(volume);
    if (sideBySide)
        row->addStretch();
    row->addWidget(agc);
    return wrap(newDeviceConsole(KivoWordings::m_microphone, kMicCombo, agcRow, kMicSlider,
                                 kMicLabel,
                                 &TRoomBottomCentralPage::microphoneVolumeChangedRequested,
                                 QStringLiteral("menu_btn_mic_settings"),
                                 &TRoomBottomCentralPage::micSettingPageRequest));
}

KivoToolBarWidgetAction* TRoomBottomCentralPage::createSpeakerConsoleMenu() {
    QWidget* container = newMenuContainer(QStringLiteral("container_device_console"));
    // The speaker has no automatic volume, so the plain caption serves as the whole volume row.
    // Its parent is the container, as newDeviceConsole requires.
    QLabel* volume = titleLabel(container, KivoWordings::m_volume);
    return wrap(newDeviceConsole(KivoWordings::m_speaker, kSpeakerCombo, volume, kSpeakerSlider,
                                 kSpeakerLabel,
                                 &TRoomBottomCentralPage::speakerVolumeChangedRequested,
                                 QStringLiteral("menu_btn_speaker_settings"),
                                 &TRoomBottomCentralPage::speakerSettingPageRequest));
}

// Puts a device model behind a console's list and connects both directions: choices go from the
// list to the model, index and volume changes from the model to the page. The console menu must
// exist first. Passing the model already in use changes nothing, which also keeps its connections
// single.
void TRoomBottomCentralPage::attachDeviceListModel(const QString& comboName,
                                                   KivoDeviceStringListModel* model,
                                                   void (TRoomBottomCentralPage::*indexSlot)(int),
                                                   void (TRoomBottomCentralPage::*volumeSlot)(int),
                                                   bool withAgc) {
    auto* combo = findChild<QComboBox*>(comboName);
    if (!combo || !model || combo->model() == model)
        return;
    // On the first call the combo box still has Qt's own default model, so the cast gives null and
    // there is nothing to disconnect.
    if (auto* previous = qobject_cast<KivoDeviceStringListModel*>(combo->model())) {
        disconnect(combo, nullptr, previous, nullptr);
        disconnect(previous, nullptr, this, nullptr);
    }
    // Setting a model can itself move the current index. The old model is disconnected before and
    // the new one connected after, so neither takes that move for a choice by the user.
    combo->setModel(model);
    // On the chosen device, as every other view of the list.
    setComboIndex(comboName, model->chosenRow());
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), model,
            &KivoDeviceStringListModel::selectedIndexChanged_fromUI);
    connect(model, &KivoDeviceStringListModel::updateIndex_toUI, this, indexSlot);
    // The flag also selects which volume signal is followed: the microphone's together with its
    // automatic volume state, or the speaker's. One model class offers both, so a wrong flag would
    // show the other device's volume.
    if (withAgc) {
        connect(model, &KivoDeviceStringListModel::microphoneAGCEnableStateChanged_toui, this,
                &TRoomBottomCentralPage::enableMicrophoneAGC);
        connect(model, &KivoDeviceStringListModel::currentMicrophoneVolumeChanged_toui, this,
                volumeSlot);
    } else {
        connect(model, &KivoDeviceStringListModel::currentSpeakerVolumeChanged_toui, this,
                volumeSlot);
    }
}

void TRoomBottomCentralPage::attachMicrophoneListModel(KivoDeviceStringListModel* model) {
    attachDeviceListModel(kMicCombo, model, &TRoomBottomCentralPage::setMicrophoneIndex,
                          &TRoomBottomCentralPage::setMicrophoneDeviceVolume, true);
}

void TRoomBottomCentralPage::attachSpeakerListModel(KivoDeviceStringListModel* model) {
    attachDeviceListModel(kSpeakerCombo, model, &TRoomBottomCentralPage::setSpeakerListIndex,
                          &TRoomBottomCentralPage::setSpeakerDeviceVolume, false);
}

// Shows a choice that comes from the model. A negative index leaves the present entry as it is.
void TRoomBottomCentralPage::setComboIndex(const QString& comboName, int index) {
    auto* combo = findChild<QComboBox*>(comboName);
    if (!combo || index < 0)
        return;
    // Without the block, currentIndexChanged would report the model's own update back to it
    // through selectedIndexChanged_fromUI.
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(blocked);
}

void TRoomBottomCentralPage::setMicrophoneIndex(int index) {
    setComboIndex(kMicCombo, index);
}

void TRoomBottomCentralPage::setSpeakerListIndex(int index) {
    setComboIndex(kSpeakerCombo, index);
}

// Shows a volume reported by the device. A value outside the slider's range, such as -1 or 101, is
// dropped whole, so slider and number keep their last values together.
void TRoomBottomCentralPage::setDeviceVolume(const QString& sliderName,
                                             const QString& labelName,
                                             int volume) {
    auto* slider = findChild<QSlider*>(sliderName);
    if (!slider || volume < slider->minimum() || volume > slider->maximum())
        return;
    // valueChanged is connected to the page's volume request, so an unblocked setValue would send
    // the reported volume out again as if the user had asked for it.
    const bool blocked = slider->blockSignals(true);
    slider->setValue(volume);
    slider->blockSignals(blocked);
    if (auto* label = findChild<QLabel*>(labelName))
        label->setText(QString::number(volume));
}

void TRoomBottomCentralPage::setMicrophoneDeviceVolume(int volume) {
    setDeviceVolume(kMicSlider, kMicLabel, volume);
}

void TRoomBottomCentralPage::setSpeakerDeviceVolume(int volume) {
    setDeviceVolume(kSpeakerSlider, kSpeakerLabel, volume);
}

// The model's way in: sets the box without signals and locks the slider while automatic volume is
// on. The slider is updated here because the click handler does not run for a state set by code.
void TRoomBottomCentralPage::enableMicrophoneAGC(bool on) {
    if (auto* agc = findChild<QCheckBox*>(kMicAgcBox)) {
        const bool blocked = agc->blockSignals(true);
        agc->setChecked(on);
        agc->blockSignals(blocked);
    }
    enableMicrophoneVolumeSlider(!on);
}

// The user's way in, the counterpart of enableMicrophoneAGC: adjusts the slider at once, then
// passes the choice to the model.
void TRoomBottomCentralPage::onAutoMicVolumnCheckBoxClicked(bool checked) {
    enableMicrophoneVolumeSlider(!checked);
    auto* combo = findChild<QComboBox*>(kMicCombo);
    // The page keeps no pointer to the model here and reaches it through the combo box. Before a
    // device model is attached the cast gives null, and just the slider changes.
    if (auto* model = combo ? qobject_cast<KivoDeviceStringListModel*>(combo->model()) : nullptr)
        emit model->enableMicrophoneAGC_fromui(checked);
}

void TRoomBottomCentralPage::enableMicrophoneVolumeSlider(bool on) {
    if (auto* slider = findChild<QSlider*>(kMicSlider))
        slider->setEnabled(on);
}

}  // namespace sorvel::inroom::ui
