// TRoomEntranceService: construction, attend and room login, leave, end and
// the waiting room.
#include "services/room_entrance/t_room_entrance_service.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/room/kivo_room_attend_request.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/room/kivo_room_end_request.h"
#include "services/room_entrance/room_config_filler.h"
#include "services/room_entrance/room_entrance_settings.h"
#include "services/room_entrance/room_rejoin_pause.h"

namespace sorvel {
namespace services {

namespace {

const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");
const QString kBaseServiceId = QStringLiteral("Sorvel.ITBaseService");

// The attend type that marks a re-attend: its results go out as reAttendResult and its failures
// may be retried through retryRejoin(). Other types report through attendResult and are not
// retried here.
constexpr int kReAttendType = 2;

// The services module creates the service by its class name.
void registerRoomEntranceServiceType() {
    qRegisterMetaType<TRoomEntranceService*>();
}

}  // namespace

// Qt runs the function while the QCoreApplication is being constructed, so the type is registered
// before code that runs after that looks it up by name.
Q_COREAPP_STARTUP_FUNCTION(registerRoomEntranceServiceType)

TRoomEntranceService::TRoomEntranceService(QObject* parent)
    : QObject(parent),
      m_eventHandler(std::make_shared<TStrataEventHandler>()),
      m_renderHandler(std::make_shared<TCustomVideoRenderDataHandler>()),
      m_captureHandler(std::make_shared<TCustomVideoCaptureHandler>()),
      m_engineAppSignature(room_entrance_settings::kEngineAppSignatureLength,
                           QLatin1Char(room_entrance_settings::kEngineAppSignatureDigit)),
      m_rejoinPause(new RoomRejoinPause(room_entrance_settings::kFirstRejoinPauseMs,
                                        room_entrance_settings::kLongestRejoinPauseMs, this)) {
    // The names are spelled as in the signal and slot signatures, because Qt finds an argument's
    // type by that text when a call is queued or connected by string.
    qRegisterMetaType<TMemberModelSharedPointer>("TMemberModelSharedPointer");
    qRegisterMetaType<ITMemberListService::MeetingMemberAttribute>(
        "ITMemberListService::MeetingMemberAttribute");
    qRegisterMetaType<KivoGateway::Base::ErrorNotify::Reason>(
        "KivoGateway::Base::ErrorNotify::Reason");
    qRegisterMetaType<KivoGateway::RoomKickOutNotify::KickOutReason>(
        "KivoGateway::RoomKickOutNotify::KickOutReason");

    connect(m_rejoinPause, &RoomRejoinPause::due, this, &TRoomEntranceService::onRejoinDue);
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TRoomEntranceService::onGatewayNotify, Qt::UniqueConnection);
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::requestFailed, this,
            &TRoomEntranceService::onRequestFailed, Qt::UniqueConnection);
    // The neighbours are connected only after the modules have added their interfaces, not in this
    // constructor.
    if (TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices)) {
        connect(services, &TApplicationContext::moduleAddInterfacesFinished, this,
                &TRoomEntranceService::connectNeighbours);
    }

    auto* capture = new TInRoomEventCapture(this);
    capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
    capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnectEvent(event); };
    capture->roomKickOutHandler = [this](TInRoomEvent* event) { onRoomKickOut(event); };
}

// The engine is destroyed without a completion callback, so nothing calls back into this object
// once it is gone.
TRoomEntranceService::~TRoomEntranceService() {
    if (KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine())
        KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, nullptr);
}

// The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. These
// strings are matched at run time, so the compiler does not notice when a slot or its arguments
// are renamed. The unique connections keep a repeated call from delivering a signal twice.
void TRoomEntranceService::connectNeighbours() {
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, kMemberListId,
        "2memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute,"
        "TMemberModelSharedPointer)",
        this,
        "1onMemberAttributeUpdated(ITMemberListService::MeetingMemberAttribute,"
        "TMemberModelSharedPointer)",
        Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, kMemberListId,
                             "2memberRemoved(TMemberModelSharedPointer)", this,
                             "1onMemberRemoved(TMemberModelSharedPointer)", Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, kBaseServiceId,
                             "2errorNotify(KivoGateway::Base::ErrorNotify::Reason, QString)", this,
                             "1onGatewayErrorNotify(KivoGateway::Base::ErrorNotify::Reason, QString)",
                             Qt::UniqueConnection);
}

// ---- plain state ----

void TRoomEntranceService::setCurrentUserIsLoggedIn(bool loggedIn) {
    m_loggedIn = loggedIn;
}

bool TRoomEntranceService::currentUserIsLoggedIn() const {
    return m_inRoom;
}

// The first non-zero id stays: after a call with 5, a call with 7 changes nothing.
void TRoomEntranceService::setInitConfig(long appId) {
    if (m_initConfig == 0)
        m_initConfig = appId;
}

std::shared_ptr<TStrataEventHandler> TRoomEntranceService::strataEventHandler() const {
    return m_eventHandler;
}

std::shared_ptr<TCustomVideoRenderDataHandler> TRoomEntranceService::customVideoRenderDataHandler()
    const {
    return m_renderHandler;
}

std::shared_ptr<TCustomVideoCaptureHandler> TRoomEntranceService::customVideoCaptureHandler() const {
    return m_captureHandler;
}

// ---- attend ----

void TRoomEntranceService::attend(const EnterRoomParam& param) {
    // The parameters are stored before any early return, since the end of a teardown and
    // reAttend() both read them from here. The stream secret is cleared at once and comes back
    // only with a successful reply.
    m_enterRoomParam = param;
    m_streamSecretKey.clear();
    const quint64 generation = ++m_attendGeneration;
    HALLA_INFO << "attend room:" << param.roomId << "user:" << param.userId
               << "type:" << param.attendType;
    // Further attends during a teardown only replace the stored parameters and raise the
    // generation, so the engine is not destroyed a second time.
    if (m_teardownPending) {
        HALLA_INFO << "the engine is still tearing down; the latest attend follows it";
        return;
    }
    KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
    // Without an engine the request goes out inside this call, so the result of an attend that
    // could not be sent is emitted before attend() returns.
    if (engine == nullptr) {
        sendAttend(param, generation);
        return;
    }
    m_teardownPending = true;
    // The completion may run on an engine thread: the step goes to the main
    // thread, where the guarded pointer is safe to read.
    const QPointer<TRoomEntranceService> self(this);
    // The step is posted to the application object and not to the service, because the service may
    // already be deleted when the engine reports its end.
    KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->onAttendTeardownFinished();
            },
            Qt::QueuedConnection);
    });
}

// Equal generations mean that nothing is left to send. If attend 4 started the teardown and attend
// 5 came during it, the sent generation is still below 5 and the parameters of 5 go out once. A
// leave() in between sets the sent generation to 5, and nothing goes out.
void TRoomEntranceService::onAttendTeardownFinished() {
    m_teardownPending = false;
    if (m_sentGeneration == m_attendGeneration) {
        HALLA_INFO << "engine torn down; no attend waits";
        return;
    }
    sendAttend(m_enterRoomParam, m_attendGeneration);
}

void TRoomEntranceService::sendAttend(const EnterRoomParam& param, quint64 generation) {
    // Noted before the outcome is known, so an attend that could not be sent is not taken for one
    // still waiting.
    m_sentGeneration = generation;
    const KivoGateway::RoomAttendRequest request(param.productId, param.appId, param.token,
                                                 param.roomId, param.userId, param.userName,
                                                 param.role, param.attendType);
    const bool reAttend = param.attendType == kReAttendType;
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, reAttend, generation](const ResponsePointer& response) {
            // The count drops before the answer is handled, so a slot that calls reAttend() from
            // the result signal is not turned away because of this very attend.
            --m_attendsOut;
            attendSucceed(response, reAttend, generation);
        },
        [this, reAttend, generation](const ResponsePointer& response) {
            --m_attendsOut;
            attendFailed(response, reAttend, generation);
        });
    // Only a request with a sequence is counted, as only that one gets an answer to take it off
    // again.
    if (seq != 0)
        ++m_attendsOut;
    // Nothing answers a request that was not sent: the caller would wait for
    // ever.
    if (seq == 0) {
        HALLA_WARNING << "Attend Failed! not sent";
        if (reAttend && retryRejoin(KivoGateway::kErrorNotSent))
            return;
        emitAttendResult(reAttend, KivoGateway::kErrorNotSent, QVariant(QString()));
    }
}

void TRoomEntranceService::reAttend() {
    // Asked for now: an automatic attend that was due is this one.
    m_rejoinPause->cancel();
    // A second attend beside one still out would be refused as attending:
    // the answer of the one out counts for both.
    if (m_attendsOut > 0) {
        HALLA_INFO << "an attend is still out; its answer counts";
        return;
    }
    m_streamSecretKey.clear();
    EnterRoomParam param = m_enterRoomParam;
    param.attendType = kReAttendType;
    static_cast<ITRoomEntranceService*>(this)->attend(param);
}

void TRoomEntranceService::emitAttendResult(bool reAttend, int errorCode, const QVariant& response) {
    if (reAttend)
        emit reAttendResult(errorCode, response);
    else
        emit attendResult(errorCode, response);
}

void TRoomEntranceService::attendSucceed(const ResponsePointer& response,
                                         bool reAttend,
                                         quint64 generation) {
    if (abandoned(generation)) {
        // The services let the user in after all: out again, as asked.
        HALLA_INFO << "an attend answered after the leave: quit again";
        // An abandoned answer changes no state and emits no signal, since the user has already
        // been told of the leave. Both handlers are empty, so the outcome of this quit is not
        // reported either.
        KivoGatewayManager::instance()->request(
            KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomQuit),
            [](const ResponsePointer&) {}, [](const ResponsePointer&) {});
        return;
    }
    const KivoGateway::RoomAttendResponse* attend =
        response ? response->convert<KivoGateway::RoomAttendResponse>() : nullptr;
    if (attend == nullptr || !attend->isValid()) {
        // A room nobody can read is no room: fail rather than enter it blind.
        const int code = response && response->errorCode() != 0
                             ? response->errorCode()
                             : KivoGateway::kErrorInvalidResponse;
        HALLA_WARNING << "Attend Failed! the reply is not an attend reply, code:" << code;
        if (reAttend && retryRejoin(code))
            return;
        emitAttendResult(reAttend, code, QVariant(QString()));
        return;
    }
    if (reAttend)
        stopRejoining();
    // The state, the secret and the configuration are set before the result is emitted, so a slot
    // connected directly already reads those of the new room.
    m_attended = true;
    m_roomLost = false;
    // An engine the settings window made is the room's from now on.
    m_engineOutsideRoom = false;
    m_streamSecretKey = m_enterRoomParam.streamSecretKey;
    const KivoGateway::RoomAttendInfo& info = attend->responseInfo();
    updateRoomConfig(info);
    const int errorCode = response->errorCode();
    emitAttendResult(reAttend, errorCode, QVariant::fromValue(response));

    // A large conference goes on to the engine and the login even when the reply says waiting;
    // other types go on only when it does not. A missing type counts as 0.
    const bool large = info.conferenceType.value_or(0) == RoomConfig::kConferenceTypeLarge;
    const bool goOn = large || !info.waiting;
    // Passing false leaves the login to the branch below. The call can't be relied on for it: on a
    // first attend without waiting the state goes from false to false, and it returns early.
    setWaitingState(info.waiting, false);
    if (goOn) {
        enableStrataEngine(true, [this] { loginRoom(); });
        return;
    }
    HALLA_INFO << "Attend succeed but waiting...";
    if (errorCode == 0)
        emit enterRoomResult(errorCode);
}

void TRoomEntranceService::attendFailed(const ResponsePointer& response,
                                        bool reAttend,
                                        quint64 generation) {
    // A null response is reported as kErrorInvalidResponse. The failure is logged even for an
    // abandoned attend, but then neither a retry nor a signal follows.
    const int code = response ? response->errorCode() : KivoGateway::kErrorInvalidResponse;
    HALLA_WARNING << "Attend Failed!" << "error code:" << code;
    if (abandoned(generation))
        return;
    if (reAttend && retryRejoin(code))
        return;
    emitAttendResult(reAttend, code, QVariant(QString()));
}

void TRoomEntranceService::updateRoomConfig(const KivoGateway::RoomAttendInfo& info) {
    fillRoomConfig(info, m_enterRoomParam, &m_roomConfig);
}

// ---- room login ----

void TRoomEntranceService::loginRoom() {
    // Runs as the engine's ready callback. The user counts as in the room only once the login is
    // answered, and the flag is set before enterRoomResult so that slots see it.
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestRoomLogin);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this](const ResponsePointer& response) {
            m_inRoom = true;
            emit enterRoomResult(response->errorCode());
        },
        [this](const ResponsePointer& response) {
            m_inRoom = false;
            HALLA_WARNING << "login room failed, error code:" << response->errorCode();
            emit enterRoomResult(response->errorCode());
        });
    if (seq == 0) {
        m_inRoom = false;
        HALLA_WARNING << "login room not sent";
        emit enterRoomResult(KivoGateway::kErrorNotSent);
    }
}

// ---- waiting room ----

void TRoomEntranceService::setWaitingState(bool waiting) {
    setWaitingState(waiting, true);
}

// An unchanged state emits nothing and starts nothing, so a repeated update can't log in twice.
// With enterWhenDone, the change from waiting to not waiting creates the engine and then logs in.
void TRoomEntranceService::setWaitingState(bool waiting, bool enterWhenDone) {
    if (waiting == m_waiting) {
        HALLA_INFO << "current state:" << m_waiting;
        return;
    }
    m_waiting = waiting;
    if (!waiting && enterWhenDone)
        enableStrataEngine(true, [this] { loginRoom(); });
    emit waitingStateChanged(waiting);
}

void TRoomEntranceService::onMemberAttributeUpdated(
    ITMemberListService::MeetingMemberAttribute attribute,
    TMemberModelSharedPointer member) {
    // Updates of other members and of other attributes are ignored: only the user's own waiting
    // state decides about entering.
    if (attribute != ITMemberListService::kAttributeWaiting || !member ||
        !member->isCurrentMember())
        return;
    // This reaches the one-argument overload, which passes enterWhenDone as true, so being let in
    // starts the engine and the login.
    static_cast<ITRoomEntranceService*>(this)->setWaitingState(
        member->meetingAttributes().isWait());
}

// ---- leave and end ----

namespace {

void logOutcome(const char* what, const QSharedPointer<KivoGateway::IKivoGatewayResponse>& response,
                bool failed) {
    if (failed)
        HALLA_WARNING << what << "error code:" << response->errorCode();
    else
        HALLA_INFO << what << "ENTRY";
}

}  // namespace

// The leave does not depend on the services: the result is 0 even when the quit fails or is not
// sent. leaveResult comes before resetRoom(), so slots connected directly still find the room's
// state and secret.
void TRoomEntranceService::leave() {
    emit willLeave();
    KivoGatewayManager::instance()->requestWithCaller(
        this, KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomQuit),
        [](const ResponsePointer& response) { logOutcome("leave", response, false); },
        [](const ResponsePointer& response) { logOutcome("leave", response, true); });
    emit leaveResult(0);
    resetRoom();
}

void TRoomEntranceService::end() {
    emit willEnd();
    KivoGateway::RoomEndRequest request(KivoGateway::kRequestRoomEnd);
    // The room id comes from the configuration filled by the attend reply, not from the attend
    // parameters.
    request.setRoomId(m_roomConfig.roomId);
    // The room has ended only once the services say so: a refused end leaves
    // every member in it, the one who asked too, who is told.
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this](const ResponsePointer& response) {
            logOutcome("end", response, false);
            emit endResult(0);
            resetRoom();
        },
        [this](const ResponsePointer& response) {
            logOutcome("end", response, true);
            const int code = response->errorCode();
            // A refusal must not look like success: code 0 is told as kErrorNotSent, while a code
            // such as 12 is passed on as it is.
            emit endResult(code != 0 ? code : KivoGateway::kErrorNotSent);
        });
    if (seq == 0) {
        HALLA_WARNING << "end not sent";
        emit endResult(KivoGateway::kErrorNotSent);
    }
}

// Shared by leave() and a confirmed end(). It does not clear the room configuration, so
// roomConfig() still returns the last room's values afterwards.
void TRoomEntranceService::resetRoom() {
    m_streamSecretKey.clear();
    m_attended = false;
    m_inRoom = false;
    stopRejoining();
    // An attend still waiting for a teardown is not wanted any more, nor the
    // answer of one still out.
    m_sentGeneration = m_attendGeneration;
    // With the generation at 5, the answer to attend 5 or an earlier one is now dropped, while the
    // next attend gets 6 and is handled normally.
    m_abandonedGeneration = m_attendGeneration;
}

}  // namespace services
}  // namespace sorvel
