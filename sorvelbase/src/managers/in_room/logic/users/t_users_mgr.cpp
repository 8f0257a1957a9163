#include "managers/in_room/logic/users/t_users_mgr.h"

#include "common/context/context_helper.h"
#include "common/context/application_context.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/member/it_member_list_service.h"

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

const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");

// The members the room's list holds now, whichever kind of list it is.
QVector<TMemberModelSharedPointer> listedMembers() {
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    QObject* list = services ? services->interfaceObject(kMemberListId).data() : nullptr;
    TMemberList* members = nullptr;
    if (auto* meeting = qobject_cast<ITMeetingMemberListService*>(list))
        members = meeting->memberlist();
    else if (auto* large = qobject_cast<ITLargeMemberListService*>(list))
        members = large->memberlist();
    return members ? members->members() : QVector<TMemberModelSharedPointer>();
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
    context_helper::tconnect(services, kMemberListId, "2memberAdded(TMemberModelSharedPointer)",
                             this, "1onMemberAdded(TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
    context_helper::tconnect(services, kMemberListId, "2memberRemoved(TMemberModelSharedPointer)",
                             this, "1onMemberRemoved(TMemberModelSharedPointer)",
                             Qt::UniqueConnection);
    // Each enter starts the room's list afresh for whoever listens, a room
    // entered again after it was lost too. The list may have taken members
    // before (a change told while the entry was still on its way): nothing
    // else reports them. Those listed now, queued so that whoever listens
    // connects on the same enter first; one gone meanwhile was never
    // reported and is left out.
    const QVector<TMemberModelSharedPointer> listed = listedMembers();
    QMetaObject::invokeMethod(
        this,
        [this, listed] {
            const QVector<TMemberModelSharedPointer> still = listedMembers();
            for (const TMemberModelSharedPointer& member : listed) {
                if (still.contains(member))
                    onMemberAdded(member);
            }
        },
        Qt::QueuedConnection);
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
