// The local recording's settings, in one place: the recorder program (an
// absolute path, never taken from room or network data) and the waits of
// the recording. Tests shorten the waits and point the path at the fake
// recorder. Main thread.
#pragma once

#include <QString>

struct LocalRecordSettings {
    // Empty: "KivoRecord" in the application folder.
    QString recorderPath;
    int diskCheckIntervalMs = 10000;
    int startTimeoutMs = 30000;
    // A stopped recorder that has not exited by then is ended.
    int stopTimeoutMs = 15000;
    // Where the process file system is read.
    QString procRoot = QStringLiteral("/proc");

    // The recorder to start: the absolute path, or "" (nothing can start)
    // for a relative one.
    QString resolvedRecorderPath() const;
};

namespace local_record_settings {

LocalRecordSettings& current();

}  // namespace local_record_settings
