// libFuzzer target of the link frames: the multi-TCP frames and the QUIC
// link's stream frames. The first byte picks the kind and a body limit, the
// second the size of each read; the rest is the stream, cut into frames the
// way the links cut it. The cut bytes and those kept never exceed what
// arrived, every cut frame unpacks, and its fields build the same frame
// again (the byte after the mark, which no reader looks at, as 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connection/link/link_frame.h"

namespace {

using namespace KIVO::CONNECTION;

// Small limits reach the refusal; the links' own is 16 MiB.
const uint32_t kBodyLimits[] = {0, 1, 16, 16u * 1024u * 1024u};

// The byte after 0xAF is not read, so a frame builds back with it as 0.
std::string WithMarkZero(std::string frame) {
    frame[1] = 0;
    return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const bool quic = (data[0] & 1) != 0;
    const uint32_t limit = kBodyLimits[(data[0] >> 1) % 4];
    const size_t header = quic ? kQuicFrameHeader : kMultiTCPFrameHeader;
    const size_t step = 1 + data[1] % 32;  // bytes per read
    const std::string stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::string buffer;
    size_t received = 0;
    size_t cut = 0;
    for (size_t at = 0; at < stream.size(); at += step) {
        const std::string read = stream.substr(at, step);
        buffer += read;
        received += read.size();
        while (!buffer.empty()) {
            std::string frame;
            const FrameCut result = ExtractFrame(&buffer, header, limit, &frame);
            if (cut + frame.size() + buffer.size() > received)
                std::abort();
            if (result == FrameCut::kNeedMore)
                break;
            if (result == FrameCut::kTooLarge)
                return 0;  // the link is dropped
            cut += frame.size();
            LinkFrame unpacked;
            const bool ok =
                quic ? UnpackQuicFrame(frame, &unpacked) : UnpackMultiTCPFrame(frame, &unpacked);
            if (!ok || unpacked.body.size() > limit)
                std::abort();
            const std::string built =
                quic ? BuildQuicFrame(unpacked.type, unpacked.flag, unpacked.padding, unpacked.body)
                     : BuildMultiTCPFrame(unpacked.stream_id, unpacked.type, unpacked.flag,
                                          unpacked.padding, unpacked.body);
            if (built != WithMarkZero(frame))
                std::abort();
        }
    }
    // A whole frame handed to the unpacker alone: the same fields or a refusal.
    LinkFrame whole;
    if (quic ? UnpackQuicFrame(stream, &whole) : UnpackMultiTCPFrame(stream, &whole)) {
        const std::string built =
            quic ? BuildQuicFrame(whole.type, whole.flag, whole.padding, whole.body)
                 : BuildMultiTCPFrame(whole.stream_id, whole.type, whole.flag, whole.padding,
                                      whole.body);
        if (built != WithMarkZero(stream))
            std::abort();
    }
    return 0;
}
