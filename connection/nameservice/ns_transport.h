// KIVO::CONNECTION::KivoNSImpl: one name-service request of one kind, sent
// to one server address over TCP (KivoNSTCPImpl) or UDP (KivoNSUDPImpl).
//
// Calling order: construct with the kind, SetServerAddress, one start
// operation of the transport's kind, at most one delegate call, delete. A
// redirect is followed inside the transport; its owner never sees it. The
// time-out armed at the start covers the whole request, redirects included.
//
// Threads: everything on one I/O task's thread, the one the transport is
// used on first (its sockets and its timer belong to that task). The delegate
// is called synchronously from a socket or timer callback there, after every
// timer is cancelled; the owner may delete the transport inside that call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "connection/dns/kivo_ns_services.h"

namespace KIVO {
namespace CONNECTION {

// Request kinds: the one start operation a transport accepts.
enum KivoNSRequestKind : int {
    kKivoNSKindInit = 0,
    kKivoNSKindResolve = 1,
    kKivoNSKindNetworkTrace = 2,
    kKivoNSKindNtp = 3,
    kKivoNSKindNetAgent = 4,
    kKivoNSKindAddress = 5,
};

template <class Result>
using KivoNSDelegate = std::function<void(const std::shared_ptr<Result>&)>;
using KivoNSInitDelegate = KivoNSDelegate<KivoNSInitResult>;
using KivoNSResolveDelegate = KivoNSDelegate<KivoNSDomainResolveResult>;
using KivoNSNetworkTraceDelegate = KivoNSDelegate<KivoNSNetworkTraceConfigResult>;
using KivoNSNtpDelegate = KivoNSDelegate<KivoNSNtpServerConfigResult>;
using KivoNSNetAgentDelegate = KivoNSDelegate<KivoNSGetNetAgentAddressResult>;
using KivoNSAddressDelegate = KivoNSDelegate<KivoNSGetServerAddressResult>;

class KivoNSImpl {
  public:
    virtual ~KivoNSImpl() = default;

    // False (and nothing changes) for an empty address or port 0. A host
    // name is looked up now; its first address is used, or the text and
    // family as given when the lookup finds none.
    virtual bool SetServerAddress(const std::string& ip, int family, int port) = 0;

    // Each returns false, and starts nothing, for another kind than the
    // transport's, an empty request ID or an empty delegate. The UDP
    // operations of the kinds without extra input also return false when
    // the request cannot be encoded.
    virtual bool InitNameService(const std::string& request_id,
                                 int timeout_ms,
                                 const KivoNSInitRequestConfig& switches,
                                 const KivoNSInitDelegate& delegate) = 0;
    virtual bool DomainResolve(const std::string& request_id,
                               int timeout_ms,
                               const std::string& domain,
                               const KivoNSResolveDelegate& delegate) = 0;
    virtual bool GetNetworkTraceConfig(const std::string& request_id,
                                       int timeout_ms,
                                       const KivoNSNetworkTraceDelegate& delegate) = 0;
    virtual bool GetNtpServerConfig(const std::string& request_id,
                                    int timeout_ms,
                                    const KivoNSNtpDelegate& delegate) = 0;
    virtual bool GetNetAgentAddressInfo(const std::string& request_id,
                                        int timeout_ms,
                                        const KivoNSNetAgentDelegate& delegate) = 0;
    virtual bool GetKivoNSAddressInfo(const std::string& request_id,
                                      int timeout_ms,
                                      const KivoNSAddressDelegate& delegate) = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
