// The state of the analytics wrapper.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

class AnalyticsWorkThread;
class KivoAnalytics;

class KivoAnalyticsPrivate : public QObject {
    Q_OBJECT
  public:
    explicit KivoAnalyticsPrivate(KivoAnalytics* q);
    ~KivoAnalyticsPrivate() override;

    // Deletes the flush threads that have ended.
    void pruneFinished();

    bool enabled = true;
    QList<AnalyticsWorkThread*> threads;
    QMap<QString, QVariant> common;
    int waitMs;
    KivoAnalytics* q_ptr;
};
