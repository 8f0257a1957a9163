#include "gateway/core/gateway_result_text.h"

#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {

std::string BuildRetJsonStr2(int code) {
    return BuildRetJsonStr(code, code == 0 ? "success" : "execute error");
}

std::string BuildGatewayRet(int code, const std::string& message) {
    return BuildRetJsonStr(code, message);
}

}  // namespace KIVO
