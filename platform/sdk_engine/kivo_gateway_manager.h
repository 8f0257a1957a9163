// KivoGatewayManager: the room services' way to the gateway library. It
// sends each request as a gateway call, answers it through one of the
// request's two callbacks and turns the gateway's notifications into Qt
// signals.
//
// Threads: one object for the process (instance()), living on the main
// thread (the application's thread, or the thread that first asks for it when
// no application exists yet) and never destroyed, since the gateway's threads
// may call back until the process ends. Every operation but
// getServerTimestamp() is for that thread; from another one it does nothing
// and reports "not sent". The gateway calls back on its own thread
// "gateway_mt"; the texts are copied there and handed over by a queued
// invocation, so every callback and signal runs on the main thread.
//
// Requests: requestWithCaller and request return the gateway's number of
// the call, or 0 when nothing was sent (not initialised, no row for the
// command key or no room family for it, see kivo_gateway_command_table.h);
// then no callback ever runs. Otherwise exactly one of the two callbacks runs
// later, never inside the call: success when the reply's "ret"."code" is 0,
// failure with the reply's code, kErrorInvalidResponse for a reply that is
// not a gateway reply, or kErrorRequestTimeout when no reply came within the
// request time-out (a reply after that is dropped). A command of two calls
// (504) sends the second once the first succeeded, each with its own
// time-out, and answers with the first failure or the second reply. With a
// caller, no
// callback runs once the caller is destroyed. Empty callbacks are skipped.
// The log carries parameter and reply texts with their secrets blanked.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/sdk_engine/gateway_init_config.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_pending_requests.h"
#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

class QTimer;
struct KivoGatewayCallbackRelay;

class KivoGatewayManager : public QObject {
    Q_OBJECT
  public:
    using ResponseCallback = KivoGateway::ResponseCallback;

    static KivoGatewayManager* instance();

    // Starts the gateway with the record. True when the start was sent or
    // the gateway is already up; initFinished follows later in both cases
    // (once for all calls made while one start is running). A start that
    // fails leaves the gateway down, so a later init starts it afresh.
    bool init(const KivoGateway::GatewayInitConfig& config);
    // Stops the gateway; requests are refused from now on. Sent requests
    // still get their reply or time-out.
    void uninit();
    bool isInitialized() const { return m_initState == InitState::Done; }

    quint32 requestWithCaller(const QPointer<QObject>& caller,
                              const KivoGateway::IKivoGatewayRequest& request,
                              const ResponseCallback& success,
                              const ResponseCallback& failure);
    quint32 request(const KivoGateway::IKivoGatewayRequest& request,
                    const ResponseCallback& success,
                    const ResponseCallback& failure);

    // The room type just attended; it picks the family of "{family}" rows.
    void setConferenceType(KivoGateway::ConferenceType type);
    KivoGateway::ConferenceType conferenceType() const { return m_conferenceType; }

    // The server's time in milliseconds since 1970 (the local clock until
    // the gateway knows the server's). Any thread.
    quint64 getServerTimestamp() const;

    // Applies to requests sent afterwards; kDefaultRequestTimeoutMs at first.
    void setRequestTimeout(int milliseconds);
    int requestTimeout() const { return m_requestTimeoutMs; }

    // The rows in use: the built-in ones, and any added here.
    KivoGateway::CommandTable& commandTable() { return m_commands; }

  signals:
    // A gateway notification that has a row in the command table (a
    // "{family}" row only for the family of the conference type).
    void notify(KivoGateway::NotifyCommandKey key, const QString& json);
    // ok: info is the init reply's "data" object as a QVariantMap; otherwise
    // the gateway's error code as an int.
    void initFinished(bool ok, QVariant info);
    // A request failed with that code (its failure callback, if any, runs
    // right after), whoever sent it and whether or not its caller still
    // lives.
    void requestFailed(int requestKey, int errorCode);

  private:
    friend struct KivoGatewayCallbackRelay;
    enum class InitState { Down, Starting, Done };

    KivoGatewayManager();
    ~KivoGatewayManager() override;

    bool onOwnThread(const char* operation) const;
    quint32 send(bool guarded,
                 const QPointer<QObject>& caller,
                 const KivoGateway::IKivoGatewayRequest& request,
                 const ResponseCallback& success,
                 const ResponseCallback& failure);
    // Sends one gateway call of the request and keeps it pending; the
    // gateway's number, or 0 when nothing was sent.
    quint32 dispatch(const QByteArray& api, KivoGateway::PendingRequest pending);
    void deliver(quint32 seq,
                 const KivoGateway::PendingRequest& request,
                 const QSharedPointer<KivoGateway::IKivoGatewayResponse>& response);
    // The second call of a two-call command whose first call (seq) succeeded.
    void sendFollowUp(quint32 seq, KivoGateway::PendingRequest request);
    void armTimeout();
    void onTimeout();

    // From the gateway, on the main thread.
    void onExecuteResult(quint32 seq, const QByteArray& api, const QByteArray& result);
    void onNotify(const QByteArray& name, const QByteArray& json);
    void onInitResult(quint32 seq, int code, const QByteArray& data);
    void onUninitResult(quint32 seq);

    KivoGateway::CommandTable m_commands;
    KivoGateway::PendingRequests m_pending;
    KivoGateway::ConferenceType m_conferenceType = KivoGateway::kConferenceTypeNone;
    int m_requestTimeoutMs;
    QElapsedTimer m_clock;
    QTimer* m_timeoutTimer;
    InitState m_initState = InitState::Down;
    quint32 m_initSeq = 0;
    QVariantMap m_initInfo;
};
