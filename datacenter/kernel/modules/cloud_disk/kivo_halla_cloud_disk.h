// The "/cloud_disk" API module. Each operation takes (API name, JSON
// parameters) and returns its seq at once, answering through the router.
// The requests are not built yet: each call is answered without reaching
// the service.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "datacenter/kernel/route/kivo_api_stub_route.h"

namespace KIVO {

class KivoHallaCloudDisk : public KivoApiStubRoute {
  public:
    KivoHallaCloudDisk() = default;
    void RegisterRouterFunctions() override;

    uint32_t _bind_file(const std::string& api, const std::string& params);
    uint32_t _create_folder(const std::string& api, const std::string& params);
    uint32_t _delete(const std::string& api, const std::string& params);
    uint32_t _get_info(const std::string& api, const std::string& params);
    uint32_t _list_folder(const std::string& api, const std::string& params);
    uint32_t _move(const std::string& api, const std::string& params);
    uint32_t _rename(const std::string& api, const std::string& params);
    uint32_t _get_folder_content(const std::string& api, const std::string& params);

  private:
    // Paging state of the folder listings, filled once the requests exist.
    std::map<std::string, std::string> folder_pages_;
    std::map<uint32_t, std::string> pending_listings_;
};

}  // namespace KIVO
