#include "datacenter/kernel/apperror/kivo_config_reply.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

constexpr char kName[] = "GetConfig";

bool IsAnsweredWithReply(int code) {
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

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
    if (error != 0 || !body) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", kName, seq, net_seq,
                      static_cast<int>(error));
        return BuildRetJsonStr(error != 0 ? ConfigTransportResult(error) : -101);
    }
    std::string plain;
    if (!DecryptJSONBody(*body, plain, kSorvelGeneralCryptoIndex)) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", kName, seq, net_seq);
        return BuildRetJsonStr(-103);
    }
    UTILS::KivoJsonParser reply(plain.c_str());
    if (!reply.IsValid() || !reply.HasMember("ret")) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", kName, seq, net_seq,
                      MaskSecrets(plain).c_str());
        return BuildRetJsonStr(-103);
    }
    UTILS::KivoJsonParser ret = reply["ret"];
    if (!ret.IsValid()) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json has no ret code: %s", kName, seq, net_seq,
                      MaskSecrets(plain).c_str());
        return BuildRetJsonStr(-103);
    }
    int code = static_cast<int>(ret["code"]);
    if (IsAppErrorCode(code)) {
        HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s", kName,
                      seq, net_seq, code, MaskSecrets(plain).c_str());
        if (app_error)
            app_error(seq, code);
        return BuildRetJsonStr(code);
    }
    if (IsAnsweredWithReply(code)) {
        HALLADC_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", kName, seq, net_seq,
                     MaskSecrets(plain).c_str());
        std::string text = reply.GetContent();
        if (!text.empty())
            return text;
        return BuildRetJsonStr(code);
    }
    HALLADC_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", kName, seq, net_seq,
                  MaskSecrets(plain).c_str());
    return BuildRetJsonStr(code);
}

}  // namespace KIVO
