/*
 * Switches the user's own camera and microphone and decides how they stand on entering a room. A
 * switch-on passes the room's rule, then the device consent, and then goes to the member list
 * service as an attribute change; a switch-off goes there directly. When the member list has
 * loaded, onMemberServiceFinished() works out the initial states and applies them. The switches
 * remembered at a lasting disconnect, in m_beforeLoss, replace the join settings when the same
 * room is entered again.
 */
#include "managers/in_room/logic/self_av/t_self_av_mgr.h"

#include <QScopedValueRollback>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/models/stage_offers.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");
constexpr int kOperationTooFrequent = -107;

int roomType() {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

// Points into the service's own config and is no copy, so use it at once and do not store it.
const RoomConfig* roomConfig() {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? &entrance->roomConfig() : nullptr;
}

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

TMemberModelSharedPointer self() {
    ITMemberListService* members = memberList();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

ITZizizuvAzerStatusService* meetingStatus() {
    return context_helper::servicesInstance<ITZizizuvAzerStatusService>();
}

// A missing device service means no device may be used.
bool deviceAuthorized(const char* name, bool report) {
    ITDeviceService* devices = context_helper::servicesInstance<ITDeviceService>();
    return devices != nullptr && devices->checkDeviceAuthorized(QString::fromLatin1(name), report);
}

void showTooltip(const QString& text) {
    if (ITTooltipUIMgr* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

}  // namespace

TSelfAVMgr::TSelfAVMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            connectMemberList();
    };
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
    // Heard before the member list's clearing, which follows it.
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        // A temporary disconnect stores nothing; the switches are remembered only for a lasting
        // loss.
        if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
            rememberOwnSwitches();
    };
}

TSelfAVMgr::~TSelfAVMgr() = default;

void TSelfAVMgr::connectMemberList() {
    context_helper::tconnect(TContextEngine::kContextTypeServices, kMemberListId,
                             "2initFinished(bool, bool)", this,
                             "1onMemberServiceFinished(bool, bool)", Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, kMemberListId,
                             "2memberAttributeUpdated(ITMemberListService::LargeMemberAttribute, "
                             "TMemberModelSharedPointer)",
                             this,
                             "1onMemberLargeAttributeUpdated(ITMemberListService::"
                             "LargeMemberAttribute, TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
}

// Only the first loss after an entry finds the user's own switches: later
// ones (attends again that failed) find the model cleared.
void TSelfAVMgr::rememberOwnSwitches() {
    // m_settled turns true at the end of a successful onMemberServiceFinished() and false here.
    // With the camera off and the microphone on, the first loss stores {false, true}; a second
    // loss without a load in between returns early and keeps that pair.
    if (!m_settled)
        return;
    m_settled = false;
    const TMemberModelSharedPointer member = self();
    if (member)
        m_beforeLoss = OwnSwitches{member->cameraEnabled(), member->microphoneEnabled()};
}

bool TSelfAVMgr::openCamera() {
    return switchOn(canOpenCameraByConfig(), DeviceName::kCameraDeviceName,
                    ITMemberListService::kAttributeCameraEnabled, KivoWordings::m_turn_on_camera);
}

// The notice also appears if the camera was already off, since updateOwnAttribute() returns true
// then.
bool TSelfAVMgr::closeCamera() {
    const bool sent = updateCameraAttribute(false);
    if (sent)
        showTooltip(KivoWordings::m_turn_off_camera);
    return sent;
}

bool TSelfAVMgr::enableCamera(bool on) {
    return on ? openCamera() : closeCamera();
}

bool TSelfAVMgr::openMicrophone() {
    return switchOn(canOpenMicrophoneByConfig(), DeviceName::kMicrophoneDeviceName,
                    ITMemberListService::kAttributeMicrophoneEnabled, QString());
}

// The device service reports a refused device itself.
bool TSelfAVMgr::switchOn(const Rule& rule,
                          const char* device,
                          int attribute,
                          const QString& notice) {
    // The rule is tested before the device, so a user the room does not allow gets no message
    // about the device.
    if (!rule.allowed) {
        // Only the user's own switch is answered: a refused switch at entry
        // was nobody's doing.
        if (m_applyingInitialState)
            HALLA_INFO << "initial switch-on refused:" << device << rule.text;
        else
            showTooltip(rule.text);
        return false;
    }
    if (!deviceAuthorized(device, true))
        return false;
    const bool sent = updateOwnAttribute(attribute, true);
    // openMicrophone() passes an empty notice, and on a return to the same room the camera's
    // notice is held back too.
    if (sent && !notice.isEmpty() && !m_returning)
        showTooltip(notice);
    return sent;
}

bool TSelfAVMgr::closeMicrophone() {
    return updateMicrophoneAttribute(false);
}

bool TSelfAVMgr::enableMicrophone(bool on) {
    return on ? openMicrophone() : closeMicrophone();
}

TSelfAVMgr::Rule TSelfAVMgr::canOpenCameraByConfig() const {
    return openRule(KivoWordings::m_live_open_camera_not_joined,
                    KivoWordings::m_all_attendee_not_allow_camera_on_by_host,
                    &ITZizizuvAzerStatusService::isAllowControlCamera);
}

TSelfAVMgr::Rule TSelfAVMgr::canOpenMicrophoneByConfig() const {
    return openRule(KivoWordings::m_live_open_mic_not_joined,
                    KivoWordings::m_all_attendee_not_allow_mic_on_by_host,
                    &ITZizizuvAzerStatusService::isAllowControlMicrophone);
}

// Hosts, administrators and assistant hosts are not bound by the attendee
// rule; rooms other than meetings and large classes have no rule.
TSelfAVMgr::Rule TSelfAVMgr::openRule(const QString& offStageText,
                                      const QString& forbiddenText,
                                      bool (ITZizizuvAzerStatusService::*attendeesAllowed)()
                                          const) {
    const TMemberModelSharedPointer member = self();
    const int type = roomType();
    // In a large class a missing member counts as off stage and is refused.
    if (type == RoomConfig::kConferenceTypeLarge && (!member || !stage_offers::isOnStage(*member))) {
        HALLA_INFO << "user not on stage:" << (member ? member->toString() : QString());
        return {false, offStageText};
    }
    ITZizizuvAzerStatusService* status = meetingStatus();
    // A missing member or status service refuses nothing here; only a member with the attendee
    // role is held to the rule.
    if (type == RoomConfig::kConferenceTypeMeeting && member &&
        member->role() == kMemberRoleAttendee && status && !(status->*attendeesAllowed)())
        return {false, forbiddenText};
    return {};
}

bool TSelfAVMgr::updateCameraAttribute(bool on) {
    return updateOwnAttribute(ITMemberListService::kAttributeCameraEnabled, on);
}

bool TSelfAVMgr::updateMicrophoneAttribute(bool on) {
    return updateOwnAttribute(ITMemberListService::kAttributeMicrophoneEnabled, on);
}

bool TSelfAVMgr::updateOwnAttribute(int attribute, bool on) {
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer member = self();
    if (!members || !member)
        return false;
    const bool current = attribute == ITMemberListService::kAttributeCameraEnabled
                             ? member->cameraEnabled()
                             : member->microphoneEnabled();
    // Asking for the present value sends nothing but returns true, so callers take it as done. At
    // entry this lets openCamera() succeed without a request when the model already has the camera
    // on.
    if (current == on) {
        HALLA_INFO << "value(" << on << ") is same, ignore this request";
        return true;
    }
    // Only the too-frequent refusal is told to the user; other codes pass without a notice here.
    const auto fail = [](int code) {
        if (code == kOperationTooFrequent)
            showTooltip(KivoWordings::m_operation_too_frequent);
    };
    return members->updateAttribute(
        member->id(), static_cast<ITMemberListService::MemberBaseAttribute>(attribute),
        QVariant(on), this, nullptr, fail);
}

// The on field is the state wanted at entry, and changed says that the model differs from it. If
// the host's join switch is on but the meeting has all cameras closed, on is false; with the model
// still on, changed is true and the caller must correct the model. Room types other than meeting
// and large class keep the defaults of InitialState.
TSelfAVMgr::InitialState TSelfAVMgr::videoEnableState() const {
    InitialState state;
    const RoomConfig* config = roomConfig();
    const TMemberModelSharedPointer member = self();
    if (config && member) {
        const bool wanted =
            cameraWanted(member->role() == kMemberRoleHost ? config->hostCameraOnJoin
                                                           : config->memberCameraOnJoin);
        if (config->conferenceType == RoomConfig::kConferenceTypeMeeting) {
            ITZizizuvAzerStatusService* status = meetingStatus();
            state.on = wanted && !(status && status->isCloseAllCamera());
            state.changed = state.on != member->cameraEnabled();
        } else if (config->conferenceType == RoomConfig::kConferenceTypeLarge) {
            state.on = wanted;
            state.changed = state.on != member->cameraEnabled();
        }
    }
    // Without consent the model must not keep saying the camera is on.
    if (!deviceAuthorized(DeviceName::kCameraDeviceName, false) && state.on) {
        state.on = false;
        // Worked out again, because the value above was compared while on was still true.
        state.changed = member && member->cameraEnabled();
    }
    return state;
}

// Works like videoEnableState(), but consent is checked here only in a meeting and only if
// isWait() is false. In a large class openMicrophone() finds out later, and
// onMemberServiceFinished() corrects the model if that fails.
TSelfAVMgr::InitialState TSelfAVMgr::microphoneState() const {
    HALLA_INFO << "ENTRY";
    InitialState state;
    const RoomConfig* config = roomConfig();
    const TMemberModelSharedPointer member = self();
    if (!config || !member)
        return state;
    const bool wanted =
        microphoneWanted(member->role() == kMemberRoleHost ? config->hostMicrophoneOnJoin
                                                           : config->memberMicrophoneOnJoin);
    if (config->conferenceType == RoomConfig::kConferenceTypeMeeting) {
        ITZizizuvAzerStatusService* status = meetingStatus();
        state.on = wanted && !(status && status->isCloseAllMicrphone());
        if (!member->meetingAttributes().isWait() && state.on &&
            !deviceAuthorized(DeviceName::kMicrophoneDeviceName, false))
            state.on = false;
        state.changed = state.on != member->microphoneEnabled();
    } else if (config->conferenceType == RoomConfig::kConferenceTypeLarge) {
        state.on = wanted;
        state.changed = state.on != member->microphoneEnabled();
    }
    return state;
}

// A switch the user turned off stays off on the return to the room; the
// join switches and the user's entry settings are for entering.
bool TSelfAVMgr::cameraWanted(bool joinOn) const {
    // The remembered switch wins over the join switch and the user's setting: a camera turned off
    // before the loss gives false even with joinOn true.
    if (m_beforeLoss)
        return m_beforeLoss->camera;
    return joinOn && !installed_neighbours::current()->isDisableCameraEnterRoomEnabled();
}

bool TSelfAVMgr::microphoneWanted(bool joinOn) const {
    if (m_beforeLoss)
        return m_beforeLoss->microphone;
    return joinOn && !installed_neighbours::current()->isMicrophoneAutoMutedEnterRoomEnabled();
}

// Closed quietly: the stage change is told to the user on its own.
void TSelfAVMgr::onMemberLargeAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                               TMemberModelSharedPointer member) {
    // All conditions must hold: the own member, a large class, and a stage status that now says
    // off stage. Going on stage switches nothing on.
    if (attribute != ITMemberListService::kAttributeOnStageStatus || !member ||
        !member->isCurrentMember() || stage_offers::isOnStage(*member) ||
        roomType() != RoomConfig::kConferenceTypeLarge)
        return;
    HALLA_INFO << "off stage, closing camera and microphone:" << member->toString();
    updateCameraAttribute(false);
    updateMicrophoneAttribute(false);
}

// A failed load changes nothing and does not emit avStatusInited. A reconnect skips the initial
// states, so the model stays as it is, but it still sets m_settled and emits.
void TSelfAVMgr::onMemberServiceFinished(bool success, bool isFromReconnect) {
    if (!success)
        return;
    const TMemberModelSharedPointer member = self();
    if (!isFromReconnect && member) {
        // This rollback and the one for m_returning end with the block, so both flags have their
        // old values again before avStatusInited is emitted.
        const QScopedValueRollback<bool> initial(m_applyingInitialState, true);
        const RoomConfig* config = roomConfig();
        const QString roomId = config ? config->roomId : QString();
        // An empty room ID never counts as a return. If the last applied room was A and A is
        // entered again, the remembered switches are used; entering B drops them before they are
        // read.
        const bool returning = !roomId.isEmpty() && roomId == m_appliedRoomId;
        const QScopedValueRollback<bool> told(m_returning, returning);
        if (!returning)
            m_beforeLoss.reset();
        // Must follow the comparison above, or every entry with an ID would look like a return.
        m_appliedRoomId = roomId;
        const InitialState camera = videoEnableState();
        // The switch-on runs even if the model already says on, since the rule or the consent may
        // forbid it; the model is then set to off.
        if (camera.on) {
            if (!openCamera())
                member->setCameraEnabled(false, QVariantMap());
        } else if (camera.changed) {
            member->setCameraEnabled(camera.on, QVariantMap());
        }
        const InitialState microphone = microphoneState();
        if (microphone.on) {
            if (!openMicrophone())
                member->setMicrophoneEnabled(false, TMemberModel::unannouncedChange());
        } else if (microphone.changed) {
            member->setMicrophoneEnabled(microphone.on, TMemberModel::unannouncedChange());
        }
        // Both switches have been applied by now, so a later entry does not bring back old values.
        // It must stay after microphoneState(), which still reads them.
        m_beforeLoss.reset();
    }
    // From here on the model holds the user's own switches, so the next loss may remember them.
    m_settled = true;
    emit avStatusInited();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
