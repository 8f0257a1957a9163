// The demo's network manager: plain and TLS HTTP requests whose body is at
// hand go out as KivoCurlReply over libcurl, whose connections it keeps
// (see there why); anything else (other schemes, a body still being
// produced) is left to Qt's own manager. Main thread.
#pragma once

#include <QNetworkAccessManager>

class KivoCurlMulti;

class KivoHttpAccessManager : public QNetworkAccessManager {
    Q_OBJECT

  public:
    explicit KivoHttpAccessManager(QObject* parent = nullptr);

  protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

  private:
    KivoCurlMulti* m_transfers;
};
