// The gateway manager's built-in rows as the message tests read them: what
// a request becomes on the wire and which typed reply a reply text becomes,
// without a gateway. Header-only; any thread.
#pragma once

#include <utility>

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_command_table.h"

namespace sdk_engine_test {

inline KivoGateway::CommandTable builtInRows() {
    KivoGateway::CommandTable table;
    KivoGateway::addBuiltInRows(table);
    return table;
}

// The API (of a meeting room) and parameter text the built-in row makes of
// the request; empty when the key has no row.
inline std::pair<QString, QByteArray> wireOf(const KivoGateway::IKivoGatewayRequest& request) {
    const KivoGateway::CommandTable table = builtInRows();
    const KivoGateway::CommandRoute* route = table.find(request.commandKey());
    if (!route)
        return {};
    return {KivoGateway::resolveApi(*route, KivoGateway::kConferenceTypeMeeting),
            KivoGateway::wireParams(*route, request.toVariantMap())};
}

// The key's typed reply, read from the reply text.
inline QSharedPointer<KivoGateway::IKivoGatewayResponse> replyOf(KivoGateway::RequestCommandKey key,
                                                                 const QString& text) {
    const KivoGateway::CommandTable table = builtInRows();
    QSharedPointer<KivoGateway::IKivoGatewayResponse> response =
        KivoGateway::createResponse(table.find(key)->makeResponse);
    response->fromResponse(text);
    return response;
}

}  // namespace sdk_engine_test
