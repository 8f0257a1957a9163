/*
 * Holds the one process-wide copy of the deployment settings, created with defaults on first use.
 */
#include "settings/kivo_deployment_settings.h"

namespace kivo_halla {

const char kSdkDomainFinal[] = "https://schedule.halla.example.com/";
const char kSdkTokenDomainFinal[] = "https://token.halla.example.com";

namespace {

// Development only: deployments set their own in the settings file.
const char kDevelopmentSecret[] = "cd02fa452d3a20ad30b4d382d64be73a60eb98a639375986c2c9dfb5fdfb53fd";

KivoDeploymentSettings& current() {
    static KivoDeploymentSettings settings;
    return settings;
}

}  // namespace

KivoDeploymentSettings::KivoDeploymentSettings()
    : secret(QString::fromLatin1(kDevelopmentSecret)) {}

// The reference points at the shared object, so a later setDeploymentSettings() shows through it.
const KivoDeploymentSettings& deploymentSettings() {
    return current();
}

// Replaces the whole record; start from a copy of deploymentSettings() to change one field.
void setDeploymentSettings(const KivoDeploymentSettings& settings) {
    current() = settings;
}

}  // namespace kivo_halla
