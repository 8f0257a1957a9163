/*
 * Presents one libcurl transfer as a QNetworkReply. The constructor borrows a handle from the
 * multi, sets it up and adds it; onHeader() and onBody() then gather the answer, and the multi
 * reports the end once to onDone(). That leads to complete(), which publishes status, fields and
 * body together, or to fail(), which abort() shares. No data is announced before the answer is
 * whole. libcurl keeps pointers to the body, the field list and the error buffer, so these members
 * must stay in place until releaseTransfer() gives the handle back.
 */
#include "network/kivo_curl_reply.h"

#include <cstring>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimerEvent>

#include "network/kivo_curl_multi.h"

namespace {

// The reply's error for an HTTP status, as Qt's own replies give it.
QNetworkReply::NetworkError statusError(int status) {
    switch (status) {
        case 401:
            return QNetworkReply::AuthenticationRequiredError;
        case 403:
            return QNetworkReply::ContentAccessDenied;
        case 404:
            return QNetworkReply::ContentNotFoundError;
        case 405:
            return QNetworkReply::ContentOperationNotPermittedError;
        case 407:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        case 409:
            return QNetworkReply::ContentConflictError;
        case 410:
            return QNetworkReply::ContentGoneError;
        case 400:
        case 418:
            return QNetworkReply::ProtocolInvalidOperationError;
        case 500:
            return QNetworkReply::InternalServerError;
        case 501:
            return QNetworkReply::OperationNotImplementedError;
        case 503:
            return QNetworkReply::ServiceUnavailableError;
        default:
            // Codes without a case go by their class: 502 gives UnknownServerError, 422 gives
            // UnknownContentError, and a 204 or a redirect not followed gives NoError.
            if (status >= 500)
                return QNetworkReply::UnknownServerError;
            return status >= 400 ? QNetworkReply::UnknownContentError : QNetworkReply::NoError;
    }
}

// The reply's error for a transfer libcurl could not complete.
QNetworkReply::NetworkError transferError(CURLcode result) {
    // Call this for failures only: CURLE_OK would fall to the default and become an error, so
    // onDone() deals with it first.
    switch (result) {
        case CURLE_COULDNT_CONNECT:
            return QNetworkReply::ConnectionRefusedError;
        case CURLE_COULDNT_RESOLVE_HOST:
            return QNetworkReply::HostNotFoundError;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QNetworkReply::ProxyNotFoundError;
        case CURLE_OPERATION_TIMEDOUT:
            return QNetworkReply::TimeoutError;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return QNetworkReply::RemoteHostClosedError;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return QNetworkReply::ProtocolFailure;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return QNetworkReply::SslHandshakeFailedError;
        case CURLE_TOO_MANY_REDIRECTS:
            return QNetworkReply::TooManyRedirectsError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Moves both of the caller's pointers inwards; text made of blanks alone ends with begin equal to
// end.
void trimBlanks(const char*& begin, const char*& end) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
}

// The text in [begin, end) without the blanks around it.
QByteArray trimmed(const char* begin, const char* end) {
    trimBlanks(begin, end);
    return QByteArray(begin, int(end - begin));
}

// The status code in [begin, end), blanks around it allowed; 0 unless it is
// all digits.
int statusCode(const char* begin, const char* end) {
    trimBlanks(begin, end);
    // Nine digits at most keep the sum within an int: 999999999 still fits, while ten digits might
    // not.
    if (begin == end || end - begin > 9)
        return 0;
    int status = 0;
    for (; begin < end; ++begin) {
        if (*begin < '0' || *begin > '9')
            return 0;
        // "404" builds up as 4, 40, 404.
        status = status * 10 + (*begin - '0');
    }
    return status;
}

bool followsRedirects(const QNetworkRequest& request) {
    const QVariant policy = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    // A request that sets no policy is not redirected: the caller then gets the 3xx answer itself.
    return policy.isValid() && policy.toInt() != QNetworkRequest::ManualRedirectPolicy;
}

// The request's authorities, as libcurl reads a bundle.
QByteArray authorities(const QNetworkRequest& request) {
    QByteArray bundle;
    for (const QSslCertificate& certificate : request.sslConfiguration().caCertificates())
        bundle += certificate.toPem();
    return bundle;
}

}  // namespace

KivoCurlReply::KivoCurlReply(QNetworkAccessManager::Operation operation,
                             const QByteArray& method,
                             const QNetworkRequest& request,
                             const QByteArray& body,
                             KivoCurlMulti* multi,
                             QObject* parent)
    : QNetworkReply(parent),
      m_multi(multi),
      m_easy(multi ? multi->takeHandle() : nullptr),
      m_body(body) {
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered, since m_content already holds the body: reads go straight to readData() without
    // a second copy in QIODevice.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_easy) {
        setUp(method, request);
        // An end met at once (under load, the answer is often in before
        // libcurl looks) is told once the caller can have connected: on a
        // zero timer, which the next loop turn runs without the wake-up
        // write and read a posted call costs.
        auto done = [this](CURLcode result) {
            if (m_constructing)
                tellLater(result);
            else
                onDone(result);
        };
        // add() may run the callback before it returns, while the caller has no object to connect
        // to yet; this flag sends such an end to tellLater(). Later ends go directly to onDone().
        // The captured pointer stays valid because the destructor takes an unfinished transfer
        // back from the multi.
        m_constructing = true;
        const bool started = m_multi->add(m_easy, done);
        m_constructing = false;
        if (started)
            return;
    }
    // Told once the caller, who gets this object back, can have connected.
    tellLater(CURLE_FAILED_INIT);
}

KivoCurlReply::~KivoCurlReply() {
    releaseTransfer();
}

void KivoCurlReply::tellLater(CURLcode result) {
    // The result waits here until the timer fires; a nonzero m_tellTimer marks an end not told
    // yet.
    m_toldResult = result;
    m_tellTimer = startTimer(0, Qt::PreciseTimer);
}

void KivoCurlReply::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_tellTimer) {
        QNetworkReply::timerEvent(event);
        return;
    }
    killTimer(m_tellTimer);
    // Cleared before the end is told, so that fail() does not take it for an end still waiting.
    m_tellTimer = 0;
    onDone(m_toldResult);
}

void KivoCurlReply::setUp(const QByteArray& method, const QNetworkRequest& request) {
    // libcurl copies the URL, so the multi may overwrite its cached form for the next request.
    curl_easy_setopt(m_easy, CURLOPT_URL, m_multi->curlUrl(request.url()).constData());
    // Keeps libcurl from using signals for its time-outs, which would not suit a process with
    // several threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &KivoCurlReply::onHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &KivoCurlReply::onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, followsRedirects(request) ? 1L : 0L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to name the host asked for, beyond the chain check above.
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        const QByteArray bundle = authorities(request);
        // With no authorities in the request's configuration, libcurl keeps its own default ones.
        // The blob is copied because the bundle ends with this block.
        if (!bundle.isEmpty()) {
            curl_blob blob{const_cast<char*>(bundle.constData()), size_t(bundle.size()),
                           CURL_BLOB_COPY};
            curl_easy_setopt(m_easy, CURLOPT_CAINFO_BLOB, &blob);
        }
    }

    // HEAD needs its own option: given only as a custom method name, libcurl would wait for a body
    // that never comes.
    if (method == "HEAD") {
        curl_easy_setopt(m_easy, CURLOPT_NOBODY, 1L);
    } else if (method != "GET" || !m_body.isEmpty()) {
        // Setting POSTFIELDS makes the request a POST, so other methods put their name over it. A
        // DELETE without body sets the name alone, a PUT without body still sends a length of 0,
        // and a plain GET needs neither.
        if (method != "POST")
            curl_easy_setopt(m_easy, CURLOPT_CUSTOMREQUEST, method.constData());
        if (method == "POST" || method == "PUT" || !m_body.isEmpty()) {
            // The explicit size lets the body hold zero bytes. The data is not copied, so m_body
            // must not change during the transfer.
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_body.size()));
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.constData());
        }
    }

    // The request's own fields, and none that libcurl would add by itself.
    bool asksAccept = false;
    bool asksExpect = false;
    QByteArray field;
    for (const QByteArray& name : request.rawHeaderList()) {
        // libcurl writes these two itself, from the body's size and the URL; passing them on could
        // contradict what is really sent.
        if (qstricmp(name.constData(), "Content-Length") == 0 ||
            qstricmp(name.constData(), "Host") == 0)
            continue;
        asksAccept = asksAccept || qstricmp(name.constData(), "Accept") == 0;
        asksExpect = asksExpect || qstricmp(name.constData(), "Expect") == 0;
        field = name;
        field += ": ";
        field += request.rawHeader(name);
        m_fields = curl_slist_append(m_fields, field.constData());
    }
    // A name with nothing after the colon tells libcurl to leave out its own field. For Expect
    // this also avoids the wait for an interim 100 answer before a larger body is sent.
    if (!asksAccept)
        m_fields = curl_slist_append(m_fields, "Accept:");
    if (!asksExpect)
        m_fields = curl_slist_append(m_fields, "Expect:");
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_fields);
}

// libcurl calls this once per head line, with text that has no terminating zero, so every search
// below is bounded by the length.
size_t KivoCurlReply::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* reply = static_cast<KivoCurlReply*>(self);
    const size_t length = size * count;
    if (length >= 5 && memcmp(data, "HTTP/", 5) == 0) {
        // Each answer's head, interim ones included, starts afresh.
        // Read in place: this line stands between an answer and the next
        // request a callback sends.
        const char* const end = data + length;
        const char* const statusAt = static_cast<const char*>(memchr(data, ' ', length));
        const char* const reasonAt =
            statusAt ? static_cast<const char*>(memchr(statusAt + 1, ' ', size_t(end - statusAt - 1)))
                     : nullptr;
        // "HTTP/1.1 404 Not Found" gives 404 and "Not Found". Without a second blank the code runs
        // to the line's end, where trimming drops the line break, and the reason stays empty.
        reply->m_status = statusAt ? statusCode(statusAt + 1, reasonAt ? reasonAt : end) : 0;
        reply->m_reason = reasonAt ? trimmed(reasonAt + 1, end) : QByteArray();
        reply->m_answerHead.clear();
    } else {
        // Kept whole and split once the answer is complete.
        reply->m_answerHead.append(data, int(length));
    }
    return size * count;
}

size_t KivoCurlReply::onBody(char* data, size_t size, size_t count, void* self) {
    static_cast<KivoCurlReply*>(self)->m_content.append(data, int(size * count));
    // Any other count than the one received would make libcurl end the transfer with a write
    // error.
    return size * count;
}

void KivoCurlReply::onDone(CURLcode result) {
    if (result == CURLE_OK) {
        complete();
        return;
    }
    // Also the code the constructor passes when it got no handle or the multi refused it.
    if (result == CURLE_FAILED_INIT) {
        fail(UnknownNetworkError, tr("Error creating the request"));
        return;
    }
    QString text;
    switch (transferError(result)) {
        case ConnectionRefusedError:
            text = tr("Connection refused");
            break;
        case RemoteHostClosedError:
            text = tr("Connection closed");
            break;
        case ProtocolFailure:
            text = tr("Error reading the server's answer");
            break;
        case HostNotFoundError:
            text = tr("Host %1 not found").arg(url().host());
            break;
        default:
            // libcurl's detailed text is preferred; the buffer is empty when it had none to give,
            // and the code's general text serves instead.
            text = QString::fromUtf8(m_errorText[0] ? m_errorText : curl_easy_strerror(result));
            break;
    }
    fail(transferError(result), text);
}

void KivoCurlReply::complete() {
    // libcurl has let go of the transfer, and its connection stays with the
    // multi for the next request; the handle goes back with this reply.
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromUtf8(m_reason));
    setAnswerFields();
    m_readOffset = 0;
    const NetworkError code = statusError(m_status);
    // An HTTP error still carries its body and fields to the caller, unlike fail(), which drops
    // what had arrived.
    if (code != NoError) {
        setError(code, tr("Error transferring %1 - server replied: %2")
                           .arg(url().toString(), QString::fromUtf8(m_reason)));
    }
    // Set before the signals, so that abort() called from a handler does nothing. Handlers should
    // use deleteLater(), since the steps after each signal still read this object's members.
    setFinished(true);
    emit metaDataChanged();
    emit downloadProgress(m_content.size(), m_content.size());
    if (code != NoError)
        emit errorOccurred(code);
    if (!m_content.isEmpty())
        emit readyRead();
    emit finished();
}

void KivoCurlReply::setAnswerFields() {
    const char* const end = m_answerHead.constData() + m_answerHead.size();
    for (const char* line = m_answerHead.constData(); line < end;) {
        const char* lineEnd = static_cast<const char*>(memchr(line, '\n', size_t(end - line)));
        lineEnd = lineEnd ? lineEnd : end;
        // Only the first colon splits, so a Location value keeps those of its URL. The blank line
        // that closes the head has no colon and is passed over.
        const char* colon = static_cast<const char*>(memchr(line, ':', size_t(lineEnd - line)));
        const QByteArray name = colon ? trimmed(line, colon) : QByteArray();
        if (!name.isEmpty()) {
            const QByteArray value = trimmed(colon + 1, lineEnd);
            const QByteArray earlier = rawHeader(name);
            // As Qt's own replies join them: cookies one a line, since a
            // cookie's own text may hold a comma.
            const char* const joint =
                qstricmp(name.constData(), "Set-Cookie") == 0 ? "\n" : ", ";
            // Two Via fields "a" and "b" become "a, b"; an earlier empty value is simply replaced.
            setRawHeader(name, earlier.isEmpty() ? value : earlier + joint + value);
        }
        line = lineEnd + 1;
    }
}

void KivoCurlReply::fail(NetworkError code, const QString& text) {
    // An abort before an end met at once was told: that end is not told.
    if (m_tellTimer) {
        killTimer(m_tellTimer);
        m_tellTimer = 0;
    }
    // Comes before the signals: once the multi has let go of the transfer, no callback can follow
    // the end told here.
    releaseTransfer();
    m_content.clear();
    setError(code, text);
    setFinished(true);
    emit errorOccurred(code);
    emit finished();
}

void KivoCurlReply::abort() {
    if (isFinished())
        return;
    fail(OperationCanceledError, tr("Operation canceled"));
}

void KivoCurlReply::releaseTransfer() {
    if (!m_easy)
        return;
    if (m_multi) {
        m_multi->remove(m_easy);
        // The handle still points to the field list, so it is reset or freed before the list is.
        // The null handle then makes a second call, as from the destructor after fail(), do
        // nothing.
        m_multi->returnHandle(m_easy);
    } else {
        curl_easy_cleanup(m_easy);
    }
    m_easy = nullptr;
    curl_slist_free_all(m_fields);
    m_fields = nullptr;
}

qint64 KivoCurlReply::bytesAvailable() const {
    // The base class's share must be added, as it counts what QIODevice itself holds.
    return m_content.size() - m_readOffset + QIODevice::bytesAvailable();
}

qint64 KivoCurlReply::readData(char* data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, m_content.size() - m_readOffset);
    // -1 marks the end of the data, 0 that more may come. With 10 bytes and 6 already read, a
    // request for 8 gets 4, and the next one gets -1 once the reply is finished.
    if (count <= 0)
        return isFinished() ? -1 : 0;
    memcpy(data, m_content.constData() + m_readOffset, static_cast<size_t>(count));
    m_readOffset += count;
    return count;
}
