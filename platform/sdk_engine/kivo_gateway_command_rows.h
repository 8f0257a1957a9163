// The command and notification rows the gateway manager starts with.
#pragma once

#include "platform/sdk_engine/kivo_gateway_command_table.h"

namespace KivoGateway {

void addBuiltInRows(CommandTable& table);

}  // namespace KivoGateway
