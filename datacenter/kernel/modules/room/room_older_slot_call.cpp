#include "datacenter/kernel/modules/room/room_older_slot_call.h"

#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_map.h"

namespace KIVO {
namespace room_older {

std::string PrintResult(VariantMap map) {
    kivo::strutf8 text = BuildReqFromVariantMap(map, false, 0);
    return std::string(text.c_str(), text.size());
}

std::string PrintRetResult(int code) {
    return PrintResult(BuildRetJson(code));
}

std::string TextOrRetResult(int code, const std::string& text) {
    return text.empty() ? PrintRetResult(code) : text;
}

}  // namespace room_older
}  // namespace KIVO
