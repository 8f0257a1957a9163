#include "settings/kivo_settings.h"

namespace {

const char kEnvTypeKey[] = "HallaDemoEnvType";
const char kLinkEnvTypeKey[] = "HallaDemoLinkEnvType";

}  // namespace

KivoSettings* KivoSettings::instance() {
    static KivoSettings* settings = new KivoSettings;
    return settings;
}

KivoSettings::KivoSettings() : QSettings(QStringLiteral("Kivo"), QStringLiteral("HallaDemo")) {}

KivoSettings::EnvType KivoSettings::envType() const {
    return static_cast<EnvType>(value(kEnvTypeKey, 0).toInt());
}

void KivoSettings::setEnvType(EnvType type) {
    setValue(kEnvTypeKey, static_cast<int>(type));
}

KivoSettings::LinkEnvType KivoSettings::linkEnvType() const {
    return static_cast<LinkEnvType>(value(kLinkEnvTypeKey, 0).toInt());
}

void KivoSettings::setLinkEnvType(LinkEnvType type) {
    if (type == linkEnvType())
        return;
    setValue(kLinkEnvTypeKey, static_cast<int>(type));
    emit envTypeChagned(type);
}
