/*
 * Registers the plug-in calls and their notification in the command table.
 */
#include "platform/sdk_engine/plugin/kivo_gateway_plugin_rows.h"

namespace KivoGateway {

void addPluginRows(CommandTable& table) {
    CommandRoute pageRequest{"/plugin", {}};
    // Both key names must match those written by KivoGatewayPluginRequest::toVariantMap.
    pageRequest.pathKey = QStringLiteral("url");
    pageRequest.bodyKey = QStringLiteral("data");
    table.add(kRequestPluginRequest, pageRequest);
    table.add(kRequestPluginGetOpenedPlugins, {"/plugin/get_opened_plugins", {}});
    table.addNotify("/plugin/notify", kNotifyPluginNotify);
}

}  // namespace KivoGateway
