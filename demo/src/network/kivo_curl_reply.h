// One HTTP request and its answer, as a QNetworkReply, carried by libcurl on
// the manager's KivoCurlMulti: libcurl keeps the connections, frames the
// request and the answer (lengths, chunked coding, interim answers), sends
// a small request's head and body in one write with Nagle's algorithm off,
// and checks the server's certificate against the request's authorities
// and its host name.
//
// Finishes as Qt's own replies do: the status and reason attributes, the
// header fields, the body to read, and for an HTTP error status or a
// network failure error() with its text. abort() ends it at once.
// Main thread.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

class KivoCurlMulti;

class KivoCurlReply : public QNetworkReply {
    Q_OBJECT

  public:
    KivoCurlReply(QNetworkAccessManager::Operation operation,
                  const QByteArray& method,
                  const QNetworkRequest& request,
                  const QByteArray& body,
                  KivoCurlMulti* multi,
                  QObject* parent);
    ~KivoCurlReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    void setUp(const QByteArray& method, const QNetworkRequest& request);
    // Tells `result` on the next loop turn, when the caller has connected.
    void tellLater(CURLcode result);
    void onDone(CURLcode result);
    void complete();
    void setAnswerFields();
    void fail(NetworkError code, const QString& text);
    void releaseTransfer();

    QPointer<KivoCurlMulti> m_multi;
    CURL* m_easy;
    curl_slist* m_fields = nullptr;
    QByteArray m_body;  // libcurl reads it while sending
    bool m_constructing = false;
    int m_tellTimer = 0;  // of tellLater()
    CURLcode m_toldResult = CURLE_OK;
    int m_status = 0;
    QByteArray m_reason;
    QByteArray m_answerHead;  // the last answer's field lines
    QByteArray m_content;
    qint64 m_readOffset = 0;
    char m_errorText[CURL_ERROR_SIZE] = {};
};
