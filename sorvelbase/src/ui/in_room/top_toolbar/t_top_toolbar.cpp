/*
 * Lays out the top bar of a room and keeps it in step with the meeting's services. The constructor
 * builds the widgets; init() then connects to components found by interface ID and calls some
 * handlers directly for the state at hand. Visibility is mainly settled in updateToolVisible(),
 * where the bar's mode, the multi-screen flag, the video sources and the shares meet, and is then
 * filtered by the user's authorities. The class status picks the page of two small stacks and
 * starts a timer that re-arms itself for the duration. The layout chooser is a separate top-level
 * window, watched through an event filter.
 */
#include "ui/in_room/top_toolbar/t_top_toolbar.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/base/it_base_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_button.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "Top Toolbar";
// The two conferenceType values this bar tells apart; any other gets the plain exit text and no
// class handling.
constexpr int kMeetingRoomType = 1;
constexpr int kLargeClassType = 5;
// Used both as the containers' object names and as the keys setStackIndex() searches by, so the
// two uses must stay the same.
const QString kRoomControl = QStringLiteral("container_room_control");
const QString kLargeRoom = QStringLiteral("container_large_room");
constexpr int kControlWidth = 70;
constexpr int kControlHeight = 22;
constexpr qint64 kSecondMs = 1000;

// With no authority manager the answer is no: the layout button and the class status block are
// then hidden, and the waiting rule for the sharing tool does not apply.
bool can(ITAuthorityMgr::AuthorityCategory category) {
    const auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority && authority->can(category);
}

// Without the entrance service the type is 0, which equals neither constant above, so callers take
// the path for all other rooms.
int conferenceType() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

// Wraps a row as one page of a stack. The container must have its fixed height before this call,
// because the page copies it. The labels in the row were made without a parent; setLayout() hands
// them to the page, which then owns them.
QWidget* stackPage(QWidget* container, QLayout* content) {
    auto* page = new QWidget(container);
    page->setFixedHeight(container->height());
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(6);
    page->setLayout(content);
    return page;
}

// The room service's clock, which gave the class its start; the local one
// until the room services are up.
qint64 serverNow() {
    // Looked up on each call, so the readings move from the local clock to the server's as soon as
    // the service is there.
    const auto* base = context_helper::servicesInstance<ITBaseService>();
    return base ? qint64(base->getServerTimestamp()) : QDateTime::currentMSecsSinceEpoch();
}

QString durationText(qint64 seconds) {
    // The 2 is a least width, not a limit: 3725 s gives 01:02:05, 90000 s gives 25:00:00 and
    // 360000 s gives 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The start and quit buttons and the duration label stay null until the body creates them inside
// their containers. The chooser gets no parent, which leaves its deletion to the destructor.
TTopToolbar::TTopToolbar(TopToolBarMode mode, QWidget* parent)
    : KivoWidget(QStringLiteral("top_toolbar"), parent),
      m_mode(mode),
      m_sharingToolPage(new TRoomSharingToolPage(this)),
      m_layoutButton(new TRoomLayoutSelectButton(this)),
      m_largeRoomContainer(new QWidget(this)),
      m_startButton(nullptr),
      m_quitButton(nullptr),
      m_fullScreenButton(new KivoToolButton(QStringLiteral("fullscreen_button"), this)),
      m_layoutPage(new TRoomLayoutSelectPage),
      m_durationLabel(nullptr),
      m_now(serverNow) {
    setObjectName(QStringLiteral("top_toolbar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(16);

    connect(m_layoutButton, &TRoomLayoutSelectButton::clicked, this,
            &TTopToolbar::toggleLayoutModePage);
    // A first state; setLayoutToolVisible() later combines the same authority with the need for a
    // layout choice.
    m_layoutButton->setVisible(can(ITAuthorityMgr::kAuthorityShowLayoutButton));
    row->addWidget(m_layoutButton);

    m_largeRoomContainer->setObjectName(kLargeRoom);
    // The Part's widths are the least ones: a status or a duration in a wider
    // font widens its place rather than being cut.
    m_largeRoomContainer->setFixedHeight(30);
    m_largeRoomContainer->setMinimumWidth(80);
    // With a Fixed policy the row gives the block its size hint, so the width follows the text and
    // the minimum acts as a floor.
    m_largeRoomContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read once: later status changes switch the page of this block but leave its visibility
    // alone.
    m_largeRoomContainer->setVisible(can(ITAuthorityMgr::kAuthorityShowTopRoomStatus));
    auto* statusStack = new QStackedLayout(m_largeRoomContainer);
    statusStack->setSpacing(0);
    statusStack->setContentsMargins(0, 0, 0, 0);
    auto* statusRow = new QHBoxLayout;
    auto* lamp = new QLabel;
    lamp->setObjectName(QStringLiteral("label_status_lamp"));
    lamp->setFixedSize(6, 6);
    auto* status = new QLabel(KivoWordings::m_large_room_state_not_start);
    status->setObjectName(QStringLiteral("label_room_status"));
    statusRow->addWidget(lamp);
    statusRow->addWidget(status);
    statusStack->addWidget(stackPage(m_largeRoomContainer, statusRow));
    auto* durationRow = new QHBoxLayout;
    auto* icon = new QLabel;
    QSize iconSize;
    bool scalable = false;
    const QString durationIcon = QString::fromLatin1(Theme::Icon::kLargeDuration);
    KivoThemer::instance()->queryIconInfo(durationIcon, iconSize, scalable);
    icon->setPixmap(KivoThemer::instance()->truncateIcon(durationIcon));
    // iconSize starts out invalid, so if the query leaves it that way both labels keep their
    // natural size.
    if (iconSize.isValid())
        icon->setFixedSize(iconSize);
    m_durationLabel = new QLabel;
    m_durationLabel->setObjectName(QStringLiteral("label_time_text"));
    if (iconSize.isValid())
        m_durationLabel->setFixedHeight(iconSize.height());
    durationRow->addWidget(icon);
    durationRow->addWidget(m_durationLabel);
    statusStack->addWidget(stackPage(m_largeRoomContainer, durationRow));
    statusStack->setCurrentIndex(0);
    row->addWidget(m_largeRoomContainer);
    row->addSpacing(20);
    row->addStretch();

    auto* control = new QWidget(this);
    control->setObjectName(kRoomControl);
    control->setFixedHeight(kControlHeight);
    control->setMinimumWidth(kControlWidth);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* controlStack = new QStackedLayout(control);
    controlStack->setSpacing(0);
    controlStack->setContentsMargins(0, 0, 0, 0);
    m_startButton = new KivoToolButton(QStringLiteral("start_room_btn"), control);
    m_startButton->setFixedHeight(kControlHeight);
    m_startButton->setMinimumWidth(kControlWidth);
    m_startButton->setText(KivoWordings::m_large_room_start_button_title);
    connect(m_startButton, &QToolButton::clicked, this, &TTopToolbar::startRoomRequest);
    m_quitButton = new KivoToolButton(QStringLiteral("quit_room_btn"), control);
    m_quitButton->setFixedHeight(kControlHeight);
    m_quitButton->setMinimumWidth(kControlWidth);
    connect(m_quitButton, &QToolButton::clicked, this, &TTopToolbar::leaveRoomRequest);
    controlStack->addWidget(m_startButton);
    controlStack->addWidget(m_quitButton);
    // The way out shows first. The start button comes up only when onLargeRoomStatusChanged()
    // finds a class not begun and a user who may start it. The quit button gets its text in
    // onMemberListInitFinished().
    controlStack->setCurrentIndex(1);
    row->addWidget(control);
    row->addSpacing(8);
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("vertical_line"));
    line->setFrameShape(QFrame::VLine);
    line->setFixedSize(1, 12);
    row->addWidget(line);
    row->addSpacing(13);
    m_fullScreenButton->setIconName(
        QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarEnterFullScreen));
    m_fullScreenButton->setFixedSize(20, 20);
    m_fullScreenButton->setCheckable(true);
    m_fullScreenButton->setChecked(false);
    // setChecked() does not emit clicked, so setIsFullScreen() does not run this. The argument is
    // the state after the click: once full screen is on, Escape is the key that leaves it, and F11
    // enters it again.
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this](bool checked) {
        applyFullScreenLook(checked);
        emit toggleFullScreenRequest(checked);
        m_fullScreenButton->setShortcut(QKeySequence(checked ? Qt::Key_Escape : Qt::Key_F11));
    });
    row->addWidget(m_fullScreenButton);
    row->addSpacing(12);

    // The timer is a member and a child at once. Members are destroyed before the QObject base
    // deletes its children, and the timer leaves the child list by then, so it is not deleted
    // twice.
    m_durationTimer.setParent(this);
    // Each tick is set for the next whole second of the class; a coarse timer
    // may fire 5 % early.
    m_durationTimer.setSingleShot(true);
    m_durationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_durationTimer, &QTimer::timeout, this, &TTopToolbar::onTimeout);
    // The tool page's size and the chooser's visibility can change without a call from this class;
    // eventFilter() learns of both through these.
    m_sharingToolPage->installEventFilter(this);
    m_layoutPage->installEventFilter(this);
}

TTopToolbar::~TTopToolbar() {
    // Done in the body, while the layout button that eventFilter() updates is still alive.
    delete m_layoutPage;
}

// Meant to run once: the connections to the chooser carry no uniqueness flag, so a second call
// would report each choice of the user twice.
void TTopToolbar::init() {
    connect(m_layoutPage, &TRoomLayoutSelectPage::layoutModeChanged, this,
            &TTopToolbar::updateLayoutModeBtnTitleAndIcon);
    TApplicationContext* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    if (auto* layout = context_helper::inMeetingInstance<ITRoomLayoutMgr>()) {
        // Through the interface: the manager's setters are no slots.
        QPointer<QObject> manager =
            inMeeting->interfaceObject(QStringLiteral("sorvl.ITRoomLayoutMgr"));
        // The context object is the bar, so the lambda can outlive the manager. The QPointer turns
        // null when the manager object is destroyed, which keeps the raw interface pointer from
        // being used after that.
        connect(m_layoutPage, &TRoomLayoutSelectPage::layoutModeChanged, this,
                [manager, layout](KivoGateway::Room::LayoutMode mode) {
                    if (manager)
                        layout->setLayoutModeByUser(mode);
                });
        connect(m_layoutPage, &TRoomLayoutSelectPage::syncToRemote, this,
                [manager, layout](bool sync) {
                    if (manager)
                        layout->setSyncingStateToRemote(sync);
                });
        // SIGNAL and SLOT are matched by normalised text, in which a const reference reads as a
        // plain value, so this finds the slot declared with a const LayoutMode&.
        context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                                 QStringLiteral("sorvl.ITRoomLayoutMgr"),
                                 SIGNAL(layoutModeChanged(KivoGateway::Room::LayoutMode)), this,
                                 SLOT(setLayoutMode(KivoGateway::Room::LayoutMode)));
        // The signal tells of later changes only, so the present mode is fetched here.
        setLayoutMode(layout->currentLayoutMode());
        context_helper::tconnect(
            TContextEngine::kContextTypeInMeeting, QStringLiteral("sorvl.ITRoomLayoutMgr"),
            SIGNAL(remoteSyncingStateChanged(bool)), this, SLOT(setRemoteLayoutSyncingState(bool)));
    }
    if (inMeeting) {
        context_helper::tconnect(
            TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITVideoSourcesMgr"),
            SIGNAL(videoSourcesChanged()), this, SLOT(updateToolVisible()), Qt::UniqueConnection);
        const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
        // The handler is called directly for the mode already in force; with no status service,
        // video stands in for it.
        onRoomModeChanged(status ? status->roomMode() : ITRoomStatusService::kRoomModeVideo, false);
        context_helper::tconnect(TContextEngine::kContextTypeServices,
                                 QStringLiteral("Sorvel.ITRoomStatusService"),
                                 SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
                                 SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)));
    }
    // Run at once because the list may be loaded already, then again when initFinished arrives.
    // Without this call the quit button would get no text until that signal.
    onMemberListInitFinished(true, false);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberListInitFinished(bool, bool)), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(shareModelListUpdated()), this, SLOT(onShareModelListUpdated()),
                             Qt::UniqueConnection);
    m_sharingToolPage->init();
}

void TTopToolbar::setToolbarSharingModel(TCoursewarePaginationModel* model) {
    if (!m_sharingToolPage) {
        HALLA_ERROR_LINE(kLogTag, "tool container is nullptr");
        return;
    }
    m_sharingToolPage->setToolbarSharingModel(model);
}

void TTopToolbar::setCurrentToolBarType(TopToolBarMode mode) {
    m_mode = mode;
    updateToolVisible();
    updateLayoutPageDisplayMode();
}

void TTopToolbar::setIsMultiScreen(bool multiScreen) {
    // Stored before the update because updateToolVisible() reads it.
    m_multiScreen = multiScreen;
    updateToolVisible();
    updateLayoutPageDisplayMode();
    m_layoutPage->setIsMultiScreen(multiScreen);
    m_sharingToolPage->setIsMultiScreen(multiScreen);
}

void TTopToolbar::setCanSyncLayout(bool canSync) {
    m_layoutPage->setCanSyncLayout(canSync);
}

void TTopToolbar::applyFullScreenLook(bool fullScreen) {
    sorvel_style::setStyleProperty(this, "full_screen", fullScreen);
    m_fullScreenButton->setIconName(
        QString::fromLatin1(fullScreen ? Theme::Icon::kSyncLayoutToolBarLeaveFullScreen
                                       : Theme::Icon::kSyncLayoutToolBarEnterFullScreen));
}

void TTopToolbar::setIsFullScreen(bool fullScreen) {
    // Keeps the toggled signal of setChecked() from going out. The earlier block state is put
    // back, rather than plain false, so that a block set by a caller survives.
    const bool blocked = m_fullScreenButton->blockSignals(true);
    m_fullScreenButton->setChecked(fullScreen);
    m_fullScreenButton->blockSignals(blocked);
    applyFullScreenLook(fullScreen);
}

// Without a room service or a video sources manager both tools keep the visibility they had.
// Several events end here, and each time everything is worked out afresh from the current lists,
// so their order does not matter.
void TTopToolbar::updateToolVisible() {
    const auto* sources = context_helper::inMeetingInstance<ITVideoSourcesMgr>();
    if (!KivoCoreService::instance()->roomService() || !sources) {
        HALLA_LINE(kLogTag, "room is null");
        return;
    }
    const auto* shares = context_helper::servicesInstance<ITShareService>();
    const bool hasShare = shares && !shares->shareModelList().isEmpty();
    const bool severalSources = sources->videoSources().size() > 1;
    // With one video source and one share, a single-screen bar offers the layout choice and a
    // multi-screen bar does not. Two video sources are enough for either.
    bool layoutWanted = m_multiScreen ? severalSources : (severalSources || hasShare);
    if (conferenceType() == kLargeClassType)
        layoutWanted = false;
    // On a single screen the sharing tool follows the bar's mode alone. On several screens the
    // sharing bar shows the tool only while something is shared and has no layout button; the
    // video bar is the reverse, with no sharing tool.
    if (!m_multiScreen) {
        setSharingToolVisible(m_mode == kTopToolBarSharing);
        setLayoutToolVisible(layoutWanted);
    } else if (m_mode == kTopToolBarSharing) {
        setSharingToolVisible(hasShare);
        setLayoutToolVisible(false);
    } else {
        setSharingToolVisible(false);
        setLayoutToolVisible(layoutWanted);
    }
}

void TTopToolbar::onShareModelListUpdated() {
    updateToolVisible();
}

void TTopToolbar::onRoomModeChanged(ITRoomStatusService::RoomMode, bool) {
    // An open chooser offers the layouts of the mode just left, over a bar
    // the window may no longer show.
    m_layoutPage->hide();
    updateToolVisible();
}

// True is only a request: without the authority the button stays hidden.
void TTopToolbar::setLayoutToolVisible(bool visible) {
    m_layoutButton->setVisible(visible && can(ITAuthorityMgr::kAuthorityShowLayoutButton));
}

// For a user with the waiting authority the class status decides in place of the argument. A
// request to show the tool before the class starts therefore ends with it hidden, as does a
// missing status service.
void TTopToolbar::setSharingToolVisible(bool visible) {
    if (can(ITAuthorityMgr::kAuthorityWaitInLarge)) {
        HALLA_INFO << "large room is not begin, sharing toolbar should be hidden";
        const auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>();
        visible = large && large->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
    }
    m_sharingToolPage->setVisible(visible);
}

void TTopToolbar::onMemberListInitFinished(bool, bool isFromReconnect) {
    // After a reconnect the text and the status connection from the earlier run are kept.
    if (isFromReconnect)
        return;
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->currentMember() : TMemberModelSharedPointer();
    // With no current member the user counts as no host. A host in a room of type 1 or 5 gets the
    // end text; a host in a room of type 3 gets the exit text.
    const bool host = member && member->role() == kMemberRoleHost;
    const int type = conferenceType();
    // Every room has a way out: the exit text where the host's end text does
    // not apply.
    QString text = host && (type == kMeetingRoomType || type == kLargeClassType)
                       ? KivoWordings::m_conference_end
                       : KivoWordings::m_exit_conference_alert_title;
    if (type == kLargeClassType) {
        const auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>();
        onLargeRoomStatusChanged(
            large ? large->roomStatus() : ITRoomStatusService::kRoomStatusNotStarted, false);
        // This function runs from init() and again on initFinished, so the uniqueness flag keeps
        // one status change from being handled several times.
        context_helper::tconnect(
            TContextEngine::kContextTypeServices,
            QStringLiteral("Sorvel.IITLargeRoomStatusService"),
            SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
            SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
            Qt::UniqueConnection);
    }
    m_quitButton->setText(text);
}

void TTopToolbar::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    const bool notBegun = status == ITRoomStatusService::kRoomStatusNotStarted;
    // The conditional takes the whole && as its test. Before the class begins, a user who may
    // start it gets index 0, the start button, and anyone else gets 1, the quit button. Once it is
    // in progress both stacks stand at 1 and the duration starts.
    initRoomControlButtonIndex(can(ITAuthorityMgr::kAuthorityStartLargeRoom) && notBegun ? 0 : 1);
    initLargeRoomWidgetIndex(notBegun ? 0 : 1);
    if (status == ITRoomStatusService::kRoomStatusInProgress) {
        const auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>();
        if (large)
            initLargeRoomDurationTime(large->roomStatusTimeStamp());
    }
    // Same rule as in setSharingToolVisible(), applied here with the status just received, so the
    // tool appears when the class begins without waiting for another event.
    if (can(ITAuthorityMgr::kAuthorityWaitInLarge))
        m_sharingToolPage->setVisible(status == ITRoomStatusService::kRoomStatusInProgress);
}

// Passes silently over a container that is not found or has another kind of layout. Indexes follow
// the order of adding in the constructor: start then quit button for the room control, status text
// then duration for the class block.
void TTopToolbar::setStackIndex(const QString& containerName, int index) {
    auto* container = findChild<QWidget*>(containerName);
    auto* stack = container ? qobject_cast<QStackedLayout*>(container->layout()) : nullptr;
    if (stack)
        stack->setCurrentIndex(index);
}

void TTopToolbar::initRoomControlButtonIndex(int index) {
    setStackIndex(kRoomControl, index);
}

void TTopToolbar::initLargeRoomWidgetIndex(int index) {
    setStackIndex(kLargeRoom, index);
}

void TTopToolbar::initLargeRoomDurationTime(qint64 startMs) {
    // Tests whether a start is held, not whether it is non-zero, so a start of 0 counts as well.
    // Repeated reports of a running class leave the count undisturbed.
    if (m_classStartMs)
        return;
    m_classStartMs = startMs;
    showDuration();
}

void TTopToolbar::onTimeout() {
    showDuration();
}

void TTopToolbar::showDuration() {
    if (!m_classStartMs)
        return;
    // Read from the start at every tick, never counted up by ticks: a process
    // that was stopped, or ticks that came late, still show the class's time.
    // A start in the future (clock skew) counts from zero, not back from
    // midnight; long classes count whole hours past 24.
    const qint64 elapsedMs = qMax<qint64>(0, m_now() - *m_classStartMs);
    m_durationLabel->setText(durationText(elapsedMs / kSecondMs));
    // Aims at the next whole second: 65400 ms elapsed shows 00:01:05 and waits 600 ms, while
    // exactly 65000 ms waits 1000. The wait lies between 1 and 1000 ms, so the timer cannot spin
    // at zero. A start still in the future shows 00:00:00 and looks again after a second.
    m_durationTimer.start(int(kSecondMs - elapsedMs % kSecondMs));
}

void TTopToolbar::setLayoutMode(const KivoGateway::Room::LayoutMode& mode) {
    m_layoutPage->setLayoutMode(mode);
    updateLayoutModeBtnTitleAndIcon(mode);
}

void TTopToolbar::setRemoteLayoutSyncingState(bool syncing) {
    m_layoutPage->setRemoteLayoutSyncingState(syncing);
}

void TTopToolbar::updateLayoutModeBtnTitleAndIcon(const KivoGateway::Room::LayoutMode& mode) {
    using namespace KivoGateway::Room;
    // Both tables are built on the first call and kept, so the wordings are those in force at that
    // moment.
    static const QHash<int, QString> titles = {
        {kLayoutGallery, KivoWordings::m_sync_layout_mode_gallery},
        {kLayoutSpeech, KivoWordings::m_sync_layout_mode_speech},
        {kLayoutSideBySide, KivoWordings::m_sync_layout_mode_side_by_side},
        {kLayoutEmbed, KivoWordings::m_sync_layout_mode_embed},
        {kLayoutDataOnly, KivoWordings::m_sync_layout_mode_data_only},
    };
    static const QHash<int, QString> icons = {
        {kLayoutGallery, QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarGallery)},
        {kLayoutSpeech, QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarSpeechOrSidebySide)},
        {kLayoutSideBySide, QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarSpeechOrSidebySide)},
        {kLayoutEmbed, QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarEmbedVideo)},
        {kLayoutDataOnly, QString::fromLatin1(Theme::Icon::kSyncLayoutToolBarOnlyData)},
    };
    // value() yields an empty string for a mode missing from the tables, so such a mode clears the
    // title and passes an empty icon name. Speech and side by side share one icon.
    m_layoutButton->setTitle(titles.value(mode));
    m_layoutButton->setLayoutIcon(icons.value(mode));
}

void TTopToolbar::updateLayoutPageDisplayMode() {
    m_layoutPage->setDisplayMode(m_mode == kTopToolBarSharing
                                     ? TRoomLayoutSelectPage::kDisplaySharing
                                     : TRoomLayoutSelectPage::kDisplayVideo);
}

void TTopToolbar::toggleLayoutModePage() {
    // Done before the pop-up is placed and shown, so it opens with the right page and width.
    updateLayoutPageDisplayMode();
    if (m_layoutPage->isHidden()) {
        // The chooser is a top-level window and needs global coordinates. The 16 equals the
        // spacing ahead of the layout button in the row, which lines up their left edges.
        m_layoutPage->move(mapToGlobal(rect().bottomLeft()) + QPoint(16, 0));
        m_layoutPage->show();
    } else {
        m_layoutPage->hide();
    }
}

void TTopToolbar::centreSharingToolPage() {
    // The tool page is in no layout, so it is placed by hand: in a bar 800 wide and 32 high, a
    // page of 300 by 24 goes to x 250, y 4.
    m_sharingToolPage->move(width() / 2 - m_sharingToolPage->width() / 2,
                            (height() - m_sharingToolPage->height()) / 2);
}

// Only watches: the base class still decides whether an event is consumed.
bool TTopToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sharingToolPage && event->type() == QEvent::Resize) {
        centreSharingToolPage();
    } else if (watched == m_layoutPage && m_layoutButton) {
        // The button's open look is tied to these events rather than to toggleLayoutModePage(),
        // since the pop-up also closes by itself on a click outside it or after a mode is chosen.
        if (event->type() == QEvent::Show)
            m_layoutButton->setPageOpenState(true);
        else if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_layoutButton->setPageOpenState(false);
    }
    return KivoWidget::eventFilter(watched, event);
}

void TTopToolbar::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    // The centre moves with the bar's width; a change in the tool page's own size comes through
    // eventFilter() instead.
    centreSharingToolPage();
}

}  // namespace sorvel::inroom::ui
