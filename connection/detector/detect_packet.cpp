#include "connection/detector/detect_packet.h"

#include "base/log/kivo_log.h"
#include "connection/util/kivo_conn_util.h"
#include "kivodetect.pb.h"

namespace KIVO {
namespace CONNECTION {
namespace {

uint16_t Get16(const char* data) {
    return static_cast<uint16_t>((static_cast<uint8_t>(data[0]) << 8) |
                                 static_cast<uint8_t>(data[1]));
}

void Put16(std::string* out, size_t value) {
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
    out->push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

bool CKivoDetectPacket::EncodeDetectPackage(const std::string& request_id,
                                            const KivoDetectMessage& message,
                                            const DetectIdentity& identity,
                                            std::string* packet) {
    proto_detect::DetectRequest request;
    request.set_app_id(identity.app_id);
    request.set_biz_type(static_cast<uint32_t>(identity.biz_type));
    request.set_mode(KIVO::BASE::KivoGetModeString(identity.mode));
    request.set_req_id(request_id);
    request.set_number(message.number);
    const std::string body = request.SerializeAsString();
    if (body.size() + message.payload.size() > kDetectMaxContent)
        return false;
    std::string out;
    out.push_back(static_cast<char>(0xAF));
    out.push_back(0);
    Put16(&out, body.size());
    Put16(&out, message.payload.size());
    Put16(&out, proto_detect::MSG_TYPE_DETECT_REQUEST);
    out += body;
    out += message.payload;
    *packet = std::move(out);
    return true;
}

bool CKivoDetectPacket::DecodeDetectPackage(const char* data,
                                            size_t length,
                                            std::string* request_id,
                                            DetectReply* reply) {
    if (!data || length < kDetectHeaderSize)
        return false;
    const size_t body = Get16(data + 2);
    const size_t payload = Get16(data + 4);
    if (length < kDetectHeaderSize + body + payload)
        return false;
    const uint16_t type = Get16(data + 6);
    if (type != proto_detect::MSG_TYPE_DETECT_RESPONSE) {
        syslog_ex(1, kivolog_error, "network_trace", __LINE__,
                  "[CKivoDetectPacket::DecodeDetectPackage] response error uType =%u", type);
        return false;
    }
    proto_detect::DetectResponse response;
    if (!response.ParseFromArray(data + kDetectHeaderSize, static_cast<int>(body))) {
        request_id->clear();
        *reply = DetectReply();
        return true;
    }
    *request_id = response.req_id();
    reply->text = response.extra_text();
    reply->payload.assign(data + kDetectHeaderSize + body, payload);
    return true;
}

bool CutDetectPacket(std::string* buffer, std::string* packet) {
    if (buffer->size() < kDetectHeaderSize) {
        syslog_ex(1, kivolog_debug, "CDetectBuf", __LINE__,
                  "[TCPDetector::OnRecv] less than header wait continue");
        return false;
    }
    const size_t size = kDetectHeaderSize + Get16(buffer->data() + 2) + Get16(buffer->data() + 4);
    if (buffer->size() < size) {
        syslog_ex(1, kivolog_debug, "CDetectBuf", __LINE__,
                  "[TCPDetector::OnRecv] not rev body will continue");
        return false;
    }
    packet->assign(*buffer, 0, size);
    buffer->erase(0, size);
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
