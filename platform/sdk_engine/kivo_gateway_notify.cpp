/*
 * Reads a notification in two stages, the "data" object here and the typed fields in the
 * readParams() override, and keeps the text even when either stage fails.
 */
#include "platform/sdk_engine/kivo_gateway_notify.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/sdk_engine/kivo_qt_json.h"

namespace KivoGateway {

IKivoGatewayNotify::IKivoGatewayNotify() = default;

IKivoGatewayNotify::~IKivoGatewayNotify() = default;

bool IKivoGatewayNotify::fromNotify(const QString& json) {
    m_json = json;
    // The object may be parsed again, so an earlier result goes before any failing return.
    m_params.clear();
    m_valid = false;
    const QJsonDocument document = readJsonDocument(json.toUtf8());
    const QJsonValue data = document.object().value("data");
    if (!document.isObject() || !data.isObject())
        return false;
    m_params = data.toObject().toVariantMap();
    m_valid = readParams(m_params);
    return m_valid;
}

bool IKivoGatewayNotify::readParams(const QVariantMap&) {
    return true;
}

}  // namespace KivoGateway
