// The recorder's command line: its twelve arguments in their fixed order
// and spelling ("--ipc=" with no value, "--thredshold=" as spelled), the
// recording file's name and folder, and the screen that shows a window.
#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

namespace recorder_command_line {

struct Values {
    QString savePath;
    int mode = 0;
    quint64 windowHandle = 0;
    QString ipcName;
    quint32 screenId = 0;
    quint16 port = 0;
    QString appVersion;
    QString deviceId;
    QString uploadFileNames;
    QString zipPath;
    QString tokenId;
    quint32 threshold = 0;
};

QStringList arguments(const Values& values);

// "<application>_yyyyMMddHHmmss.mp4", or ".flv" for any format but 0.
QString fileName(const QString& applicationName, const QDateTime& time, int format);
// `recordPath`, or "<documents>/<application>/record_files" when empty;
// created when missing (a folder that cannot be made is still answered: the
// disk check reports it).
QString saveFolder(const QString& recordPath, const QString& applicationName);

// The index of the screen sharing the largest area with `rect` (a later
// screen only when strictly larger); 0 when none does. With `scaled` the
// screens' sizes are first multiplied by their pixel ratio.
int screenIndexFromRect(const QRect& rect, bool scaled);

}  // namespace recorder_command_line
