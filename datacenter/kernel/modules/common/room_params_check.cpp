/*
 * Checks request parameters before a handler builds on them. With object_only false any valid JSON
 * passes, so "[1]" is accepted; with it true "[1]" is refused and "{}" passes.
 */
#include "datacenter/kernel/modules/common/room_params_check.h"

#include <memory>

#include "base/json/kivo_json_parser.h"

namespace KIVO {
namespace {

bool IsJsonObject(const std::string& params) {
    UTILS::KivoJsonParser json(params.c_str());
    std::shared_ptr<rapidjson::Document> doc = json.GetDoc();
    return json.IsValid() && doc && doc->IsObject();
}

}  // namespace

bool RoomParamsValid(const std::string& params, bool object_only) {
    if (params.empty())
        return true;
    return object_only ? IsJsonObject(params) : UTILS::KivoJsonParser(params.c_str()).IsValid();
}

}  // namespace KIVO
