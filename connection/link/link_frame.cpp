/*
 * Builds, cuts and unpacks the frames of the multi-TCP and QUIC links. Both kinds start with the
 * same eight bytes: mark, a zero byte, 16-bit type and 32-bit body length, high byte first.
 * Multi-TCP then adds a stream ID, which QUIC frames omit because the QUIC stream itself tells it.
 * A receiver appends bytes to a buffer, calls ExtractFrame until it no longer returns kFrame, and
 * gives each frame to the unpack function of its link.
 */
#include "connection/link/link_frame.h"

#include "base/log/kivo_log.h"

namespace KIVO {
namespace CONNECTION {
namespace {

void Put16(std::string* out, uint16_t value) {
    out->push_back(static_cast<char>(value >> 8));
    out->push_back(static_cast<char>(value & 0xFF));
}

// High byte first, whatever the machine's own order: 300 is written as 00 00 01 2C.
void Put32(std::string* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Bytes are made unsigned before they are widened; a plain char may be signed, and 0xFF would then
// spoil the high byte. The caller must make sure that at + 1 is inside the string.
uint16_t Get16(const std::string& in, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(in[at]) << 8) |
                                 static_cast<uint8_t>(in[at + 1]));
}

// Reverses Put32: 00 00 01 2C gives 300. There is no bounds check, so four bytes must exist from
// at on.
uint32_t Get32(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(in[at + i]);
    return value;
}

// The length covers the body alone, not the header. It lands at offset 4, where ExtractFrame and
// both unpack functions read it.
std::string Head(uint16_t type, uint32_t length) {
    std::string out;
    out.push_back(static_cast<char>(kFrameMark));
    out.push_back(0);
    Put16(&out, type);
    Put32(&out, length);
    return out;
}

}  // namespace

// After the common part come the stream ID at offset 8, flag at 12 and padding at 13, so a 5-byte
// body makes a 19-byte frame.
std::string BuildMultiTCPFrame(uint32_t stream_id,
                               uint16_t type,
                               uint8_t flag,
                               uint8_t padding,
                               const std::string& body) {
    std::string out = Head(type, static_cast<uint32_t>(body.size()));
    Put32(&out, stream_id);
    out.push_back(static_cast<char>(flag));
    out.push_back(static_cast<char>(padding));
    out += body;
    return out;
}

// Flag and padding sit at offsets 8 and 9, and the body starts at 10. The padding value is just
// stored; no filler bytes are added.
std::string BuildQuicFrame(uint16_t type, uint8_t flag, uint8_t padding, const std::string& body) {
    std::string out = Head(type, static_cast<uint32_t>(body.size()));
    out.push_back(static_cast<char>(flag));
    out.push_back(static_cast<char>(padding));
    out += body;
    return out;
}

// Cuts one frame from the front of the buffer. *frame is written only for kFrame; kNeedMore asks
// the caller to append more bytes and try again. After kTooLarge the offending header is still in
// the buffer, so another call would meet it again and the caller has to discard the buffer.
FrameCut ExtractFrame(std::string* buffer,
                      size_t header_size,
                      uint32_t max_body,
                      std::string* frame) {
    if (buffer->size() < header_size)
        return FrameCut::kNeedMore;
    const size_t mark = buffer->find(static_cast<char>(kFrameMark));
    if (mark == std::string::npos) {
        // Nothing here can start a frame, so nothing is worth keeping.
        buffer->clear();
        return FrameCut::kNeedMore;
    }
    if (mark > 0)
        buffer->erase(0, mark);
    // Checked again because the erase may have shortened the buffer: 12 bytes with the mark at
    // offset 3 leave 9, less than a QUIC header.
    if (buffer->size() < header_size)
        return FrameCut::kNeedMore;
    const uint32_t length = Get32(*buffer, 4);
    // Tested before waiting for the body, so a huge announced length does not make the buffer grow
    // towards it.
    if (length > max_body)
        return FrameCut::kTooLarge;
    if (buffer->size() < header_size + length)
        return FrameCut::kNeedMore;
    frame->assign(*buffer, 0, header_size + length);
    // Bytes of the next frame stay: 27 bytes with a 10-byte header and length 5 give a 15-byte
    // frame and leave 12.
    buffer->erase(0, header_size + length);
    return FrameCut::kFrame;
}

// Accepts exactly one whole frame. *out is written only after the checks pass, so on false it
// keeps its former content.
bool UnpackMultiTCPFrame(const std::string& frame, LinkFrame* out) {
    if (frame.size() < kMultiTCPFrameHeader) {
        syslog_ex(1, kivolog_error, "MTCPLink", __LINE__,
                  "[KivoMutliTCPLink::UnpackStreamData] stream data size %d is below %d",
                  static_cast<int>(frame.size()), static_cast<int>(kMultiTCPFrameHeader));
        return false;
    }
    const uint32_t length = Get32(frame, 4);
    if (frame.size() != kMultiTCPFrameHeader + length) {
        syslog_ex(1, kivolog_error, "MTCPLink", __LINE__,
                  "[KivoMultiTCPLink::UnpackStreamData] stream data size %d, bodyLength %d, "
                  "headLength %d is not right",
                  static_cast<int>(frame.size()), static_cast<int>(length),
                  static_cast<int>(kMultiTCPFrameHeader));
        return false;
    }
    if (static_cast<uint8_t>(frame[0]) != kFrameMark)
        return false;
    out->type = Get16(frame, 2);
    out->stream_id = Get32(frame, 8);
    out->flag = static_cast<uint8_t>(frame[12]);
    out->padding = static_cast<uint8_t>(frame[13]);
    out->body.assign(frame, kMultiTCPFrameHeader, std::string::npos);
    return true;
}

bool UnpackQuicFrame(const std::string& frame, LinkFrame* out) {
    if (frame.size() < kQuicFrameHeader) {
        syslog_ex(1, kivolog_error, "QuicLink", __LINE__,
                  "[KivoQuicLink::UnpackAccessHubStreamData] data size %d is below %d",
                  static_cast<int>(frame.size()), static_cast<int>(kQuicFrameHeader));
        return false;
    }
    const uint32_t length = Get32(frame, 4);
    // Both missing and surplus bytes are refused: with length 5 the frame must be 15 bytes long.
    if (frame.size() != kQuicFrameHeader + length) {
        syslog_ex(1, kivolog_error, "QuicLink", __LINE__,
                  "[KivoQuicLink::UnpackAccessHubStreamData] data size %d, bodyLength %d, "
                  "headLength %d is not right",
                  static_cast<int>(frame.size()), static_cast<int>(length),
                  static_cast<int>(kQuicFrameHeader));
        return false;
    }
    if (static_cast<uint8_t>(frame[0]) != kFrameMark) {
        syslog_ex(1, kivolog_error, "QuicLink", __LINE__,
                  "[KivoQuicLink::UnpackAccessHubStreamData] head stx %x is not right",
                  static_cast<uint8_t>(frame[0]));
        return false;
    }
    // The stream_id field of *out is not set here; the caller knows the stream from where the
    // frame arrived.
    out->type = Get16(frame, 2);
    out->flag = static_cast<uint8_t>(frame[8]);
    out->padding = static_cast<uint8_t>(frame[9]);
    out->body.assign(frame, kQuicFrameHeader, std::string::npos);
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
