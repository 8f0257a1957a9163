// How the cloud disk service sends one gateway request and reads its reply.
// Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "common/log/log_stream.h"
#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"
#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_responses.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace sorvel {
namespace services {
namespace cloud_disk_requests {

// The service's record of a reply's file record.
CloudDiskFileInfo fileInfoOf(const KivoGateway::CloudDiskFileRecord& record,
                             const QString& docsFileId = QString());

// Sends `request` with `caller` as caller. A reply of type Response that
// reads well goes to ok; a failure, an unreadable reply
// (kErrorInvalidResponse) and a request that is not sent (kCloudDiskNotSent,
// at once) go to fail with the code, each after a warning that starts with
// `label`: "<label> filed with 0 seq", "<label> filed: <code>".
template <class Response>
void send(QObject* caller,
          const KivoGateway::IKivoGatewayRequest& request,
          const QString& label,
          std::function<void(const Response&)> ok,
          std::function<void(int)> fail) {
    const auto failed = [label, fail](int code) {
        HALLA_WARNING << qPrintable(label + " filed: " + QString::number(code));
        fail(code);
    };
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(caller), request,
        [ok, failed](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
            const Response* typed = response ? response->convert<Response>() : nullptr;
            if (typed == nullptr || !typed->isValid()) {
                failed(KivoGateway::kErrorInvalidResponse);
                return;
            }
            ok(*typed);
        },
        [failed](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
            failed(response ? response->errorCode() : KivoGateway::kErrorInvalidResponse);
        });
    if (seq == 0) {
        HALLA_WARNING << qPrintable(label + " filed with 0 seq");
        fail(kCloudDiskNotSent);
    }
}

}  // namespace cloud_disk_requests
}  // namespace services
}  // namespace sorvel
