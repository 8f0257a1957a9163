// Times named operations of the library for reporting: a name per report
// key, the start of an operation under a key and, later, its end; a record
// can be written as JSON with its code, message, name and elapsed time.
//
// Owned by the core service; main thread only (a result from another thread
// would only be posted here).
#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class KivoClientReportPrivate;

class KivoClientReport : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoClientReport)

  public:
    enum ReportKey : quint32 {
        kRoomEnterWithToken = 0,
    };

    // One operation.
    struct ReportParam {
        QString operate;
        int code = 0;
        QString message;
        QDateTime startTime;
        QDateTime endTime;
        QString callText;
        QString finishText;

        // {"code","cost_time","message","operate"}, compact; the cost is the
        // milliseconds from start to end, 0 when either was never set.
        QString toJson() const;
    };

    KivoClientReport();
    ~KivoClientReport() override;

    void initialize() {}
    void uninitialize();
    void registerReportFunction(ReportKey key, const QString& name);
    void functionCalled(ReportKey key, QString text);
    // True when an operation is open under the key; it reports nothing here.
    bool functionFinished(ReportKey key,
                          int code,
                          QString finishText,
                          QString message,
                          std::function<void(bool)> callback);
    // The open record of a key (a default record when none).
    ReportParam openRecord(ReportKey key) const;
    QString reportName(ReportKey key) const;

  private:
    QScopedPointer<KivoClientReportPrivate> d_ptr;
};
