/*
 * Holds one process-wide settings object and works out the recorder's path from it.
 */
#include "managers/in_room/logic/record/local/local_record_settings.h"

#include <QCoreApplication>
#include <QDir>

QString LocalRecordSettings::resolvedRecorderPath() const {
    if (recorderPath.isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/KivoRecord");
    // "/opt/a/../KivoRecord" becomes "/opt/KivoRecord".
    return QDir::isAbsolutePath(recorderPath) ? QDir::cleanPath(recorderPath) : QString();
}

namespace local_record_settings {

LocalRecordSettings& current() {
    // Returned by reference, so a change made by one caller is seen by later ones.
    static LocalRecordSettings settings;
    return settings;
}

}  // namespace local_record_settings
