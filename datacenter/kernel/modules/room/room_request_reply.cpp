#include "datacenter/kernel/modules/room/room_request_reply.h"

#include <algorithm>

#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/apperror/kivo_config_reply.h"
#include "datacenter/kernel/apperror/kivo_service_reply.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

bool IsEnvelope(const std::string& body) {
    UTILS::KivoJsonParser json(body.c_str());
    return json.IsValid() && json.HasMember("s");
}

// The raw body as the error message: newlines dropped; the result builder
// escapes quotes and the rest.
std::string MessageOfRawBody(const std::string& body) {
    std::string message = body;
    message.erase(std::remove(message.begin(), message.end(), '\n'), message.end());
    return message;
}

// Refusals the live room's service gives as ordinary answers.
bool IsLiveSoftCode(int code) {
    return code == 17 || code == 22 || code == 10010 || code == 10013;
}

// The log line of a coded live-room reply that is not a success.
void LogLiveRoomCode(const char* name,
                     uint32_t seq,
                     uint32_t net_seq,
                     int code,
                     const std::string& plain) {
    if (IsAppErrorCode(code))
        return;
    if (IsLiveSoftCode(code)) {
        HALLADC_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", name, seq, net_seq,
                     MaskSecrets(plain).c_str());
        return;
    }
    HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", name, seq, net_seq,
                  MaskSecrets(plain).c_str());
}

}  // namespace

int RoomTransportResult(uint32_t error) {
    return ConfigTransportResult(error);
}

std::string RoomLoggableBody(const std::string& body) {
    if (IsEnvelope(body))
        return std::to_string(body.size()) + " bytes";
    return MaskSecrets(body);
}

RoomReplyOutcome ReadRoomReply(const std::string& tag,
                               uint32_t seq,
                               uint32_t net_seq,
                               uint32_t error,
                               const std::shared_ptr<std::string>& body,
                               RoomReplyLog log) {
    ServiceReply parsed = ParseServiceReply(error, body);
    RoomReplyOutcome outcome;
    const char* name = tag.c_str();
    switch (parsed.stage) {
        case ServiceReplyStage::kTransportFailed:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", name, seq, net_seq,
                          static_cast<int>(error));
            outcome.transport_failed = true;
            outcome.transport_error = error;
            outcome.code = RoomTransportResult(error);
            return outcome;
        case ServiceReplyStage::kNotDecrypted:
            if (log == RoomReplyLog::kLiveRoom) {
                HALLADC_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", name, seq, net_seq);
                return outcome;
            }
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted : %s", name, seq, net_seq,
                          RoomLoggableBody(*body).c_str());
            outcome.message = MessageOfRawBody(*body);
            return outcome;
        case ServiceReplyStage::kNoRet:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", name, seq, net_seq,
                          MaskSecrets(parsed.plain).c_str());
            return outcome;
        case ServiceReplyStage::kRetInvalid:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json has no ret code: %s", name, seq, net_seq,
                          MaskSecrets(parsed.plain).c_str());
            return outcome;
        case ServiceReplyStage::kCoded:
            break;
    }
    outcome.reply = parsed.reply;
    outcome.code = parsed.code;
    if (outcome.code == 0) {
        HALLADC_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", name, seq, net_seq,
                     MaskSecrets(parsed.plain).c_str());
        outcome.success = true;
        outcome.message.clear();
        return outcome;
    }
    if (parsed.ret.HasMember("message"))
        outcome.message = static_cast<std::string>(parsed.ret["message"]);
    if (log == RoomReplyLog::kLiveRoom) {
        LogLiveRoomCode(name, seq, net_seq, outcome.code, parsed.plain);
        return outcome;
    }
    HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0,%d(%s), %s", name, seq, net_seq,
                  outcome.code, outcome.message.c_str(), MaskSecrets(parsed.plain).c_str());
    return outcome;
}

void RoomAppErrorStep(const std::string& tag,
                      uint32_t seq,
                      uint32_t net_seq,
                      RoomReplyOutcome& outcome) {
    if (outcome.transport_failed || outcome.success || !IsAppErrorCode(outcome.code))
        return;
    HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s",
                  tag.c_str(), seq, net_seq, outcome.code,
                  MaskSecrets(outcome.reply.GetContent()).c_str());
    if (KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire))
        impl->NotifyAppErrorCallback(seq, outcome.code, "");
}

std::string RoomErrorResult(const RoomReplyOutcome& outcome) {
    if (outcome.transport_failed && outcome.transport_error != 0)
        return BuildRetJsonStr(outcome.code);
    return BuildRetJsonStr(outcome.code, outcome.message);
}

}  // namespace KIVO
