#include "datacenter/kernel/modules/room/room_older_conference_request.h"

#include <memory>

#include "datacenter/kernel/apperror/kivo_payload_reply.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_older_main_task.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace room_older {
namespace {

void ResultStep(const ConferenceCall& call,
                unsigned seq,
                uint32_t net_seq,
                const std::shared_ptr<std::string>& body,
                uint32_t error) {
    PayloadReply read = ReadPayloadReply(call.name, seq, net_seq, error, body);
    if (read.carries_payload) {
        call.finish(seq, read.code, &read.reply);
        return;
    }
    if (read.session_code) {
        if (KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire))
            impl->NotifyAppErrorCallback(seq, read.code, "");
    }
    call.finish(seq, read.code, nullptr);
}

void RequestJob(const ConferenceCall& call,
                unsigned seq,
                const std::string& body,
                const std::string& url) {
    if (body.empty()) {
        HALLADC_ERROR("%s, seq: %u, invalid get url: %s, or lost request params: %s", call.name,
                      seq, url.c_str(), body.c_str());
        call.finish(seq, -100, nullptr);
        return;
    }
    // The body key ships with every client: the ciphertext is logged by length.
    if (call.log_content)
        HALLADC_INFO("%s, seq: %u, content: %zu bytes", call.name, seq, body.size());
    auto reply = [call, seq](uint32_t net_seq, std::shared_ptr<std::string> reply_body,
                             uint32_t error) {
        RunOnMainTask([call, seq, net_seq, reply_body, error] {
            ResultStep(call, seq, net_seq, reply_body, error);
        });
    };
    std::shared_ptr<HallaConnectionCenter> connection =
        KivoHallaDCImpl::Instance().GetConnectionCenter();
    if (!connection) {
        reply(0, nullptr, kConnectionNotStarted);
        return;
    }
    connection->HttpDispatchPost(call.path, kivo::strutf8(body.c_str(), body.size()), reply);
}

}  // namespace

std::string ConferenceUserId() {
    std::shared_ptr<KivoHallaSettings> settings = KivoHallaDCImpl::Instance().GetSettings();
    return settings ? settings->GetUserID() : std::string();
}

unsigned SendConferenceRequest(unsigned seq, VariantMap fields, ConferenceCall call) {
    std::shared_ptr<KivoHallaSettings> settings = KivoHallaDCImpl::Instance().GetSettings();
    const std::string url = settings ? settings->GetMainDomainHost(call.path) : std::string();
    kivo::strutf8 built = BuildReqFromVariantMap(seq, fields, false, kSorvelGeneralCryptoIndex);
    std::string body(built.c_str(), built.size());
    RunOnMainTask([call, seq, body, url] { RequestJob(call, seq, body, url); });
    return seq;
}

}  // namespace room_older
}  // namespace KIVO
