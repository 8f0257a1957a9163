// The feedback window: the feedback service's page in a browser view, with
// the client's platform, versions, device and a fresh log file name in its
// address. The page reaches this object as "feedback" (only while it is on
// the feedback origin) to ask for a log upload and to close the window.
// Deletes itself when closed. GUI thread.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class KivoQCefOsrView;

namespace kivo_halla_demo {
class KivoSpinner;
}

class KivoSettingFeedbackView : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kLoadTimeoutMs = 15000;

    explicit KivoSettingFeedbackView(QWidget* parent = nullptr);
    ~KivoSettingFeedbackView() override;

    void setAppName(const QString& name) { m_appName = name; }
    void setAppVersion(const QString& version) { m_appVersion = version; }
    void setUID(const QString& uid) { m_uid = uid; }
    void setSystemVersion(const QString& version) { m_systemVersion = version; }
    void setSDKVersion(const QString& version) { m_sdkVersion = version; }
    void setDeviceID(const QString& deviceId) { m_deviceId = deviceId; }
    // A page that never finishes loading stops the spinner after this long.
    void setLoadTimeout(int ms) { m_loadTimeout.setInterval(ms); }

    // A new log file name and address; loads the page and shows the window.
    void load();
    void startLoading();
    void stopLoading();
    // Lets the page ask for an upload again.
    void uploadFinished() { m_uploading = false; }

    // <yyyyMMddHHmmss>_<platform name>_<app>_<version>_<user ID or device ID>
    QString logFileName() const { return m_logFileName; }
    QUrl pageUrl() const { return m_pageUrl; }
    bool isLoading() const;
    KivoQCefOsrView* browserView() const { return m_view; }
    QString buildLogFileName(const QDateTime& now) const;
    QUrl buildPageUrl() const;

  public slots:
    // From the page. Ignored while an upload asked for runs.
    void uploadLog();
    void callback(int result);

  signals:
    void uploadLogRequest(QString fileName);

  private:
    QString m_appName = QStringLiteral("halla");
    QString m_appVersion = QStringLiteral("1.0.0");
    QString m_uid;
    QString m_systemVersion = QStringLiteral("default_system_version");
    QString m_sdkVersion = QStringLiteral("default_sdk_version");
    QString m_deviceId = QStringLiteral("default_device_id");
    QString m_logFileName;
    QUrl m_pageUrl;
    QPointer<kivo_halla_demo::KivoSpinner> m_spinner;
    KivoQCefOsrView* m_view;
    QTimer m_loadTimeout;
    bool m_uploading = false;
};
