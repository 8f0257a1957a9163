// KIVO::KivoHallaDCRoute: the library's one router, from module prefix (the
// API name up to its last "/") to API module, and the only way out of the
// library for results and notifications.
//
// Every executed API, result and notification is also recorded with the
// event reporter "halla_native" once the singleton holds it; log lines and
// records carry masked copies, the callbacks the texts as given.
// Threads: any. The route table has a lock; each callback is read under its
// slot's lock and called outside it, on the caller's thread. Registering or
// clearing a callback returns once no call of the previous one is running
// (unless made from inside that call), so the caller may then free its context.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/thread/kivo_callback_slot.h"
#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaDCRoute {
  public:
    using ResultCallback =
        std::function<void(uint32_t seq, const char* api, const char* json, void* context)>;
    using NotifyCallback = std::function<void(const char* api, const char* json, void* context)>;

    KivoHallaDCRoute() = default;
    KivoHallaDCRoute(const KivoHallaDCRoute&) = delete;
    KivoHallaDCRoute& operator=(const KivoHallaDCRoute&) = delete;
    ~KivoHallaDCRoute();

    // Replaces a module registered under the prefix, then lets it bind its
    // names. A null module is logged and ignored.
    void RegisterRoute(const std::string& prefix, std::shared_ptr<KivoApiRoute> route);
    bool DeregisterRoute(const std::string& prefix);

    // An empty function clears the callback.
    void RegRouteCallbck(ResultCallback callback, void* context);
    void RegRouteNotify(NotifyCallback callback, void* context);

    uint32_t RouteExecute(const std::string& api, const std::string& params);
    uint32_t InvalidAPI(const std::string& api, const std::string& params);
    // Null texts count as empty.
    void RouteCallbck(uint32_t seq, const char* api, const char* json);
    void RouteNotify(const char* api, const char* json);

    // "/base/init" gives "/base"; a name without "/" is its own prefix.
    static std::string PrefixOf(const std::string& api);

  private:
    std::shared_ptr<KivoApiRoute> FindRoute(const std::string& prefix) const;

    mutable std::mutex routes_mutex_;
    std::map<std::string, std::shared_ptr<KivoApiRoute>> routes_;

    template <typename Callback>
    struct Registered {
        Callback callback;
        void* context = nullptr;
    };
    KivoCallbackSlot<Registered<ResultCallback>> result_slot_;
    KivoCallbackSlot<Registered<NotifyCallback>> notify_slot_;
};

}  // namespace KIVO
