/*
 * Checks the file's kind, owner, mode and size before parsing it, then reads the known keys into a
 * copy of the caller's settings and assigns that copy to the output only once they have all
 * passed. Each read helper returns true and leaves its target alone when its input is absent, so a
 * value already there stands; when it returns false it has set the error message. "ca_file" is
 * handled before the data-centre and document entries, because both carry its PEM text.
 */
#include "settings/kivo_settings_file.h"
#include "platform/sdk_engine/kivo_qt_json.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace kivo_halla {

namespace {

// Limits the settings file and the PEM file alike: 65536 bytes pass, 65537 do not.
constexpr qint64 kMaxBytes = 64 * 1024;

// Stores the text as the file has it, not as QUrl would write it back, so a "/" at the end is kept
// or missing as given. A JSON null is not the same as an absent key: it is refused, as is any
// other value that is not a string.
bool readOrigin(const QJsonObject& object, const char* key, QString* target, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!value.isString() || !url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.host().isEmpty()) {
        *error = QStringLiteral("\"%1\" must be an http(s) address").arg(QLatin1String(key));
        return false;
    }
    *target = value.toString();
    return true;
}

// An empty path succeeds with the target untouched. Only opening and size are checked here; the
// content is passed on without being parsed as PEM.
bool readAuthority(const QString& caFile, QByteArray* target, QString* error) {
    if (caFile.isEmpty())
        return true;
    QFile pem(caFile);
    if (!pem.open(QIODevice::ReadOnly) || pem.size() > kMaxBytes) {
        *error = QStringLiteral("\"ca_file\" cannot be read");
        return false;
    }
    *target = pem.readAll();
    return true;
}

// The object's keys are the data-centre library's to check; the extra
// authorities travel with it so that its HTTPS trusts the same ones.
bool readDataCentre(const QJsonObject& object,
                    const QString& caFile,
                    QByteArray* target,
                    QString* error) {
    const QJsonValue value = object.value(QLatin1String("data_centre"));
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        *error = QStringLiteral("\"data_centre\" must be an object");
        return false;
    }
    QJsonObject builtins = value.toObject();
    QByteArray authority;
    if (!readAuthority(caFile, &authority, error))
        return false;
    // The authority from "ca_file" replaces a "root_ca" that the object brings itself; without
    // one, the object's own entry stays.
    if (!authority.isEmpty())
        builtins.insert(QStringLiteral("root_ca"), QString::fromLatin1(authority));
    *target = QJsonDocument(builtins).toJson(QJsonDocument::Compact);
    return true;
}

// The library fills "{appid}" in itself; the rest must be an HTTPS address.
bool readDocsPreference(const QJsonObject& object, QByteArray* target, QString* error) {
    const QJsonValue value = object.value(QLatin1String("docs_preference_url"));
    if (value.isUndefined())
        return true;
    const QString text = value.toString();
    // Strict parsing takes no raw braces, so a 0 stands in for the placeholder during the check
    // alone: a path "/{appid}/x" is tested as "/0/x" but stored with the placeholder still in it.
    const QUrl url(QString(text).replace(QLatin1String("{appid}"), QLatin1String("0")),
                   QUrl::StrictMode);
    if (!value.isString() || !url.isValid() || url.scheme() != QLatin1String("https") ||
        url.host().isEmpty()) {
        *error = QStringLiteral("\"docs_preference_url\" must be an https address");
        return false;
    }
    *target = text.toUtf8();
    return true;
}

}  // namespace

bool readSettingsFile(const QString& path, KivoSettingsFile* out, QString* error) {
    const QFileInfo info(path);
    // The link test is needed on its own, since exists() and isFile() follow a link and would
    // answer for its target.
    if (!info.exists() || !info.isFile() || info.isSymLink()) {
        *error = QStringLiteral("settings file %1 is not a regular file").arg(path);
        return false;
    }
    if (info.ownerId() != static_cast<uint>(getuid())) {
        *error = QStringLiteral("settings file %1 does not belong to this user").arg(path);
        return false;
    }
    // Only the read and write bits of group and others count: mode 600 or 700 passes, while 640 is
    // refused for its group read bit.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                      QFile::WriteOther;
    if (info.permissions() & others) {
        *error = QStringLiteral("settings file %1 can be read by others (chmod 600 it)").arg(path);
        return false;
    }
    QFile file(path);
    if (info.size() > kMaxBytes || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("settings file %1 cannot be read or is too large").arg(path);
        return false;
    }
    const QJsonDocument document = KivoGateway::readJsonDocument(file.readAll());
    if (!document.isObject()) {
        *error = QStringLiteral("settings file %1 is not one JSON object").arg(path);
        return false;
    }
    const QJsonObject object = document.object();
    KivoSettingsFile read = *out;
    if (!readOrigin(object, "schedule_base", &read.deployment.scheduleBase, error) ||
        !readOrigin(object, "token_base", &read.deployment.tokenBase, error) ||
        !readOrigin(object, "feedback_base", &read.deployment.feedbackBase, error) ||
        !readOrigin(object, "server_base", &read.serverBase, error))
        return false;
    if (object.contains("app_id")) {
        // A value that is not a number becomes -1 and fails the first test. The range is tested
        // before the cast because converting a double outside the range of quint32 is undefined.
        // The last test refuses fractions: 7.5 casts to 7, which differs.
        const double id = object.value("app_id").toDouble(-1);
        if (id < 1 || id > 4294967295.0 || id != static_cast<quint32>(id)) {
            *error = QStringLiteral("\"app_id\" must be a positive integer");
            return false;
        }
        read.deployment.appId = static_cast<quint32>(id);
    }
    if (object.contains("secret")) {
        // Built once, when a file first has this key. A value that is not a string reads as empty
        // and fails the pattern.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32,128}$"));
        const QString secret = object.value("secret").toString();
        if (!hex.match(secret).hasMatch()) {
            *error = QStringLiteral("\"secret\" must be 32 to 128 hexadecimal digits");
            return false;
        }
        read.deployment.secret = secret;
    }
    if (object.contains("ca_file")) {
        const QString ca = object.value("ca_file").toString();
        // A relative name is resolved against the working directory of the process, not the
        // settings file's folder. A link to a file passes here, unlike for the settings file
        // itself.
        if (ca.isEmpty() || !QFileInfo(ca).isFile()) {
            *error = QStringLiteral("\"ca_file\" must name a file");
            return false;
        }
        read.deployment.extraCaFile = ca;
    }
    // The path comes from the copy, so one the caller had already set still serves when the JSON
    // has no "ca_file". The document library's certificate is filled from it even when neither of
    // the other two keys is present.
    if (!readDataCentre(object, read.deployment.extraCaFile, &read.dataCentreBuiltins, error) ||
        !readDocsPreference(object, &read.docsPreferenceUrl, error) ||
        !readAuthority(read.deployment.extraCaFile, &read.docsRootCertificate, error))
        return false;
    *out = read;
    return true;
}

}  // namespace kivo_halla
