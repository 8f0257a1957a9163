#include "connection/agent/net_agent_settings.h"

#include <mutex>

#include "connection/accesshub/access_hub_mappings.h"

namespace KIVO {
namespace CONNECTION {
namespace {

// Read by testing/fakes/access_hub_fake.py: keep each on one line.
const char kDefaultRandomText[] = "Kq7ZpWm3RcYt5LbE8hJn2VfGd9XsTa4U";
const char kDefaultSecretText[] = "7e19d3b05fa82c6e91b4d07f3a5c2e88";
const char kDefaultAlpn[] = "kivo-hub";

std::mutex& Mutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

NetAgentSettings& Stored() {
    static auto* settings = new NetAgentSettings();
    return *settings;
}

}  // namespace

NetAgentSettings::NetAgentSettings()
    : random_text(kDefaultRandomText),
      secret_text(kDefaultSecretText),
      push_service_name(kAccessHubDefaultPushServiceName),
      alpn(kDefaultAlpn) {}

NetAgentSettings GetNetAgentSettings() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Stored();
}

void SetNetAgentSettings(const NetAgentSettings& settings) {
    std::lock_guard<std::mutex> lock(Mutex());
    Stored() = settings;
}

}  // namespace CONNECTION
}  // namespace KIVO
