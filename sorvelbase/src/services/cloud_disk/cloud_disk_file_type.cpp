// ITCloudDiskService::detectFileType: the cloud disk's file type bits of a
// local file, by its MIME type.
#include <QMimeDatabase>
#include <QMimeType>

#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"

int ITCloudDiskService::detectFileType(const QString& localPath) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(localPath);
    const QString name = type.name();
    struct Exact {
        const char* names[2];
        int bits;
    };
    static const Exact exact[] = {
        {{"application/vnd.ms-powerpoint",
          "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
         1},
        {{"application/msword",
          "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
         2},
        {{"application/vnd.ms-excel",
          "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
         4},
        {{"application/pdf", nullptr}, 8},
    };
    for (const Exact& entry : exact) {
        for (const char* candidate : entry.names) {
            if (candidate != nullptr && name == QLatin1String(candidate))
                return entry.bits;
        }
    }
    if (name.startsWith(QLatin1String("image/")))
        return 16;
    // HTML inherits plain text, so it is 32 too; the 64 of "text/html" is
    // reached only where the MIME data says otherwise.
    if (type.inherits(QStringLiteral("text/plain")))
        return 32;
    if (name == QLatin1String("text/html"))
        return 64;
    if (name.startsWith(QLatin1String("audio/")))
        return 1024;
    if (name.startsWith(QLatin1String("video/")))
        return 2048;
    return 0;
}
