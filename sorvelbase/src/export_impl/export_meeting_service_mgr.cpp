/*
 * Forwards the host's attend, leave and end calls to the room-entrance service and brings the
 * outcomes back through the callbacks stored by setRoomEvent and setUserEvent. Room outcomes
 * arrive as in-room events at the handlers the constructor puts on m_capture. Member online and
 * offline signals are connected only after a successful enter-room event, once the in-meeting
 * context holds the users manager. An attend runs the room service starter first, and an attended
 * event with an error queues the stopper. Services are looked up anew on each call, so a request
 * made while its service is absent is dropped silently.
 */
#include "export_impl/export_meeting_service_mgr.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/gateway/room_kick_out_notify.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/services/base/it_base_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

namespace {

const QString kUsersMgrId = QStringLiteral("Sorvel.ITUsersMgr");
// Stands in for an event's error code when end() is turned down locally, before any request goes
// out.
constexpr int kRoomEndedWithoutRight = 2;

// The kick-out parameter arrives as the gateway enum; a missing one reads 0.
int kickOutReasonOf(const TInRoomEvent& event) {
    // The stored type is compared first, so an enum value is unpacked as itself and a plain number
    // goes through toInt(). A variant that toInt() cannot convert also gives 0, so 0 does not
    // prove that a reason was sent.
    const QVariant reason = event.queryParam(TInRoomEvent::kParamKickOutReason);
    if (reason.userType() == qMetaTypeId<KivoGateway::RoomKickOutNotify::KickOutReason>()) {
        return static_cast<int>(reason.value<KivoGateway::RoomKickOutNotify::KickOutReason>());
    }
    return reason.toInt();
}

}  // namespace

TExportMeetingServiceMgr::TExportMeetingServiceMgr(QObject* parent)
    : QObject(parent),
      // Every attend needs the room service (its controllers and windows);
      // the core service creates it on the first attend only.
      m_roomServiceStarter([] { KivoCoreService::instance()->initRoomService(); }),
      m_roomServiceStopper([] { KivoCoreService::instance()->uninitRoomService(); }),
      m_capture(new TInRoomEventCapture(this)) {
    // Must come after m_capture is created, since the handlers are assigned to its members.
    installEventHandlers();
}

TExportMeetingServiceMgr::~TExportMeetingServiceMgr() = default;

// The handlers read m_roomEvent when an event arrives, not when they are installed, so callbacks
// set or replaced later apply from the next event on.
void TExportMeetingServiceMgr::installEventHandlers() {
    m_capture->attendedHandler = [this](TInRoomEvent* event) {
        // The stop is only queued here, so onAttendRoom below is called before the room service
        // goes.
        if (event->errorCode() != 0)
            stopRoomServiceSoon();
        if (m_roomEvent.onAttendRoom)
            m_roomEvent.onAttendRoom(event->errorCode());
    };
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
    m_capture->leaveRoomHandler = [this](TInRoomEvent* event) {
        // One leave event feeds two callbacks. When the ended flag is set but onRoomEnded is
        // empty, nothing is called: the event does not fall back to onRoomLeaving.
        if (event->queryParam(TInRoomEvent::kParamRoomEnded).toBool()) {
            if (m_roomEvent.onRoomEnded)
                m_roomEvent.onRoomEnded(event->errorCode());
        } else if (m_roomEvent.onRoomLeaving) {
            m_roomEvent.onRoomLeaving(event->errorCode());
        }
    };
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        if (m_roomEvent.onDisconnected) {
            m_roomEvent.onDisconnected(
                event->errorCode(),
                event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool());
        }
    };
    m_capture->roomReconnectHandler = [this](TInRoomEvent* event) {
        if (m_roomEvent.onReconnected)
            m_roomEvent.onReconnected(event->errorCode());
    };
    m_capture->roomKickOutHandler = [this](TInRoomEvent* event) {
        if (m_roomEvent.onKickOutFromRoom) {
            // The target enum names no values but has int as its fixed type, so any reason number
            // survives the cast.
            m_roomEvent.onKickOutFromRoom(
                static_cast<ITExportMeetingServiceMgr::KickOutReason>(kickOutReasonOf(*event)));
        }
    };
    // The waiting state (4001) is not the host's concern here.
}

// A refused attend leaves no room: the room service it started goes, so that
// what asks whether a room exists (the settings window's pages) is told
// none. After the event has reached every module, and only while no attend
// holds.
void TExportMeetingServiceMgr::stopRoomServiceSoon() {
    // With this as the receiver, Qt discards the queued call if the manager is destroyed first.
    // The attend state is read when the call runs: if the host attends again from within
    // onAttendRoom and isAttend() is true by then, the room service stays. A missing entrance
    // service counts as no attend.
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
            if (m_roomServiceStopper && (entrance == nullptr || !entrance->isAttend()))
                m_roomServiceStopper();
        },
        Qt::QueuedConnection);
}

// Member signals are hooked up before the host's callback runs, so with the users manager already
// present, changes that follow from the callback are reported too. A failed enter, or a missing
// context, skips the hook-up but still reports the code.
void TExportMeetingServiceMgr::onEnterRoom(TInRoomEvent* event) {
    const int code = event->errorCode();
    if (code == 0) {
        if (TApplicationContext* context =
                TContextEngine::context(TContextEngine::kContextTypeInMeeting)) {
            watchUsersMgr(context);
        }
    }
    if (m_roomEvent.onEnterRoom)
        m_roomEvent.onEnterRoom(code);
}

// The in-meeting context usually announced completion before this posted
// event arrived: connect now when the users manager is there, and again on
// any later announcement.
void TExportMeetingServiceMgr::watchUsersMgr(TApplicationContext* context) {
    // Qt::UniqueConnection does not work for lambdas, so this comparison keeps a repeated enter
    // from connecting the same context twice. The QPointer clears itself when its context is
    // destroyed, so a new context at a reused address still counts as new.
    if (m_watchedContext.data() != context) {
        m_watchedContext = context;
        QObject::connect(context, &TApplicationContext::moduleAddInterfacesFinished, this,
                         [this, context] { connectUsersMgr(context); });
    }
    connectUsersMgr(context);
}

void TExportMeetingServiceMgr::connectUsersMgr(TApplicationContext* context) {
    // Not an error: the next moduleAddInterfacesFinished tries again.
    if (!context->hasInterface(kUsersMgrId)) {
        return;
    }
    const QPointer<QObject> usersMgr = context->interfaceObject(kUsersMgrId);
    // Stops repeated announcements of the same manager. A null object also ends here while nothing
    // is connected, because both pointers are then null.
    if (usersMgr == m_connectedUsersMgr) {
        return;
    }
    m_connectedUsersMgr = usersMgr;
    // Signal and slot are matched by their text at run time, so a changed name or parameter type
    // on either side compiles but no longer connects.
    context->connect(kUsersMgrId, SIGNAL(userOnline(long long)), this,
                     SLOT(onUserOnline(long long)), Qt::UniqueConnection);
    context->connect(kUsersMgrId, SIGNAL(userOffline(long long)), this,
                     SLOT(onUserOffline(long long)), Qt::UniqueConnection);
}

void TExportMeetingServiceMgr::setCurrentUserIsLoggedIn(bool loggedIn) {
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        entrance->setCurrentUserIsLoggedIn(loggedIn);
    }
}

void TExportMeetingServiceMgr::attend(const ITExportMeetingServiceMgr::AttendParam& param) {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr) {
        return;
    }
    // Runs after the service check, so an attend that cannot be sent starts nothing, and before
    // the request, which relies on the room service. An empty starter skips the step.
    if (m_roomServiceStarter) {
        m_roomServiceStarter();
    }
    ITRoomEntranceService::EnterRoomParam record;
    record.roomId = param.roomId;
    // The signed ids are reinterpreted, not checked: -1 would be sent as 18446744073709551615.
    record.userId = static_cast<quint64>(param.userId);
    record.userName = param.userName;
    record.role = param.role;
    record.token = param.token;
    record.productId = static_cast<quint64>(param.productId);
    record.appId = static_cast<quint64>(param.appId);
    record.attendType = param.attendType;
    // The host's numbered parameters get their meaning here. Several share a type, so swapping two
    // of them, such as subject and hostName, still compiles.
    record.subject = param.parameterText1;
    record.hostName = param.parameterText2;
    record.startTimestamp = param.parameterNumber1;
    record.roomParamValue = param.parameterNumber2;
    record.streamSecretKey = param.parameterText3;
    record.cloudDiskParam = param.joinExtra;
    entrance->attend(record);
}

void TExportMeetingServiceMgr::leave() {
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        entrance->leave();
    }
}

void TExportMeetingServiceMgr::end() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    if (entrance == nullptr || authority == nullptr) {
        return;
    }
    if (authority->can(ITAuthorityMgr::kAuthorityEndUpRoom)) {
        entrance->end();
    } else if (m_roomEvent.onRoomEnded) {
        // Called directly from within end(), not from a later event, so the host must expect the
        // callback before end() returns.
        m_roomEvent.onRoomEnded(kRoomEndedWithoutRight);
    }
}

void TExportMeetingServiceMgr::setRoomEvent(const ITExportMeetingServiceMgr::RoomEvent& event) {
    // Replaces the whole set: a callback left empty in the new value is switched off, not kept
    // from the old one.
    m_roomEvent = event;
}

void TExportMeetingServiceMgr::setUserEvent(const ITExportMeetingServiceMgr::UserEvent& event) {
    m_userEvent = event;
}

void TExportMeetingServiceMgr::setDefaultUserInfo(const QString& name,
                                                  const QPointer<QObject>& caller,
                                                  std::function<void()> success,
                                                  std::function<void(int)> failure) {
    auto* base = context_helper::servicesInstance<ITBaseService>();
    if (base == nullptr) {
        return;
    }
    // Clears the logged-in mark before the new name is passed on; neither outcome sets it again
    // here. Without the entrance service this does nothing and the name is still passed on.
    setCurrentUserIsLoggedIn(false);
    base->setDefaultUserInfo(name, caller, std::move(success), std::move(failure));
}

void TExportMeetingServiceMgr::setRoomServiceStarter(std::function<void()> starter) {
    m_roomServiceStarter = std::move(starter);
}

void TExportMeetingServiceMgr::setRoomServiceStopper(std::function<void()> stopper) {
    m_roomServiceStopper = std::move(stopper);
}

void TExportMeetingServiceMgr::onUserOnline(long long userId) {
    if (m_userEvent.onUserOnline)
        m_userEvent.onUserOnline(userId);
}

void TExportMeetingServiceMgr::onUserOffline(long long userId) {
    if (m_userEvent.onUserOffline)
        m_userEvent.onUserOffline(userId);
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
