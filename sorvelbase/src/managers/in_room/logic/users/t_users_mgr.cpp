#include "managers/in_room/logic/users/t_users_mgr.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// A screen-share companion ("i-rp-…") or any other ID that is not a number
// would reach the host as user 0: such members are left out.
bool numericId(const TMemberModelSharedPointer& member, long long* id) {
    if (!member)
        return false;
    bool ok = false;
    *id = member->id().toLongLong(&ok, 10);
    if (!ok)
        HALLA_INFO << "member not reported, its ID is not a number:" << member->id();
    return ok;
}

}  // namespace

TUsersMgr::TUsersMgr(QObject* parent) : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            connectMemberList();
    };
}

TUsersMgr::~TUsersMgr() = default;

void TUsersMgr::connectMemberList() {
    const auto services = TContextEngine::kContextTypeServices;
    const QString id = QStringLiteral("Sorvel.ITMemberListService");
    context_helper::tconnect(services, id, "2memberAdded(TMemberModelSharedPointer)", this,
                             "1onMemberAdded(TMemberModelSharedPointer)", Qt::UniqueConnection);
    context_helper::tconnect(services, id, "2memberRemoved(TMemberModelSharedPointer)", this,
                             "1onMemberRemoved(TMemberModelSharedPointer)", Qt::UniqueConnection);
}

void TUsersMgr::onMemberAdded(TMemberModelSharedPointer member) {
    long long id = 0;
    if (numericId(member, &id))
        emit userOnline(id);
}

void TUsersMgr::onMemberRemoved(TMemberModelSharedPointer member) {
    long long id = 0;
    if (numericId(member, &id))
        emit userOffline(id);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
