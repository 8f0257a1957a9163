/*
 * Turns a start or stop call into one gateway request and hands the caller a single integer as its
 * outcome. The two public methods differ only in their command key and meet in send(), which gives
 * the manager one lambda for both success and failure. A non-zero sequence leaves the answer to
 * that lambda; a zero one makes send() answer by itself through a timer.
 */
#include "services/record/t_record_service.h"

#include <QTimer>

#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/record/kivo_record_request.h"

namespace sorvel {
namespace services {

TRecordService::TRecordService(QObject*) : QObject(nullptr) {}

TRecordService::~TRecordService() = default;

void TRecordService::startRecord(QVector<QString> streamIds,
                                 QPointer<QObject> caller,
                                 const std::function<void(int)>& callback) {
    send(KivoGateway::kRequestRecordStart, streamIds, caller, callback);
}

void TRecordService::stopRecord(QVector<QString> streamIds,
                                QPointer<QObject> caller,
                                const std::function<void(int)>& callback) {
    send(KivoGateway::kRequestRecordStop, streamIds, caller, callback);
}

void TRecordService::send(KivoGateway::RequestCommandKey key,
                          const QVector<QString>& streamIds,
                          const QPointer<QObject>& caller,
                          const std::function<void(int)>& callback) {
    // The lambda holds copies of the guarded pointer and the callback, since it may run after
    // send() has returned. A response with code 0 gives callback(0), a null one callback(-1).
    const auto answer = [caller, callback](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
        if (caller && callback)
            callback(response ? response->errorCode() : kNotSent);
    };
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), KivoGateway::RecordRequest(streamIds, key), answer, answer);
    if (sent != 0)
        return;
    HALLA_WARNING << "record request not sent, command:" << static_cast<int>(key);
    // Queued on the caller: it hears nothing once it is gone.
    if (caller && callback)
        QTimer::singleShot(0, caller.data(), [callback] { callback(kNotSent); });
}

}  // namespace services
}  // namespace sorvel
