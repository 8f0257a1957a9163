// The gateway's settings record. User ID and its text are read and written
// under the record's lock from any thread; every other field is touched only
// on "gateway_mt".
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace KIVO {

class SVGatewaySetting {
  public:
    static const char* GetSdkVersion();

    uint64_t GetUserId() const;
    std::string GetUserIdText() const;
    void SetUserId(uint64_t user_id);

    std::string halladcVersion;
    std::string logFolder;
    // The PEM file media URLs of the engine must chain to; "": the system's.
    std::string mediaCaFile;
    std::string nickName;
    int32_t role = 2;
    bool isTest = false;
    // User IDs whose custom commands act on this user as the service's
    // would; the service's own role sends with the empty ID.
    std::vector<std::string> serviceCommandSenders{std::string()};

  private:
    mutable std::mutex lock_;
    uint64_t userId_ = 0;
    std::string userIdText_;
};

}  // namespace KIVO
