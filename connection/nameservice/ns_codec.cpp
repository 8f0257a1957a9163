#include "connection/nameservice/ns_codec.h"

#include <algorithm>
#include <climits>

#include "connection/accesshub/access_hub_address_groups.h"
#include "connection/util/kivo_conn_util.h"
#include "kivons.pb.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kDecodeError[] = "Decode Error";

std::string Frame(uint16_t type, const google::protobuf::MessageLite& message) {
    const size_t size = message.ByteSizeLong();
    if (size > kNSMaxBody)
        return std::string();
    std::string packet(kNSHeaderSize + size, '\0');
    packet[0] = static_cast<char>(kNSMagic);
    packet[1] = 0;
    packet[2] = static_cast<char>(type >> 8);
    packet[3] = static_cast<char>(type & 0xFF);
    packet[4] = static_cast<char>(size >> 8);
    packet[5] = static_cast<char>(size & 0xFF);
    if (size > 0 && !message.SerializeToArray(&packet[kNSHeaderSize], static_cast<int>(size)))
        return std::string();
    return packet;
}

// The head of the requests that carry every identity field.
template <class Request>
void FillFullHead(Request* request, const std::string& id, const KivoAppInfo& app) {
    request->set_request_id(id);
    request->set_app_id(app.app_id);
    request->set_biz_type(app.biz_type);
    request->set_mode(KIVO::BASE::KivoGetModeString(app.mode));
    request->set_user_id(app.user_id);
    request->set_device_id(app.device_id);
}

// Steps shared by every decoder; false when the reply could not be read.
template <class Reply, class Result>
bool ParseReply(const std::string& packet, Reply* reply, Result* result) {
    result->error = kKivoNSErrorDecode;
    result->message = kDecodeError;
    if (packet.size() < kNSHeaderSize)
        return false;
    // An empty body is no reply, whatever bytes follow the packet.
    const size_t body = NSBodyLength(packet);
    if (body == 0 || kNSHeaderSize + body > packet.size())
        return false;
    if (!reply->ParseFromArray(packet.data() + kNSHeaderSize, static_cast<int>(body)))
        return false;
    if (reply->code() != 0) {
        // The sum wraps in unsigned arithmetic; a code that wraps it to 0
        // would pass for success.
        const uint32_t error = kKivoNSErrorServiceBase + static_cast<uint32_t>(reply->code());
        if (error == 0)
            return false;
        result->error = error;
        result->message = reply->message();
    } else {
        result->error = 0;
        result->message.clear();
    }
    return true;
}

void AppendIps(const google::protobuf::RepeatedPtrField<std::string>& v4,
               const google::protobuf::RepeatedPtrField<std::string>& v6,
               DNSAddressList* out) {
    for (const auto& ip : v4)
        out->emplace_back(ip, KIVO_AF_INET);
    for (const auto& ip : v6)
        out->emplace_back(ip, KIVO_AF_INET6);
}

template <class Member>
void AppendServers(const Member& member, int protocol, std::vector<NameServerAddressInfo>* out) {
    auto add = [&](const std::string& ip, int family) {
        NameServerAddressInfo info;
        info.ip = ip;
        info.family = family;
        info.port = static_cast<int>(member.port());
        info.protocol = protocol;
        out->push_back(info);
    };
    for (const auto& ip : member.ipv4_addrs())
        add(ip, KIVO_AF_INET);
    for (const auto& ip : member.ipv6_addrs())
        add(ip, KIVO_AF_INET6);
}

void ConvertKivoNSAddrs(const google::protobuf::RepeatedPtrField<proto_kivons::KivoNSAddr>& list,
                        std::vector<NameServerAddressInfo>* out) {
    for (const auto& entry : list) {
        if (entry.has_tcp())
            AppendServers(entry.tcp(), 0, out);
        else if (entry.has_udp())
            AppendServers(entry.udp(), 1, out);
    }
}

template <class Member>
void TakeService(const Member& member, NSAddressSet* set) {
    set->number = static_cast<int>(member.port());
    AppendIps(member.ipv4_addrs(), member.ipv6_addrs(), &set->addresses);
}

void ConvertServiceAddrs(const google::protobuf::RepeatedPtrField<proto_kivons::ServiceAddr>& list,
                         NSAddressSet* http,
                         NSAddressSet* https,
                         NSAddressSet* quic) {
    for (const auto& entry : list) {
        if (entry.has_http() && http) {
            http->text = entry.http().domain();
            TakeService(entry.http(), http);
        } else if (entry.has_https() && https) {
            https->text = entry.https().domain();
            TakeService(entry.https(), https);
        } else if (entry.has_quic() && quic) {
            TakeService(entry.quic(), quic);
        }
    }
}

}  // namespace

std::string GetKivoNSErrorMessage(uint32_t code) {
    switch (code) {
        case 6100001:
            return kDecodeError;
        case 6100002:
            return "RequestId don't match";
        case 6100003:
            return "Empty Redirect IP";
        case 6100004:
            return "request timeout";
        case 6100005:
            return "connect timeout";
        default:
            return "Unknown Error";
    }
}

uint16_t NSPacketType(const std::string& packet) {
    return static_cast<uint16_t>((static_cast<uint8_t>(packet[2]) << 8) |
                                 static_cast<uint8_t>(packet[3]));
}

uint16_t NSBodyLength(const std::string& packet) {
    return static_cast<uint16_t>((static_cast<uint8_t>(packet[4]) << 8) |
                                 static_cast<uint8_t>(packet[5]));
}

std::string EncodeGetEntrancesRequest(const std::string& request_id,
                                      uint8_t quelto_flag,
                                      uint8_t dravik_flag,
                                      const KivoAppInfo& app) {
    proto_kivons::GetEntrancesRequest request;
    FillFullHead(&request, request_id, app);
    request.set_service_flags(quelto_flag | (dravik_flag != 0 ? 2u : 0u));
    return Frame(kNSGetEntrancesRequest, request);
}

std::string EncodeResolveDomainRequest(const std::string& request_id,
                                       const std::string& domain,
                                       const KivoAppInfo& app) {
    proto_kivons::ResolveDomainRequest request;
    FillFullHead(&request, request_id, app);
    request.set_domain(domain);
    return Frame(kNSResolveDomainRequest, request);
}

std::string EncodeGetDetectConfigAddrRequest(const std::string& request_id,
                                             const KivoAppInfo& app) {
    proto_kivons::GetDetectConfigAddrRequest request;
    FillFullHead(&request, request_id, app);
    return Frame(kNSDetectConfigRequest, request);
}

std::string EncodeGetNtpAddrsRequest(const std::string& request_id,
                                     const KivoAppInfo& app) {
    proto_kivons::GetNtpAddrsRequest request;
    FillFullHead(&request, request_id, app);
    return Frame(kNSNtpAddrsRequest, request);
}

template <class Request>
std::string EncodeShortHead(uint16_t type,
                            const std::string& id,
                            const KivoAppInfo& app) {
    Request request;
    request.set_request_id(id);
    request.set_app_id(app.app_id);
    request.set_biz_type(app.biz_type);
    request.set_user_id(app.user_id);
    return Frame(type, request);
}

std::string EncodeAccesshubDispatchRequest(const std::string& request_id,
                                           const KivoAppInfo& app) {
    return EncodeShortHead<proto_kivons::AccesshubDispatchRequest>(kNSAccesshubRequest, request_id,
                                                                   app);
}

std::string EncodeGetKivoNSAddrsRequest(const std::string& request_id,
                                        const KivoAppInfo& app) {
    return EncodeShortHead<proto_kivons::GetKivoNSAddrsRequest>(kNSKivoNSAddrsRequest, request_id,
                                                                app);
}

void DecodeGetEntrancesResponse(const std::string& packet,
                                std::string* echoed_id,
                                KivoNSInitResult* result) {
    if (!result)
        return;
    proto_kivons::GetEntrancesResponse reply;
    if (!ParseReply(packet, &reply, result) || reply.code() != 0)
        return;
    const auto& data = reply.data();
    *echoed_id = data.request_id();
    result->strategy = data.strategy();
    ConvertKivoNSAddrs(data.ns_addrs(), &result->ns_addresses);
    ConvertServiceAddrs(data.quelto_addrs(), &result->http_set, &result->https_set, nullptr);
    ConvertServiceAddrs(data.dravik_addrs(), &result->service_sets[0], &result->service_sets[1],
                        &result->service_sets[2]);
    // A negative or oversized ttl would wrap the unsigned millisecond count.
    const int32_t ttl = data.ttl();
    result->ttl_ms =
        ttl <= 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(ttl * 1000LL, INT32_MAX));
    result->value = data.extra_value();
}

void DecodeRedirect(const std::string& packet,
                    std::string* echoed_id,
                    KivoNSRedirectResult* result) {
    proto_kivons::Redirect reply;
    if (!ParseReply(packet, &reply, result))
        return;
    *echoed_id = reply.data().request_id();
    ConvertKivoNSAddrs(reply.data().ns_addrs(), &result->addresses);
}

void DecodeResolveDomainResponse(const std::string& packet,
                                 std::string* echoed_id,
                                 KivoNSDomainResolveResult* result) {
    proto_kivons::ResolveDomainResponse reply;
    if (!ParseReply(packet, &reply, result))
        return;
    const auto& data = reply.data();
    *echoed_id = data.request_id();
    AppendIps(data.ipv4_addrs(), data.ipv6_addrs(), &result->set.addresses);
    const int32_t ttl = data.ttl();
    result->ttl_ms =
        ttl <= 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(ttl * 1000LL, INT32_MAX));
}

void DecodeGetDetectConfigAddrResponse(const std::string& packet,
                                       std::string* echoed_id,
                                       KivoNSNetworkTraceConfigResult* result) {
    proto_kivons::GetDetectConfigAddrResponse reply;
    if (!ParseReply(packet, &reply, result))
        return;
    *echoed_id = reply.data().request_id();
    result->config = reply.data().detect_config_addr();
}

void DecodeGetNtpAddrsResponse(const std::string& packet,
                               std::string* echoed_id,
                               KivoNSNtpServerConfigResult* result) {
    proto_kivons::GetNtpAddrsResponse reply;
    if (!ParseReply(packet, &reply, result))
        return;
    *echoed_id = reply.data().request_id();
    for (const auto& server : reply.data().ntp_addrs())
        result->servers.push_back(server);
}

void DecodeAccesshubDispatchResponse(const std::string& packet,
                                     std::string* echoed_id,
                                     KivoNSGetNetAgentAddressResult* result) {
    proto_kivons::AccesshubDispatchResponse reply;
    if (!ParseReply(packet, &reply, result))
        return;
    const auto& data = reply.data();
    *echoed_id = data.request_id();
    result->crypto_rand = data.crypto_rand();
    result->crypto_secret = data.crypto_secret();
    for (const auto& group : data.groups()) {
        NetAgentAddressGroup entry;
        entry.name = group.group_name();
        entry.quic_addresses.assign(group.quic_addrs().begin(), group.quic_addrs().end());
        entry.tcp_addresses.assign(group.mtcp_addrs().begin(), group.mtcp_addrs().end());
        result->groups.push_back(std::move(entry));
    }
    AppendOptPortsGroup(std::vector<uint32_t>(data.opt_ports().begin(), data.opt_ports().end()),
                        &result->groups);
}

void DecodeGetKivoNSAddrsResponse(const std::string& packet,
                                  std::string* echoed_id,
                                  KivoNSGetServerAddressResult* result) {
    if (!result)
        return;
    proto_kivons::GetKivonsAddrsResponse reply;
    if (!ParseReply(packet, &reply, result) || reply.code() != 0)
        return;
    *echoed_id = reply.data().request_id();
    ConvertKivoNSAddrs(reply.data().ns_addrs(), &result->addresses);
}

}  // namespace CONNECTION
}  // namespace KIVO
