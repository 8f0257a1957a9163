// trustExtraAuthorities (kivo_deployment_settings.h), apart from the
// settings themselves: it alone needs Qt Network and the browser view.
#include <QSslCertificate>
#include <QSslConfiguration>

#include "manager/kivo_qcef_manager.h"
#include "settings/kivo_deployment_settings.h"

namespace kivo_halla {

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
