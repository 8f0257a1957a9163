// libFuzzer target of the network detector's replies. The first byte is the
// size of each read of a TCP probe's stream (0: the rest is one UDP
// datagram); the rest is what the hub sent. Packets are cut and decoded the
// way the detectors do. A cut packet is the front of what arrived and is
// never longer; a decoded payload is the bytes its header places after the
// body, so never more than was given; and bytes after a packet change
// nothing in its reading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connection/detector/detect_packet.h"

namespace {

using namespace KIVO::CONNECTION;

size_t Get16(const std::string& packet, size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(packet[at]) << 8 |
                               static_cast<uint8_t>(packet[at + 1]));
}

std::string Decode(const std::string& packet, bool* ok) {
    std::string id;
    DetectReply reply;
    *ok = CKivoDetectPacket::DecodeDetectPackage(packet.data(), packet.size(), &id, &reply);
    if (!*ok)
        return std::string();
    const size_t body = Get16(packet, 2);
    if (!reply.payload.empty() &&
        packet.compare(kDetectHeaderSize + body, Get16(packet, 4), reply.payload) != 0)
        std::abort();
    return std::to_string(id.size()) + ':' + id + std::to_string(reply.text.size()) + ':' +
           reply.text + reply.payload;
}

void CheckDecode(const std::string& packet) {
    bool ok = false;
    const std::string read = Decode(packet, &ok);
    if (packet.size() < kDetectHeaderSize)
        return;
    const size_t announced = kDetectHeaderSize + Get16(packet, 2) + Get16(packet, 4);
    if (announced >= packet.size())
        return;
    bool shortOk = false;
    const std::string shortRead = Decode(packet.substr(0, announced), &shortOk);
    if (shortOk != ok || shortRead != read)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t step = data[0];
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (step == 0) {
        CheckDecode(stream);
        return 0;
    }
    std::string buffer;
    // What the buffer held before each cut, grown by each read rather than
    // copied whole (a copy per read made long streams cost their square).
    std::string before;
    size_t at = 0;
    while (at < stream.size()) {
        const size_t read = std::min(step, stream.size() - at);
        buffer.append(stream, at, read);
        before.append(stream, at, read);
        at += read;
        std::string packet;
        while (CutDetectPacket(&buffer, &packet)) {
            if (before.compare(0, packet.size(), packet) != 0 ||
                packet.size() + buffer.size() != before.size())
                std::abort();
            CheckDecode(packet);
            before = buffer;
        }
    }
    return 0;
}
