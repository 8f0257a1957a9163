/*
 * Switches the local camera and microphone to match the current member's flags. A successful enter
 * connects two member list signals: one brings single flag changes, the other comes when the list
 * has finished loading and applies both flags. Each handler fetches the member and the device
 * service afresh and does nothing if either is missing. No device state is kept here, so repeated
 * signals simply repeat the calls.
 */
#include "managers/in_room/logic/room_device/t_room_device_mgr.h"

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/stream/it_stream_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");

TMemberModelSharedPointer currentMember() {
    ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// The camera runs while the member's camera is on, and while a preview (the
// camera menu's, the settings page's) shows it with the member's camera off.
bool cameraWanted(const TMemberModel& self) {
    const auto* streams = context_helper::servicesInstance<ITStreamService>();
    return self.cameraEnabled() || (streams != nullptr && streams->isPreviewing());
}

}  // namespace

TRoomDeviceMgr::TRoomDeviceMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            connectMemberList();
    };
}

TRoomDeviceMgr::~TRoomDeviceMgr() = default;

// The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature, so the
// strings must keep matching the declarations. UniqueConnection keeps a second successful enter
// from doubling the calls.
void TRoomDeviceMgr::connectMemberList() {
    const auto services = TContextEngine::kContextTypeServices;
    context_helper::tconnect(services, kMemberListId,
                             "2memberAttributeUpdated(ITMemberListService::MemberBaseAttribute, "
                             "TMemberModelSharedPointer)",
                             this,
                             "1onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute, "
                             "TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
    context_helper::tconnect(services, kMemberListId, "2initFinished(bool, bool)", this,
                             "1onMemberServiceInitFinished(bool, bool)", Qt::UniqueConnection);
}

void TRoomDeviceMgr::onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                              TMemberModelSharedPointer member) {
    const TMemberModelSharedPointer self = currentMember();
    // The pointers are compared, not the IDs, so another member's change stops here.
    if (!self || member != self)
        return;
    ITDeviceService* devices = context_helper::servicesInstance<ITDeviceService>();
    if (!devices)
        return;
    // With the camera flag off but a preview running, cameraWanted() is true and
    // enableCamera(true) is still called.
    if (attribute == ITMemberListService::kAttributeCameraEnabled)
        devices->enableCamera(cameraWanted(*self));
    else if (attribute == ITMemberListService::kAttributeMicrophoneEnabled)
        devices->enableMicrophone(self->microphoneEnabled(), false);
}

// Both arguments are ignored, so a reconnect applies the flags just as a first load does.
void TRoomDeviceMgr::onMemberServiceInitFinished(bool, bool) {
    const TMemberModelSharedPointer self = currentMember();
    ITDeviceService* devices = context_helper::servicesInstance<ITDeviceService>();
    if (!self || !devices)
        return;
    devices->enableCamera(cameraWanted(*self));
    devices->enableMicrophone(self->microphoneEnabled(), false);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
