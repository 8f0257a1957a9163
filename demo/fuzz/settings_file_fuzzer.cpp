// libFuzzer target of the deployment's settings file: the input is the
// file's text (written as a private file of this user, in memory-backed
// storage: truncating a disk file made the file system flush on every input). A refused file
// leaves the settings as they were and says why without the secret; an
// accepted one says nothing and reads the same the second time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include "platform/sdk_engine/kivo_qt_json.h"
#include "settings/kivo_settings_file.h"

namespace {

using kivo_halla::KivoSettingsFile;

bool same(const KivoSettingsFile& a, const KivoSettingsFile& b) {
    const auto& x = a.deployment;
    const auto& y = b.deployment;
    return x.scheduleBase == y.scheduleBase && x.tokenBase == y.tokenBase &&
           x.feedbackBase == y.feedbackBase && x.appId == y.appId &&
           x.feedbackPlatform == y.feedbackPlatform &&
           x.feedbackSystemName == y.feedbackSystemName && x.secret == y.secret &&
           x.extraCaFile == y.extraCaFile && a.serverBase == b.serverBase &&
           a.dataCentreBuiltins == b.dataCentreBuiltins &&
           a.docsPreferenceUrl == b.docsPreferenceUrl &&
           a.docsRootCertificate == b.docsRootCertificate;
}

QString settingsPath() {
    // Never destroyed, so the exit handler can still read it.
    static const QString* path = [] {
        const QString folder =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto* made = new QString(folder + QStringLiteral("/settings_file_fuzzer.%1.json").arg(getpid()));
        std::atexit([] { QFile::remove(settingsPath()); });
        return made;
    }();
    return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QFile file(settingsPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(text) != text.size())
        std::abort();
    file.close();

    const KivoSettingsFile before;
    KivoSettingsFile read;
    QString error;
    const bool accepted = kivo_halla::readSettingsFile(settingsPath(), &read, &error);
    if (!accepted) {
        // Qt's own reader leaks on repeated names: read as the library does.
        const QString secret = KivoGateway::readJsonDocument(text)
                                   .object()
                                   .value(QStringLiteral("secret"))
                                   .toString();
        if (error.isEmpty() || !same(read, before) ||
            (secret.size() >= 8 && error.contains(secret)))
            std::abort();
        return 0;
    }
    KivoSettingsFile again;
    QString second;
    if (!error.isEmpty() || !kivo_halla::readSettingsFile(settingsPath(), &again, &second) ||
        !same(again, read))
        std::abort();
    return 0;
}
