#include "docsview/conversion/kivo_doc_conver_client.h"

#include <ctime>

#include "base/task/kivo_task.h"
#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_json.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace KIVO {
namespace {

const char kTagLocal[] = "KEY_LOCAL";
const char kTagQuery[] = "KEY_QUERY";

}  // namespace

KivoDocConverClient::KivoDocConverClient(std::shared_ptr<DocConverManagerCallback> sink,
                                         KivoDocConverEnv env)
    : sink_(std::move(sink)),
      env_(std::move(env)),
      channel_(env_.settings, env_.http),
      runner_(std::make_shared<UTILS::CKivoQueueRunner>()),
      query_time_ms_(env_.default_query_ms) {
    timer_task_ = new CKIVOTaskBase("QueryConvertStatus", 10, static_cast<ethread_priority>(1));
    SetTimerTask(timer_task_);
}

KivoDocConverClient::~KivoDocConverClient() {
    KillTimer(kKivoAllTimers);
    if (timer_task_) {
        timer_task_->Stop();
        SetTimerTask(nullptr);
        timer_task_->Release();
        timer_task_ = nullptr;
    }
    if (task_manager_)
        task_manager_->UnInit();
}

void KivoDocConverClient::Init() {
    if (env_.task_manager)
        task_manager_ = env_.task_manager();
    if (task_manager_)
        task_manager_->Init();
    if (timer_task_ && !timer_task_->IsStarted()) {
        KIVO_DOCS_LOG(3, kTagLocal, "timer thread not start yeah");
        if (!timer_task_->Start())
            KIVO_DOCS_LOG(1, kTagLocal, "timer thread start failed");
    }
}

void KivoDocConverClient::UnInit() {
    // The SDK object's shutdown runs on "docs_mt": the tables are empty when
    // it goes on.
    RunOn(env_.main_task, [](KivoDocConverClient& self) {
        self.tasks_.clear();
        self.waiting_.clear();
        self.cache_progress_.clear();
        self.pending_cache_files_.clear();
        self.token_.Clear();
        std::lock_guard<std::mutex> lock(self.info_mutex_);
        self.doc_info_.clear();
        self.image_pages_.clear();
    });
}

int64_t KivoDocConverClient::Now() const {
    return env_.now_s ? env_.now_s() : static_cast<int64_t>(std::time(nullptr));
}

void KivoDocConverClient::Post(std::function<void(KivoDocConverClient&)> job, int64_t delay_ms) {
    std::weak_ptr<KivoDocConverClient> weak = weak_from_this();
    runner_->post_job(
        [weak, job] {
            if (auto self = weak.lock())
                job(*self);
        },
        env_.main_task, delay_ms);
}

void KivoDocConverClient::RunOn(CKIVOTaskBase* task,
                                std::function<void(KivoDocConverClient&)> job) {
    std::weak_ptr<KivoDocConverClient> weak = weak_from_this();
    runner_->run_job(
        [weak, job] {
            if (auto self = weak.lock())
                job(*self);
        },
        task);
}

uint32_t KivoDocConverClient::HttpRequest(
    const DocParams& params,
    const char* path,
    std::function<void(KivoDocConverClient&, uint32_t, uint32_t, std::shared_ptr<std::string>)>
        on_main) {
    std::weak_ptr<KivoDocConverClient> weak = weak_from_this();
    auto runner = runner_;
    CKIVOTaskBase* main = env_.main_task;
    const uint32_t seq = channel_.Send(
        params, path,
        [weak, runner, main, on_main](uint32_t request_seq, uint32_t code,
                                      std::shared_ptr<std::string> body) {
            runner->run_job(
                [weak, on_main, request_seq, code, body] {
                    if (auto self = weak.lock())
                        on_main(*self, request_seq, code, body);
                },
                main);
        });
    if (seq == kDocLayerNotSent) {
        Post([on_main](KivoDocConverClient& self) {
            on_main(self, 0, kDocLayerNotSent, nullptr);
        });
    }
    return seq;
}

std::shared_ptr<KivoDocConverClient::ConvertTask> KivoDocConverClient::FindTask(
    uint32_t seq) const {
    auto it = tasks_.find(seq);
    return it == tasks_.end() ? nullptr : it->second;
}

// Token.

void KivoDocConverClient::GetCvtToken(
    uint32_t seq,
    std::function<void(KivoDocConverClient&, uint32_t, uint32_t, std::shared_ptr<std::string>)>
        on_main) {
    KIVO_DOCS_LOG(3, kTagQuery, "uSeq = %u", seq);
    const int64_t now = Now();
    DocParams params = CommonDocParams(*env_.settings);
    params[kVersion] = 1;
    params[kTimestamp] = static_cast<uint64_t>(now);
    params[kDocumentSignature] = BuildTokenSignature(*env_.settings, now);
    HttpRequest(params, "doc/get_token", std::move(on_main));
}

void KivoDocConverClient::OnRespGetCvtToken(uint32_t seq,
                                            uint32_t request_seq,
                                            uint32_t code,
                                            const std::shared_ptr<std::string>& body) {
    KIVO_DOCS_LOG(3, kTagQuery, "uSeq = %u", seq);
    auto task = FindTask(seq);
    if (!task) {
        sink_->upload_progress(seq, kDocNoTask, 0, 0, 0, std::string());
        return;
    }
    const DocReply reply = DecodeDocReply(request_seq, code, body);
    const std::string token =
        reply.usable ? JsonText(JsonMember(reply.doc, kDocumentToken)) : std::string();
    if (reply.usable && !token.empty()) {
        token_.Store(token, Now());
        task->doc_token = token;
        QueryStatusByFile(seq, 0);
        return;
    }
    const int32_t failure = reply.usable ? kDocBadReply : reply.code;
    KIVO_DOCS_LOG(3, kTagQuery, "OnRespGetCvtToken, get cvt token error errcode = %d", failure);
    // The failure is told while the task still counts: a waiting upload
    // starts only once its place is free.
    sink_->upload_progress(seq, failure, 0, 0, 0, task->file_hash);
    UploadTaskRemove(seq);
}

// Timer.

void KivoDocConverClient::StartTimer(uint32_t interval_ms) {
    RunOn(timer_task_, [interval_ms](KivoDocConverClient& self) {
        std::lock_guard<std::mutex> lock(self.time_mutex_);
        self.SetTimer(interval_ms, kDocStatusTimer, 0);
        self.timer_started_ = true;
    });
}

void KivoDocConverClient::StopTimer() {
    RunOn(timer_task_, [](KivoDocConverClient& self) {
        std::lock_guard<std::mutex> lock(self.time_mutex_);
        self.KillTimer(kDocStatusTimer);
        self.timer_started_ = false;
    });
}

void KivoDocConverClient::OnTimer(unsigned int id) {
    if (id != kDocStatusTimer)
        return;
    StopTimer();
    Post([](KivoDocConverClient& self) { self.PollingPass(); });
}

}  // namespace KIVO
