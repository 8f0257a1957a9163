/*
 * Turns a reply text into an error code, a validity mark and a params map. fromResponse() resets
 * the object, then takes one of two paths: responses that ask for parsed data go through rapidjson
 * and readParsed(), the others through a Qt document and readParams(). The rapidjson path leaves
 * the map unbuilt until params() is called, which then reads the kept text again.
 */
#include "platform/sdk_engine/kivo_gateway_response.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_fields.h"
#include "platform/sdk_engine/kivo_qt_json.h"
#include "platform/sdk_engine/kivo_reply_json.h"

namespace KivoGateway {
namespace {

constexpr qint64 kMinCode = std::numeric_limits<int>::min();
constexpr qint64 kMaxCode = std::numeric_limits<int>::max();

// "ret"."code" as an int; false when it is absent, not a whole number or out
// of range.
bool readCode(const QJsonObject& reply, int* code) {
    // A missing "ret" or "code" ends as an undefined value, which isDouble() refuses, as it does a
    // code sent as text such as "0".
    const QJsonValue value = reply.value("ret").toObject().value("code");
    qint64 number = 0;
    if (!value.isDouble() || !readWholeNumber(value.toVariant(), kMinCode, kMaxCode, &number))
        return false;
    *code = static_cast<int>(number);
    return true;
}

bool readCode(const rapidjson::Value& reply, int* code) {
    const rapidjson::Value* ret = lastMember(reply, "ret");
    const rapidjson::Value* value = ret ? lastMember(*ret, "code") : nullptr;
    qint64 number = 0;
    if (!value || !wholeNumberOf(*value, kMinCode, kMaxCode, &number))
        return false;
    *code = static_cast<int>(number);
    return true;
}

QVariantMap dataOf(const QJsonDocument& document) {
    return document.object().value("data").toObject().toVariantMap();
}

}  // namespace

IKivoGatewayResponse::IKivoGatewayResponse() : m_errorCode(kErrorInvalidResponse) {}

IKivoGatewayResponse::~IKivoGatewayResponse() = default;

QVariantMap IKivoGatewayResponse::params() const {
    // Runs at most once per reply; the mutable members let this const method store the result.
    if (m_paramsUnread) {
        m_params = dataOf(readJsonDocument(m_response.toUtf8()));
        m_paramsUnread = false;
    }
    return m_params;
}

bool IKivoGatewayResponse::fromResponse(const QString& text) {
    m_response = text;
    m_params.clear();
    m_paramsUnread = false;
    m_valid = false;
    m_errorCode = kErrorInvalidResponse;
    if (readsParsedData()) {
        ReplyJson json;
        // Only a text that ReplyJson cannot parse goes on to the Qt path below; one that parses
        // but has no usable code fails at once.
        if (json.parse(text.toUtf8()))
            return readParsed(json.root());
    }
    const QJsonDocument document = readJsonDocument(text.toUtf8());
    int code = 0;
    if (!document.isObject() || !readCode(document.object(), &code))
        return false;
    m_errorCode = code;
    m_params = dataOf(document);
    // A failure reply is valid without its fields being read: code 7 gives isValid() true and
    // errorCode() 7. With code 0 the fields decide, so errorCode() can be 0 while isValid() is
    // false.
    m_valid = code != 0 || readParams(m_params);
    return m_valid;
}

bool IKivoGatewayResponse::readParsed(const rapidjson::Value& reply) {
    int code = 0;
    if (!readCode(reply, &code))
        return false;
    m_errorCode = code;
    m_paramsUnread = true;
    const rapidjson::Value* data = lastMember(reply, "data");
    // Stands in for a missing or non-object "data", so readParsedData() can look up members
    // without checking the type first.
    static const rapidjson::Value kNoData(rapidjson::kObjectType);
    m_valid = code != 0 || readParsedData(data && data->IsObject() ? *data : kNoData);
    return m_valid;
}

void IKivoGatewayResponse::setErrorCode(int code) {
    m_errorCode = code;
    m_valid = false;
}

bool IKivoGatewayResponse::readParams(const QVariantMap&) {
    return true;
}

bool IKivoGatewayResponse::readsParsedData() const {
    return false;
}

bool IKivoGatewayResponse::readParsedData(const rapidjson::Value&) {
    return true;
}

}  // namespace KivoGateway
