// KIVO::KivoHallaClientReport: sends one application report (a JSON object)
// with the current user id to "misc/client_report" through the dispatching
// transport, encrypted like the API requests. One-way: the outcome reaches
// the library log and, for the app-error codes, the app-error rule.
//
// Threads: ClientReport may be called on any thread; it builds the body
// there and hands the send to the main task, where the reply is handled.
// Replies arriving after the object is gone do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}

// Transport error code, shared body (null without one), transport seq.
using ClientReportReply =
    std::function<void(uint32_t error, std::shared_ptr<std::string> body, uint32_t net_seq)>;

struct KivoHallaClientReportEnv {
    std::function<bool()> is_inited;
    std::function<std::string()> user_id;
    // The main service URL of a path (only logged).
    std::function<std::string(const std::string& path)> main_url;
    // The content's members, "tmp_uid" and "common_data" for the seq,
    // encrypted; empty when the content is not a JSON object.
    std::function<std::string(uint32_t seq, const std::string& content, const std::string& user)>
        build_request;
    std::function<bool(const std::string& body, std::string& out)> decrypt_reply;
    // Sends through the net agent or directly; the reply comes on the main task.
    std::function<void(const std::string& path, const std::string& body, ClientReportReply reply)>
        dispatch_post;
    std::function<void(uint32_t seq, int code)> notify_app_error;
    std::function<uint32_t()> next_seq;
    CKIVOTaskBase* main_task = nullptr;  // not owned
};

class KivoHallaClientReport {
  public:
    explicit KivoHallaClientReport(KivoHallaClientReportEnv env);
    ~KivoHallaClientReport();
    KivoHallaClientReport(const KivoHallaClientReport&) = delete;
    KivoHallaClientReport& operator=(const KivoHallaClientReport&) = delete;

    // The report seq, or 0 when the library is not initialised.
    uint32_t ClientReport(const std::string& content);

  private:
    void OnReply(uint32_t seq,
                 uint32_t error,
                 const std::shared_ptr<std::string>& body,
                 uint32_t net_seq);

    KivoHallaClientReportEnv env_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
};

}  // namespace KIVO
