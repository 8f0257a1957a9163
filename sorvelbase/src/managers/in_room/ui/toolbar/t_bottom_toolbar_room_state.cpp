// The bottom toolbar following the room and the local member (member count
// and red point, microphone text, sharing right, role, stage and class
// state), the record tool with its checks and its button, and the media,
// whiteboard and screen sharing tools.
#include <QAction>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "managers/in_room/ui/toolbar/bottom_toolbar_lookups.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/desktop/storage_info.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using bottom_toolbar::conferenceType;
using bottom_toolbar::currentMember;
using bottom_toolbar::settingsModel;

namespace {

// Free space a recording needs, in decimal megabytes.
constexpr qint64 kRecordMinimumFreeMegabytes = 500;

// Shows a short message in the primary main window, as an error or as a plain notice. The manager
// is looked up on each call and a missing one drops the message silently, so callers must not rely
// on the user having seen it.
void showTooltip(const QString& text, bool error) {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (tooltips == nullptr)
        return;
    if (error)
        tooltips->showErrorTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
    else
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// A large class that has not begun lets nobody share.
bool largeClassNotBegun() {
    // The answer is false for every other conference type, so callers can ask without checking the
    // room type first.
    if (conferenceType() != RoomConfig::kConferenceTypeLarge)
        return false;
    // A missing status service counts as not begun. In a large class the sharing and record tools
    // therefore stay shut until the service exists and reports the room in progress.
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    return status == nullptr || status->roomStatus() != ITRoomStatusService::kRoomStatusInProgress;
}

// Takes the status from the screen capture authorization check. Any value outside these three
// makes recordBtnClicked show the privacy dialog and return without recording.
bool screenCaptureAllowed(int status) {
    return status == 0 || status == 3 || status == 4;
}

// Measures the volume that holds the recording folder. A volume that can't be read counts as full,
// so the caller refuses to record rather than start on an unknown disk.
bool enoughSpaceToRecord(const QString& folder) {
    const StorageDescription volume = StorageInfo::volumeOf(folder);
    // Both integer divisions round down, so the limit is exactly 500,000,000 bytes. With
    // 499,999,999 free the steps give 499,999 and then 499, which is refused; with 500,000,000
    // they give 500, which passes.
    return volume.valid && volume.bytesAvailable / 1000 / 1000 >= kRecordMinimumFreeMegabytes;
}

}  // namespace

// Ties the toolbar to room and member changes. Every connection is unique, so running this again
// does not make a slot fire twice for one signal. The connections written with SIGNAL and SLOT are
// matched by their text at run time: a changed parameter type in a signal or slot must be changed
// here too, as the compiler will not notice.
void TBottomToolbarUIMgr::initRoomStateConnect() {
    const auto services = TContextEngine::kContextTypeServices;
    // Only the member known at this moment is connected; with none, this step is skipped. Changes
    // to the sharing right can also arrive through onMemberBaseAttributeUpdated, which ends in the
    // same handler, so that handler must bear being called more than once for the same value.
    if (TMemberModelSharedPointer self = currentMember())
        connect(self.data(), &TMemberModel::shareEnabledChanged, this,
                &TBottomToolbarUIMgr::onCurrentMemberPermissionsChanged, Qt::UniqueConnection);
    // A changed share list leads to a new layout of all pages through onListItemUpdated, which
    // ignores the details of the change.
    context_helper::tconnect(services, QStringLiteral("Sorvel.ITShareService"),
                             SIGNAL(listItemUpdated(TShareModelSharedPointer, bool, quint64)), this,
                             SLOT(onListItemUpdated(TShareModelSharedPointer, bool, quint64)),
                             Qt::UniqueConnection);
    if (conferenceType() == RoomConfig::kConferenceTypeLarge) {
        // The signal connected below only tells of later changes, so the present status is applied
        // once by hand. Since the slot ignores its arguments, this amounts to one layout of all
        // pages.
        if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>())
            onLargeRoomStatusChanged(status->roomStatus(), false);
        context_helper::tconnect(
            services, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
            SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
            SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
            Qt::UniqueConnection);
    }
    // This signal can concern any member and any attribute; onMemberLargeMeetingAttributeUpdated
    // drops all but the local member's stage status.
    context_helper::tconnect(
        services, QStringLiteral("Sorvel.ITMemberListService"),
        SIGNAL(memberAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                      TMemberModelSharedPointer)),
        this,
        SLOT(onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                                  TMemberModelSharedPointer)),
        Qt::UniqueConnection);
}

void TBottomToolbarUIMgr::layoutAllPages() {
    // The loop runs over a copy of the pages, so it stays valid even if m_pages is changed while a
    // page is being laid out.
    const QList<ViewPage> pages = m_pages.values();
    for (const ViewPage& page : pages)
        updateGeometry(page);
}

void TBottomToolbarUIMgr::onRoomMemberCountChanged(unsigned int count) {
    updateToolBarMemberCount(count);
}

void TBottomToolbarUIMgr::updateToolBarMemberCount(unsigned int count) {
    // An entry of m_pages can outlive its widgets. The central page pointer is therefore tested
    // for each page before use, here and in the other loops of this class that reach for it.
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->updateMemberCount(count);
    }
}

void TBottomToolbarUIMgr::showMemberRedPoint(bool show) {
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->showMemberRedPoint(show);
    }
}

// Refreshes the microphone text on every page from the member's present state. Without a local
// member the old text stays as it is.
void TBottomToolbarUIMgr::updateMicButtonText() {
    TMemberModelSharedPointer self = currentMember();
    if (!self)
        return;
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->updateMicButtonText(self, self->microphoneEnabled());
    }
}

// Passes the new sharing right to every page. The user may be null, which the log line allows for,
// and is handed on to the pages as it came.
void TBottomToolbarUIMgr::onCurrentMemberPermissionsChanged(TMemberModelSharedPointer user,
                                                            bool shareEnabled) {
    HALLA_INFO << "user:" << (user ? user->toString() : QStringLiteral("null"));
    const QList<ViewPage> pages = m_pages.values();
    for (const ViewPage& page : pages) {
        if (page.centralPage.isNull())
            continue;
        page.centralPage->onCurrentMemberPermissionsChanged(user, shareEnabled);
        // The share menu may be open with choices that fit the former right, so it is closed
        // before the page is laid out anew.
        page.centralPage->hideMenu(RoomService::kToolNameRoomShare);
        updateGeometry(page);
    }
}

// Filters attribute changes down to the local member's role and sharing right. The value handed on
// is read from the member itself, so the handlers get its state at the time of the call.
void TBottomToolbarUIMgr::onMemberBaseAttributeUpdated(
    ITMemberListService::MemberBaseAttribute attribute,
    TMemberModelSharedPointer member) {
    if (!member || !member->isCurrentMember())
        return;
    if (attribute == ITMemberListService::kAttributeRole)
        onCurrentMemberRoleChanged(member, member->role());
    else if (attribute == ITMemberListService::kAttributeShareEnabled)
        onCurrentMemberPermissionsChanged(member, member->shareEnabled());
}

// A role change is only logged here; this path does not lay the toolbar out again.
void TBottomToolbarUIMgr::onCurrentMemberRoleChanged(TMemberModelSharedPointer, int role) {
    HALLA_INFO << "role: " << role;
}

// Changes for other members are dropped first, because in a large class they would otherwise cause
// a layout each time somebody goes on or off the stage.
void TBottomToolbarUIMgr::onMemberLargeMeetingAttributeUpdated(
    ITMemberListService::LargeMemberAttribute attribute,
    TMemberModelSharedPointer member) {
    if (!member || !member->isCurrentMember() ||
        attribute != ITMemberListService::kAttributeOnStageStatus)
        return;
    onCurrentMemberOnStageStatusChanged(member, member->largeAttributes().onStageStatus());
}

void TBottomToolbarUIMgr::onCurrentMemberOnStageStatusChanged(TMemberModelSharedPointer member,
                                                              TOnStageStatus status) {
    HALLA_INFO << "status: " << int(status);
    // An administrator's stage status causes no layout. A null member does not stop the method: it
    // falls through to the layout.
    if (member && member->role() == kMemberRoleAdmin)
        return;
    layoutAllPages();
}

// The new status is not read here. The signal serves only as a prompt to lay out all pages, so
// initRoomStateConnect can call this directly as well.
void TBottomToolbarUIMgr::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool) {
    layoutAllPages();
}

void TBottomToolbarUIMgr::updateToolBarRecordStatus(bool recording) {
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->updateRecordStatus(recording);
    }
}

// Brings the record control in line with the recorder in two places: the status on the central
// page and the action in the tool list. Every state other than kRecordStateRecording shows the
// start wording and an unchecked button.
void TBottomToolbarUIMgr::updateToolbarRecordButton(int state) {
    const bool recording = state == ITRecordMgr::kRecordStateRecording;
    updateToolBarRecordStatus(recording);
    const QString& text =
        recording ? KivoWordings::m_toolbar_stop_record : KivoWordings::m_toolbar_record;
    for (const ViewPage& page : m_pages) {
        // The tool list can be gone, or hold no record tool, on some pages; those are skipped and
        // the rest are still updated.
        QAction* record = page.centralToolList.isNull()
                              ? nullptr
                              : page.centralToolList->action(RoomService::kToolNameRecord);
        if (record == nullptr)
            continue;
        record->setText(text);
        record->setToolTip(text);
        // Setting the check mark from code emits the action's toggled signal but not triggered,
        // which is kept for activation by the user or by trigger().
        record->setChecked(recording);
    }
}

// Follows the recorder, whatever caused the change: button first, then the notices, then the host
// application's controller.
void TBottomToolbarUIMgr::onRecordStateChanged(ITRecordMgr::RecordState state) {
    HALLA_INFO << "recorder state:" << int(state);
    updateToolbarRecordButton(state);
    if (state == ITRecordMgr::kRecordStateRecording) {
        showTooltip(KivoWordings::m_start_record, false);
        TMemberModelSharedPointer self = currentMember();
        auto* devices = context_helper::servicesInstance<ITDeviceService>();
        // The second notice appears only when the local microphone is off and the speaker is
        // disabled too. If either is on, or the member or the device service is absent, it is left
        // out.
        if (self && !self->microphoneEnabled() && devices != nullptr &&
            !devices->isSpeakerEnabled())
            showTooltip(KivoWordings::m_record_without_device_tip, false);
    }
    // The state crosses between two separate enums by its number alone. They must keep matching
    // values: a state added to or moved in one of them needs the same change in the other.
    if (auto* controller =
            context_helper::exportImplInstance<ITExportCustomizedRecordingController>())
        controller->setRecordStatusFromInner(
            static_cast<ITExportCustomizedRecordingController::RecordStatus>(state));
}

// One click handler for both starting and stopping. While the recorder is idle, the checks run in
// the order permission, class status, disk space, and the first that fails ends the click. In any
// other state the click leads to the question whether to stop. The checked value is ignored; the
// recorder's own state decides.
void TBottomToolbarUIMgr::recordBtnClicked(BottomToolbarType type, bool) {
    HALLA_INFO << "ENTRY";
    auto* record = context_helper::inMeetingInstance<ITRecordMgr>();
    if (record == nullptr)
        return;
    const ITRecordMgr::RecordState state = record->state();
    // Permission matters only for a start. The idle test keeps a running recording stoppable even
    // where screen capture is not permitted.
    if (state == ITRecordMgr::kRecordStateIdle && PlatformPrivacy::screenCaptureNeedsPermission()) {
        const int status = KivoSDKEngineMacUtils::checkDeviceAuthorizedStatus(
            KivoSDKEngineMacUtils::kAuthorizedDeviceScreenCapture);
        HALLA_INFO << "status:" << status;
        if (!screenCaptureAllowed(status)) {
            // The click ends with this dialog. Once permission is given, the user has to press
            // record again.
            showDevicePrivacyDialog(
                QStringLiteral("room_dialog_screensharing_privacy"),
                KivoWordings::m_record_privacy_title,
                KivoWordings::m_screen_sharing_privacy_tip_mac_p.arg(
                    KivoWordings::m_about_app_name_placeholder),
                bottom_toolbar::openPrivacyPageIfChosen(PlatformPrivacy::Kind::kScreenCapture));
            return;
        }
    }
    if (state == ITRecordMgr::kRecordStateIdle && largeClassNotBegun()) {
        // Nothing of the class would be recorded yet.
        showTooltip(KivoWordings::m_tool_record_failed_room_not_start, true);
        return;
    }
    if (state != ITRecordMgr::kRecordStateIdle) {
        ITDialogUIMgr::DialogParam question;
        question.title = KivoWordings::m_end_record_alert_title;
        question.windowTitle = KivoWordings::m_toolbar_stop_record;
        question.message = KivoWordings::m_close_record;
        if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
            dialogs->showSimpleConfirmDialog(
                question, [](bool confirmed) {
                    // The answer may come much later, when the recorder could be gone, so it is
                    // looked up again instead of capturing the earlier pointer.
                    auto* now = context_helper::inMeetingInstance<ITRecordMgr>();
                    if (confirmed && now != nullptr)
                        now->stopRecord();
                });
        return;
    }
    KivoSettingsModel* model = settingsModel();
    const QString folder = model != nullptr ? model->recordPath() : QString();
    // Without a settings model or a set folder there is no volume to measure, so the space check
    // is skipped and the start goes on.
    if (!folder.isEmpty() && !enoughSpaceToRecord(folder)) {
        showTooltip(KivoWordings::m_disk_space_shortage, false);
        return;
    }
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    if (windows == nullptr)
        return;
    // A record area other than 0 records the window this toolbar belongs to. With 0, or without a
    // settings model, the primary main window is taken whichever toolbar was clicked.
    QWidget* window = model != nullptr && model->recordArea() != 0
                          ? getCurrentMainWindow(type)
                          : windows->getMainWindow(ITMainWindowUIMgr::kMainWindowPrimary);
    record->startRecord(window);
}

void TBottomToolbarUIMgr::mediaShareBtnClicked(BottomToolbarType, bool) {
    // The class status is tested at the click itself, so a tool still on display before the class
    // begins gives an error message instead of a share.
    if (largeClassNotBegun()) {
        showTooltip(KivoWordings::m_large_room_tips_share_failed, true);
        return;
    }
    if (auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>())
        media->openLocalMedia();
}

void TBottomToolbarUIMgr::whiteboardShareBtnClicked(BottomToolbarType, bool) {
    HALLA_INFO << "blank canvas switch triggered from sharing menu";
    // The lambda captures nothing and looks the manager up when it runs. It can therefore be
    // copied into the dialog's callback and called after this method has returned.
    const auto openBlankBoard = [] {
        if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
            courseware->shareWhiteboard();
    };
    // A new board takes the place of the one everybody looks at: that is
    // the user's to choose, not a slip of the menu's to make.
    const auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    const TShareModelSharedPointer current =
        shares != nullptr ? shares->currentShareModel() : TShareModelSharedPointer();
    // With no share, or one of another kind, the board opens at once. Only a whiteboard already on
    // show leads to the question below.
    if (current.isNull() || current->getContentType() != kShareContentWhiteboard) {
        openBlankBoard();
        return;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    ITDialogUIMgr::DialogParam param;
    param.message = KivoWordings::m_open_another_whiteboard_tip;
    param.buttons = {{0, 0, 0, KivoWordings::m_cancel}, {1, 0, 1, KivoWordings::m_open}};
    dialogs->showDialog(param, [openBlankBoard](const ITDialogUIMgr::DialogButton& button,
                                                const ITDialogUIMgr::DialogSingleSelectOption&) {
        // Only the button with id 1 opens a board; cancelling leaves the present one in place.
        if (button.id == 1)
            openBlankBoard();
    });
}

// Starts a screen share from a window that is not in full screen. From full screen it only asks
// whether to leave that mode.
void TBottomToolbarUIMgr::screenShareBtnClicked(BottomToolbarType type, bool) {
    HALLA_INFO << "try screen sharing";
    if (largeClassNotBegun()) {
        showTooltip(KivoWordings::m_large_room_tips_share_failed, true);
        return;
    }
    QWidget* mainWindow = getCurrentMainWindow(type);
    // A missing main window is not an obstacle: the full screen question is skipped and the share
    // is started.
    if (mainWindow != nullptr && mainWindow->isFullScreen()) {
        auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
        if (dialogs == nullptr)
            return;
        ITDialogUIMgr::DialogParam param;
        // The window in full screen is the application's own.
        param.message = KivoWordings::m_share_srceen_need_show_normal_p.arg(
            KivoWordings::m_about_app_name_placeholder);
        param.buttons = {{0, 0, 0, KivoWordings::m_cancel}, {1, 0, 1, KivoWordings::m_confirm}};
        // The toolbar may be destroyed while the dialog is open. The guarded pointer turns null
        // then, and the callback does nothing instead of emitting from a dead object.
        QPointer<TBottomToolbarUIMgr> self(this);
        dialogs->showDialog(param, [self, type](const ITDialogUIMgr::DialogButton& button,
                                                const ITDialogUIMgr::DialogSingleSelectOption&) {
            // Confirming only asks for full screen to end. This path does not call
            // startScreenShare itself.
            if (button.id == 1 && !self.isNull())
                emit self->toggleFullScreenRequest(type, false);
        });
        return;
    }
    if (auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>())
        screen->startScreenShare();
}

void TBottomToolbarUIMgr::onListItemUpdated(TShareModelSharedPointer, bool, quint64) {
    layoutAllPages();
}

// The share menu is closed both when sharing starts and when it stops, since the choices it was
// opened with may no longer fit.
void TBottomToolbarUIMgr::onScreenSharingStateChanged(bool) {
    for (const ViewPage& page : m_pages) {
        if (!page.centralPage.isNull())
            page.centralPage->hideMenu(RoomService::kToolNameRoomShare);
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
