#include "datacenter/kernel/modules/room/room_placeholder_answer.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {

uint32_t RoomPlaceholderAnswer(const std::string& api, const std::string& params) {
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params);
    const uint32_t seq = GetNextSeq();
    HALLADC_WARN("API not available in this build, seq: %u, api: %s", seq, api.c_str());
    PostAnswer(seq, api, BuildRetJsonStr(-6));
    return seq;
}

}  // namespace KIVO
