// The net agent's settings, in one place: the starting stream-crypto texts
// (secrets: never log them; the access hubs hold the same values), the ports
// of the backup and local-DNS addresses, the probe ports, the push service's
// name, the frame body cap and the QUIC link's trust and ALPN settings.
//
// The defaults below are the configured values; the fake access hub of the
// tests reads them from this file's source. Any thread may read or replace
// the settings; links and requests read them when they start.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace CONNECTION {

struct NetAgentSettings {
    std::string random_text;
    std::string secret_text;
    int backup_quic_port = 8000;
    int backup_tcp_port = 8080;
    int local_dns_quic_port = 8000;
    int local_dns_tcp_port = 8080;
    int probe_https_port = 443;
    int probe_http_port = 80;
    std::string push_service_name;
    // Frames announcing a longer body end their link (multi-TCP) or stream
    // (QUIC).
    uint32_t max_frame_body = 16u * 1024u * 1024u;
    // PEM file of the CA the access hubs' certificates chain to; empty uses
    // the system's trust store.
    std::string hub_ca_file;
    std::string alpn;

    NetAgentSettings();
};

NetAgentSettings GetNetAgentSettings();
void SetNetAgentSettings(const NetAgentSettings& settings);

}  // namespace CONNECTION
}  // namespace KIVO
