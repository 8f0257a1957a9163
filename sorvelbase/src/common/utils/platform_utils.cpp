/*
 * Answers questions about the machine and finds the data folder through Qt's system classes. The
 * volume and network queries work in two steps: a Get function copies what Qt reports into plain
 * structs, and a second function filters or formats that list. The second step touches no system
 * state, so it can be run on made-up lists.
 */
#include "common/utils/platform_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QVariant>

namespace sorvel {

namespace {

constexpr char kAppDataPathProperty[] = "UserAppDataPathPropertyName";
constexpr char kDefaultAppName[] = "KivoHalla";
// Decimal megabytes, and the division drops the remainder: 1,999,999 bytes print as 1MB and
// 999,999 as 0MB.
constexpr qint64 kBytesPerMegabyte = 1000000;

}  // namespace

QString GetAppDataPath() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr) {
        // An unset property gives an empty string, which leads on to the computed path just like a
        // property set to "".
        const QString configured = app->property(kAppDataPathProperty).toString();
        if (!configured.isEmpty()) {
            return configured;
        }
    }
    // The parent by name: QDir::cdUp() stays put while the location does not
    // exist yet, which made the first call of a fresh home answer a folder
    // one level deeper than every later call.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // cleanPath drops a trailing slash first; with one, absolutePath would return the folder
    // itself instead of its parent. "/data/Org/App" gives "/data/Org".
    const QString parent = QFileInfo(QDir::cleanPath(location)).absolutePath();
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(kDefaultAppName);
    }
    const QString path = QDir::cleanPath(parent + QDir::separator() + name);
    // Creates missing parents as well and leaves an existing folder as it is, so repeated calls do
    // no harm.
    QDir().mkpath(path);
    return path;
}

QString GetSystemVersionInfo() {
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

// Keeps the order of the list and gives an empty text when no volume passes the filter.
QString FormatStorageInfo(const QList<StorageVolumeInfo>& volumes) {
    QString text;
    for (const StorageVolumeInfo& volume : volumes) {
        if (!volume.valid || !volume.ready || volume.readOnly) {
            continue;
        }
        // Each line has one placeholder and one arg call, so a "%1" inside a volume's name or path
        // is printed as it stands.
        text += QStringLiteral("   %1\n").arg(volume.rootPath);
        text += QStringLiteral("       name:%1\n").arg(volume.name);
        text += QStringLiteral("       displayName:%1\n").arg(volume.displayName);
        text += QStringLiteral("       fileSystemType:%1\n").arg(volume.fileSystemType);
        text += QStringLiteral("       size:%1MB\n").arg(volume.bytesTotal / kBytesPerMegabyte);
        text += QStringLiteral("       availableSize:%1MB\n")
                    .arg(volume.bytesAvailable / kBytesPerMegabyte);
    }
    return text;
}

QString GetStorageInfo() {
    QList<StorageVolumeInfo> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        StorageVolumeInfo volume;
        volume.rootPath = storage.rootPath();
        volume.name = storage.name();
        volume.displayName = storage.displayName();
        volume.fileSystemType = QString::fromUtf8(storage.fileSystemType());
        volume.bytesTotal = storage.bytesTotal();
        volume.bytesAvailable = storage.bytesAvailable();
        // The three flags are only recorded here; unsuitable volumes are dropped later, in
        // FormatStorageInfo.
        volume.valid = storage.isValid();
        volume.ready = storage.isReady();
        volume.readOnly = storage.isReadOnly();
        volumes.append(volume);
    }
    return FormatStorageInfo(volumes);
}

// The first interface that passes decides, even if its address is empty; later ones are not tried.
// The result thus depends on the order of the list.
QString FirstActiveHardwareAddress(const QList<NetworkInterfaceInfo>& interfaces) {
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (info.up && info.running && !info.loopBack) {
            return info.hardwareAddress;
        }
    }
    return QString();
}

QString GetMacAddress() {
    QList<NetworkInterfaceInfo> interfaces;
    for (const QNetworkInterface& network : QNetworkInterface::allInterfaces()) {
        NetworkInterfaceInfo info;
        info.hardwareAddress = network.hardwareAddress();
        const QNetworkInterface::InterfaceFlags flags = network.flags();
        // Up is the administrative state and running means that resources are allocated; the
        // selection asks for both.
        info.up = flags.testFlag(QNetworkInterface::IsUp);
        info.running = flags.testFlag(QNetworkInterface::IsRunning);
        info.loopBack = flags.testFlag(QNetworkInterface::IsLoopBack);
        interfaces.append(info);
    }
    return FirstActiveHardwareAddress(interfaces);
}

QString GetMachineHostName() {
    return QHostInfo::localHostName();
}

}  // namespace sorvel
