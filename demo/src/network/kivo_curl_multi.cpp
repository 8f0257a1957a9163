#include "network/kivo_curl_multi.h"

#include <unistd.h>

#include <QSocketNotifier>

KivoCurlMulti::KivoCurlMulti(QObject* parent) : QObject(parent), m_multi(curl_multi_init()) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &KivoCurlMulti::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &KivoCurlMulti::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

KivoCurlMulti::~KivoCurlMulti() {
    for (auto& transfer : m_transfers)
        curl_multi_remove_handle(m_multi, transfer.first);
    m_transfers.clear();
    curl_multi_cleanup(m_multi);  // closes the kept connections
    for (CURL* easy : m_spareHandles)
        curl_easy_cleanup(easy);
    for (auto& entry : m_sockets) {
        delete entry.second.read;
        delete entry.second.write;
    }
}

CURL* KivoCurlMulti::takeHandle() {
    if (m_spareHandles.empty())
        return curl_easy_init();
    CURL* easy = m_spareHandles.back();
    m_spareHandles.pop_back();
    return easy;
}

void KivoCurlMulti::returnHandle(CURL* easy) {
    if (m_spareHandles.size() >= kKeptHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    curl_easy_reset(easy);
    m_spareHandles.push_back(easy);
}

bool KivoCurlMulti::add(CURL* easy, Done done) {
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &KivoCurlMulti::onClose);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    // libcurl asks to be run at once for a new transfer: that is done here
    // rather than on a timer a loop turn later, so the request leaves
    // before this returns.
    m_adding = true;
    const CURLMcode added = curl_multi_add_handle(m_multi, easy);
    m_adding = false;
    if (added != CURLM_OK)
        return false;
    m_transfers[easy] = std::move(done);
    act(CURL_SOCKET_TIMEOUT, 0);
    return true;
}

void KivoCurlMulti::remove(CURL* easy) {
    if (m_transfers.erase(easy) > 0)
        curl_multi_remove_handle(m_multi, easy);
}

const QByteArray& KivoCurlMulti::curlUrl(const QUrl& url) {
    if (m_lastCurlUrl.isEmpty() || url != m_lastUrl) {
        m_lastUrl = url;
        m_lastCurlUrl = url.toEncoded(QUrl::RemoveFragment);
    }
    return m_lastCurlUrl;
}

int KivoCurlMulti::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    auto* multi = static_cast<KivoCurlMulti*>(self);
    if (what == CURL_POLL_REMOVE)
        multi->unwatch(socket);
    else
        multi->watch(socket, what);
    return 0;
}

int KivoCurlMulti::onClose(void* self, curl_socket_t socket) {
    static_cast<KivoCurlMulti*>(self)->closing(socket);
    return ::close(socket);
}

int KivoCurlMulti::onTimer(CURLM*, long timeoutMs, void* self) {
    auto* multi = static_cast<KivoCurlMulti*>(self);
    // Never from inside libcurl: a wish for "now" waits for the next turn,
    // but for a transfer being added, which add() runs at once.
    if (timeoutMs < 0 || (timeoutMs == 0 && multi->m_adding))
        multi->m_timer.stop();
    else
        multi->m_timer.start(static_cast<int>(timeoutMs));
    return 0;
}

void KivoCurlMulti::watch(curl_socket_t socket, int what) {
    Watch& watch = m_sockets[socket];
    if (!watch.read) {
        watch.read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(watch.read, &QSocketNotifier::activated, this,
                [this, socket] { onReadable(socket); });
        watch.write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(watch.write, &QSocketNotifier::activated, this,
                [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    watch.parked = false;
    watch.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void KivoCurlMulti::unwatch(curl_socket_t socket) {
    const auto found = m_sockets.find(socket);
    if (found == m_sockets.end())
        return;
    // A kept connection is let go of after each request and watched again
    // with the next: its read notifier stays on meanwhile (turning it off
    // and on wakes the loop twice a request) and goes off the first time it
    // fires unwatched, so a server closing the idle connection wakes the
    // loop once.
    found->second.parked = true;
    found->second.write->setEnabled(false);
}

void KivoCurlMulti::onReadable(curl_socket_t socket) {
    Watch& watch = m_sockets[socket];
    if (watch.parked) {
        watch.read->setEnabled(false);
        return;
    }
    act(socket, CURL_CSELECT_IN);
}

void KivoCurlMulti::closing(curl_socket_t socket) {
    const auto found = m_sockets.find(socket);
    if (found == m_sockets.end())
        return;
    // The descriptor may come back for another socket, which enables them
    // again; a closed one must leave the loop.
    found->second.parked = false;
    found->second.read->setEnabled(false);
    found->second.write->setEnabled(false);
}

void KivoCurlMulti::act(curl_socket_t socket, int bits) {
    int running = 0;
    curl_multi_socket_action(m_multi, socket, bits, &running);
    finishDone();
}

void KivoCurlMulti::finishDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(m_multi, easy);
        const auto found = m_transfers.find(easy);
        if (found == m_transfers.end())
            continue;
        // The callback may end this transfer's owner, and add others.
        Done done = std::move(found->second);
        m_transfers.erase(found);
        done(result);
    }
}
