/*
 * Appends each line through a file opened and closed within the call, so no text stays buffered in
 * the process between events.
 */
#include "recorder_report.h"

#include <QFile>
#include <QTextStream>

namespace fake_recorder {

void report(const QString& line) {
    const QString path = qEnvironmentVariable("KIVO_FAKE_RECORDER_REPORT");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&file) << line << '\n';
}

}  // namespace fake_recorder
