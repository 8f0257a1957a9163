/*
 * Builds what a recorder start needs as plain values: the argument list, the file name, the folder
 * and the screen index. The functions do not call one another, so the caller joins folder and name
 * and fills in Values first. Only saveFolder touches the disk.
 */
#include "managers/in_room/logic/record/local/recorder_command_line.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/desktop/screen_info.h"

namespace recorder_command_line {

// Each entry is one whole argument with no quoting added, so a path with spaces stays in one piece
// as long as the list is passed on as a list.
QStringList arguments(const Values& values) {
    return {
        QDir::toNativeSeparators(QStringLiteral("--savepath=%1").arg(values.savePath)),
        QStringLiteral("--mode=") + QString::number(values.mode),
        QStringLiteral("--wndhandle=") + QString::number(values.windowHandle),
        QStringLiteral("--ipc=") + values.ipcName,
        QStringLiteral("--screenid=") + QString::number(values.screenId),
        QStringLiteral("--port=") + QString::number(values.port),
        QStringLiteral("--appversion=") + values.appVersion,
        QStringLiteral("--deviceid=") + values.deviceId,
        QStringLiteral("--uploadfilename=") + values.uploadFileNames,
        QStringLiteral("--zippath=") + values.zipPath,
        QStringLiteral("--tokenid=") + values.tokenId,
        QStringLiteral("--thredshold=") + QString::number(values.threshold),
    };
}

QString fileName(const QString& applicationName, const QDateTime& time, int format) {
    return applicationName + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMddHHmmss")) +
           (format != 0 ? QStringLiteral(".flv") : QStringLiteral(".mp4"));
}

QString saveFolder(const QString& recordPath, const QString& applicationName) {
    QString folder = recordPath;
    if (folder.isEmpty()) {
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                     .absolutePath() +
                 QDir::separator() + applicationName + QDir::separator() +
                 QStringLiteral("record_files");
    }
    // Also creates missing parent folders, and does nothing to a folder that exists.
    QDir().mkpath(folder);
    return folder;
}

int screenIndexFromRect(const QRect& rect, bool scaled) {
    const QList<ScreenDescription> screens = ScreenInfo::screens();
    int best = 0;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        QRect geometry = screens[i].geometry;
        if (scaled) {
            // Only the size grows; the top left corner stays. A 1920x1080 screen at (1920, 0) with
            // ratio 1.5 becomes 2880x1620, still at (1920, 0).
            geometry.setSize(QSize(int(geometry.width() * screens[i].devicePixelRatio),
                                   int(geometry.height() * screens[i].devicePixelRatio)));
        }
        const QRect common = geometry.intersected(rect);
        // The cast comes before the multiplication, so the product is 64-bit. A screen apart from
        // the rectangle gives an empty intersection with area 0, which never beats bestArea.
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

}  // namespace recorder_command_line
