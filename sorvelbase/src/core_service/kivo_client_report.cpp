/*
 * Keeps a name and a start record per report key and writes records as JSON. A starting operation
 * copies its registered name into the record, so names must be registered first. Results take a
 * separate path: the static callback emits a signal, and the queued slot matches the sequence
 * number to a stored callback.
 */
#include "core_service/kivo_client_report.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "common/log/preformatted_line.h"
#include "core_service/kivo_client_report_p.h"

namespace {

constexpr char kTag[] = "Entry";

}  // namespace

QString KivoClientReport::ReportParam::toJson() const {
    // Signed milliseconds by the wall clock: 10:00:00.000 to 10:00:01.250 gives 1250, and a clock
    // set back in between gives a negative cost.
    const qint64 cost =
        startTime.isValid() && endTime.isValid() ? startTime.msecsTo(endTime) : 0;
    QJsonObject object;
    object.insert(QStringLiteral("code"), code);
    object.insert(QStringLiteral("cost_time"), cost);
    object.insert(QStringLiteral("message"), message);
    object.insert(QStringLiteral("operate"), operate);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

KivoClientReportPrivate::KivoClientReportPrivate(KivoClientReport* q) : QObject(q), q_ptr(q) {
    // Queued, so the slot runs from the event loop of this object's thread even when the signal is
    // emitted on another one.
    connect(this, &KivoClientReportPrivate::accountEvent, this,
            &KivoClientReportPrivate::onReportEvent, Qt::QueuedConnection);
    connectCallback();
}

KivoClientReportPrivate::~KivoClientReportPrivate() {
    HALLA_LINE(kTag, "~destruct account manager private");
    disconnect(this, &KivoClientReportPrivate::accountEvent, this,
               &KivoClientReportPrivate::onReportEvent);
    disconnectCallback();
}

// The data-centre library offers no report callback to register.
void KivoClientReportPrivate::connectCallback() {
    HALLA_LINE(kTag, "entry");
}

void KivoClientReportPrivate::disconnectCallback() {
    HALLA_LINE(kTag, "entry");
}

void KivoClientReportPrivate::corvane_base_client_report_callback(unsigned int seq,
                                                                 int code,
                                                                 void* context) {
    if (context == nullptr)
        return;
    // The context is used as a raw pointer, so it must be a live KivoClientReportPrivate.
    emit static_cast<KivoClientReportPrivate*>(context)->accountEvent(seq, code, 0, QVariant());
}

void KivoClientReportPrivate::onReportEvent(unsigned int seq, int code, int key, const QVariant&) {
    HALLA_LINE(kTag, "seq:%d, code:%d, key:%d", static_cast<int>(seq), code, key);
    if (key != 0)
        return;
    const auto found = callbacks.find(seq);
    if (found == callbacks.end())
        return;
    // Copied out and erased before the call, so the callback may change the map, and a repeated
    // result for the same number finds nothing.
    const std::function<void(bool)> callback = found.value();
    callbacks.erase(found);
    if (callback)
        callback(code != 0);
}

KivoClientReport::KivoClientReport() : d_ptr(new KivoClientReportPrivate(this)) {}

KivoClientReport::~KivoClientReport() = default;

void KivoClientReport::uninitialize() {
    Q_D(KivoClientReport);
    HALLA_LINE(kTag, "entry");
    d->disconnectCallback();
}

void KivoClientReport::registerReportFunction(ReportKey key, const QString& name) {
    d_func()->names.insert(key, name);
}

void KivoClientReport::functionCalled(ReportKey key, QString text) {
    Q_D(KivoClientReport);
    ReportParam record;
    // An unregistered key gets an empty name, and operator[] also adds that empty entry to the
    // map.
    record.operate = d->names[key];
    record.callText = text;
    record.startTime = QDateTime::currentDateTime();
    // Replaces a record already held under the key, so a second call restarts the timing.
    d->records.insert(key, record);
}

bool KivoClientReport::functionFinished(ReportKey key,
                                        int,
                                        QString,
                                        QString,
                                        std::function<void(bool)>) {
    return d_func()->records.contains(key);
}

KivoClientReport::ReportParam KivoClientReport::openRecord(ReportKey key) const {
    return d_func()->records.value(key);
}

QString KivoClientReport::reportName(ReportKey key) const {
    return d_func()->names.value(key);
}
