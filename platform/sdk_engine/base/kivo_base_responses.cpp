#include "platform/sdk_engine/base/kivo_base_responses.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Base {

bool TestBuildControlResponse::readParams(const QVariantMap& params) {
    bool valid = false;
    return readBool(params, "valid", &valid) && valid;
}

bool GetLocalDataResponse::readParams(const QVariantMap& params) {
    QString key;
    QString value;
    if (!readText(params, "key", &key) || !readText(params, "value", &value))
        return false;
    m_key = key;
    m_value = value;
    return true;
}

}  // namespace Base
}  // namespace KivoGateway
