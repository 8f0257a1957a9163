// The authorities a deployment adds beside the system's (a test or local
// service's throw-away one): the runtime keeps its own trust store, so a
// server certificate they issued reaches the page as "authority invalid".
// Such a certificate is taken only when its chain verifies up to one of them
// (signatures checked, so a stranger bearing an authority's name is refused),
// it is valid now, it serves TLS servers and it names the page's host.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include "kivo_qcef_export.h"

namespace KivoQCefCertificateTrust {

// `chain`: the server's certificate first, then what it sent along.
// `host`: the page URL's host (an IP address or an ASCII name).
KIVO_QCEF_API bool chainsToAuthority(const QList<QSslCertificate>& chain,
                                     const QList<QSslCertificate>& authorities,
                                     const QString& host);

}  // namespace KivoQCefCertificateTrust
