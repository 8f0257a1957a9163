/*
 * Carries a room-family call from the caller's thread to the main task, and its reply back to that
 * task. RoomFamilyExecute and RoomFamilyRun share StartRequest and differ in one flag, which
 * decides whether a call already on the main task may run its job inline. The job then sends
 * either through the room pipeline or through RoomFamilySend, which leaves reading the reply to
 * its caller.
 */
#include "datacenter/kernel/modules/common/room_family_request.h"

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/thread/kivo_thread.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_log.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

// False also when the library or its main task is absent, so such calls take the posting path and
// get its failure answer.
bool OnMainTask(KivoHallaDCImpl* impl) {
    CKIVOTaskBase* task = impl ? impl->GetMainTask() : nullptr;
    return task && task->GetThreadId() == static_cast<uint32_t>(kivothread_selfid());
}

uint32_t StartRequest(const char* function,
                      const std::string& api,
                      const std::string& params,
                      const std::function<void(uint32_t seq)>& job,
                      bool here_on_main) {
    const bool valid = params.empty() || UTILS::KivoJsonParser(params.c_str()).IsValid();
    // Taken even for bad parameters, since the refusal is answered under this seq too.
    const uint32_t seq = GetNextSeq();
    if (!valid) {
        HALLADC_LOG_AS(function, kDCLogError,
                       "API ERROR Invalid Params, seq: %u, api: %s, params: %s", seq, api.c_str(),
                       MaskSecrets(params).c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    KivoHallaDCImpl* impl = Impl();
    // Inline, the job has finished by the time the caller learns the seq; posted, it may run
    // before or after that.
    if (here_on_main && OnMainTask(impl)) {
        job(seq);
        return seq;
    }
    // The lambda copies job, so it does not depend on the caller's function object. A missing
    // library and a refused post end alike, with a -6 answer under the seq returned.
    if (!impl || !impl->PostToMainTask([job, seq] { job(seq); })) {
        HALLADC_ERROR("request not queued, seq: %u, api: %s", seq, api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    }
    return seq;
}

}  // namespace

uint32_t RoomFamilyExecute(const char* function,
                           const std::string& api,
                           const std::string& params,
                           std::function<void(uint32_t seq)> job) {
    return StartRequest(function, api, params, job, false);
}

uint32_t RoomFamilyRun(const char* function,
                       const std::string& api,
                       const std::string& params,
                       std::function<void(uint32_t seq)> job) {
    return StartRequest(function, api, params, job, true);
}

void SendRoomFamilyRequest(const RoomRequest& request,
                           const std::string& path,
                           const std::string& body,
                           const RoomFamilyResultSpec& spec) {
    SendRoomRequest(request, path, "", body, spec);
}

void RoomFamilySend(const std::string& path, const kivo::strutf8& body, RoomFamilyReplyJob reply) {
    KivoHallaDCImpl* impl = Impl();
    std::shared_ptr<HallaConnectionCenter> connection =
        impl ? impl->GetConnectionCenter() : nullptr;
    if (!connection) {
        // This refusal runs reply before RoomFamilySend returns, on the calling thread, so a
        // caller must be ready for its reply that early.
        reply(0, nullptr, kConnectionNotStarted);
        return;
    }
    connection->HttpDispatchPost(
        path, body,
        [reply](uint32_t net_seq, std::shared_ptr<std::string> reply_body, uint32_t error) {
            // Looked up again because the library may have gone while the request was in flight;
            // the reply is then dropped, as there is no task left to run it on.
            KivoHallaDCImpl* owner = Impl();
            if (!owner)
                return;
            UTILS::CKivoQueueRunner::run_job(
                owner->GetRunner(),
                [reply, net_seq, reply_body, error] { reply(net_seq, reply_body, error); },
                owner->GetMainTask());
        });
}

}  // namespace KIVO
