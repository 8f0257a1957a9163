/*
 * Turns the outcome of one configuration request into the text its caller receives.
 * ReadPayloadReply sorts the reply first, and a session code then goes through the
 * application-error rule before the answer is built, so a code the rule rewrites is the one
 * answered.
 */
#include "datacenter/kernel/apperror/kivo_config_reply.h"

#include "datacenter/kernel/apperror/kivo_payload_reply.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {
namespace {

constexpr char kName[] = "GetConfig";

}  // namespace

int ConfigTransportResult(uint32_t error) {
    if ((error >= 1200004 && error <= 1200008) || error == 1200028 || error == 1200055 ||
        error == 1200056) {
        return -102;
    }
    if (error == 1101001)
        return -107;
    return -101;
}

std::string ConfigReplyAnswer(uint32_t seq,
                              uint32_t net_seq,
                              uint32_t error,
                              const std::shared_ptr<std::string>& body,
                              const AppErrorRule& app_error) {
    PayloadReply read = ReadPayloadReply(kName, seq, net_seq, error, body);
    if (read.session_code && app_error)
        app_error(seq, read.code);
    if (read.carries_payload) {
        // Empty content falls through, so a success code 0 without text is still answered as a
        // bare code 0.
        std::string text = read.reply.GetContent();
        if (!text.empty())
            return text;
    }
    return BuildRetJsonStr(read.code);
}

}  // namespace KIVO
