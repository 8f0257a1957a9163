// The process-wide sender of the demo's HTTP requests: starts each on one
// network manager (KivoHttpAccessManager: each request in one write on a
// kept connection), numbers it, aborts it after a time-out (15000 ms unless
// set) and hands the finished reply's body, or "ERROR: " and the error
// text, to a completion callback.
//
// Created on first instance() (guarded by a mutex), never destroyed while
// the program runs. Everything else runs on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>

#include "network/kivo_http_request.h"

class KivoHttpRequestSender : public QObject {
    Q_OBJECT

  public:
    using Callback = std::function<void(const QByteArray&)>;

    static constexpr int kDefaultAbortMs = 15000;

    static KivoHttpRequestSender* instance();

    // True when a reply was started: then `callback` runs exactly once,
    // later, on the main thread. False: it never runs. The request is not
    // kept; the caller may drop it as soon as this returns.
    bool sendRequest(std::unique_ptr<KivoHttpRequest>& request, const Callback& callback);

    // The sequence number the last call took (also when nothing was sent).
    quint64 lastSequence() const { return m_counter; }
    // For the requests sent from now on.
    void setAbortTimeout(int ms) { m_abortMs = ms; }
    int abortTimeout() const { return m_abortMs; }

  private:
    struct Pending {
        QNetworkReply* reply;
        QDeadlineTimer abortAt;
    };

    KivoHttpRequestSender();
    ~KivoHttpRequestSender() override;
    void finish(quint64 sequence, const Callback& callback);
    void abortOverdue();
    void armAbortTimer();
    void releaseFinished();

    static KivoHttpRequestSender* m_singleton;
    static std::mutex m_mtxSingleton;

    // By sequence; each reply is deleted once its callback has run.
    std::map<quint64, Pending> m_pending;
    // Replies whose callback has run, deleted at the next finish.
    std::vector<QNetworkReply*> m_finished;
    // One timer for every pending request, due no later than the earliest
    // abort: a request costs no timer of its own.
    QTimer m_abortTimer;
    QDeadlineTimer m_abortTimerDue;
    quint64 m_counter = 0;
    int m_abortMs = kDefaultAbortMs;
    QNetworkAccessManager* m_manager;
};
