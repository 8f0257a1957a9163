/*
 * Sends a report in two halves: ClientReport builds the encrypted body on the calling thread and
 * queues the send, and OnReply decrypts and classifies the answer. A report is tried once;
 * failures are logged and not retried. The seq ties together the request, its log lines and any
 * app-error notification. The environment's main_url and notify_app_error may be empty, but the
 * other functions are called untested and must be set.
 */
#include "datacenter/kernel/report/kivo_halla_client_report.h"

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/upload/upload_text_rules.h"

// The ## before __VA_ARGS__ drops the preceding comma when a message has no arguments.
#define REPORT_INFO(fmt, ...) HALLADC_LOG(::KIVO::kDCLogInfo, fmt, ##__VA_ARGS__)
#define REPORT_ERROR(fmt, ...) HALLADC_LOG(::KIVO::kDCLogError, fmt, ##__VA_ARGS__)

namespace KIVO {
namespace {

constexpr char kPath[] = "misc/client_report";
constexpr char kName[] = "ClientReport";

// Codes that are logged as errors and also passed to notify_app_error. The set shares no code with
// IsAcceptedCode, so the order of the two tests does not matter.
bool IsAppErrorCode(uint32_t code) {
    return code == 1 || code == 13 || code == 14 || code == 15 || code == 19 || code == 20 ||
           code == 21;
}

// Codes logged as information only. A code in neither set, such as 2, is logged as an error
// without a notification.
bool IsAcceptedCode(uint32_t code) {
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

}  // namespace

KivoHallaClientReport::KivoHallaClientReport(KivoHallaClientReportEnv env)
    : env_(std::move(env)),
      alive_(std::make_shared<bool>(true)),
      runner_(new UTILS::CKivoQueueRunner()) {}

KivoHallaClientReport::~KivoHallaClientReport() {
    runner_.reset();
    // Expires the weak references held by reply callbacks; one that fires later returns before
    // touching the object.
    alive_.reset();
}

uint32_t KivoHallaClientReport::ClientReport(const std::string& content) {
    if (!env_.is_inited()) {
        REPORT_ERROR("%s, not inited yet", kName);
        return 0;
    }
    uint32_t seq = env_.next_seq();
    std::string url = env_.main_url ? env_.main_url(kPath) : std::string();
    // Built before queueing, so the report carries the user id of the moment of the call, even if
    // the user changes before the send.
    std::string body = env_.build_request(seq, content, env_.user_id());
    std::weak_ptr<bool> alive = alive_;
    UTILS::CKivoQueueRunner::run_job(
        runner_.get(),
        [this, alive, seq, url, body] {
            // An empty body means the request could not be built. The caller still receives the
            // seq, so a non-zero result does not prove that anything was sent.
            if (body.empty()) {
                REPORT_ERROR(
                    "ClientReport, seq: %u, invalid get url: %s, or lost request params: %s", seq,
                    url.c_str(), body.c_str());
                return;
            }
            // The body key ships with every client: the ciphertext is logged by length.
            REPORT_INFO("ClientReport, seq: %u, content: <encrypted, %zu bytes>", seq, body.size());
            // The transport gets the path, not the URL.
            env_.dispatch_post(
                kPath, body,
                [this, alive, seq](uint32_t error, std::shared_ptr<std::string> reply,
                                   uint32_t net_seq) {
                    if (alive.expired())
                        return;
                    OnReply(seq, error, reply, net_seq);
                });
        },
        env_.main_task);
    return seq;
}

void KivoHallaClientReport::OnReply(uint32_t seq,
                                    uint32_t error,
                                    const std::shared_ptr<std::string>& body,
                                    uint32_t net_seq) {
    if (error != 0 || !body) {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", kName, seq, net_seq,
                     static_cast<int>(error));
        return;
    }
    // Made from the reply as received, before decryption. The later messages print this text and
    // not plain, so the decrypted content stays out of the log.
    std::string loggable = UPLOAD::LoggableReply(*body);
    std::string plain;
    if (!env_.decrypt_reply(*body, plain)) {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", kName, seq, net_seq);
        return;
    }
    UTILS::KivoJsonParser json(plain.c_str());
    // Each stage logs its own failure and returns, so the code is read only from a reply that
    // decrypted, parsed and has a valid "ret".
    if (!json.IsValid() || !json.HasMember("ret")) {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", kName, seq, net_seq,
                     loggable.c_str());
        return;
    }
    UTILS::KivoJsonParser ret = json["ret"];
    if (!ret.IsValid()) {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, json has no ret code: %s", kName, seq, net_seq,
                     loggable.c_str());
        return;
    }
    // A negative code wraps to a large unsigned value, -1 to 4294967295, which is in neither set
    // and ends in the last branch.
    uint32_t code = static_cast<uint32_t>(static_cast<int>(ret["code"]));
    if (IsAppErrorCode(code)) {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s", kName,
                     seq, net_seq, static_cast<int>(code), loggable.c_str());
        if (env_.notify_app_error)
            env_.notify_app_error(seq, static_cast<int>(code));
    } else if (IsAcceptedCode(code)) {
        REPORT_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", kName, seq, net_seq,
                    loggable.c_str());
    } else {
        REPORT_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", kName, seq, net_seq,
                     loggable.c_str());
    }
}

}  // namespace KIVO
