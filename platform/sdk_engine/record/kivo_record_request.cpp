/*
 * Sends the stream IDs as one text: "a" and "b" become "a,b", and an empty list becomes an empty
 * string.
 */
#include "platform/sdk_engine/record/kivo_record_request.h"

#include <QStringList>

namespace KivoGateway {

RecordRequest::RecordRequest(const QVector<QString>& streamIds, RequestCommandKey key)
    : IKivoGatewayRequest(key), m_streamIds(streamIds) {}

QVariantMap RecordRequest::toVariantMap() const {
    return {{"streams", QStringList(m_streamIds.begin(), m_streamIds.end()).join(',')}};
}

}  // namespace KivoGateway
