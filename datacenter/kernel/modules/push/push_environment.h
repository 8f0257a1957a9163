// What the push channel reads from and hands to the rest of the library:
// identity and client description from the settings store, the push host and
// its resolution, and delivery of pushed messages to the host application.
//
// The library singleton implements it; tests give their own. Calls arrive on
// the library's main task, except that the frame coder reads the user id and
// platform wherever Pack runs. Implementations must outlive every push object
// that was given them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KIVO {

class IPushEnvironment {
  public:
    virtual ~IPushEnvironment() = default;

    virtual uint64_t GetUintUserID() = 0;
    virtual std::string GetDefUserID() = 0;
    virtual unsigned GetPlatformType() = 0;
    // Client mode 1.
    virtual bool IsSorvelSDK() = 0;
    virtual std::string GetDeviceId() = 0;
    // Values of the application information record ("device_name", ...).
    virtual std::string GetAppInfo(const std::string& key) = 0;
    // The settings store's packed numeric version; all 64 bits travel.
    virtual uint64_t GetAppVersion() = 0;
    virtual std::string GetAppVersionString() = 0;
    virtual unsigned GetDistributionNumber() = 0;

    // The push host URL and the fallback addresses of the push service.
    virtual std::string GetPushHost() = 0;
    virtual std::vector<std::string> GetPushHostIPS() = 0;
    // The host name of a URL.
    virtual std::string GetBaseUrl(const std::string& url) = 0;
    // Address texts of `host` from the system resolver, in its order; empty
    // when nothing was found within the time-out.
    virtual std::vector<std::string> LocalDNSResolve(const std::string& host,
                                                     unsigned timeout_ms) = 0;

    // A route notification to the host application.
    virtual void RouteNotify(const std::string& name, const std::string& json) = 0;
    // The application's push-message callback bound to its user context;
    // empty when none is registered.
    virtual std::function<void(const std::string&)> GetPushMessageCallback() = 0;
};

// The numeric user id: GetUintUserID when not 0, else the leading decimal
// digits of GetDefUserID (0 when there are none, saturating on overflow).
// A null environment gives 0.
uint64_t PushUserId(IPushEnvironment* environment);

}  // namespace KIVO
