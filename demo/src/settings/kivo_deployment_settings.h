// The demo's deployment settings, in one place: the service origins, the
// application ID, the feedback service's platform values, the signing secret
// and an extra certificate authority. Built-in defaults are development
// values; a settings file of the deployment replaces them at start-up.
// Main thread. The secret is never logged or shown.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kivo_halla {

// The production origins (the scheduling one ends with "/", the token one
// does not).
extern const char kSdkDomainFinal[];
extern const char kSdkTokenDomainFinal[];

struct KivoDeploymentSettings {
    QString scheduleBase = QString::fromLatin1(kSdkDomainFinal);
    QString tokenBase = QString::fromLatin1(kSdkTokenDomainFinal);
    QString feedbackBase = QStringLiteral("https://feedback.halla.example.com");
    quint32 appId = 1000001;
    int feedbackPlatform = 2;
    QString feedbackSystemName = QStringLiteral("MacOS");
    // 64 hexadecimal digits; only the first 32 enter a signature.
    QString secret;
    // A PEM file of authorities trusted beside the system's (empty: none).
    QString extraCaFile;

    KivoDeploymentSettings();
};

const KivoDeploymentSettings& deploymentSettings();
void setDeploymentSettings(const KivoDeploymentSettings& settings);

// Adds the authorities of a PEM file to Qt's default TLS configuration and
// makes them the browser view's trusted ones; verification stays on. False
// when the file holds none.
bool trustExtraAuthorities(const QString& pemFile);

}  // namespace kivo_halla
