// The demo's network manager: plain and TLS HTTP requests whose body is at
// hand go out as KivoHttpExchangeReply over connections it keeps (see
// there why); anything else (other schemes, a body still being produced)
// is left to Qt's own manager. Main thread.
#pragma once

#include <QNetworkAccessManager>

class KivoHttpConnectionPool;

class KivoHttpAccessManager : public QNetworkAccessManager {
    Q_OBJECT

  public:
    explicit KivoHttpAccessManager(QObject* parent = nullptr);

    KivoHttpConnectionPool* connectionPool() const { return m_pool; }

  protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

  private:
    KivoHttpConnectionPool* m_pool;
};
