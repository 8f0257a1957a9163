// The teaching-tool plug-in rows of the gateway manager's command table.
#pragma once

#include "platform/sdk_engine/kivo_gateway_command_table.h"

namespace KivoGateway {

// 901: "/plugin/<the request's url>" with its data object as the
// parameters; 902: "/plugin/get_opened_plugins" (the reply's "plugins");
// the notification "/plugin/notify" as 1701, its text unchanged.
void addPluginRows(CommandTable& table);

}  // namespace KivoGateway
