/*
 * Turns the demo's class operations into HTTP posts and hands the parsed answers back through
 * callbacks. The token is fetched first and cached; the room requests then send it together with
 * the user ID, so they carry a token only after a fetch has succeeded. Requests leave through
 * post(), which turns one that could not be sent into a failure delivered later. Callers pass a
 * guard object, and an answer from the network is dropped once that object is destroyed.
 */
#include "schedule/kivo_schedule_service.h"

#include <memory>
#include <vector>

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimer>

#include "kivo_halla/kivo_halla.h"
#include "network/kivo_http_request_sender.h"
#include "schedule/schedule_requests.h"
#include "schedule/schedule_responses.h"
#include "settings/kivo_common_helper.h"
#include "settings/kivo_deployment_settings.h"

namespace kivo_halla {

namespace {

constexpr int kVerifyType = 3;
constexpr int kCreateDuration = 30;

QString deviceId() {
    return QString::fromUtf8(KivoHalla::instance()->deviceID().constData());
}

QString fromKString(const KString& text) {
    return QString::fromUtf8(text.constData());
}

}  // namespace

KivoScheduleService::KivoScheduleService()
    : m_scheduleBase(KivoCommonHelper::getScheduleHostUrl()),
      m_tokenBase(KivoCommonHelper::getTokenUrl()) {}

// Lower-case hex MD5, 32 characters, over the joined parts. Their order and the lower-cased first
// 32 characters of the secret are part of the result, so a change to either gives a different
// sign. A shorter secret is used whole.
QString KivoScheduleService::tokenSign(const QString& secret,
                                       const QString& deviceId,
                                       qint64 timestampMs) {
    const QString text = secret.left(32).toLower() + deviceId + QStringLiteral("3") +
                         QStringLiteral("1") + QString::number(timestampMs);
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Adds the fields the room requests share to a copy of the map. These values replace entries of
// the same name, so a request that needs its own must set it afterwards, as queryRoomInfo does
// with the user ID.
QVariantMap KivoScheduleService::addExtraScheduleHttpPostParam(const QVariantMap& map) const {
    QVariantMap result = map;
    result["secret_id"] = static_cast<quint32>(deploymentSettings().appId);
    result["verify_type"] = kVerifyType;
    result["device_id"] = deviceId();
    result["sdk_token"] = m_sdkToken;
    result["uid"] = m_userId;
    return result;
}

schedule_params::CreateConferenceParam KivoScheduleService::convertToHttpCreateConferenceParam(
    const ConferenceInfo& info) const {
    schedule_params::CreateConferenceParam param;
    param.pid = static_cast<int>(
        KivoCommonHelper::getProductID(static_cast<KivoRoomType>(info.roomType)));
    // A class begins now and lasts kCreateDuration minutes, whatever times the caller's info
    // holds.
    param.beginTimestamp = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    param.duration = kCreateDuration;
    param.settings = info.settings;
    param.settings.maxOnstageCount = 2;
    param.host = info.host;
    param.attendees = info.attendees;
    param.maxAttendeeCount = info.maxAttendeeCount;
    param.roomType = info.roomType;
    param.subject = info.subject;
    // The subject is kept to one line. Each character is replaced on its own, so a "\r\n" pair
    // becomes two spaces.
    param.subject.replace(QLatin1Char('\r'), QLatin1Char(' '));
    param.subject.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return param;
}

void KivoScheduleService::post(const QString& url,
                               const QVariantMap& parameters,
                               const std::function<void(const QByteArray&)>& onAnswer,
                               const std::function<void()>& onUnsent) {
    // Held as the base type because sendRequest takes it so; the cast back is sound as the object
    // was made as a KivoHttpPostRequest on this line.
    std::unique_ptr<KivoHttpRequest> request = std::make_unique<KivoHttpPostRequest>(url);
    static_cast<KivoHttpPostRequest*>(request.get())->setParameter(parameters);
    // The failure is queued, not called directly, so a caller does not get its callback in the
    // middle of its own call. With this object as context, the timer does nothing once the service
    // is gone.
    if (!KivoHttpRequestSender::instance()->sendRequest(request, onAnswer)) {
        // The caller's spinner waits for an answer: give it one.
        QTimer::singleShot(0, this, onUnsent);
    }
}

void KivoScheduleService::fetchSDKToken(const QPointer<QObject>& guard,
                                        const TokenCallback& callback) {
    // With a token in hand the callback runs at once, before this method returns, so callers must
    // have their state ready. clearSdkToken makes the next call ask the service again.
    if (!m_sdkToken.isEmpty()) {
        if (callback)
            callback(m_sdkToken);
        return;
    }
    const QString device = deviceId();
    // Milliseconds cut to whole seconds: 1700000000 seconds become 1700000000000. The same value
    // must go into the sign and into the body, so it is read only once.
    const qint64 timestamp = QDateTime::currentSecsSinceEpoch() * 1000;
    const QVariantMap body{
        {"sign", tokenSign(deploymentSettings().secret, device, timestamp)},
        {"secret_id", static_cast<quint32>(deploymentSettings().appId)},
        {"device_id", device},
        {"timestamp", timestamp},
    };
    // The answer may arrive after the service was deleted, so the lambda holds a QPointer and not
    // this. An empty token tells the caller of failure, whether the answer was invalid, the
    // service is gone or the request was not sent.
    const QPointer<KivoScheduleService> self(this);
    post(
        m_tokenBase + QStringLiteral("/auth/get_sdk_token"), body,
        [self, guard, callback](const QByteArray& answer) {
            schedule::KivoQueryTokenResponse response;
            const bool valid = response.fromResponse(QString::fromUtf8(answer));
            if (valid && self) {
                self->m_sdkToken = response.token();
                self->m_accountName = response.accountName();
            }
            if (guard && callback)
                callback(valid && self ? self->m_sdkToken : QString());
        },
        [guard, callback] {
            if (guard && callback)
                callback(QString());
        });
}

// Two requests in a row: the first creates the class, the second fetches it by the new ID, so the
// callback gets the class as the service holds it. If the creation fails, the callback gets the
// info it passed in; if only the query fails, it gets an empty one.
void KivoScheduleService::createRoom(const ConferenceInfo& info,
                                     const QPointer<QObject>& guard,
                                     const RoomCallback& callback) {
    const schedule::KivoCreateConferenceRequest request(convertToHttpCreateConferenceParam(info));
    const QPointer<KivoScheduleService> self(this);
    auto fail = [guard, callback, info] {
        if (guard && callback)
            callback(kKivoHallaErrorGeneral, info);
    };
    post(
        m_scheduleBase + QStringLiteral("/room/create"),
        addExtraScheduleHttpPostParam(request.toQueryParam()),
        [self, guard, callback, fail](const QByteArray& answer) {
            schedule::KivoCreateConferenceResponse response;
            if (!response.fromResponse(QString::fromUtf8(answer)) || !self) {
                fail();
                return;
            }
            self->queryRoomInfo(KString(response.meetingID().toUtf8().constData()), guard,
                                callback);
        },
        fail);
}

void KivoScheduleService::deleteRoom(const KString& roomId,
                                     const QPointer<QObject>& guard,
                                     const DoneCallback& callback) {
    const schedule::KivoCancelConferenceRequest request(fromKString(roomId),
                                                        schedule_params::kModifyNone);
    post(
        m_scheduleBase + QStringLiteral("/room/cancel"),
        addExtraScheduleHttpPostParam(request.toQueryParam()),
        [guard, callback](const QByteArray& answer) {
            schedule::IKivoGatewayResponse response;
            const bool valid = response.fromResponse(QString::fromUtf8(answer));
            if (guard && callback)
                callback(valid ? kKivoHallaSuccess : kKivoHallaErrorGeneral);
        },
        [guard, callback] {
            if (guard && callback)
                callback(kKivoHallaErrorGeneral);
        });
}

void KivoScheduleService::listRoom(const KivoListRoomCommand& command,
                                   const QPointer<QObject>& guard,
                                   const ListCallback& callback) {
    schedule_params::QueryConferenceParam param;
    param.beginTimestamp = command.beginTimestamp;
    param.endTimestamp = command.endTimestamp;
    param.page = command.page;
    param.count = command.count;
    param.status = command.status;
    param.isIncludeAll = command.isIncludeAll == 1;
    const schedule::KivoQueryConferenceRequest request(param);
    post(
        m_scheduleBase + QStringLiteral("/room/query"),
        addExtraScheduleHttpPostParam(request.toQueryParam()),
        [guard, callback](const QByteArray& answer) {
            schedule::KivoQueryConferenceResponse response;
            const bool valid = response.fromResponse(QString::fromUtf8(answer));
            const QList<ConferenceInfo> list = response.conferenceInfos();
            // The callback receives a pointer into this local vector, valid only until it returns;
            // a receiver that needs the rows later must copy them. For an empty list the count is
            // 0 and the pointer must not be read.
            const std::vector<ConferenceInfo> items(list.begin(), list.end());
            if (guard && callback)
                callback(valid ? kKivoHallaSuccess : kKivoHallaErrorGeneral, items.data(),
                         static_cast<int>(items.size()));
        },
        [guard, callback] {
            if (guard && callback)
                callback(kKivoHallaErrorGeneral, nullptr, 0);
        });
}

// Sends the current user's ID unless asUser names another; 0 means none given. A quick join uses
// this, as it has no signed-in user.
void KivoScheduleService::queryRoomInfo(const KString& roomId,
                                        const QPointer<QObject>& guard,
                                        const RoomCallback& callback,
                                        quint64 asUser) {
    const schedule::KivoGetConferenceRequest request(fromKString(roomId));
    QVariantMap parameters = addExtraScheduleHttpPostParam(request.toQueryParam());
    // Comes after the shared fields were added, which would otherwise overwrite it.
    if (asUser != 0)
        parameters["uid"] = asUser;
    post(
        m_scheduleBase + QStringLiteral("/room/get"),
        parameters,
        [guard, callback](const QByteArray& answer) {
            schedule::KivoGetConferenceResponse response;
            const bool valid = response.fromResponse(QString::fromUtf8(answer));
            if (guard && callback)
                callback(valid ? kKivoHallaSuccess : kKivoHallaErrorGeneral,
                         valid ? response.conferenceInfo() : ConferenceInfo());
        },
        [guard, callback] {
            if (guard && callback)
                callback(kKivoHallaErrorGeneral, ConferenceInfo());
        });
}

}  // namespace kivo_halla
