// The per-user data folder and a few facts about the machine.
//
// Main thread (GetAppDataPath reads the application object); nothing is cached.
#pragma once

#include <QList>
#include <QString>

namespace sorvel {

// The application object's "UserAppDataPathPropertyName" property when set
// (returned as is); otherwise <parent of the application-data location>/<app
// name or "KivoHalla">, created with its parents.
QString GetAppDataPath();
// Pretty product name, one space, kernel version.
QString GetSystemVersionInfo();
// One block per valid, ready, writable volume (see FormatStorageInfo).
QString GetStorageInfo();
// Hardware address of the first up, running, non-loop-back interface, or "".
QString GetMacAddress();
QString GetMachineHostName();

// What GetStorageInfo reads of one volume.
struct StorageVolumeInfo {
    QString rootPath;
    QString name;
    QString displayName;
    QString fileSystemType;
    qint64 bytesTotal = 0;
    qint64 bytesAvailable = 0;
    bool valid = false;
    bool ready = false;
    bool readOnly = false;
};

// What GetMacAddress reads of one network interface.
struct NetworkInterfaceInfo {
    QString hardwareAddress;
    bool up = false;
    bool running = false;
    bool loopBack = false;
};

QString FormatStorageInfo(const QList<StorageVolumeInfo>& volumes);
QString FirstActiveHardwareAddress(const QList<NetworkInterfaceInfo>& interfaces);

}  // namespace sorvel
