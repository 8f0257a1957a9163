#include "platform/sdk_engine/kivo_gateway_response.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

#include "platform/sdk_engine/kivo_gateway_error_codes.h"

namespace KivoGateway {
namespace {

// "ret"."code" as an int; false when it is absent, not a whole number or out
// of range.
bool readCode(const QJsonObject& reply, int* code) {
    const QJsonValue value = reply.value("ret").toObject().value("code");
    if (!value.isDouble())
        return false;
    constexpr qlonglong kMin = std::numeric_limits<int>::min();
    constexpr qlonglong kMax = std::numeric_limits<int>::max();
    const QVariant number = value.toVariant();
    if (number.userType() == QMetaType::Double) {
        const double d = number.toDouble();
        if (std::floor(d) != d || d < kMin || d > kMax)
            return false;
        *code = static_cast<int>(d);
        return true;
    }
    bool ok = false;
    const qlonglong exact = number.toLongLong(&ok);
    if (!ok || exact < kMin || exact > kMax)
        return false;
    *code = static_cast<int>(exact);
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
