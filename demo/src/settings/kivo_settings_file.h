// The deployment's settings file (named by KIVO_HALLA_SETTINGS): one JSON
// object, read once at start. Refused unless it is a regular file of the
// user that others cannot read or write, small, and every key it holds has
// its type. The secret is never part of a message.
#pragma once

#include <QString>

#include "settings/kivo_deployment_settings.h"

namespace kivo_halla {

struct KivoSettingsFile {
    KivoDeploymentSettings deployment;
    // The facade's server base ("domain" of its advanced configuration);
    // empty: the facade's own default.
    QString serverBase;
    // The data-centre library's built-in hosts of this deployment, as the
    // JSON object its settings entry takes (with "ca_file"'s authorities as
    // "root_ca"); empty: the library's own.
    QByteArray dataCentreBuiltins;
    // The document library's preference address of this deployment (HTTPS,
    // "{appid}" filled in by the library) and the authority its HTTPS trusts
    // beside the system's ("ca_file"'s PEM); empty: the library's own.
    QByteArray docsPreferenceUrl;
    QByteArray docsRootCertificate;
};

// False with a message for the user in `error`; `out` is then unchanged.
bool readSettingsFile(const QString& path, KivoSettingsFile* out, QString* error);

}  // namespace kivo_halla
