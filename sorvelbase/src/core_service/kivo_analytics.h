// Wraps the analytics SDK: initialises it, records events with typed and
// common properties, binds a user, sets profile properties and flushes on
// worker threads. Every SDK call is skipped while the wrapper is disabled.
//
// Owned by the core service; main thread, except each flush, which runs on a
// thread of its own. Finished flush threads are deleted; at shutdown each
// running one is waited for at most 5 s, and one still running then is left
// to end by itself and the SDK is not shut down under it.
#pragma once

#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVector>

class KivoAnalyticsPrivate;

struct PropertieData {
    QString key;
    // "number", "bool", "datetime", "list"; anything else is sent as text.
    QString kind;
    QVariant value;
};

class AnalyticsWorkThread : public QThread {
    Q_OBJECT
  public:
    // `owner` is not made the thread's parent.
    explicit AnalyticsWorkThread(QObject* owner);

  protected:
    void run() override;
};

class KivoAnalytics : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoAnalytics)

  public:
    static constexpr int kFlushWaitMs = 5000;

    KivoAnalytics();
    ~KivoAnalytics() override;

    void initialize();
    void init(const QString& statFile, const QString& distinctId, bool flag);
    bool isSensorEnabled() const;
    void enableSensor(bool enable);

    void trackEvent(const QString& name, QVector<PropertieData>& properties);
    void trackEvent(const QString& name);
    void trackEvent(const QString& name, const QString& key, QString value);
    void trackEvent(const QString& name, const QString& key, bool value);
    void trackEvent(const QString& name, QMap<QString, QVariant>& properties);
    void bindUserId(const QString& userId);
    void registerUser(QMap<QString, QVariant>& properties);

    // Below 1: everything; else that many records.
    void flush(int count);
    void uninitialize();
    // True when every flush thread ended within the wait.
    bool waitAllFinish();
    int flushThreadCount() const;
    // Tests: the wait for each flush thread at shutdown.
    void setFlushWaitMs(int milliseconds);

    QMap<QString, QVariant> commonProperties() const;
    void setCommonProperties(QMap<QString, QVariant> properties);
    void addCommonProperties(QString key, QString value);

    // The local member's role: "host", "admin", "assistant" or "attendee".
    QString roleStr() const;

  private:
    QScopedPointer<KivoAnalyticsPrivate> d_ptr;
};
