/*
 * Forwards a call under whatever API name it carries, in two stages. RouteExecute checks the
 * parameters and queues on the caller's thread; RequestJob later settles the final name, builds
 * the body and hands both to the shared send step.
 */
#include "datacenter/kernel/modules/common/room_family_pass_through.h"

#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace KIVO {

uint32_t KivoHallaPassThrough::RouteExecute(const std::string& api, const std::string& params) {
    // The module lives as long as the library singleton, which outlives its jobs.
    return RoomFamilyExecute("RouteExecute", api, params,
                             [this, api, params](uint32_t seq) { RequestJob(seq, api, params); });
}

void KivoHallaPassThrough::RequestJob(uint32_t seq, std::string api, const std::string& params) {
    // Must come before the request is filled: api is this job's own copy, and the rewritten name
    // becomes both the path and the name answered.
    FixAPI(api);
    RoomFieldOptions options;
    options.nick_name = true;
    VariantMap fields = RoomCommonFields(options);
    // Logged before encryption, secrets masked.
    kivo::strutf8 body =
        BuildReqFromVariantMap(seq, params, fields, true, kSorvelGeneralCryptoIndex);
    RoomRequest request;
    request.seq = seq;
    request.api = api;
    request.params = params;
    RoomFamilyResultSpec spec;
    spec.log_tag = reply_tag_;
    // The empty path makes the API name the path.
    SendRoomFamilyRequest(request, "", std::string(body.c_str(), body.size()), spec);
}

}  // namespace KIVO
