// KIVO::KivoApiRoute: base of every API module, a table from the full API
// name ("/base/init") to the module's handler.
//
// Handlers take (api, params), return the seq of the request they started
// at once and answer later through the router's RouteCallbck. The tables are
// filled by RegisterRouterFunctions while the module is registered and only
// read afterwards; RouteExecute may run on any host thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace KIVO {

class KivoApiRoute {
  public:
    using Handler = std::function<uint32_t(const std::string& api, const std::string& params)>;

    KivoApiRoute() = default;
    KivoApiRoute(const KivoApiRoute&) = delete;
    KivoApiRoute& operator=(const KivoApiRoute&) = delete;
    virtual ~KivoApiRoute();

    // Runs the handler bound to the full name; unbound names get InvalidAPI.
    virtual uint32_t RouteExecute(const std::string& api, const std::string& params);
    // Binds the module's names (called when the module is registered).
    virtual void RegisterRouterFunctions() = 0;

    // Binds or replaces the handler of one name.
    void RegisterRouterFunction(const std::string& api, Handler handler);
    // A fresh seq, answered -2 "invalid params" on the main task.
    uint32_t InvalidAPI(const std::string& api, const std::string& params);

    void SetApiNameMap(const std::string& api, const std::string& server_api);
    const std::string& GetServerApi(const std::string& api);

    bool HasHandler(const std::string& api) const { return handlers_.count(api) != 0; }

  protected:
    // Seqs of routed requests and the API names that started them.
    std::map<uint32_t, std::string> requests_;

  private:
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::string> server_names_;
};

}  // namespace KIVO
