// The page end of the process messages: one object per browser, published to
// the page through a QWebChannel together with the page script that installs
// the host's objects. Messages from the page are outside input: only known
// names with bounded argument lists pass. Main thread.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

#include "kivo_qcef_export.h"

class QWebEngineScript;

class KIVO_QCEF_API KivoQCefPageBridge : public QObject {
    Q_OBJECT
  public:
    static const char kChannelName[];      // name of this object in the channel
    static const char kRenderViewReady[];  // sent by the page script once per document
    static const int kMaxArguments = 64;
    static const int kMaxMessageBytes = 1 << 20;

    explicit KivoQCefPageBridge(QObject* parent = nullptr);

    // The script that runs in every main-frame document (the page side).
    static QWebEngineScript pageScript();

    // True when a message of this name and arguments may reach the host.
    static bool acceptFromPage(const QString& name, const QJsonArray& args);

  public slots:
    // Called by page script.
    void postMessage(const QString& name, const QJsonArray& args);

  signals:
    void messageToPage(const QString& name, const QJsonArray& args);
    void messageFromPage(const QString& name, const QJsonArray& args);
};
