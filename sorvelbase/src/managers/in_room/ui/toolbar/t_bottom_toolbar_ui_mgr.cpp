/*
 * Builds and lays out the bottom toolbars of a room, keeping one page per toolbar type in m_pages:
 * a container, a central tool page, a right tool bar and a pointer to the chat box. createToolbar
 * makes a page on first request and wires it through initConnect and updateBottomCenterModel.
 * updateUiData then pushes member, device and recording state into the pages. Nearly everything
 * ends in updateGeometry, which re-evaluates tool visibility and shares the width between chat
 * box, central tools and right bar. Room events, member signals and filtered resize, layout and
 * show events all lead back to one of these two refreshes.
 */
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"

#include <optional>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/utils/kivo_edu_interpreter.h"
#include "common/utils/kivo_eval_argument_wrapper.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/entry_neighbours.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_chat_bottom_ui_mgr.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_local_room_status_service.h"
#include "interfaces/widgets/ikivo_current_sharing_module_controller.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using bottom_toolbar::can;
using bottom_toolbar::conferenceType;
using bottom_toolbar::currentMember;
using bottom_toolbar::recordToolEnabled;
using bottom_toolbar::settingsModel;

namespace {

// Heights are in pixels. With 66 for the container and 54 for the right bar, centring leaves the
// bar 6 above and 6 below.
constexpr int kContainerHeight = 66;
constexpr int kRightToolBarHeight = 54;
// The chat box starts this far from its parent's left edge. The same offset is subtracted when its
// width is worked out in updateGeometry, so both uses must change together.
constexpr int kChatViewLeft = 16;
constexpr int kRightToolBarMargin = 12;
// Least room between the central tools and the chat box or the right bar.
constexpr int kToolbarGap = 8;
// Set on a chat box the layout hid for want of room.
constexpr char kChatSqueezed[] = "squeezed_by_toolbar";

// Whether the chat box shows in a bottom bar: not over the pop-up chat
// window, and as the host application's message-box switch says; nothing
// without that switch.
std::optional<bool> chatBoxShown() {
    auto* controller =
        context_helper::exportImplInstance<ITExportCustomizedBottomToolbarController>();
    // An empty optional is different from false: callers can then leave visibility alone or choose
    // their own default.
    if (controller == nullptr)
        return std::nullopt;
    auto* popup = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    QWidget* popupView = popup != nullptr ? popup->getView() : nullptr;
    // A missing pop-up view counts as not showing, so only the host's switch decides then.
    return (popupView == nullptr || !popupView->isVisible()) && controller->getMessageBoxVisible();
}

// Centred in the container, or else between `left` and `right` where it fits
// there, its captions shortened only where they cannot be whole there.
void placeCentralPage(ui::TRoomBottomCentralPage* central, int left, int right) {
    QWidget* container = central->parentWidget();
    // Captions are fitted before the width is measured, because shortening them changes the width
    // the position depends on.
    central->fitCaptions(right - left);
    // As wide as its buttons are now: a caption that changed (a recording
    // that stops, a longer language) is not squeezed.
    central->adjustSize();
    const int width = central->width();
    // Example: a container of 1000 and tools of 400 give x = 300. With left = 350 and right = 900
    // that overlaps the left side, and 400 fits in 550, so x becomes 350 + (550 - 400) / 2 = 425.
    // Tools wider than the span stay centred in the container.
    int x = (container->width() - width) / 2;
    if ((x < left || x + width > right) && width <= right - left)
        x = left + (right - left - width) / 2;
    central->move(x, (container->height() - central->height()) / 2);
}

// The room of the right bar beside the central tools in `available`: all it
// asks where both bars' captions can be whole; else what the shortest central
// tools leave, less the central tools' share of what is left beyond them.
int rightBarRoom(KivoToolBar* right, KivoToolBar* central, int available) {
    const int wholeRight = right->wholeCaptionsWidth();
    const int wholeCentral = central->wholeCaptionsWidth();
    // QWIDGETSIZE_MAX stands for no limit, so fitCaptions has no reason to shorten anything.
    if (wholeRight + wholeCentral <= available)
        return QWIDGETSIZE_MAX;
    // Example: whole widths of 200 (right) and 700 (central), shortest 120 and 500, with 780
    // available. Spare is 160, wanted is 80 + 200 = 280, and the right bar gets 120 + 160 * 80 /
    // 280 = 165, leaving 615 for the central tools.
    const int shortRight = right->shortestCaptionsWidth();
    const int shortCentral = central->shortestCaptionsWidth();
    // Clamped at zero, so a container too narrow for even the shortest captions still gives the
    // right bar its shortest width, not less. The 64-bit type keeps the later product of two
    // widths from overflowing.
    const qint64 spare = qMax(0, available - shortRight - shortCentral);
    const qint64 wanted = (wholeRight - shortRight) + (wholeCentral - shortCentral);
    // wanted is zero when neither bar can shorten its captions; the test avoids dividing by it.
    return shortRight + int(wanted > 0 ? spare * (wholeRight - shortRight) / wanted : 0);
}

// The chat box's width where `room` is left beside it for the central tools
// and the gap: its whole width (its maximum) while their whole captions fit
// beside it, else as much less as they need, down to its minimum, where its
// hint still reads; 0 where even that leaves them too little room.
int chatBoxWidth(const QWidget* chat, int captions, int room) {
    // A widget without a set maximum reports QWIDGETSIZE_MAX, which is no usable width, so its
    // present width counts as whole. Without a minimum the least width equals the whole one, and
    // such a box is shown whole or not at all.
    const int whole = chat->maximumWidth() < QWIDGETSIZE_MAX ? chat->maximumWidth() : chat->width();
    const int least = chat->minimumWidth() > 0 ? qMin(whole, chat->minimumWidth()) : whole;
    // Example: whole 300, least 160, captions 600. A room of 784 leaves 784 - 8 - 600 = 176, which
    // is used; a room of 750 leaves 142, below the minimum, so the result is 0.
    const int width = qMin(whole, room - kToolbarGap - captions);
    return width >= least ? width : 0;
}

// A chat box the layout hid comes back under the rule that placed it.
void squeezeChatBox(QWidget* chat, bool squeezed) {
    if (squeezed) {
        // Only a box not already hidden gets the mark. One hidden under another rule stays
        // unmarked, so the layout does not bring it back later.
        if (!chat->isHidden()) {
            chat->setProperty(kChatSqueezed, true);
            chat->hide();
        }
    } else if (chat->property(kChatSqueezed).toBool()) {
        // The mark is cleared before the box is shown, so a layout that this triggers sees an
        // ordinary visible box. Without a host switch to ask, the box simply returns.
        chat->setProperty(kChatSqueezed, false);
        chat->setVisible(chatBoxShown().value_or(true));
    }
}

// The enums are registered under their qualified names so that Qt can find them by name, as it
// does when it queues arguments of string-based signals and slots.
void registerType() {
    qRegisterMetaType<TBottomToolbarUIMgr*>();
    qRegisterMetaType<ITBottomToolbarUIMgr::BottomToolbarType>(
        "ITBottomToolbarUIMgr::BottomToolbarType");
    qRegisterMetaType<ITBottomToolbarUIMgr::SubWindowType>("ITBottomToolbarUIMgr::SubWindowType");
}

// Style sheet rules that depend on a dynamic property are not re-evaluated when the property
// changes; unpolishing and polishing makes the style apply them again.
void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

// Qt runs the function when the application object is constructed, so the types are known before
// any toolbar manager needs them.
Q_COREAPP_STARTUP_FUNCTION(registerType)

constexpr char TBottomToolbarUIMgr::kShareAndRecordCondition[];

// The event capture is a child of this object and dies with it, which is why its handlers can hold
// a plain this pointer.
TBottomToolbarUIMgr::TBottomToolbarUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnect(event); };
    m_capture->roomReconnectHandler = [this](TInRoomEvent*) { updateUiData(); };
    initBtnFunctions();
}

// Containers are created without a parent, so this manager disposes of those that still exist. One
// that was placed in a window may have been destroyed with it, which the guarded pointer shows.
// deleteLater leaves the deletion to the event loop, after pending events have finished with the
// widget.
TBottomToolbarUIMgr::~TBottomToolbarUIMgr() {
    for (const ViewPage& page : m_pages) {
        if (!page.container.isNull())
            page.container->deleteLater();
    }
    m_pages.clear();
}

void TBottomToolbarUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed entry connects nothing and leaves the pages as they are.
    if (event->errorCode() != 0)
        return;
    // Signals are connected before the refresh, so a change that comes after the values are read
    // still arrives.
    initGlobalConnect();
    updateUiData();
}

// The member button follows the list, which a break it comes back from
// leaves open and whole: its badge keeps counting the listed members.
void TBottomToolbarUIMgr::onRoomDisconnect(TInRoomEvent* event) {
    // Only a final disconnect closes the member window and zeroes the count; the red point is
    // cleared in both cases.
    if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool()) {
        onMemberWindowClose();
        updateToolBarMemberCount(0);
    }
    showMemberRedPoint(false);
}

// Runs on each successful room entry, so the connections made here use Qt::UniqueConnection:
// entering again would otherwise make every slot run several times per signal. That flag needs
// real slots, since Qt cannot compare lambdas.
void TBottomToolbarUIMgr::initGlobalConnect() {
    const auto services = TContextEngine::kContextTypeServices;
    const QString members = QStringLiteral("Sorvel.ITMemberListService");
    context_helper::tconnect(services, members, SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberServiceInitFinished(bool, bool)), Qt::UniqueConnection);
    context_helper::tconnect(services, members, SIGNAL(memberCountChanged(unsigned int)), this,
                             SLOT(onRoomMemberCountChanged(unsigned int)), Qt::UniqueConnection);
    // The role signal belongs to the member object that is current at this moment; with no current
    // member, it is not connected until the next entry.
    if (TMemberModelSharedPointer self = currentMember())
        connect(self.data(), &TMemberModel::roleChanged, this, &TBottomToolbarUIMgr::onRoleChanged,
                Qt::UniqueConnection);
    context_helper::tconnect(
        TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITRecordMgr"),
        SIGNAL(recordStateChanged(ITRecordMgr::RecordState)), this,
        SLOT(onRecordStateChanged(ITRecordMgr::RecordState)), Qt::UniqueConnection);
    initDeviceConnect();
    initRoomStateConnect();
}

// The central tool list is chosen by conference type; a type other than meeting or large gives an
// empty name. getRightToolConfigFileName follows the same cases, and a new type has to be added to
// both.
QString TBottomToolbarUIMgr::getCentralToolConfigFileName() const {
    switch (conferenceType()) {
        case RoomConfig::kConferenceTypeMeeting:
            return QStringLiteral("conference_central_tool");
        case RoomConfig::kConferenceTypeLarge:
            return QStringLiteral("large_central_tool");
        default:
            return QString();
    }
}

QString TBottomToolbarUIMgr::getRightToolConfigFileName() const {
    switch (conferenceType()) {
        case RoomConfig::kConferenceTypeMeeting:
            return QStringLiteral("conference_right_tool");
        case RoomConfig::kConferenceTypeLarge:
            return QStringLiteral("large_right_tool");
        default:
            return QString();
    }
}

// The name is an input to tool conditions, so it must match the words they use. The type is read
// from the stored page; a page not yet in m_pages counts as type 0.
QString TBottomToolbarUIMgr::getViewModeName(BottomToolbarType type) const {
    const auto it = m_pages.constFind(type);
    const int pageType = it != m_pages.constEnd() ? int(it->toolbarType) : 0;
    return pageType == kBottomToolbarVideo ? QStringLiteral("purevideo")
                                           : QStringLiteral("sharing");
}

QWidget* TBottomToolbarUIMgr::getCurrentMainWindow(BottomToolbarType type) const {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    // Types other than video and sharing have no main window here and give null, as does a missing
    // window manager.
    if (windows == nullptr || (type != kBottomToolbarVideo && type != kBottomToolbarSharing))
        return nullptr;
    return windows->getMainWindow(type == kBottomToolbarVideo
                                      ? ITMainWindowUIMgr::kMainWindowPrimary
                                      : ITMainWindowUIMgr::kMainWindowSharing);
}

// Tool conditions are evaluated against the view mode and the multi-screen state as they are now,
// so a change in either takes effect only at the next updateByEvalInterpreter. A missing window
// manager counts as single screen.
bool TBottomToolbarUIMgr::evaluate(BottomToolbarType type, const QString& condition) const {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    const eval_arguments arguments = KivoEvalArgumentWrapper::getEvalArguments(
        getViewModeName(type), windows != nullptr && windows->isMultiScreen());
    return kivo_edu_interpreter_eval(condition.toUtf8().constData(), &arguments) != 0;
}

// Returns the existing container if it is still alive and builds one otherwise. Either way all
// pages are refreshed, so calling it again also serves as an update.
QWidget* TBottomToolbarUIMgr::createToolbar(BottomToolbarType type) {
    if (m_pages.value(type).container.isNull()) {
        auto* container = new QWidget;
        container->setObjectName(QStringLiteral("toolbar_container"));
        container->setFixedHeight(kContainerHeight);
        // The filter on the container and the one on the right bar are what make a resize or a
        // newly shown bar end in updateGeometry.
        container->installEventFilter(this);
        auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
        // The property is set before repolishing, since the style reads it at that point.
        container->setProperty("full_screen", windows != nullptr && windows->isMultiScreen());
        repolish(container);

        ViewPage page;
        page.container = container;
        page.toolbarType = type;
        if (auto* chat = context_helper::inMeetingInstance<ITChatBottomUIMgr>())
            page.chatView = chat->getView();

        page.rightToolBar = new KivoToolBar(container);
        page.rightToolBar->setContentsMargins(0, 0, 0, 0);
        page.rightToolBar->setFixedHeight(kRightToolBarHeight);
        page.rightToolBar->installEventFilter(this);
        page.centralPage = new ui::TRoomBottomCentralPage(container);
        // Each tool list has the widget it serves as its parent, so destroying the container takes
        // the bars and their lists along.
        page.centralToolList =
            new KivoToolElementList(getCentralToolConfigFileName(), page.centralPage);
        page.rightToolList =
            new KivoToolElementList(getRightToolConfigFileName(), page.rightToolBar);

        // The interpreter is stored in the list, which can outlive this manager because containers
        // are deleted later. The guarded pointer turns such a late call into false.
        QPointer<TBottomToolbarUIMgr> self(this);
        page.rightToolList->attachEvalInterpreter(
            [self, type](const QString&, const QString& condition) {
                return !self.isNull() && self->evaluate(type, condition);
            });
        page.rightToolBar->setToolElements(page.rightToolList);
        connect(page.rightToolList.data(), &KivoToolElementList::triggered, this,
                &TBottomToolbarUIMgr::onRightToolTriggered, Qt::UniqueConnection);

        // The page is wired completely before it is stored, because m_pages keeps a copy: pointers
        // set on the local page after the insert would not reach it.
        initConnect(page);
        updateBottomCenterModel(type, page);
        m_pages.insert(type, page);

        // Connected after the list was first given to the bar, so setting up does not trigger a
        // layout. Later visibility changes alter the bar's width and with it the room left for the
        // central tools.
        connect(page.rightToolList.data(), &KivoToolElementList::visibleChanged, this,
                [this, page](bool) { updateGeometry(page); });
        connect(container, &QObject::destroyed, this, [this, type] {
            // Guarded pointers are already null when destroyed is emitted. If a new container has
            // meanwhile been stored under the same type, the pointer is not null and the new page
            // stays.
            if (m_pages.value(type).container.isNull())
                m_pages.remove(type);
        });
        followCameraMenu(type);
    }
    // Comes after the insert, since the refresh walks m_pages and would miss the new page
    // otherwise.
    updateUiData();
    return m_pages.value(type).container;
}

// Must run once per page: the lambda connections here cannot be made unique, and a second run
// would open the settings twice for one request.
void TBottomToolbarUIMgr::initConnect(const ViewPage& page) {
    QPointer<TBottomToolbarUIMgr> self(this);
    QPointer<ui::TRoomBottomCentralPage> central = page.centralPage;
    auto showSettings = [self, central](const QString& key) {
        if (self.isNull())
            return;
        // An open device menu is closed first so that it does not stay over the settings view. The
        // page is selected before the view is shown, so it opens on the right one.
        if (!central.isNull())
            central->hideMenu(QString());
        installed_neighbours::current()->selectSettingsPage(key);
        installed_neighbours::current()->showSettingsView(true);
    };
    connect(central.data(), &ui::TRoomBottomCentralPage::micSettingPageRequest, this,
            [showSettings] { showSettings(kSettingsItemKeyAudio); });
    connect(central.data(), &ui::TRoomBottomCentralPage::speakerSettingPageRequest, this,
            [showSettings] { showSettings(kSettingsItemKeyAudio); });
    connect(central.data(), &ui::TRoomBottomCentralPage::cameraSettingPageRequest, this,
            [showSettings] { showSettings(kSettingsItemKeyCamera); });
    connect(central.data(), &ui::TRoomBottomCentralPage::customDeviceError, this,
            &TBottomToolbarUIMgr::onDeviceError);
    if (KivoSettingsModel* model = settingsModel()) {
        connect(central.data(), &ui::TRoomBottomCentralPage::microphoneVolumeChangedRequested,
                model, &KivoSettingsModel::setCurrentMicrophoneVolume_fromui);
        connect(central.data(), &ui::TRoomBottomCentralPage::speakerVolumeChangedRequested, model,
                &KivoSettingsModel::setCurrentSpeakerVolume_fromui);
    }
    // The export context is checked first because it may be absent; the host application's button
    // requests are then simply not followed.
    if (TContextEngine::context(TContextEngine::kContextTypeExportImpl) != nullptr)
        context_helper::tconnect(TContextEngine::kContextTypeExportImpl,
                                 QStringLiteral("Sorvel.ITExportCustomizedBottomToolbarController"),
                                 SIGNAL(setButtonVisibleRequest(int, bool)), this,
                                 SLOT(onSetBottomToolbarButtonVisible(int, bool)));
}

void TBottomToolbarUIMgr::markAllowUse(const ViewPage& page) {
    bottom_toolbar::markAllowUse(page.centralToolList);
}

void TBottomToolbarUIMgr::updateBottomCenterModel(BottomToolbarType type, const ViewPage& page) {
    ui::TRoomBottomCentralPage* central = page.centralPage;
    KivoToolElementList* list = page.centralToolList;
    central->attachRoomLockVisibleFunc([] { return can(ITAuthorityMgr::kAuthorityLockRoom); });
    // The use marks are set on the list before the central page receives it, so its buttons are
    // built from elements already marked.
    markAllowUse(page);
    central->attachCentralToolbarModel(list);

    QPointer<TBottomToolbarUIMgr> self(this);
    // Answers false for every central tool until createToolbar has stored the page. The layout at
    // the end of updateUiData evaluates the tools again, and that is when they get their real
    // visibility.
    list->attachEvalInterpreter([self, type](const QString& name, const QString& condition) {
        if (self.isNull() || !self->m_pages.contains(type))
            return false;
        // The room's recording switch overrides whatever the condition says.
        if (name == RoomService::kToolNameRecord && !recordToolEnabled())
            return false;
        return self->evaluate(type, condition);
    });
    // The open shares' controller is only looked for: the sharing tool page
    // makes it.
    if (IKivoCurrentSharingModuleController* sharings =
            installed_neighbours::current()->currentSharingModuleController(false)) {
        if (QAbstractItemModel* model = sharings->currentSharingListModel())
            central->attachCurrentSharingListForCentralToolbar(model);
    }
    list->setTriggerValidate([self](const QString& name, bool) {
        return !self.isNull() && self->validateCentralTrigger(name);
    });
    connect(list, &KivoToolElementList::triggered, this,
            &TBottomToolbarUIMgr::onCenterToolTriggered, Qt::UniqueConnection);

    // The device signals report changes only, so the present lists, gain control state and volumes
    // are handed over once here.
    if (KivoSettingsModel* model = settingsModel()) {
        central->attachMicrophoneListModel(model->microphoneListModel());
        central->attachSpeakerListModel(model->speakerListModel());
        if (QAction* agc = model->microphoneAGCAction())
            central->enableMicrophoneAGC(agc->isChecked());
        central->setMicrophoneDeviceVolume(model->currentMicrophoneVolume());
        central->setSpeakerDeviceVolume(model->currentSpeakerVolume());
    }
    for (const KivoToolElementList::Element& element : list->elements()) {
        if (element.data.name == RoomService::kToolNameSpeakerDevice)
            central->attachMenuSpeakerAction(element.action);
    }
    if (QAction* member = list->action(RoomService::kToolNameMember)) {
        TMemberModelSharedPointer self = currentMember();
        // Without a current member the wording for managing attendees is used, the same as for
        // roles other than attendee.
        member->setToolTip(self && self->role() == kMemberRoleAttendee
                               ? KivoWordings::m_attendee
                               : KivoWordings::m_manage_attendee);
    }
    bindVolumeActions(page);
}

// Brings every page up to date from the services, and is safe to repeat because it sets state
// rather than adding to it. A missing member service counts as zero members; without a settings
// model the device parts are skipped.
void TBottomToolbarUIMgr::updateUiData() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const unsigned count = members != nullptr ? members->memberCount() : 0;
    KivoSettingsModel* model = settingsModel();
    updateToolBarMemberCount(count);
    showMemberRedPoint(can(ITAuthorityMgr::kAuthorityShowMemberRedPoint));
    updateMicButtonText();
    if (model != nullptr) {
        onCurrentCameraChanged(model->currentCamera());
        onCurrentMicrophoneChanged(model->currentMicrophone());
    }
    onCameraStateChanged(QString(), QString(), 0);
    onMicrophoneStateChanged(QString(), QString(), 0);
    onSpeakerStateChanged(QString(), QString(), 0);
    if (TMemberModelSharedPointer self = currentMember())
        onCurrentMemberPermissionsChanged(self, self->shareEnabled());
    onRoomMemberCountChanged(count);
    if (model != nullptr)
        onCmicrophoneAGCStateChanged(model->isMicrophoneAGCEnabled());
    if (auto* record = context_helper::inMeetingInstance<ITRecordMgr>())
        updateToolbarRecordButton(record->state());

    auto* local = context_helper::servicesInstance<ITLocalRoomStatusService>();
    // The loop runs over a copied list, so a page added or removed by something called inside does
    // not disturb the iteration.
    const QList<ViewPage> pages = m_pages.values();
    for (const ViewPage& page : pages) {
        if (page.centralPage.isNull())
            continue;
        markAllowUse(page);
        if (model != nullptr) {
            // An empty list of available devices, not the choice of the current one, is what puts
            // a button into its error style.
            page.centralPage->showMicrophoneErrorStyle(model->availableMicrophone().isEmpty());
            page.centralPage->showSpeakerErrorStyle(model->availableSpeaker().isEmpty());
            page.centralPage->showCameraErrorStyle(model->availableCameras().isEmpty());
        }
        page.centralPage->updateData();
        page.centralPage->onAudioOnlyChanged(
            local != nullptr &&
            local->getRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly).toBool());
        // Last in the loop, because texts and states set above can change the width the tools ask
        // for.
        updateGeometry(page);
    }
}

// Order matters: tool visibility first, since it sets the widths; then the right bar, whose left
// edge bounds the rest; then the chat box; and last the central tools in what remains. Resizing
// the right bar can bring the event filter back here, so each step must give the same result when
// repeated.
void TBottomToolbarUIMgr::updateGeometry(const ViewPage& page) {
    if (page.container.isNull())
        return;
    if (!page.rightToolList.isNull())
        page.rightToolList->updateByEvalInterpreter();
    if (!page.centralToolList.isNull())
        page.centralToolList->updateByEvalInterpreter();
    QWidget* container = page.container;
    QWidget* chat = nullptr;
    if (!page.chatView.isNull() && page.chatView->parentWidget() != nullptr) {
        QWidget* parent = page.chatView->parentWidget();
        page.chatView->move(kChatViewLeft, (parent->height() - page.chatView->height()) / 2);
        page.chatView->raise();
        // Pages can point to the same chat view, but it sits in one parent at a time. Only the
        // page that holds it reserves room for it.
        if (parent == container)
            chat = page.chatView;
    }
    int right = container->width();
    if (!page.rightToolBar.isNull()) {
        // Example: a container of 1000 offers 1000 - 12 - 8 = 980 to both bars together. Without
        // central tools the right bar is not limited.
        const int room = page.centralPage.isNull()
                             ? QWIDGETSIZE_MAX
                             : rightBarRoom(page.rightToolBar, page.centralPage,
                                            container->width() - kRightToolBarMargin - kToolbarGap);
        page.rightToolBar->fitCaptions(room);
        page.rightToolBar->adjustSize();
        page.rightToolBar->move(
            container->width() - page.rightToolBar->width() - kRightToolBarMargin,
            (container->height() - page.rightToolBar->height()) / 2);
        // Example: a right bar of 180 stands at 1000 - 180 - 12 = 808, so the central tools end at
        // 800. A hidden or empty bar reserves nothing and the limit stays at the container's edge.
        if (!page.rightToolBar->isHidden() && page.rightToolBar->width() > 0)
            right = page.rightToolBar->x() - kToolbarGap;
    }
    if (!page.centralPage.isNull()) {
        // The central tools keep clear of the chat box (raised over them) and
        // of the right bar; where they cannot with whole captions, the chat
        // box narrows, and gives way where it cannot narrow enough.
        const bool wantsChat =
            chat != nullptr && (!chat->isHidden() || chat->property(kChatSqueezed).toBool());
        // Decided once, before the tools are fitted: fitting them for one
        // width and then for another would ask for a layout each time, and
        // the layout lands here again.
        const int chatWidth = wantsChat ? chatBoxWidth(chat, page.centralPage->wholeCaptionsWidth(),
                                                       right - kChatViewLeft)
                                        : 0;
        const bool chatFits = chatWidth > 0;
        if (chatFits && chat->width() != chatWidth)
            chat->resize(chatWidth, chat->height());
        // Continuing the example with captions of 600 and a chat box of 300 that may shrink to
        // 160: its width becomes 800 - 16 - 8 - 600 = 176, the central tools start at 16 + 176 + 8
        // = 200, and exactly 600 remain up to 800.
        const int chatRight = chatFits ? kChatViewLeft + chatWidth + kToolbarGap : 0;
        placeCentralPage(page.centralPage, chatRight, right);
        // Sizes are real only once the bar shows; it is laid out again then.
        if (wantsChat && container->isVisible())
            squeezeChatBox(chat, !chatFits);
        // Where the chat box gave way, the more menu leads to the chat.
        page.centralPage->setChatEntryShown(chat != nullptr &&
                                            chat->property(kChatSqueezed).toBool());
    }
    container->update();
}

bool TBottomToolbarUIMgr::eventFilter(QObject* watched, QEvent* event) {
    // A tool of the central page that asks for another size (a new caption)
    // posts a layout request to the container, which lays nothing out itself.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        // The loop ends right after the layout, so the iterator is not used again should the
        // layout have changed m_pages.
        for (const ViewPage& page : m_pages) {
            if (page.container.data() == watched || page.rightToolBar.data() == watched) {
                updateGeometry(page);
                break;
            }
        }
    } else if (event->type() == QEvent::Show) {
        // A shown container first refreshes its list of open shares, then is laid out with real
        // sizes. This loop goes on after the layout, hence the copied list.
        const QList<ViewPage> pages = m_pages.values();
        for (const ViewPage& page : pages) {
            if (page.container.data() != watched)
                continue;
            if (!page.centralPage.isNull())
                page.centralPage->onCurrentSharingListRefresh();
            updateGeometry(page);
        }
    }
    // The event is only observed and goes on to the widget.
    return QObject::eventFilter(watched, event);
}

// Unlike createToolbar this builds and refreshes nothing; the result is null for a type without a
// page.
QWidget* TBottomToolbarUIMgr::getToolbar(BottomToolbarType type) const {
    return m_pages.value(type).container;
}

// Moves the chat box into the given toolbar, taking it out of whichever parent held it. Nothing
// happens without a page, a living container or a chat view.
void TBottomToolbarUIMgr::setChatViewInBottomType(BottomToolbarType type) {
    if (!m_pages.contains(type))
        return;
    // A reference, so the chat view is stored in the map itself. The check above keeps the index
    // operator from adding an empty page.
    ViewPage& page = m_pages[type];
    auto* chat = context_helper::inMeetingInstance<ITChatBottomUIMgr>();
    if (chat == nullptr || page.container.isNull())
        return;
    page.chatView = chat->getView();
    if (page.chatView.isNull())
        return;
    // Qt hides a widget when its parent changes, so its visibility has to be set again afterwards.
    // Without a host switch it stays as the move left it.
    page.chatView->setParent(page.container);
    if (const std::optional<bool> shown = chatBoxShown())
        page.chatView->setVisible(*shown);
    updateGeometry(page);
}

// Sets the visibility directly, without the squeezed mark and without a layout of its own.
void TBottomToolbarUIMgr::showChatEditor(BottomToolbarType type, bool show) {
    const auto it = m_pages.constFind(type);
    if (it != m_pages.constEnd() && !it->chatView.isNull())
        it->chatView->setVisible(show);
}

// Null when the page or its central part does not exist, so callers have to check. The button
// belongs to the central page and should not be kept beyond it.
QToolButton* TBottomToolbarUIMgr::getBottomButton(BottomToolbarType type,
                                                  const QString& toolName) const {
    const auto it = m_pages.constFind(type);
    if (it == m_pages.constEnd() || it->centralPage.isNull())
        return nullptr;
    return it->centralPage->toCentralToolButton(toolName);
}

// A role can change permissions, tooltips and tool conditions at once, so everything is refreshed
// and the arguments are not needed.
void TBottomToolbarUIMgr::onRoleChanged(QSharedPointer<TMemberModel>, TMemberRole) {
    updateUiData();
}

void TBottomToolbarUIMgr::onMemberServiceInitFinished(bool, bool) {
    updateUiData();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
