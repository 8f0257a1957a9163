#include "core_service/kivo_advertisement.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "common/log/preformatted_line.h"
#include "core_service/core_service_settings.h"
#include "core_service/kivo_preference.h"
#include "platform/sdk_engine/kivo_qt_json.h"

namespace {

constexpr char kTag[] = "Preference";

}  // namespace

KivoAdvertisementConfig::KivoAdvertisementConfig()
    : m_chineseAdverHtml(QStringLiteral("<span style=\"color: red\">Sorvel</span>")),
      m_targetUrl(QString::fromLatin1(core_service_settings::kWebsiteAddress) +
                  QStringLiteral("/pricing")) {}

QString KivoAdvertisementConfig::adverHtml() const {
    return KivoPreference::linkLanguageIsChinese() ? m_chineseAdverHtml : m_englishAdverHtml;
}

KivoAdvertisementConfig KivoParseJsonGetAdverConfig(const QString& document,
                                                    const QString& bannerKey,
                                                    bool& ok) {
    ok = false;
    KivoAdvertisementConfig config;
    if (document.isEmpty()) {
        HALLA_ERROR_LINE(kTag, "json is empty...");
        return config;
    }
    QJsonParseError error;
    const QJsonDocument json = KivoGateway::readJsonDocument(document.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        HALLA_WARN_LINE(kTag, "parase json falid...");
        return config;
    }
    const QJsonValue banner = json.object().value(bannerKey);
    if (!banner.isObject()) {
        HALLA_WARN_LINE(kTag, "invalid banner key....");
        return config;
    }
    const QJsonObject object = banner.toObject();
    config.m_id = object.value("id").toString().toInt();
    config.m_showClose = object.value("show_close").toBool(config.m_showClose);
    config.m_intervalTime = object.value("interval_time").toString().toInt();
    config.m_chineseAdverHtml = object.value("content_zh").toString();
    config.m_englishAdverHtml = object.value("content_en").toString();
    config.m_targetUrl = object.value("target_url").toString();
    config.m_concurrentClose = object.value("concurrent_close").toBool();
    ok = true;
    return config;
}
