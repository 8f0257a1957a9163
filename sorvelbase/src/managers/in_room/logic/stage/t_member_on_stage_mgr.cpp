/*
 * Carries invitations to the stage both ways, tells the user who stepped on or off it, and sends
 * requests to leave it. A successful enter event connects the stage service and the member list to
 * the slots here; an incoming invitation then opens one dialog, whose button or timeout becomes
 * the answer. Stage changes pass through m_stagesShown, which decides whether they are told, and
 * end in a tooltip. The open dialog is the state shared by the invitation steps, and it is let go
 * before an answer is sent or the dialog is closed from here.
 */
#include "managers/in_room/logic/stage/t_member_on_stage_mgr.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "common/models/stage_offers.h"
#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/stage/it_member_on_stage_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace {

using KivoGateway::Room::OnStageInviteParam;

const QString kOnStageServiceId = QStringLiteral("Sorvel.ITMemberOnStageService");
const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");
// The answer came too late: the stage filled up meanwhile.
constexpr int kErrorStageFull = 31020;
// The two IDs also serve as button weights, because button() copies the ID into both fields.
constexpr int kRefuseButton = 0;
constexpr int kAcceptButton = 1;

ITMemberOnStageService* stageService() {
    return context_helper::servicesInstance<ITMemberOnStageService>();
}

TMemberModelSharedPointer currentMember() {
    ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// A missing entrance service counts as being outside the room, so a late dialog answer is then
// dropped.
bool isInRoom() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance && entrance->isInRoom();
}

void tooltip(const QString& text, bool isError = false) {
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (!tooltips)
        return;
    if (isError)
        tooltips->showErrorTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
    else
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowPrimaryMain);
}

// Joins text and code with a colon: "Failed" and 5 give "Failed:5".
QString withCode(const QString& text, int code) {
    return QStringLiteral("%1:%2").arg(text).arg(code);
}

TMessageDialog::ButtonInfo button(int id, const QString& text, int countdown = 0) {
    TMessageDialog::ButtonInfo info;
    info.id = id;
    info.weight = id;
    info.text = text;
    info.countdown = countdown;
    return info;
}

// Built at the first call and shared by later ones. ID 1 is the confirming button, the one
// popupAskSelfLeaveStageDialog acts on.
const QList<TMessageDialog::ButtonInfo>& leaveButtons() {
    static const QList<TMessageDialog::ButtonInfo> buttons = {
        button(0, KivoWordings::m_live_join_live_cancel),
        button(1, KivoWordings::m_live_join_live_confirm)};
    return buttons;
}

void showCentredOnRoomWindow(TMessageDialog* dialog) {
    QRect rect;
    QPoint origin;
    if (KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService()) {
        if (QWidget* window = misc->primaryRoomWindow()) {
            dialog->holdOwnerWindow(window);
            rect = window->rect();
            origin = window->mapToGlobal(QPoint(0, 0));
        }
    }
    // The size has to be settled before the position is worked out from it. For a 1000x600 window
    // at global (100, 50) and a 400x200 dialog, the centre (499, 299) less (200, 100) plus the
    // origin puts the dialog at (399, 249).
    dialog->adjustSize();
    dialog->show(rect.center() - QPoint(dialog->width() / 2, dialog->height() / 2) + origin);
}

void registerType() {
    qRegisterMetaType<TMemberOnStageMgr*>();
}

}  // namespace

// Qt runs this when the QCoreApplication is constructed, so the pointer type is known to the
// meta-type system before the application's own start-up code goes on.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TMemberOnStageMgr::TMemberOnStageMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    // An invitation closed this way gets no answer.
    m_capture->leaveRoomHandler = [this](TInRoomEvent*) {
        closeInvitation();
        m_stagesShown.clear();
    };
    // A lost connection ends the question but keeps the places shown, so that the list read after
    // reconnecting can be compared with them.
    m_capture->roomDisconnectHandler = [this](TInRoomEvent*) { closeInvitation(); };
    m_capture->roomKickOutHandler = [this](TInRoomEvent*) { closeInvitation(); };
}

TMemberOnStageMgr::~TMemberOnStageMgr() {
    // The dialog is created without a parent and deletes itself on closing, so it would otherwise
    // stay on the screen after this object is gone.
    closeInvitation();
}

void TMemberOnStageMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed enter makes no connections, so nothing is announced for a room the user did not get
    // into.
    if (event->errorCode() != 0)
        return;
    const auto services = TContextEngine::kContextTypeServices;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. The
    // text after them has to match the declarations, since the compiler does not check it.
    // UniqueConnection lets a repeated enter event pass through here without doubling the slots.
    context_helper::tconnect(services, kOnStageServiceId,
                             "2onStageInviteNotify(KivoGateway::Room::OnStageInviteParam)", this,
                             "1onOnStageInviteNotify(KivoGateway::Room::OnStageInviteParam)",
                             Qt::UniqueConnection);
    context_helper::tconnect(
        services, kOnStageServiceId, "2onStageRespondRejectNotify(QString, QString)", this,
        "1onOnStageRespondRejectNotify(QString, QString)", Qt::UniqueConnection);
    context_helper::tconnect(services, kMemberListId,
                             "2memberAttributeUpdated(ITMemberListService::LargeMemberAttribute, "
                             "TMemberModelSharedPointer)",
                             this,
                             "1onMemberLargeMeetingAttributeUpdated(ITMemberListService::"
                             "LargeMemberAttribute, TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
    context_helper::tconnect(services, kMemberListId, "2initFinished(bool, bool)", this,
                             "1onMemberListInitFinished(bool, bool)", Qt::UniqueConnection);
    context_helper::tconnect(services, kMemberListId, "2memberAdded(TMemberModelSharedPointer)",
                             this, "1onMemberAdded(TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
}

void TMemberOnStageMgr::closeInvitation() {
    if (!m_inviteDialog)
        return;
    TMessageDialog* dialog = m_inviteDialog;
    // Forgotten and disconnected before close(), so that nothing the dialog emits while closing
    // can come back as an answer to the invitation.
    m_inviteDialog = nullptr;
    QObject::disconnect(dialog, nullptr, this, nullptr);
    dialog->close();
}

// Zero also stands for a missing service or list, so inviteOnStage does not take that case for a
// full stage.
int TMemberOnStageMgr::onStageUserCount() {
    auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
    TMemberList* list = large ? large->onStagelist() : nullptr;
    return list ? list->members().size() : 0;
}

int TMemberOnStageMgr::maxOnStageCount() const {
    ITMemberOnStageService* service = stageService();
    // Without the service one place is assumed, which keeps the limit above zero.
    return service ? service->maxStageCount() : 1;
}

// ---- Invitations ----

void TMemberOnStageMgr::inviteOnStage(const QString& userId) {
    auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    // The room's state and the free places are checked here first, so a hopeless invitation costs
    // no request and gets its own explanation. An unknown room state counts as not started.
    if (!status || status->roomStatus() != ITRoomStatusService::kRoomStatusInProgress) {
        tooltip(KivoWordings::m_invite_to_stage_failed_room_not_start, true);
        return;
    }
    // With six places, five members on the stage let the invitation go out and six refuse it.
    if (onStageUserCount() >= maxOnStageCount()) {
        tooltip(KivoWordings::m_invite_to_stage_failed_full, true);
        return;
    }
    ITMemberOnStageService* service = stageService();
    if (!service)
        return;
    service->inviteOnStage(
        userId, this, [] { tooltip(KivoWordings::m_invite_to_stage_sent); },
        [](int code) { tooltip(withCode(KivoWordings::m_invite_to_stage_failed_retry, code)); });
}

void TMemberOnStageMgr::respondInviteOnStage(bool accept, const OnStageInviteParam& param) {
    ITMemberOnStageService* service = stageService();
    if (!service)
        return;
    // Success needs no word here. Of the failures, a stage that filled up meanwhile is explained
    // to the user; other codes pass silently.
    service->respondOnStageInvite(accept, param, this, nullptr, [](int code) {
        if (code == kErrorStageFull)
            tooltip(KivoWordings::m_invite_to_stage_attendee_failed_full, true);
    });
}

void TMemberOnStageMgr::onOnStageInviteNotify(OnStageInviteParam inviteParam) {
    // One question at a time: a second invitation is dropped without an answer while the first is
    // open.
    if (m_inviteDialog) {
        HALLA_INFO << "exist invited dialog, ignore";
        return;
    }
    const TMemberModelSharedPointer self = currentMember();
    // The invitation carries a number and the member model a string, hence the conversion. One
    // bearing the user's own ID opens no dialog.
    if (self && QString::number(inviteParam.userId) == self->id())
        return;
    // Milliseconds become whole seconds, rounded down: 30500 gives 30. Negative values become 0,
    // and the upper bound is applied before the cast so that a huge expiry cannot overflow int.
    const int seconds = static_cast<int>(qBound<qint64>(0, inviteParam.expiry / 1000, INT_MAX));
    auto* dialog = new TMessageDialog(
        KivoWordings::m_invite_to_stage, KivoWordings::m_invite_to_stage_attendee_msg,
        {button(kRefuseButton, KivoWordings::m_invite_to_stage_attendee_refuse),
         button(kAcceptButton, KivoWordings::m_invite_to_stage_attendee_accept, seconds)});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_inviteDialog = dialog;
    connect(dialog, &TMessageDialog::buttonClicked, this,
            [this, inviteParam](const TMessageDialog::ButtonInfo& clicked,
                                const TMessageDialog::SelectOption&) {
                // Answered: the next invitation may open while this one is
                // still being deleted.
                m_inviteDialog = nullptr;
                // The user may have left while the dialog was open; an answer would then concern a
                // room they are no longer in.
                if (!isInRoom())
                    return;
                OnStageInviteParam answer = inviteParam;
                // The clicked button's countdown goes back in the unit the invitation came in: 12
                // seconds become 12000.
                answer.expiry = static_cast<qint64>(clicked.countdown) * 1000;
                respondInviteOnStage(clicked.id == kAcceptButton, answer);
            });
    // Letting the time run out counts as a refusal, sent with nothing left of the expiry.
    connect(dialog, &TMessageDialog::countdownTimeout, this, [this, inviteParam] {
        m_inviteDialog = nullptr;
        if (!isInRoom())
            return;
        OnStageInviteParam answer = inviteParam;
        answer.expiry = 0;
        respondInviteOnStage(false, answer);
    });
    showCentredOnRoomWindow(dialog);
}

void TMemberOnStageMgr::onOnStageRespondRejectNotify(QString, QString userName) {
    tooltip(KivoWordings::m_invite_to_stage_attendee_refuse_placeholder_p.arg(userName));
}

void TMemberOnStageMgr::onMemberLargeMeetingAttributeUpdated(
    ITMemberListService::LargeMemberAttribute attribute,
    TMemberModelSharedPointer member) {
    if (attribute != ITMemberListService::kAttributeOnStageStatus || !member)
        return;
    // While the members are still being read, a first sighting is not a change, so takeChange
    // needs to know which phase this is.
    const bool listsRead =
        !isReadingRoomMembers(context_helper::servicesInstance<ITMemberListService>());
    // takeChange also records the new place, so it has to run even when the change is not
    // announced; a condition that skips it would leave an old place to compare with.
    if (m_stagesShown.takeChange(member->id(), stage_offers::isOnStage(*member), listsRead))
        announceStage(*member);
}

void TMemberOnStageMgr::onMemberListInitFinished(bool success, bool) {
    if (!success)
        return;
    QVector<TMemberModelSharedPointer> listed;
    auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
    // Invisible members are included because takeListed forgets whoever is not in the list it
    // gets, and their next change would then be judged without a known place.
    if (const TMemberList* list = large ? large->memberlist() : nullptr)
        listed << list->members() << list->invisibleMembers();
    // The user's own record may be absent from both lists or already among them. takeListed skips
    // a null entry and reports a repeated ID once, so adding it here does no harm.
    listed << currentMember();
    for (const TMemberModelSharedPointer& member : m_stagesShown.takeListed(listed))
        announceStage(*member);
}

void TMemberOnStageMgr::onMemberAdded(TMemberModelSharedPointer member) {
    // Records the place without announcing it: someone who comes in already on the stage has not
    // just stepped up.
    if (member)
        m_stagesShown.meet(member->id(), stage_offers::isOnStage(*member));
}

// The user itself is told in its own words, never by its name.
void TMemberOnStageMgr::announceStage(const TMemberModel& member) {
    const bool onStage = stage_offers::isOnStage(member);
    const TMemberModelSharedPointer self = currentMember();
    if (self && self->id() == member.id()) {
        tooltip(onStage ? KivoWordings::m_invite_to_stage_onstage
                        : KivoWordings::m_invite_to_stage_left);
        return;
    }
    const QString& text = onStage ? KivoWordings::m_invite_to_stage_attendee_accept_placeholder_p
                                  : KivoWordings::m_invite_to_stage_leave_placeholder_p;
    tooltip(text.arg(member.name()));
}

// ---- Leaving the stage ----

void TMemberOnStageMgr::askLeaveStage(const QString& userId, const QString& userName) {
    const TMemberModelSharedPointer self = currentMember();
    // An unknown own member gets no role and so falls to the default branch, which asks for
    // confirmation.
    const TMemberRole role = self ? self->role() : kMemberRoleNone;
    const bool isSelf = self && self->id() == userId;
    switch (role) {
        case kMemberRoleHost:
            // A host's request about themselves ends here without a dialog or a message.
            if (!isSelf)
                popupAskOthersLeaveStageDialog(userId, userName);
            return;
        case kMemberRoleAdmin:
            // Both admin branches end in the same request, and neither asks for confirmation.
            if (isSelf)
                doAskLeaveStage(userId, userName);
            else
                popupAskOthersLeaveStageDialog(userId, userName);
            return;
        default:
            popupAskSelfLeaveStageDialog(userId, userName);
            return;
    }
}

void TMemberOnStageMgr::askSelfLeaveStage() {
    const TMemberModelSharedPointer self = currentMember();
    if (self)
        askLeaveStage(self->id(), self->name());
}

void TMemberOnStageMgr::popupAskOthersLeaveStageDialog(const QString& userId,
                                                       const QString& userName) {
    // Despite the name no dialog opens: the request goes out at once.
    doAskLeaveStage(userId, userName);
}

void TMemberOnStageMgr::popupAskSelfLeaveStageDialog(const QString& userId,
                                                     const QString& userName) {
    auto* dialog =
        new TMessageDialog(KivoWordings::m_invite_to_stage_leave,
                           KivoWordings::m_invite_to_stage_attendee_off_msg, leaveButtons());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &TMessageDialog::buttonClicked, this,
            [this, userId, userName](const TMessageDialog::ButtonInfo& clicked,
                                     const TMessageDialog::SelectOption&) {
                // Anything but the confirming button, closing the dialog included, sends no
                // request.
                if (clicked.id == 1)
                    doAskLeaveStage(userId, userName);
            });
    showCentredOnRoomWindow(dialog);
}

void TMemberOnStageMgr::doAskLeaveStage(const QString& userId, const QString& userName) {
    // Built first because both failure paths need it, and captured by value so the callback does
    // not depend on the caller's userName.
    const QString failed = KivoWordings::m_invite_to_stage_leave_failed_placeholder_p.arg(userName);
    ITMemberOnStageService* service = stageService();
    // A request that could not be sent, or a missing service, shows the plain text. A request that
    // went out and failed shows the same text followed by the code.
    const bool sent = service && service->askLeaveStage(userId, this, nullptr, [failed](int code) {
        tooltip(withCode(failed, code));
    });
    if (!sent)
        tooltip(failed);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
