/*
 * Sorts a service reply into a session code, a payload to hand on, or a bare code.
 * ParseServiceReply tells how far the reply got; each stage short of kCoded is logged and returned
 * at once. Running the application-error rule is left to the caller, which learns of the need from
 * session_code.
 */
#include "datacenter/kernel/apperror/kivo_payload_reply.h"

#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/apperror/kivo_config_reply.h"
#include "datacenter/kernel/apperror/kivo_service_reply.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

bool IsPayloadCode(int code) {
    // None of these codes is in IsAppErrorCode, so the order of the two tests below does not
    // affect the result.
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

}  // namespace

PayloadReply ReadPayloadReply(const char* name,
                              uint32_t seq,
                              uint32_t net_seq,
                              uint32_t error,
                              const std::shared_ptr<std::string>& body) {
    ServiceReply parsed = ParseServiceReply(error, body);
    PayloadReply read;
    // The log lines print this masked copy, while read.reply hands the caller the parsed reply
    // itself.
    const std::string loggable = MaskSecrets(parsed.plain);
    switch (parsed.stage) {
        case ServiceReplyStage::kTransportFailed:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", name, seq, net_seq,
                          static_cast<int>(error));
            // A lost buffer can arrive with error 0 and must still count as a failure, hence -101;
            // error 1200028 gives -102.
            read.code = error != 0 ? ConfigTransportResult(error) : -101;
            return read;
        case ServiceReplyStage::kNotDecrypted:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", name, seq, net_seq);
            return read;
        case ServiceReplyStage::kNoRet:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", name, seq, net_seq,
                          loggable.c_str());
            return read;
        case ServiceReplyStage::kRetInvalid:
            HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json has no ret code: %s", name, seq, net_seq,
                          loggable.c_str());
            return read;
        case ServiceReplyStage::kCoded:
            break;
    }
    read.code = parsed.code;
    if (IsAppErrorCode(read.code)) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s", name,
                      seq, net_seq, read.code, loggable.c_str());
        read.session_code = true;
    } else if (IsPayloadCode(read.code)) {
        HALLADC_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", name, seq, net_seq,
                     loggable.c_str());
        read.carries_payload = true;
        read.reply = parsed.reply;
    } else {
        // For a code such as 5 neither flag is set here, so ConfigReplyAnswer answers with the
        // code alone.
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", name, seq, net_seq,
                      loggable.c_str());
    }
    return read;
}

}  // namespace KIVO
