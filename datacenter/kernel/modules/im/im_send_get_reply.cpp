/*
 * Turns one transport reply into the answer text in stages: transport, decryption, JSON shape,
 * result code. The first stage to fail logs its line and returns its own failure answer, so each
 * later stage can rely on what the earlier ones established. Delivering the text is left to the
 * caller.
 */
#include "datacenter/kernel/modules/im/im_send_get_reply.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

// Codes that are logged as a normal reply although only 0 is a success.
bool IsQuietCode(int code) {
    // These codes affect the log level only: 17 is logged as information, yet still answered as a
    // failure with code 17.
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

}  // namespace

std::string ImSendGetAnswer(const char* tag,
                            uint32_t seq,
                            uint32_t net_seq,
                            uint32_t error,
                            const std::shared_ptr<std::string>& body) {
    if (error != 0 || !body) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", tag, seq, net_seq,
                      static_cast<int>(error));
        // A transport error is mapped to a result code; error 0 with no body has nothing to map
        // and gives -101.
        return BuildRetJsonStr(error != 0 ? RoomTransportResult(error) : -101, "error");
    }
    std::string plain;
    if (!DecryptJSONBody(*body, plain, kSorvelGeneralCryptoIndex)) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", tag, seq, net_seq);
        return BuildRetJsonStr(-103, "error");
    }
    UTILS::KivoJsonParser reply(plain.c_str());
    // The member must be present before the code is read below; a reply without it is answered
    // -103, just like one that cannot be decrypted.
    if (!reply.IsValid() || !reply.HasMember("ret")) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", tag, seq, net_seq,
                      MaskSecrets(plain).c_str());
        return BuildRetJsonStr(-103, "error");
    }
    const int code = static_cast<int>(reply["ret"]["code"]);
    // Tested before the quiet codes, so a code that belonged to both groups would be logged as an
    // error and raise the notice.
    if (IsAppErrorCode(code)) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s", tag,
                      seq, net_seq, code, MaskSecrets(plain).c_str());
        // The rule may rewrite its copy; the answer keeps the service's code.
        int rule_code = code;
        // Without the library object the notice is skipped, but the answer is still built.
        if (KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire))
            impl->NotifyAppErrorCallback(seq, rule_code, "");
    } else if (IsQuietCode(code)) {
        HALLADC_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", tag, seq, net_seq,
                     MaskSecrets(plain).c_str());
    } else {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", tag, seq, net_seq,
                      MaskSecrets(plain).c_str());
    }
    // Success hands back the whole decrypted document; any other code drops the service's content
    // and keeps only the number.
    if (code == 0)
        return reply.GetContent();
    return BuildRetJsonStr(code, "error");
}

}  // namespace KIVO
