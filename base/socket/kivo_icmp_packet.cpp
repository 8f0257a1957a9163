#include "base/socket/kivo_icmp_packet.h"

uint16_t KivoInternetChecksum(const unsigned char* data, size_t len) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2) {
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    }
    if (len % 2 == 1) {
        sum += static_cast<uint32_t>(data[len - 1] << 8);
    }
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<uint16_t>(~sum);
}

bool KivoBuildIcmpEcho(int family,
                       uint16_t identifier,
                       uint16_t sequence,
                       int payloadLen,
                       std::vector<unsigned char>* packet) {
    if ((family != 2 && family != 30) || payloadLen < 0 || packet == nullptr) {
        return false;
    }
    packet->assign(8 + static_cast<size_t>(payloadLen), 'x');
    unsigned char* p = packet->data();
    p[0] = family == 2 ? 8 : 128;
    p[1] = 0;
    p[2] = 0;
    p[3] = 0;
    p[4] = static_cast<unsigned char>(identifier >> 8);
    p[5] = static_cast<unsigned char>(identifier);
    p[6] = static_cast<unsigned char>(sequence >> 8);
    p[7] = static_cast<unsigned char>(sequence);
    const uint16_t checksum = KivoInternetChecksum(p, packet->size());
    p[2] = static_cast<unsigned char>(checksum >> 8);
    p[3] = static_cast<unsigned char>(checksum);
    return true;
}
