/*
 * Carries a page's URL and data object under the two keys that addPluginRows names as the path and
 * the body of the call.
 */
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_request.h"

#include <utility>

namespace KivoGateway {
namespace Plugin {

KivoGatewayPluginRequest::KivoGatewayPluginRequest(QString url)
    : IKivoGatewayRequest(kRequestPluginRequest), m_url(std::move(url)) {}

QVariantMap KivoGatewayPluginRequest::toVariantMap() const {
    return {{QStringLiteral("url"), m_url}, {QStringLiteral("data"), m_data}};
}

}  // namespace Plugin
}  // namespace KivoGateway
