// A browser's own accepted-language list: every request of its page carries
// it as "Accept-Language", and a script in every frame makes
// navigator.language and navigator.languages say the same (workers keep the
// profile's list). Main thread.
#pragma once

#include <QString>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

class KivoQCefAcceptLanguage : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
  public:
    // Installs the list on `page` (owned by it); an empty list installs nothing.
    static void install(QWebEnginePage* page, const QString& list);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    KivoQCefAcceptLanguage(const QString& list, QObject* parent);
    static QWebEngineScript navigatorScript(const QString& list);

    QByteArray header_;
};
