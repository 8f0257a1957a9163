/*
 * Keeps the user ID and its decimal text behind one lock and forwards the version query.
 */
#include "gateway/core/sv_gateway_setting.h"

#include "gateway/core/gateway_version.h"

namespace KIVO {

const char* SVGatewaySetting::GetSdkVersion() {
    return GATEWAY::GetSdkVersionText();
}

uint64_t SVGatewaySetting::GetUserId() const {
    std::lock_guard<std::mutex> lock(lock_);
    return userId_;
}

std::string SVGatewaySetting::GetUserIdText() const {
    std::lock_guard<std::mutex> lock(lock_);
    return userIdText_;
}

void SVGatewaySetting::SetUserId(uint64_t user_id) {
    std::lock_guard<std::mutex> lock(lock_);
    // Number and text change under one lock hold, so neither getter sees a half-written value.
    userId_ = user_id;
    userIdText_ = std::to_string(user_id);
}

}  // namespace KIVO
