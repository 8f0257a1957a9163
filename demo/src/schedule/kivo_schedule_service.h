// The demo's client of its scheduling and token service: fetches and caches
// the SDK token, and creates, cancels, lists and reads conferences. Each
// call is one JSON POST; its outcome reaches the callback later, on the
// main thread, unless the guard object is gone by then (the cached token
// answers at once, guard or not). Every failure is 4000001 (an empty token
// for the token call), also for a request that cannot even start.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "kivo_halla/k_string.h"
#include "kivo_halla/kivo_halla_error.h"
#include "schedule/schedule_params.h"

namespace kivo_halla {

class KivoScheduleService : public QObject {
    Q_OBJECT

  public:
    using ConferenceInfo = schedule_params::ConferenceInfo;
    using TokenCallback = std::function<void(const QString& token)>;
    using RoomCallback = std::function<void(KivoHallaError, const ConferenceInfo&)>;
    using DoneCallback = std::function<void(KivoHallaError)>;
    // The records are valid only during the call.
    using ListCallback = std::function<void(KivoHallaError, const ConferenceInfo* items, int count)>;

    KivoScheduleService();

    void setCurrentUserID(quint64 userId) { m_userId = userId; }
    QString sdkToken() const { return m_sdkToken; }
    // Logging out forgets the token: the next login fetches its own.
    void clearSdkToken() {
        m_sdkToken.clear();
        m_accountName.clear();
    }
    // The name of the token's account ("" before a token or when none came).
    QString accountName() const { return m_accountName; }

    void fetchSDKToken(const QPointer<QObject>& guard, const TokenCallback& callback);
    // On success the callback gets the conference as the service stores it
    // (a follow-up read).
    void createRoom(const ConferenceInfo& info,
                    const QPointer<QObject>& guard,
                    const RoomCallback& callback);
    void deleteRoom(const KString& roomId, const QPointer<QObject>& guard, const DoneCallback& callback);
    void listRoom(const KivoListRoomCommand& command,
                  const QPointer<QObject>& guard,
                  const ListCallback& callback);
    // Asked as `asUser` (a quick join's own user, never logged in), else as
    // the current user.
    void queryRoomInfo(const KString& roomId,
                       const QPointer<QObject>& guard,
                       const RoomCallback& callback,
                       quint64 asUser = 0);

    // The map with "secret_id", "verify_type", "device_id", "sdk_token" and
    // "uid" added (overwriting).
    QVariantMap addExtraScheduleHttpPostParam(const QVariantMap& map) const;
    schedule_params::CreateConferenceParam convertToHttpCreateConferenceParam(
        const ConferenceInfo& info) const;

    // The token call's sign text and signature (lower-case hex MD5).
    static QString tokenSign(const QString& secret,
                             const QString& deviceId,
                             qint64 timestampMs);

  private:
    // Posts `parameters` to `url`; `onAnswer` gets the answer text. When the
    // request cannot start, `onUnsent` runs from the event loop instead.
    void post(const QString& url,
              const QVariantMap& parameters,
              const std::function<void(const QByteArray&)>& onAnswer,
              const std::function<void()>& onUnsent);

    QString m_sdkToken;
    QString m_accountName;
    quint64 m_userId = 0;
    QString m_scheduleBase;
    QString m_tokenBase;
};

}  // namespace kivo_halla
