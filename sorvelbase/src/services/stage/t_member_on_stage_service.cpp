#include "services/stage/t_member_on_stage_service.h"

#include <QCoreApplication>

#include "common/log/log_stream.h"
#include "entry/in_room_event_capture.h"
#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"
#include "services/room_status/meeting/attend_room_status.h"

namespace sorvel {
namespace services {
namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::LargeRoom::AskLeaveStageRequest;
using KivoGateway::LargeRoom::InviteOnStageRequest;
using KivoGateway::LargeRoom::OnStageOperatorNotify;
using KivoGateway::LargeRoom::OnStageRespondNotify;
using KivoGateway::LargeRoom::ResponseOnStageRequest;
using Response = QSharedPointer<IKivoGatewayResponse>;

int errorOf(const Response& response) {
    return response ? response->errorCode() : 0;
}

// Sends `request`; true when it left.
bool send(QObject* caller,
          const KivoGateway::IKivoGatewayRequest& request,
          std::function<void()> success,
          std::function<void(int)> failure) {
    return KivoGatewayManager::instance()->requestWithCaller(
               QPointer<QObject>(caller), request, [success](Response) { success(); },
               [failure](Response response) { failure(errorOf(response)); }) != 0;
}

// The log lines of a request about one member, around its ID.
struct MemberRequestLines {
    const char* okBefore;
    const char* okAfter;
    const char* failBefore;
    const char* failAfter;     // followed by the error code
    const char* notSentAfter;  // after failBefore and the ID
};

// Sends Request(ID) when the ID is a positive decimal number (anything else
// would reach the room as another user); true when it left.
template <class Request>
bool sendAboutMember(QObject* caller,
                     const QString& userID,
                     const ITMemberOnStageService::InviteSuccessCallBack& ok,
                     const ITMemberOnStageService::InviteFailCallBack& fail,
                     const MemberRequestLines& lines) {
    qint64 id = 0;
    const bool sent = KivoGateway::Room::readUserId(QVariant(userID), &id) &&
                      send(
                          caller, Request(id),
                          [userID, ok, lines] {
                              HALLA_INFO << lines.okBefore << userID << lines.okAfter;
                              if (ok)
                                  ok();
                          },
                          [userID, fail, lines](int code) {
                              HALLA_INFO << lines.failBefore << userID << lines.failAfter << code;
                              if (fail)
                                  fail(code);
                          });
    if (!sent)
        HALLA_INFO << lines.failBefore << userID << lines.notSentAfter;
    return sent;
}

void registerType() {
    qRegisterMetaType<TMemberOnStageService*>();
    qRegisterMetaType<KivoGateway::Room::OnStageInviteParam>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TMemberOnStageService::TMemberOnStageService(QObject* parent) : QObject(parent) {
    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { onAttended(event); };
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
}

TMemberOnStageService::~TMemberOnStageService() = default;

void TMemberOnStageService::onAttended(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    QVariantMap room;
    int count = 0;
    if (readAttendRoom(event->queryParam(TInRoomEvent::kParamAttendResponse), &room) &&
        KivoGateway::readInt(room, QStringLiteral("max_onstage_count"), &count))
        m_maxStageCount = count;
}

void TMemberOnStageService::onEnterRoom(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TMemberOnStageService::onGatewayNotify, Qt::UniqueConnection);
}

bool TMemberOnStageService::inviteOnStage(const QString& userID,
                                          QPointer<QObject> caller,
                                          InviteSuccessCallBack ok,
                                          InviteFailCallBack fail) {
    return sendAboutMember<InviteOnStageRequest>(
        caller, userID, ok, fail,
        {"invite ", " success", "fail to invite ", " on stage, error code:", " on stage"});
}

bool TMemberOnStageService::respondOnStageInvite(bool agree,
                                                 const KivoGateway::Room::OnStageInviteParam& param,
                                                 QPointer<QObject> caller,
                                                 InviteSuccessCallBack ok,
                                                 InviteFailCallBack fail) {
    ResponseOnStageRequest request;
    request.setResponse(agree);
    request.setInviteParam(param);
    const QString text = param.toString();
    const bool sent = send(
        caller, request,
        [agree, text, ok] {
            HALLA_INFO << "respond on stage invite success, is agree " << agree
                       << ", param:" << text;
            if (ok)
                ok();
        },
        [agree, text, fail](int code) {
            HALLA_INFO << "fail to respond on stage invite, error code:" << code << ", is agree "
                       << agree << ", param:" << text;
            if (fail)
                fail(code);
        });
    if (!sent)
        HALLA_INFO << "fail to respond on stage invite, is agree " << agree << ", param:" << text;
    return sent;
}

bool TMemberOnStageService::askLeaveStage(const QString& userID,
                                          QPointer<QObject> caller,
                                          InviteSuccessCallBack ok,
                                          InviteFailCallBack fail) {
    return sendAboutMember<AskLeaveStageRequest>(caller, userID, ok, fail,
                                                 {"ask ", " leave stage success", "fail to ask ",
                                                  " leave stage, error code:", " leave stage"});
}

void TMemberOnStageService::onGatewayNotify(int commandKeyInt, const QString& response) {
    HALLA_INFO << QStringLiteral("api:%1").arg(commandKeyInt);
    if (commandKeyInt == KivoGateway::kNotifyLargeRoomOnStageInvite) {
        OnStageOperatorNotify notify;
        if (notify.fromNotify(response))
            emit onStageInviteNotify(notify.param());
    } else if (commandKeyInt == KivoGateway::kNotifyLargeRoomOnStageRespond) {
        OnStageRespondNotify notify;
        if (notify.fromNotify(response))
            emit onStageRespondRejectNotify(QString::number(notify.operatorUserId()),
                                            notify.operatorName());
    }
}

}  // namespace services
}  // namespace sorvel
