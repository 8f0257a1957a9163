// The state of the client report and the data-centre result path.
#pragma once

#include <functional>

#include <QMap>
#include <QObject>
#include <QVariant>

#include "core_service/kivo_client_report.h"

class KivoClientReportPrivate : public QObject {
    Q_OBJECT

  public:
    explicit KivoClientReportPrivate(KivoClientReport* q);
    ~KivoClientReportPrivate() override;

    void connectCallback();
    void disconnectCallback();
    // A report result of the data-centre library (any thread).
    static void corvane_base_client_report_callback(unsigned int seq, int code, void* context);

    QMap<KivoClientReport::ReportKey, QString> names;
    QMap<KivoClientReport::ReportKey, KivoClientReport::ReportParam> records;
    QMap<quint32, std::function<void(bool)>> callbacks;
    KivoClientReport* q_ptr;

  signals:
    void accountEvent(unsigned int seq, int code, int key, const QVariant& value);

  public slots:
    void onReportEvent(unsigned int seq, int code, int key, const QVariant& value);
};
