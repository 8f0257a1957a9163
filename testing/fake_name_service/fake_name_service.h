// Test control of the stand-in name-service client (the system-resolver
// helper and the name-service requests declared in
// connection/dns/kivo_ns_services.h).
//
// The stand-in never reaches the network. System lookups answer what a test
// programmed for the host; an unprogrammed host is looked up for real only
// when it is "localhost" or an address literal, and gives an empty list
// otherwise. Name-service requests answer on the task they were started on,
// after the programmed delay, what a test programmed (a null result stands
// for "no result"); unprogrammed ones time out with error 6100004. Requests
// need a known server address (SetKivoNSServerAddress) like the real client.
// All functions are thread-safe.
#pragma once

#include <memory>
#include <string>

#include "connection/dns/kivo_ns_services.h"

namespace kivo_fake_ns {

using KIVO::CONNECTION::DNSAddressList;

// Forgets every answer and count and lets held lookups go.
void Reset();

// System lookups of host answer addresses after delay_ms.
void SetLocalAnswer(const std::string& host, const DNSAddressList& addresses, int delay_ms = 0);
// System lookups of host block until ReleaseLocal (or Reset), then answer.
void HoldLocal(const std::string& host, const DNSAddressList& addresses);
void ReleaseLocal(const std::string& host);
int LocalLookupCount(const std::string& host);

void SetDomainAnswer(const std::string& domain,
                     const std::shared_ptr<KIVO::CONNECTION::KivoNSDomainResolveResult>& result,
                     int delay_ms = 0);
void SetInitAnswer(const std::shared_ptr<KIVO::CONNECTION::KivoNSInitResult>& result,
                   int delay_ms = 0);
void SetTraceAnswer(const std::shared_ptr<KIVO::CONNECTION::KivoNSNetworkTraceConfigResult>& result,
                    int delay_ms = 0);
void SetNtpAnswer(const std::shared_ptr<KIVO::CONNECTION::KivoNSNtpServerConfigResult>& result,
                  int delay_ms = 0);
void SetNetAgentAnswer(
    const std::shared_ptr<KIVO::CONNECTION::KivoNSGetNetAgentAddressResult>& result,
    int delay_ms = 0);
void SetAddressAnswer(const std::shared_ptr<KIVO::CONNECTION::KivoNSGetServerAddressResult>& result,
                      int delay_ms = 0);

int DomainRequestCount(const std::string& domain);
int InitRequestCount();
int TraceRequestCount();
int NtpRequestCount();
int NetAgentRequestCount();
int AddressRequestCount();
// Time-out of the last address-list request, -1 before any.
int LastAddressTimeout();

// While held, a name-service reply whose request is still alive waits on
// its task before it reaches the handler (so a test can stop the queries
// in between); HeldReplies() counts those waiting. Reset lets them go.
void HoldReplies(bool hold);
int HeldReplies();

// Request objects alive, and deletions that ran on a thread other than the
// one the request was started on.
int LiveRequestCount();
int ForeignThreadDeletions();

}  // namespace kivo_fake_ns
