#include "platform/sdk_engine/base/kivo_base_error_notify.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Base {

bool ErrorNotify::readParams(const QVariantMap& data) {
    int code = 0;
    QString message;
    if (!readInt(data, "code", &code))
        return false;
    if (data.contains("message") && !readText(data, "message", &message))
        return false;
    m_errorCode = static_cast<Reason>(code);
    m_message = message;
    return true;
}

}  // namespace Base
}  // namespace KivoGateway
