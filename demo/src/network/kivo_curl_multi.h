// libcurl's multi interface on the Qt event loop of the thread that owns
// it: a socket notifier per socket libcurl watches and one timer for its
// time-outs. The transfers share libcurl's connection cache, so a request
// to an origin asked before goes out on the kept connection.
//
// Socket notifiers stay with their descriptor, since kept connections come
// and go every request; they are off while libcurl does not watch it, but
// for a kept connection's read notifier, which goes off when it fires
// unwatched. A socket libcurl closes turns both off.
//
// A transfer added here runs until it ends (`done` runs once with its
// result, after libcurl has let go of the handle) or until remove() takes
// it back (then `done` never runs). The caller keeps owning the handle.
// One thread: the owner's.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <map>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QSocketNotifier;

class KivoCurlMulti : public QObject {
    Q_OBJECT

  public:
    using Done = std::function<void(CURLcode result)>;

    explicit KivoCurlMulti(QObject* parent = nullptr);
    ~KivoCurlMulti() override;

    // A handle for one transfer, fresh or reset, until handed back; nullptr
    // when libcurl cannot make one. Handles are kept for reuse: making one
    // costs more than the rest of a request on a kept connection.
    CURL* takeHandle();
    // Ends what `easy` held (after remove(), if it was added) and keeps it.
    void returnHandle(CURL* easy);

    // Starts the transfer at once; `done` may run before this returns.
    // False when libcurl refuses the handle; `done` is then dropped.
    bool add(CURL* easy, Done done);
    void remove(CURL* easy);

    // `url` as libcurl takes it, fragment dropped. Requests go to the same
    // few addresses over and over: the last one's form is kept.
    const QByteArray& curlUrl(const QUrl& url);

  private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        bool parked = false;  // libcurl does not watch it, and may reuse it
    };

    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* self, void*);
    static int onTimer(CURLM* multi, long timeoutMs, void* self);
    static int onClose(void* self, curl_socket_t socket);
    void watch(curl_socket_t socket, int what);
    void unwatch(curl_socket_t socket);
    void onReadable(curl_socket_t socket);
    void closing(curl_socket_t socket);
    void act(curl_socket_t socket, int bits);
    void finishDone();

    static constexpr size_t kKeptHandles = 8;

    CURLM* m_multi;
    bool m_adding = false;  // inside add()'s curl_multi_add_handle
    std::vector<CURL*> m_spareHandles;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_sockets;
    std::map<CURL*, Done> m_transfers;
    QUrl m_lastUrl;
    QByteArray m_lastCurlUrl;
};
