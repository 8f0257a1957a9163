#include "platform/sdk_engine/base/kivo_base_requests.h"

namespace KivoGateway {
namespace Base {

TestBuildControlRequest::TestBuildControlRequest()
    : IKivoGatewayRequest(kRequestBaseTestBuildControl) {}

QVariantMap TestBuildControlRequest::toVariantMap() const {
    return {{"target_bit", m_targetBit}};
}

SetLocalDataRequest::SetLocalDataRequest() : IKivoGatewayRequest(kRequestBaseSetLocalData) {}

QVariantMap SetLocalDataRequest::toVariantMap() const {
    return {{"key", m_key}, {"value", m_value}};
}

GetLocalDataRequest::GetLocalDataRequest() : IKivoGatewayRequest(kRequestBaseGetLocalData) {}

QVariantMap GetLocalDataRequest::toVariantMap() const {
    return {{"key", m_key}};
}

SetDefaultUserInfoRequest::SetDefaultUserInfoRequest()
    : IKivoGatewayRequest(kRequestBaseSetDefaultUserInfo) {}

QVariantMap SetDefaultUserInfoRequest::toVariantMap() const {
    return {{"name", m_name}};
}

SetAppInfoRequest::SetAppInfoRequest() : IKivoGatewayRequest(kRequestBaseSetAppInfo) {}

}  // namespace Base
}  // namespace KivoGateway
