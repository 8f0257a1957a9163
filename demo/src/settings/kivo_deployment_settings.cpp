#include "settings/kivo_deployment_settings.h"

#include <QSslCertificate>
#include <QSslConfiguration>

#include "manager/kivo_qcef_manager.h"

namespace kivo_halla {

const char kSdkDomainFinal[] = "https://schedule.halla.example.com/";
const char kSdkTokenDomainFinal[] = "https://token.halla.example.com";

namespace {

// Development only: deployments set their own in the settings file.
const char kDevelopmentSecret[] = "cd0b953e2e6fce9ec4b2e80db91c1b999eda9492fac109f72b0205436f606cbd";

KivoDeploymentSettings& current() {
    static KivoDeploymentSettings settings;
    return settings;
}

}  // namespace

KivoDeploymentSettings::KivoDeploymentSettings()
    : secret(QString::fromLatin1(kDevelopmentSecret)) {}

const KivoDeploymentSettings& deploymentSettings() {
    return current();
}

void setDeploymentSettings(const KivoDeploymentSettings& settings) {
    current() = settings;
}

bool trustExtraAuthorities(const QString& pemFile) {
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (authorities.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() + authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
    // The browser view keeps its own trust store (the feedback page).
    KivoQCefManager::instance()->setTrustedAuthorities(authorities);
    return true;
}

}  // namespace kivo_halla
