// The bottom toolbar's tool dispatch, tool handlers and the host
// application's customised buttons.
#include <functional>

#include <QAction>
#include <QRect>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/share_model.h"
#include "common/widgets/room_bars.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_cloud_disk_ui_mgr.h"
#include "interfaces/managers/it_invite_ui_mgr.h"
#include "interfaces/managers/it_large_member_list_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_meeting_member_list_ui_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_teaching_tool_web_view_plugin_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/cloud_disk/cloud_disk_panel_place.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using bottom_toolbar::conferenceType;
using bottom_toolbar::currentMember;

namespace {

// Margin handed to room_bars::panelPlace for the panels put beside the room.
constexpr int kSubWindowMargin = 10;

// At the room window's right, between its bars, so that the bars' controls
// and its own stay whole (its rows scroll).
QRect subWindowPlace(QWidget* window, const QWidget* mainWindow) {
    // Kept as a function of its own because memberBtnClicked needs it twice: for the first
    // placement, and as the rule given to followResizes for later ones.
    return room_bars::panelPlace(window, mainWindow, kSubWindowMargin);
}

// The member list window of the room type, with its interface ID; null
// outside meeting rooms and large classes (a one-to-one class has none) or
// while the manager is absent.
struct MemberListWindow {
    // The fields are filled together or not at all. The functions hold a raw pointer to the
    // manager, so the struct is meant for use within one call and must not be stored.
    QObject* manager = nullptr;
    QString id;
    std::function<void(QWidget*)> setWindowParent;
    std::function<QWidget*()> window;
    std::function<void()> hideWindow;
};

// Gives the two unrelated member list interfaces one common shape, so the callers need no branch
// on the room type. A new room type with a member list needs a branch here with the matching
// interface ID, as the ID is what the close signal is connected by.
MemberListWindow memberListWindow() {
    MemberListWindow found;
    const int type = conferenceType();
    if (type == RoomConfig::kConferenceTypeMeeting) {
        if (auto* list = context_helper::inMeetingInstance<ITMeetingMemberListUIMgr>()) {
            // The interface pointer is cast across to QObject. If the manager is not a QObject
            // this gives null, and memberBtnClicked then leaves the window alone.
            found.manager = dynamic_cast<QObject*>(list);
            found.id = QStringLiteral("Sorvel.ITMeetingMemberListUIMgr");
            found.setWindowParent = [list](QWidget* parent) { list->setWindowParent(parent); };
            found.window = [list] { return list->window(); };
            found.hideWindow = [list] { list->hideWindow(); };
        }
    } else if (type == RoomConfig::kConferenceTypeLarge) {
        if (auto* list = context_helper::inMeetingInstance<ITLargeMemberListUIMgr>()) {
            found.manager = dynamic_cast<QObject*>(list);
            found.id = QStringLiteral("Sorvel.ITLargeMemberListUIMgr");
            found.setWindowParent = [list](QWidget* parent) { list->setWindowParent(parent); };
            found.window = [list] { return list->window(); };
            found.hideWindow = [list] { list->hideWindow(); };
        }
    }
    return found;
}

// The room's right edge holds one panel at a time: the one opened last.
void hideCloudDisk() {
    // Both the manager and its view may be absent, in which case there is nothing to hide.
    auto* disk = context_helper::inMeetingInstance<ITCloudDiskUIMgr>();
    QWidget* view = disk != nullptr ? disk->getView() : nullptr;
    if (view != nullptr)
        view->hide();
}

}  // namespace

// Fills the two tables that dispatch looks tools up in. The tool name is the key, so a tool
// without an entry, such as the share tool that only opens a menu, does nothing when triggered.
// All handlers share one signature: the toolbar type and the checked state. The three invite tools
// lead to the same handler.
void TBottomToolbarUIMgr::initBtnFunctions() {
    m_centralToolHandlers = {
        {RoomService::kToolNameMember, &TBottomToolbarUIMgr::memberBtnClicked},
        {RoomService::kToolNameInvite, &TBottomToolbarUIMgr::inviteBtnClicked},
        {RoomService::kToolNameMoreInvite, &TBottomToolbarUIMgr::inviteBtnClicked},
        {RoomService::kToolNameShrinkInvite, &TBottomToolbarUIMgr::inviteBtnClicked},
        {RoomService::kToolNameRoomShareCoursewaresDisk,
         &TBottomToolbarUIMgr::coursewareDiskBtnClicked},
        {RoomService::kToolNameRoomShareMediaShare, &TBottomToolbarUIMgr::mediaShareBtnClicked},
        {RoomService::kToolNameRoomShareCanvas, &TBottomToolbarUIMgr::whiteboardShareBtnClicked},
        {RoomService::kToolNameRoomShareScreenShare, &TBottomToolbarUIMgr::screenShareBtnClicked},
        {RoomService::kToolNameRoomMoreSettings, &TBottomToolbarUIMgr::moreSettingsBtnClicked},
        {RoomService::kToolNameToolboxTimer, &TBottomToolbarUIMgr::toolboxTimerBtnClicked},
        {RoomService::kToolNameToolboxAnswerBoard, &TBottomToolbarUIMgr::toolboxAnswerBtnClicked},
        {RoomService::kToolNameCameraDevice, &TBottomToolbarUIMgr::cameraDeviceBtnClicked},
        {RoomService::kToolNameMicrophoneDevice, &TBottomToolbarUIMgr::microphoneDeviceBtnClicked},
        {RoomService::kToolNameSpeakerDevice, &TBottomToolbarUIMgr::speakerDeviceBtnClicked},
        {RoomService::kToolNameRecord, &TBottomToolbarUIMgr::recordBtnClicked},
        {RoomService::kToolNameAudioOnly, &TBottomToolbarUIMgr::audioOnlyBtnClicked},
        {RoomService::kToolNameCameraDeviceArrow,
         &TBottomToolbarUIMgr::cameraDeviceArrowBtnClicked},
        {RoomService::kToolNameLeaveStage, &TBottomToolbarUIMgr::leaveStageBtnClicked},
    };
    // Tools of the right list have their own table; a name entered only here is not found for a
    // trigger from the central list.
    m_rightToolHandlers = {
        {RoomService::kToolNameQuestionnaire, &TBottomToolbarUIMgr::questionnaireBtnClicked},
        {RoomService::kToolNameBackToPureVideo, &TBottomToolbarUIMgr::backToPureVideoBtnClicked},
        {RoomService::kToolNameContinueToSharing,
         &TBottomToolbarUIMgr::continueToSharingBtnClicked},
        {RoomService::kToolNameWindowsSwitch, &TBottomToolbarUIMgr::windowsSwitchBtnClicked},
    };
}

// Slot for the central tool lists. It must be reached by signal, because dispatch finds the
// toolbar by asking which list sent it.
void TBottomToolbarUIMgr::onCenterToolTriggered(const QString& toolName, bool checked) {
    HALLA_INFO << "name:" << toolName << " checked:" << checked;
    dispatch(m_centralToolHandlers, true, toolName, checked);
}

void TBottomToolbarUIMgr::onRightToolTriggered(const QString& toolName, bool checked) {
    HALLA_INFO << "toolName:" << toolName << " checked:" << checked;
    dispatch(m_rightToolHandlers, false, toolName, checked);
}

// Finds the toolbar type of the list that sent the signal, then calls the handler entered for the
// tool name. In a direct call to one of the trigger slots, sender() is not one of the lists and
// the trigger is dropped with a warning.
void TBottomToolbarUIMgr::dispatch(const QHash<QString, ToolHandler>& handlers,
                                   bool central,
                                   const QString& toolName,
                                   bool checked) {
    // Here -1 stands for no page found, which works as long as real toolbar types are not
    // negative.
    int type = -1;
    for (const ViewPage& page : m_pages) {
        QObject* list = central ? static_cast<QObject*>(page.centralToolList.data())
                                : static_cast<QObject*>(page.rightToolList.data());
        // A list that has been destroyed reads as null. The null test keeps it from matching a
        // null sender().
        if (list != nullptr && list == sender())
            type = page.toolbarType;
    }
    if (type < 0) {
        HALLA_WARNING << "unknown instance trigger";
        return;
    }
    // An unknown name is ignored without a log line, so a new tool that seems dead is best looked
    // for in initBtnFunctions.
    const auto handler = handlers.constFind(toolName);
    if (handler != handlers.constEnd())
        (this->*handler.value())(static_cast<BottomToolbarType>(type), checked);
}

// Fires a central tool from code as if the user had clicked it, under the same limits: the tool
// must exist, be visible and be enabled. The result true means that the action was triggered, not
// that its handler achieved anything.
bool TBottomToolbarUIMgr::triggerTool(BottomToolbarType type, const QString& toolName) {
    const auto page = m_pages.constFind(type);
    if (page == m_pages.constEnd() || page->centralToolList.isNull())
        return false;
    KivoToolElementList* list = page->centralToolList.data();
    // The action is looked up by name each time, and a missing one counts as unusable. This is
    // what lets the trigger call further down use the pointer without a test of its own.
    const auto usable = [list](const QString& name) {
        QAction* action = list->action(name);
        return action != nullptr && action->isVisible() && action->isEnabled();
    };
    // The share menu's tools are reached through the share tool, which
    // another member's screen share or the lack of the right keeps shut.
    const QString menuPrefix = RoomService::kToolNameRoomShare + QStringLiteral("__");
    // For a tool in the share menu, the share tool is tested before the tool itself. Its
    // visibility comes first, as validateCentralTrigger may show an error message, which would
    // make no sense for a share tool that isn't there.
    if (toolName.startsWith(menuPrefix) &&
        (!usable(RoomService::kToolNameRoomShare) ||
         !validateCentralTrigger(RoomService::kToolNameRoomShare)))
        return false;
    if (!usable(toolName))
        return false;
    list->action(toolName)->trigger();
    return true;
}

// Tells whether a central tool may act now. Only the share tool can be refused, and a refusal also
// shows the reason to the user, so this is not a silent query.
bool TBottomToolbarUIMgr::validateCentralTrigger(const QString& toolName) {
    if (toolName != RoomService::kToolNameRoomShare)
        return true;
    auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    const QSharedPointer<TShareModel> share =
        shares != nullptr ? shares->currentShareModel() : QSharedPointer<TShareModel>();
    // No share manager and no current share both end here: nothing stands in the way of a new
    // share.
    if (!share)
        return true;
    QString tip;
    // The name is chosen by a member and a tooltip can render rich text, so markup in it is
    // escaped to appear as plain characters.
    const QString creator = share->getCreatorName().toHtmlEscaped();
    if (share->getContentType() == kShareContentScreen)
        tip = QStringLiteral("%1%2").arg(creator,
                                         KivoWordings::m_sb_sharing_screen_now_you_can_not_sharing);
    else if (share->getContentType() == kShareContentAuxiliaryCamera)
        tip = KivoWordings::m_share_virtual_camera_other_share_not_allow_p.arg(creator);
    else
        return true;
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showErrorTooltip(tip, ITTooltipUIMgr::kWindowPrimaryMain);
    return false;
}

// Shows or hides the member list, going by whether the window is visible and not by the checked
// value. The request signal is emitted in every case, even where the room has no member list
// window, and does carry the checked value.
void TBottomToolbarUIMgr::memberBtnClicked(BottomToolbarType type, bool checked) {
    const MemberListWindow list = memberListWindow();
    if (list.manager != nullptr) {
        // This runs on every click; the unique connection keeps the close slot from being called
        // several times for one press of the close button.
        context_helper::tconnect(TContextEngine::kContextTypeInMeeting, list.id,
                                 SIGNAL(closeButtonClicked()), this, SLOT(onMemberWindowClose()),
                                 Qt::UniqueConnection);
        QWidget* mainWindow = getCurrentMainWindow(type);
        // The parent is set on each click because the click may come from the toolbar of another
        // main window than last time.
        list.setWindowParent(mainWindow);
        QWidget* window = list.window();
        if (window != nullptr && window->isVisible()) {
            window->hide();
        } else if (window != nullptr && mainWindow != nullptr) {
            // The cloud disk panel uses the same edge of the room, so it has to go before the list
            // appears. coursewareDiskBtnClicked does the reverse.
            hideCloudDisk();
            // The window is placed before it is shown, so that it does not appear in its old
            // position and then jump. From here on it follows the main window's size.
            room_bars::putPanel(window, subWindowPlace(window, mainWindow));
            room_bars::followResizes(window, mainWindow, subWindowPlace);
            window->show();
            window->raise();
        }
    }
    emit showSubWindowRequest(type, kSubWindowMemberList, checked);
}

// Hides the member list from code and clears the member button with it. If the list isn't visible
// nothing is touched.
void TBottomToolbarUIMgr::closeMemberWindow() {
    const MemberListWindow list = memberListWindow();
    // In a room without a member list the function object is empty, and calling it would throw.
    // That is why it is tested first.
    QWidget* window = list.window ? list.window() : nullptr;
    if (window == nullptr || !window->isVisible())
        return;
    list.hideWindow();
    onMemberWindowClose();
}

// Clears the check mark of the member tool on all pages, whichever toolbar opened the list. It
// serves both the window's close button and closeMemberWindow.
void TBottomToolbarUIMgr::onMemberWindowClose() {
    for (const ViewPage& page : m_pages) {
        if (page.centralToolList.isNull())
            continue;
        for (const QString& name : getButtonTypeName(kButtonMembers))
            page.centralToolList->setToolChecked(name, false, false, true);
    }
}

// Shows or hides the invitation view as the checked value says, unlike the member list, which goes
// by its window. The view is created on either path before its signal is connected.
void TBottomToolbarUIMgr::inviteBtnClicked(BottomToolbarType type, bool checked) {
    if (auto* invite = context_helper::inMeetingInstance<ITInviteUIMgr>()) {
        QWidget* view = invite->createView();
        context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                                 QStringLiteral("Sorvel.ITInviteUIMgr"),
                                 SIGNAL(visibleChanged(bool)), this,
                                 SLOT(onInviteVisibleChanged(bool)), Qt::UniqueConnection);
        if (checked) {
            // The owner is the top-level window around the clicked toolbar. If no page of that
            // type has a container left, it stays null and is passed on as such.
            QWidget* owner = nullptr;
            for (const ViewPage& page : m_pages) {
                if (page.toolbarType == type && !page.container.isNull())
                    owner = page.container->window();
            }
            invite->showView(owner);
        } else if (view != nullptr) {
            view->hide();
        }
    }
    emit showSubWindowRequest(type, kSubWindowInvitation, checked);
}

// The view's visibility can change without a click on the tool, so the check mark on every page
// follows the view's own signal.
void TBottomToolbarUIMgr::onInviteVisibleChanged(bool visible) {
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->syncInviteCheckStatus(visible);
    }
}

// Opens the cloud disk panel beside the room. The checked value plays no part in showing it and is
// only passed on in the request signal.
void TBottomToolbarUIMgr::coursewareDiskBtnClicked(BottomToolbarType type, bool checked) {
    TMemberModelSharedPointer self = currentMember();
    // The sharing right is tested at the click, and no known local member counts as no right. This
    // return also skips the request signal.
    if (!self || !self->shareEnabled()) {
        if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
            tooltips->showToolTipForAllMainWindow(KivoWordings::m_zizizuvAzer_no_permission_tips,
                                                  false);
        return;
    }
    auto* disk = context_helper::inMeetingInstance<ITCloudDiskUIMgr>();
    QWidget* mainWindow = getCurrentMainWindow(type);
    if (disk != nullptr && mainWindow != nullptr) {
        if (QWidget* view = disk->createView()) {
            // The member list is closed only once there is a view to take its place.
            // closeMemberWindow clears the member button too, so it does not stay checked for a
            // hidden list.
            closeMemberWindow();
            cloud_disk_panel_place::showIn(view, mainWindow);
        }
    }
    emit showSubWindowRequest(type, kSubWindowCloudDisk, checked);
}

void TBottomToolbarUIMgr::moreSettingsBtnClicked(BottomToolbarType, bool) {
    installed_neighbours::current()->showSettingsView(true);
}

void TBottomToolbarUIMgr::toolboxTimerBtnClicked(BottomToolbarType, bool) {
    if (auto* plugin = context_helper::inMeetingInstance<ITTeachingToolWebViewPluginUIMgr>())
        plugin->showView(ITTeachingToolWebViewPluginUIMgr::kPluginTimer);
}

void TBottomToolbarUIMgr::toolboxAnswerBtnClicked(BottomToolbarType, bool) {
    if (auto* plugin = context_helper::inMeetingInstance<ITTeachingToolWebViewPluginUIMgr>())
        plugin->showView(ITTeachingToolWebViewPluginUIMgr::kPluginAnswerBoard);
}

// Starts leaving the stage by asking the stage manager, with the local member's id and name.
// Nothing happens if either the member or the manager is absent.
void TBottomToolbarUIMgr::leaveStageBtnClicked(BottomToolbarType, bool) {
    TMemberModelSharedPointer self = currentMember();
    auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
    if (self && stage != nullptr)
        stage->askLeaveStage(self->id(), self->name());
}

// Counterpart of continueToSharingBtnClicked: the two switch the room between the video and the
// share view through the share manager.
void TBottomToolbarUIMgr::backToPureVideoBtnClicked(BottomToolbarType, bool) {
    if (auto* shares = context_helper::inMeetingInstance<ITShareMgr>())
        shares->switchToVideoMode();
}

void TBottomToolbarUIMgr::continueToSharingBtnClicked(BottomToolbarType, bool) {
    if (auto* shares = context_helper::inMeetingInstance<ITShareMgr>())
        shares->switchToShareMode();
}

void TBottomToolbarUIMgr::windowsSwitchBtnClicked(BottomToolbarType, bool) {
    if (auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>())
        windows->switchPositionOfMultiScreenWindow();
}

// Maps a button type to the names of its tools. One button can stand for several tools:
// kButtonMore covers the names for both kinds of room, so callers must loop over the result. An
// unknown type gives an empty list, which makes those loops do nothing.
QStringList TBottomToolbarUIMgr::getButtonTypeName(ButtonType button) {
    static const QHash<int, QStringList> names = {
        {kButtonMore,
         {RoomService::kToolNameConferenceRoomMore, RoomService::kToolNameLiveRoomMore}},
        {kButtonRecord, {RoomService::kToolNameRecord}},
        {kButtonInvitation, {RoomService::kToolNameInvite}},
        {kButtonMembers, {RoomService::kToolNameMember}},
        {kButtonShare, {RoomService::kToolNameRoomShare}},
        {kButtonCamera, {RoomService::kToolNameCameraDevice}},
        {kButtonCameraArrow, {RoomService::kToolNameCameraDeviceArrow}},
        {kButtonMicrophone, {RoomService::kToolNameMicrophoneDevice}},
        {kButtonMicrophoneArrow, {RoomService::kToolNameMicrophoneDeviceArrow}},
        {kButtonSpeaker, {RoomService::kToolNameSpeakerDevice}},
        {kButtonSpeakerArrow, {RoomService::kToolNameSpeakerDeviceArrow}},
    };
    return names.value(button);
}

// Lets the host application show or hide a button. The number comes from outside: one that matches
// no button type yields no tool names and changes nothing.
void TBottomToolbarUIMgr::onSetBottomToolbarButtonVisible(int button, bool visible) {
    QList<int> allowed;
    TMemberModelSharedPointer self = currentMember();
    const bool attendee = self && self->role() == kMemberRoleAttendee;
    // An empty list means no limit. In a large class, anyone but an attendee can change just these
    // three: a host asking for kButtonShare is refused, while kButtonRecord goes through. A local
    // member who isn't known yet is limited as well.
    if (!attendee && conferenceType() == RoomConfig::kConferenceTypeLarge)
        allowed = {kButtonMore, kButtonRecord, kButtonMembers};
    if (!allowed.isEmpty() && !allowed.contains(button)) {
        HALLA_INFO << "cannot set this button visible, reject " << button;
        return;
    }
    const QStringList tools = getButtonTypeName(static_cast<ButtonType>(button));
    for (const ViewPage& page : m_pages) {
        if (page.centralToolList.isNull())
            continue;
        for (const QString& tool : tools) {
            QString condition = visible ? QStringLiteral("true") : QStringLiteral("false");
            // Showing the share or record tool does not force it into view: it gets the shared
            // condition instead of a plain true. Hiding any tool uses a plain false.
            if (visible &&
                (tool == RoomService::kToolNameRoomShare || tool == RoomService::kToolNameRecord))
                condition = QString::fromLatin1(kShareAndRecordCondition);
            HALLA_INFO << "btn name:" << tool << ", custom visible param:" << condition;
            page.centralToolList->updateToolVisibleControlFlag(
                tool,
                visible ? KivoToolElementList::kToolVisibleShow
                        : KivoToolElementList::kToolVisibleHide,
                condition);
        }
    }
}

// Sets the check mark on one toolbar only, in the list its central page currently uses. Missing
// pages or lists are passed over, so this can be called before the toolbar is built.
void TBottomToolbarUIMgr::setButtonChecked(BottomToolbarType type,
                                           ButtonType button,
                                           bool checked) {
    const auto it = m_pages.constFind(type);
    if (it == m_pages.constEnd() || it->centralPage.isNull())
        return;
    KivoToolElementList* list = it->centralPage->currentToolElements();
    if (list == nullptr)
        return;
    for (const QString& tool : getButtonTypeName(button))
        list->setToolChecked(tool, checked, false, true);
}

// Shows or hides a button on one toolbar by way of its central page, unlike
// onSetBottomToolbarButtonVisible, which sets a lasting condition in the tool lists of all pages.
void TBottomToolbarUIMgr::setButtonVisible(BottomToolbarType type,
                                           ButtonType button,
                                           bool visible) {
    const auto it = m_pages.constFind(type);
    if (it == m_pages.constEnd() || it->centralPage.isNull())
        return;
    for (const QString& tool : getButtonTypeName(button))
        it->centralPage->setToolElementVisible(tool, visible);
    // A tool more or less changes the room the toolbar needs, so the page is laid out once after
    // all its tools have been set.
    updateGeometry(*it);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
