// The room-wide controls of the meeting member list: all microphones, all
// cameras, the three allow boxes and the room lock.
#include <QCheckBox>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_room_lock_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// This and the two lookups below run on each use and may return null, so a callback asks again
// instead of keeping a pointer. The lock manager comes from the in-meeting context, the other two
// from the services.
ITZizizuvAzerStatusService* roomRules() {
    return context_helper::servicesInstance<ITZizizuvAzerStatusService>();
}

ITRoomStatusService* roomStatus() {
    return context_helper::servicesInstance<ITRoomStatusService>();
}

ITRoomLockMgr* roomLock() {
    return context_helper::inMeetingInstance<ITRoomLockMgr>();
}

// The button offers what a click does.
QString lockCaption(bool locked) {
    return locked ? KivoWordings::m_unlock_conference : KivoWordings::m_lock_conference;
}

// Cancel (0) and the emphasised confirm (1).
QList<ITDialogUIMgr::DialogButton> cancelAndConfirm() {
    // The ids are what the dialog answers are judged by: the handlers below act only on id 1.
    // Changing them here without changing those tests would turn confirm into a no-op.
    ITDialogUIMgr::DialogButton cancel;
    cancel.id = 0;
    cancel.text = KivoWordings::m_cancel;
    ITDialogUIMgr::DialogButton confirm;
    confirm.id = 1;
    confirm.weight = 1;
    confirm.text = KivoWordings::m_confirm;
    return {cancel, confirm};
}

// Builds a cancel and confirm dialog with one tick box. The value of ticked is only the starting
// state; the user's final choice comes back as option.selected in the showDialog callback.
ITDialogUIMgr::DialogParam confirmationWithOption(const QString& title,
                                                  const QString& message,
                                                  bool ticked,
                                                  const QString& option) {
    ITDialogUIMgr::DialogParam param;
    param.title = title;
    param.message = message;
    param.buttons = cancelAndConfirm();
    ITDialogUIMgr::DialogSingleSelectOption choice;
    choice.id = 0;
    choice.selected = ticked;
    choice.text = option;
    param.options = {choice};
    return param;
}

// A refused change leaves the box showing the rule the room still has.
FailCallBack restoreFrom(QPointer<QCheckBox> box, std::function<bool()> rule) {
    // The rule is asked when the refusal arrives, not when the box was clicked, so a change made
    // by someone else meanwhile is shown correctly. The error code is ignored. Example: the user
    // ticks a box, the request fails, rule() still returns false and the tick goes away.
    return [box, rule](int) {
        if (!box.isNull())
            box->setChecked(rule());
    };
}

}  // namespace

// Fills in the member count and the three boxes from the services, then wires the controls. A
// missing service leaves its control as it was. It can be called again, because each connect
// function first drops its earlier connection.
void TMeetingMemberListUIMgrPrivate::connectUI() {
    if (listWidget.isNull())
        return;
    if (auto* members = context_helper::servicesInstance<ITMemberListService>())
        listWidget->setMemberCountText(
            KivoWordings::m_conference_attendees_count_p.arg(members->memberCount()));
    if (ITZizizuvAzerStatusService* rules = roomRules()) {
        listWidget->allowMicrphoneCheckBox()->setChecked(rules->isAllowControlMicrophone());
        listWidget->allowCameraCheckBox()->setChecked(rules->isAllowControlCamera());
    }
    if (ITRoomStatusService* status = roomStatus())
        listWidget->allowChatCheckBox()->setChecked(status->isAllowChat());
    // The six connect functions use listWidget without a test of their own and rely on the one at
    // the top of this function.
    connectCloseMicrphone();
    connectOpenMicrphone();
    connectCloseCamera();
    connectAllowMicrphone();
    connectAllowCamera();
    connectAllowChat();
}

void TMeetingMemberListUIMgrPrivate::connectCloseMicrphone() {
    KivoToolButton* button = listWidget->closeAllMicrphoneBtn();
    // Removes whatever this button had connected to this object, so a second call does not lead to
    // two dialogs for one click.
    disconnect(button, nullptr, this, nullptr);
    connect(button, &QToolButton::clicked, this,
            &TMeetingMemberListUIMgrPrivate::onCloseAllMicrphoneClicked);
}

void TMeetingMemberListUIMgrPrivate::connectOpenMicrphone() {
    KivoToolButton* button = listWidget->openAllMicrphoneBtn();
    disconnect(button, nullptr, this, nullptr);
    connect(button, &QToolButton::clicked, this,
            &TMeetingMemberListUIMgrPrivate::onOpenAllMicrphoneClicked);
}

void TMeetingMemberListUIMgrPrivate::connectCloseCamera() {
    KivoToolButton* button = listWidget->closeAllCameraBtn();
    disconnect(button, nullptr, this, nullptr);
    connect(button, &QToolButton::clicked, this,
            &TMeetingMemberListUIMgrPrivate::onCloseAllCameraClicked);
}

// Shared wiring for the three allow boxes. The box gets its tick from the user at once, the
// request follows, and only a failure corrects it through restoreFrom. Both functions are copied
// into the connection, so the caller's temporaries may go.
void TMeetingMemberListUIMgrPrivate::connectAllowBox(QCheckBox* box,
                                                     const AllowRequest& ask,
                                                     const std::function<bool()>& rule) {
    // A lambda cannot be connected with Qt::UniqueConnection, so the old connection has to be
    // removed by hand; otherwise each repeated call would add one more request per click.
    disconnect(box, nullptr, this, nullptr);
    QPointer<QCheckBox> guarded(box);
    // It has to be clicked and not toggled: setChecked emits toggled but not clicked, so setting
    // the box from the room's rule, at start or after a refusal, sends no new request.
    connect(box, &QCheckBox::clicked, this, [this, guarded, ask, rule](bool ticked) {
        ask(ticked, this, restoreFrom(guarded, rule));
    });
}

void TMeetingMemberListUIMgrPrivate::connectAllowMicrphone() {
    connectAllowBox(
        listWidget->allowMicrphoneCheckBox(),
        [](bool ticked, const QPointer<QObject>& caller, const FailCallBack& fail) {
            if (ITZizizuvAzerStatusService* rules = roomRules())
                rules->updateTurnOnMicrophone(ticked, caller, {}, fail);
        },
        [] {
            // Without the service the rule counts as not allowed, so a restore then clears the
            // box. The camera and chat boxes below do the same.
            ITZizizuvAzerStatusService* rules = roomRules();
            return rules != nullptr && rules->isAllowControlMicrophone();
        });
}

void TMeetingMemberListUIMgrPrivate::connectAllowCamera() {
    connectAllowBox(
        listWidget->allowCameraCheckBox(),
        [](bool ticked, const QPointer<QObject>& caller, const FailCallBack& fail) {
            if (ITZizizuvAzerStatusService* rules = roomRules())
                rules->updateTurnOnCamera(ticked, caller, {}, fail);
        },
        [] {
            ITZizizuvAzerStatusService* rules = roomRules();
            return rules != nullptr && rules->isAllowControlCamera();
        });
}

// Chat is one value of the general room status, so the tick is translated into kChatAllowed or
// kChatNotAllowed, while the two boxes above pass their bool straight on.
void TMeetingMemberListUIMgrPrivate::connectAllowChat() {
    connectAllowBox(
        listWidget->allowChatCheckBox(),
        [](bool ticked, const QPointer<QObject>& caller, const FailCallBack& fail) {
            if (ITRoomStatusService* status = roomStatus())
                status->updateRoomStatus(ITRoomStatusService::kStatusAllowChat,
                                         ticked ? ITRoomStatusService::kChatAllowed
                                                : ITRoomStatusService::kChatNotAllowed,
                                         caller, {}, fail);
        },
        [] {
            ITRoomStatusService* status = roomStatus();
            return status != nullptr && status->isAllowChat();
        });
}

// Asks before muting everyone and lets the user decide in the same dialog whether members may
// switch their microphones on again. The tick starts from the room's present rule: if it is
// allowed and the user unticks it and confirms, the handler receives false.
void TMeetingMemberListUIMgrPrivate::onCloseAllMicrphoneClicked() {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    ITZizizuvAzerStatusService* rules = roomRules();
    const ITDialogUIMgr::DialogParam param = confirmationWithOption(
        KivoWordings::m_control_all_mic_off, KivoWordings::m_control_confirm_off_all_mic_tips,
        rules != nullptr && rules->isAllowControlMicrophone(),
        KivoWordings::m_control_allow_on_mic);
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    dialogs->showDialog(param, [self](const ITDialogUIMgr::DialogButton& button,
                                      const ITDialogUIMgr::DialogSingleSelectOption& option) {
        // The dialog may be answered after the manager is gone, and the handler is part of it,
        // hence the test before using it. Cancel discards the tick as well.
        if (!self.isNull() && button.id == 1)
            self->handler.onCloseAllMicrophoneRequest(option.selected);
    });
}

// The counterpart of onCloseAllMicrphoneClicked with a plain yes or no question, since there is no
// option to choose.
void TMeetingMemberListUIMgrPrivate::onOpenAllMicrphoneClicked() {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    // Opening always leaves members free to switch their microphones.
    dialogs->showSimpleConfirmDialog(KivoWordings::m_control_all_mic_on,
                                     KivoWordings::m_control_confirm_on_all_mic_tips,
                                     [self](bool confirmed) {
                                         if (!self.isNull() && confirmed)
                                             self->handler.onOpenAllMicrophoneRequest(true);
                                     });
}

void TMeetingMemberListUIMgrPrivate::onCloseAllCameraClicked() {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    ITZizizuvAzerStatusService* rules = roomRules();
    const ITDialogUIMgr::DialogParam param = confirmationWithOption(
        KivoWordings::m_control_confirm_off_all_camera_title,
        KivoWordings::m_control_confirm_off_all_camera_tips,
        rules != nullptr && rules->isCloseAllCamera(), KivoWordings::m_control_allow_on_camera);
    // Unlike the microphone dialogs this one goes to the status service directly and uses nothing
    // of this object, so no guard is captured.
    dialogs->showDialog(param, [](const ITDialogUIMgr::DialogButton& button,
                                  const ITDialogUIMgr::DialogSingleSelectOption& option) {
        if (button.id != 1)
            return;
        // Looked up again because the dialog may have been open for a while and the pointer taken
        // above may no longer hold. The first argument, false, is the camera state asked for; the
        // second is the user's tick.
        if (ITZizizuvAzerStatusService* now = roomRules())
            now->updateCamera(false, option.selected, nullptr, {}, {});
    });
}

// Ties the lock button to the lock manager in both directions: clicks go out as lockRoom, and the
// manager's two signals come back to set the button. Signals and slots are named as strings, so
// renaming one compiles but breaks the link at run time.
void TMeetingMemberListUIMgrPrivate::connectRoomLock() {
    if (listWidget.isNull())
        return;
    const auto meeting = TContextEngine::kContextTypeInMeeting;
    const QString lock = QStringLiteral("Sorvel.ITRoomLockMgr");
    // A checkable button has already flipped when it emits clicked, so the argument is the wanted
    // state: a click on an unlocked room's button sends true. UniqueConnection keeps repeated
    // calls from sending the request twice.
    context_helper::tconnect(meeting, listWidget->lockBtn(), SIGNAL(clicked(bool)), lock,
                             SLOT(lockRoom(bool)), Qt::UniqueConnection);
    context_helper::tconnect(meeting, lock, SIGNAL(statusReseted(bool)), this,
                             SLOT(onRoomLockStatusReseted(bool)), Qt::UniqueConnection);
    context_helper::tconnect(meeting, lock, SIGNAL(statusChanged(bool)), this,
                             SLOT(onRoomLockStatusChanged(bool)), Qt::UniqueConnection);
}

// Reads the state from the manager instead of waiting for a signal. Without a lock manager the
// room counts as unlocked.
void TMeetingMemberListUIMgrPrivate::refreshLockButton(bool checkToo) {
    if (listWidget.isNull())
        return;
    ITRoomLockMgr* lock = roomLock();
    const bool locked = lock != nullptr && lock->isLocked();
    if (checkToo)
        setLockButton(locked);
    else
        listWidget->lockBtn()->setText(lockCaption(locked));
}

void TMeetingMemberListUIMgrPrivate::onRoomLockStatusReseted(bool locked) {
    setLockButton(locked);
}

void TMeetingMemberListUIMgrPrivate::onRoomLockStatusChanged(bool locked) {
    setLockButton(locked);
}

// Both manager signals end here, so check state and caption change together. setChecked does not
// emit clicked, so the update is not sent back as a new lock request. For a locked room the button
// is checked and reads as the unlock action.
void TMeetingMemberListUIMgrPrivate::setLockButton(bool locked) {
    if (listWidget.isNull())
        return;
    listWidget->lockBtn()->setChecked(locked);
    listWidget->lockBtn()->setText(lockCaption(locked));
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
