// libFuzzer target of the gateway's JSON calls and of the data-centre
// library's notifications the gateway reads. The first byte picks the kind;
// the rest is "API\nJSON" (a call through the exported interface) or
// "name\nJSON" (a notification as the data-centre library delivers it).
// Every call is answered exactly once with a JSON text (the older
// interface's operations at most once: below), and every notification the
// gateway composes is JSON.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "gateway/core/sv_gateway_impl.h"
#include "gateway/fuzz/gateway_fuzz_support.h"
#include "gateway/kivo_gateway_api.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace {

// The data-centre library answers these older-interface operations only
// when their parameters are refused; a well-formed call stays pending for a
// result this system never produces (as the library's own tests assert).
bool AnsweredOnlyWhenRefused(const std::string& api) {
    static const std::set<std::string> apis = {
        "/room/create_context",        "/room/free_context",
        "/room/switch_context",        "/room/add_department",
        "/room/remove_department",     "/room/add_member",
        "/room/remove_member",         "/room/get_selected_members",
        "/room/save_selected_members", "/room/restore_selected_members",
        "/room/get_department_members",
    };
    return apis.count(api) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gateway_fuzz::StartGateway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // Texts cross the interface as C strings: they end at the first NUL.
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = rest.substr(0, rest.find('\0'));
    const size_t cut = text.find('\n');
    const std::string head = text.substr(0, cut);
    const std::string json = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    if (data[0] % 2 == 0) {
        const uint32_t seq = kivo_gateway_execute(head.c_str(), json.c_str());
        // A second answer to any call still aborts, whenever it comes.
        if (!AnsweredOnlyWhenRefused(head))
            gateway_fuzz::WaitForAnswer(seq);
    } else {
        gateway_fuzz::AllowPassedOn(head, json);
        KIVO::NotifyHalladcCallback(head.c_str(), json.c_str(),
                                    &KIVO::SVGatewayImpl::Get()->halladc());
    }
    gateway_fuzz::Settle();
    return 0;
}
