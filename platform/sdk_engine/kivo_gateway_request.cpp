/*
 * Supplies the base behaviour of requests: the JSON form is built from the virtual toVariantMap(),
 * so a derived class overrides that one method to fill both forms.
 */
#include "platform/sdk_engine/kivo_gateway_request.h"

namespace KivoGateway {

IKivoGatewayRequest::IKivoGatewayRequest(RequestCommandKey key) : m_key(key) {}

IKivoGatewayRequest::~IKivoGatewayRequest() = default;

void IKivoGatewayRequest::setFlag(quint32 flag, bool on) {
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

QVariantMap IKivoGatewayRequest::toVariantMap() const {
    return {};
}

QJsonObject IKivoGatewayRequest::toJsonFromQVariantMap() const {
    return QJsonObject::fromVariantMap(toVariantMap());
}

}  // namespace KivoGateway
