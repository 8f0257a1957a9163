#include "platform/sdk_engine/kivo_gateway_response.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace {

// "ret"."code" as an int; false when it is absent, not a whole number or out
// of range.
bool readCode(const QJsonObject& reply, int* code) {
    const QJsonValue value = reply.value("ret").toObject().value("code");
    qint64 number = 0;
    if (!value.isDouble() || !readWholeNumber(value.toVariant(), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max(), &number))
        return false;
    *code = static_cast<int>(number);
    return true;
}

}  // namespace

IKivoGatewayResponse::IKivoGatewayResponse() : m_errorCode(kErrorInvalidResponse) {}

IKivoGatewayResponse::~IKivoGatewayResponse() = default;

bool IKivoGatewayResponse::fromResponse(const QString& text) {
    m_response = text;
    m_params.clear();
    m_valid = false;
    m_errorCode = kErrorInvalidResponse;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    int code = 0;
    if (!document.isObject() || !readCode(document.object(), &code))
        return false;
    m_errorCode = code;
    m_params = document.object().value("data").toObject().toVariantMap();
    m_valid = code != 0 || readParams(m_params);
    return m_valid;
}

void IKivoGatewayResponse::setErrorCode(int code) {
    m_errorCode = code;
    m_valid = false;
}

bool IKivoGatewayResponse::readParams(const QVariantMap&) {
    return true;
}

}  // namespace KivoGateway
