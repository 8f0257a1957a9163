/*
 * Builds the leave and kick-out dialogs, hands them to the global dialog manager and acts on the
 * button pressed. The leave dialog's wording and buttons depend on the right to end the room and
 * on a running recording. Its answer comes back through onLeaveAnswer, which informs the caller
 * and then leaves or ends the room by the entrance service. Leaving asks for the main window to
 * close at once, while ending waits for the service's result in onRoomEnd. m_leaveDialogOpen keeps
 * a second leave dialog from opening over the first.
 */
#include "managers/in_room/ui/room_dialog/t_room_dialog_ui_mgr.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// These values travel as button IDs to the dialog manager and come back in pressed.id, so the
// buttons and onLeaveAnswer must use the same ones.
enum LeaveButton : int { kCancel = 0, kLeave = 1, kEnd = 2 };

void registerType() {
    qRegisterMetaType<TRoomDialogUIMgr*>();
}

// Any ID other than 0 gets the danger look, so the kick-out dialog's confirm button, with ID 1,
// has it as well.
ITDialogUIMgr::DialogButton button(int id, const QString& text, int weight) {
    ITDialogUIMgr::DialogButton made;
    made.id = id;
    made.text = text;
    made.weight = weight;
    // Leaving and ending take the user out of the class: they look it.
    made.danger = id != kCancel;
    return made;
}

QString roomSubject() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig().subject : QString();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

const QString TRoomDialogUIMgr::kLeaveRoomDialogName = QStringLiteral("leaveRoomDialog");

TRoomDialogUIMgr::TRoomDialogUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {}

TRoomDialogUIMgr::~TRoomDialogUIMgr() = default;

void TRoomDialogUIMgr::showLeaveRoomDialog(
    ITDialogUIMgr::WindowName window,
    const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback) {
    if (m_leaveDialogOpen)
        return;
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr) {
        HALLA_WARNING << "no dialog manager, no leave dialog";
        return;
    }
    // Stays false without a meeting context, an authority manager or the right itself, and the
    // dialog then offers only to leave.
    bool mayEnd = false;
    if (TContextEngine::context(TContextEngine::kContextTypeInMeeting) != nullptr) {
        auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
        mayEnd = authority != nullptr && authority->can(ITAuthorityMgr::kAuthorityEndUpRoom);
    }
    auto* record = context_helper::inMeetingInstance<ITRecordMgr>();
    const bool recording =
        record != nullptr && record->state() == ITRecordMgr::kRecordStateRecording;

    ITDialogUIMgr::DialogParam request;
    request.id = kLeaveRoomDialogName;
    request.windowName = window;
    request.level = 1;
    request.title = mayEnd ? KivoWordings::m_conference_end : KivoWordings::m_conference_leave;
    // A running recording takes precedence over the plain texts. A member who may end the room
    // sees the host's recording message while recording, and otherwise the ending message with the
    // room's subject filled in.
    if (recording)
        request.message = mayEnd ? KivoWordings::m_close_request_when_record_host
                                 : KivoWordings::m_close_request_when_record;
    else if (mayEnd)
        request.message = KivoWordings::m_end_of_conference_p.arg(roomSubject());
    else
        request.message = KivoWordings::m_exit_conference_alert_tips;
    request.buttons << button(kCancel, KivoWordings::m_cancel, 0);
    // With the right to end, the buttons are cancel 0, leave 1 and end 2. Without it they are
    // cancel 0 and a confirm button that carries kLeave, so the answer needs no second check of
    // the right.
    if (mayEnd) {
        request.buttons << button(kLeave, KivoWordings::m_conference_leave, 1)
                        << button(kEnd, KivoWordings::m_after_the_end_of_title, 1);
    } else {
        request.buttons << button(kLeave, KivoWordings::m_confirm, 1);
    }
    // The dialog is held by a global manager and may be answered after this object is gone. The
    // guard is then null, and neither the room action nor the caller's callback runs.
    QPointer<TRoomDialogUIMgr> guard(this);
    dialogs->showDialog(request, [guard, callback](const ITDialogUIMgr::DialogButton& pressed,
                                                   const ITDialogUIMgr::DialogSingleSelectOption&) {
        if (!guard.isNull())
            guard->onLeaveAnswer(pressed.id, callback);
    });
    m_leaveDialogOpen = true;
}

void TRoomDialogUIMgr::onLeaveAnswer(
    int buttonId,
    const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback) {
    // Cleared before anything else, so the callback, or a user whose attempt to end the room
    // failed, can open the dialog again.
    m_leaveDialogOpen = false;
    if (buttonId != kCancel) {
        if (auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>())
            media->pauseLocalMedia();
    }
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (buttonId == kEnd) {
        if (callback)
            callback(kButtonEnd);
        // Connected before end() is called, so that a result delivered during that call is not
        // missed. The unique connection keeps repeated attempts from handling one result several
        // times.
        context_helper::tconnect(
            TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITRoomEntranceService"),
            SIGNAL(endResult(int)), this, SLOT(onRoomEnd(int)), Qt::UniqueConnection);
        if (entrance != nullptr)
            entrance->end();
    } else if (buttonId == kLeave) {
        if (callback)
            callback(kButtonLeave);
        if (entrance != nullptr)
            entrance->leave();
        // Does not wait for a result from leave(), and is emitted even if the entrance service is
        // absent.
        emit closeMainWindowRequest();
    } else if (callback) {
        callback(kButtonCancel);
    }
}

// Code 0 means the room has ended and the window may close. With any other code the window stays
// open and the user gets an error tooltip.
void TRoomDialogUIMgr::onRoomEnd(int code) {
    if (code == 0) {
        emit closeMainWindowRequest();
        return;
    }
    HALLA_WARNING << "end of the room failed, code:" << code;
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showErrorTooltip(KivoWordings::m_failure_to_close_the_conference,
                                   ITTooltipUIMgr::kWindowPrimaryMain);
}

void TRoomDialogUIMgr::closeLeaveRoomDialog() {
    // Reset even when there is no dialog manager, as a flag left set would block each later
    // showLeaveRoomDialog.
    m_leaveDialogOpen = false;
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->closeDialog(kLeaveRoomDialogName);
}

void TRoomDialogUIMgr::showKickOutUserDialog(ITDialogUIMgr::WindowName window,
                                             QString text,
                                             bool option,
                                             const std::function<void(bool, bool)>& callback) {
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    ITDialogUIMgr::DialogParam request;
    request.windowName = window;
    request.title = KivoWordings::m_meeting_remove;
    request.message = text;
    request.buttons << button(0, KivoWordings::m_cancel, 0)
                    << button(1, KivoWordings::m_confirm, 1);
    // The extra choice about the microphone starts out selected, so confirming without touching it
    // passes true as the callback's second argument.
    if (option) {
        ITDialogUIMgr::DialogSingleSelectOption allowMicrophone;
        allowMicrophone.id = 0;
        allowMicrophone.selected = true;
        allowMicrophone.text = KivoWordings::m_control_allow_on_mic;
        request.options << allowMicrophone;
    }
    // Captures only the callback and not this, so it needs no guard. The callback runs on confirm
    // alone, with true first; on cancel the caller hears nothing.
    dialogs->showDialog(request, [callback](const ITDialogUIMgr::DialogButton& pressed,
                                            const ITDialogUIMgr::DialogSingleSelectOption& chosen) {
        if (pressed.id == 1 && callback)
            callback(true, chosen.selected);
    });
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
