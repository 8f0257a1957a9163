// The tables the reader fuzz targets and their seed tool share: every typed
// response the built-in command rows name, and every notification class the
// room services read. The targets pick a row with an input's first byte, so
// the seed tool writes each seed behind its row's index.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QSharedPointer>
#include <QString>

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

namespace kivo_fuzz {

struct ReplyRow {
    QString api;
    std::function<QSharedPointer<KivoGateway::IKivoGatewayResponse>()> make;
};

struct NotifyRow {
    const char* name;
    std::function<std::unique_ptr<KivoGateway::IKivoGatewayNotify>()> make;
};

// In a fixed order, built once.
const std::vector<ReplyRow>& replyRows();
const std::vector<NotifyRow>& notifyRows();

}  // namespace kivo_fuzz
