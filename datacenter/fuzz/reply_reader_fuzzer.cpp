// libFuzzer target of the modules' reply readers, driven from one table.
// Every row takes what the transport hands a module, (error, body), the way
// the module's reply step does: the room pipeline's result step (used by
// the room, twin-room, IM, misc, plug-in, record and cloud-disk requests),
// the configuration answer, the chat send and fetch answer, the older class
// interface's payload reader and the report endpoint's reader. The common
// stage reader says what each should have made of the reply. The first
// byte picks the transport error (mostly none) or a lost body.
//
// Invariants: a request is answered exactly once, through the router, with
// a JSON object; a failure answer carries a non-zero "ret"."code"; the
// application-error rule runs at most once, for session codes only; the
// readers' outcomes agree with what they read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "datacenter/fuzz/reply_answer_check.h"
#include "datacenter/kernel/apperror/kivo_app_error_rule.h"
#include "datacenter/kernel/apperror/kivo_config_reply.h"
#include "datacenter/kernel/apperror/kivo_payload_reply.h"
#include "datacenter/kernel/apperror/kivo_service_reply.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/im/im_send_get_reply.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/reporter/report_reply.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace {

using Body = std::shared_ptr<std::string>;

// The transport errors the readers tell apart.
constexpr uint32_t kErrors[] = {1200004, 1200028, 1101001, 1102001, 1000000404u, 7};

struct Answers {
    uint32_t seq = 0;
    int count = 0;
    std::string json;
};
Answers g_answers;

void OnResult(uint32_t seq, const char*, const char* json, void*) {
    if (seq != g_answers.seq)
        std::abort();
    ++g_answers.count;
    g_answers.json = json;
}

int ServiceCode(uint32_t error, const Body& body) {
    const KIVO::ServiceReply read = KIVO::ParseServiceReply(error, body);
    return read.stage == KIVO::ServiceReplyStage::kCoded ? read.code : -103;
}

void RoomPipeline(uint32_t error, const Body& body) {
    KIVO::RoomRequest request;
    request.seq = ++g_answers.seq;
    request.api = "/room/fuzz";
    KIVO::RoomResultSpec spec;
    spec.log_tag = "FuzzReply";
    int failures = 0;
    int failed_code = 0;
    spec.after_failure = [&](const KIVO::RoomRequest&, int code) {
        ++failures;
        failed_code = code;
    };
    g_answers.count = 0;
    KIVO::RoomResultStep(request, spec, 1, body, error);
    if (g_answers.count != 1 || failures > 1)
        std::abort();
    kivo_fuzz::CheckReplyAnswer(g_answers.json, failures == 1);
    if (failures == 1 && failed_code == 0)
        std::abort();
}

void ConfigAnswer(uint32_t error, const Body& body) {
    int rules = 0;
    const std::string json = KIVO::ConfigReplyAnswer(7, 1, error, body, [&](uint32_t, int& code) {
        ++rules;
        if (!KIVO::IsAppErrorCode(code))
            std::abort();
    });
    if (rules > 1)
        std::abort();
    // The payload codes answer the service's reply as it came.
    const int code = ServiceCode(error, body);
    const bool payload = code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
    kivo_fuzz::CheckReplyAnswer(json, !payload);
}

void ChatAnswer(uint32_t error, const Body& body) {
    const std::string json = KIVO::ImSendGetAnswer("FuzzMessage", 7, 1, error, body);
    kivo_fuzz::CheckReplyAnswer(json, ServiceCode(error, body) != 0);
}

void PayloadReader(uint32_t error, const Body& body) {
    const KIVO::PayloadReply read = KIVO::ReadPayloadReply("FuzzPayload", 7, 1, error, body);
    if (error != 0 || !body) {
        if (read.code == 0 || read.carries_payload || read.session_code)
            std::abort();
        return;
    }
    const int code = ServiceCode(error, body);
    if (read.code != code || read.session_code != KIVO::IsAppErrorCode(code) ||
        (read.carries_payload && !read.reply.IsValid()))
        std::abort();
}

void ReportReader(uint32_t error, const Body& body) {
    if (error != 0 || !body)
        return;
    const kreporter::ReportReply read = kreporter::ParseReportReply(*body);
    if (read.code != kreporter::ReportReply::kMissingCode && !read.valid_json)
        std::abort();
}

struct Row {
    const char* name;
    void (*read)(uint32_t error, const Body& body);
};

const Row kRows[] = {
    {"room pipeline", RoomPipeline},          {"configuration", ConfigAnswer}, {"chat", ChatAnswer},
    {"older class interface", PayloadReader}, {"report", ReportReader},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KIVO::KivoHallaDCImpl::Instance().GetRouter()->RegRouteCallbck(OnResult, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    uint32_t error = 0;
    if (selector >= 0xF0)
        error = kErrors[selector % (sizeof(kErrors) / sizeof(kErrors[0]))];
    Body body;
    if (selector != 0xEF)
        body = std::make_shared<std::string>(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const Row& row : kRows)
        row.read(error, body);
    return 0;
}
