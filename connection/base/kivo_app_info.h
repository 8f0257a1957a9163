// The application information that the name-service requests, the DNS module
// and the net agent send with their requests. Copied whole by value.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace CONNECTION {

struct KivoAppInfo {
    uint32_t app_id = 0;
    uint32_t biz_type = 0;
    // 0 test, 1 online, 2 alpha.
    int32_t mode = 1;
    std::string user_id;
    std::string device_id;
};

}  // namespace CONNECTION
}  // namespace KIVO
