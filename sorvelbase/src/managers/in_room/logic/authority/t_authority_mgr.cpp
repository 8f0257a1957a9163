/*
 * Public shell of the authority manager: the rules sit in TAuthorityMgrPrivate, and can() only
 * passes the question on. When a room is entered, the event capture calls the private object,
 * which connects the room services to the three slots here; each slot re-emits its change as
 * authorityChanged under its own category.
 */
#include "managers/in_room/logic/authority/t_authority_mgr.h"

#include "entry/in_room_event_capture.h"
#include "managers/in_room/logic/authority/t_authority_mgr_p.h"

namespace sorvel {
namespace inroom {
namespace mgr {

TAuthorityMgr::TAuthorityMgr(QObject* parent)
    : QObject(parent),
      d_ptr(new TAuthorityMgrPrivate(this)),
      m_capture(new TInRoomEventCapture(this)) {
    qRegisterMetaType<ITAuthorityMgr::AuthorityCategory>("ITAuthorityMgr::AuthorityCategory");
    TAuthorityMgrPrivate* d = d_ptr.data();
    m_capture->enterRoomHandler = [d](TInRoomEvent* event) { d->onEnterRoomEvent(event); };
    m_capture->leaveRoomHandler = [](TInRoomEvent*) {};
}

// Defined here, where TAuthorityMgrPrivate is a complete type, because QScopedPointer must be able
// to delete it.
TAuthorityMgr::~TAuthorityMgr() = default;

bool TAuthorityMgr::can(ITAuthorityMgr::AuthorityCategory category) const {
    return d_ptr->can(category);
}

bool TAuthorityMgr::memberCan(QSharedPointer<TMemberModel>,
                              ITAuthorityMgr::MemberAuthorityCategory) const {
    return false;
}

void TAuthorityMgr::onChatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote) {
    emit authorityChanged(kAuthorityChat, isAllowed, isChangedByRemote);
}

void TAuthorityMgr::onMicrphoneAllowedStatusChanged(bool isAllowed, bool isChangedByRemote) {
    emit authorityChanged(kAuthorityControlAllMicrophone, isAllowed, isChangedByRemote);
}

void TAuthorityMgr::onCameraAllowedStatusChanged(bool isAllowed, bool isChangedByRemote) {
    emit authorityChanged(kAuthorityControlAllCamera, isAllowed, isChangedByRemote);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
