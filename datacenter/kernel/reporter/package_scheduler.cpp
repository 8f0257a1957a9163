#include "datacenter/kernel/reporter/package_scheduler.h"

#include "connection/http/kivo_http_codes.h"
#include "connection/http/kivo_http_types.h"
#include "datacenter/kernel/reporter/package_body_builder.h"
#include "datacenter/kernel/reporter/report_buffer.h"
#include "datacenter/kernel/reporter/report_reply.h"
#include "datacenter/kernel/reporter/reporter_host.h"
#include "datacenter/kernel/reporter/reporter_log.h"

namespace kreporter {

PackageScheduler::PackageScheduler(ReporterHost& host, ReporterLog& log)
    : host_(host), log_(log), life_(std::make_shared<Life>()) {
    life_->scheduler = this;
}

PackageScheduler::~PackageScheduler() {
    Detach();
}

void PackageScheduler::Detach() {
    std::lock_guard<std::mutex> lock(life_->mutex);
    life_->scheduler.store(nullptr);
}

std::function<void()> PackageScheduler::Guarded(std::function<void(PackageScheduler&)> fn) const {
    std::weak_ptr<Life> weak = life_;
    return [weak, fn]() {
        // Runs on the task, which outlives the scheduler or destroys it itself.
        std::shared_ptr<Life> life = weak.lock();
        PackageScheduler* scheduler = life ? life->scheduler.load() : nullptr;
        if (scheduler != nullptr)
            fn(*scheduler);
    };
}

void PackageScheduler::Init(int speed_kbps) {
    limiter_.SetRateKbps(speed_kbps);
    sender_.Init();
}

uint64_t PackageScheduler::PackagedRawBytes() const {
    uint64_t sum = 0;
    for (const auto& entry : packages_)
        sum += entry.second.raw_bytes;
    return sum;
}

void PackageScheduler::Schedule() {
    if (host_.OnTask())
        RunSchedule();
    else
        host_.PostToTask(Guarded([](PackageScheduler& self) { self.RunSchedule(); }), 0);
}

void PackageScheduler::RunSchedule() {
    if (!host_.IsReady() || host_.IsPaused())
        return;
    const ReporterConfig config = host_.Config();
    if (static_cast<int64_t>(host_.Buffer().QueuedBytes()) < config.package_bytes) {
        // Packages the limiter deferred go on even when few records are queued.
        ServeWaiting();
        host_.LoadFromStore();
    } else {
        SendLoop();
    }
}

void PackageScheduler::ServeWaiting() {
    for (size_t turns = waiting_.size(); turns > 0 && !waiting_.empty() && !host_.IsPaused();
         --turns) {
        const uint32_t number = waiting_.front();
        waiting_.pop_front();
        if (packages_.count(number) != 0 && Request(number) == 0)
            break;  // refused again: the rest waits for more tokens too
    }
}

void PackageScheduler::SendLoop() {
    while (NextPackage() != 0) {
    }
}

uint32_t PackageScheduler::NextPackage() {
    if (host_.IsPaused())
        return 0;
    while (!waiting_.empty()) {
        const uint32_t number = waiting_.front();
        waiting_.pop_front();
        // A number whose package is gone has nothing left to send.
        if (packages_.count(number) != 0)
            return Request(number);
    }
    if (packages_.size() >= kMaxPackages)
        return 0;
    const uint32_t number = NextRequestNumber();
    ReportPackage& package = packages_[number];
    package.request_number = number;
    const int budget = host_.Config().package_bytes;
    FillPackage(package, budget > 0 ? static_cast<uint32_t>(budget) : 0);
    BuildBody(package);
    return Request(number);
}

void PackageScheduler::FillPackage(ReportPackage& package, uint32_t budget) {
    package.raw_bytes = host_.Buffer().TakeForPackage(budget, &package.records);
}

void PackageScheduler::BuildBody(ReportPackage& package) {
    const ReporterConfig config = host_.Config();
    PackageBodyInput input;
    input.app_id = config.app_id;
    input.app_signature = config.app_signature;
    input.product = config.name;
    input.common_fields = &host_.CommonFields();
    input.extra_fields = &config.extra_fields;
    input.version_fields = &host_.VersionFields();
    input.log = &log_;
    std::vector<const std::string*> texts;
    texts.reserve(package.records.size());
    for (const ReportItem& item : package.records)
        texts.push_back(item.value.get());
    package.body = BuildPackageBody(input, texts);
    package.body_length = static_cast<uint32_t>(package.body.size());
}

uint32_t PackageScheduler::Request(uint32_t request_number) {
    auto found = packages_.find(request_number);
    if (found == packages_.end())
        return 0;
    ReportPackage& package = found->second;
    if (!host_.IsReady()) {
        // Parked until the reporter is ready again; the next Schedule takes it.
        waiting_.push_back(request_number);
        return 0;
    }
    if (package.http_seq != 0) {
        http_table_.erase(package.http_seq);
        package.http_seq = 0;
    }
    int allowance = 0;
    if (!limiter_.Acquire(static_cast<int>(package.body_length), &allowance)) {
        waiting_.push_back(request_number);
        return 0;
    }
    HttpRequest request;
    request.url = host_.Config().url;
    request.body = package.body;
    request.method = HttpRequest::kPost;
    request.content_kind = HttpRequest::kBinary;
    request.tries = 1;
    request.keep_headers = false;
    request.verify_peer = true;
    request.allowance = allowance;
    ReporterHost* host = &host_;
    std::weak_ptr<Life> weak = life_;
    auto completion = [host, weak](std::shared_ptr<KIVO::CONNECTION::HttpContext> context) {
        std::shared_ptr<Life> life = weak.lock();
        if (!life)
            return;
        // Held only to post, so the host cannot go away in between.
        std::lock_guard<std::mutex> lock(life->mutex);
        PackageScheduler* scheduler = life->scheduler.load();
        if (scheduler == nullptr)
            return;
        // Posted even on the task itself, so the attempt is in the table first.
        host->PostToTask(
            scheduler->Guarded([context](PackageScheduler& self) { self.OnResponse(context); }), 0);
    };
    const uint32_t http_seq = sender_.Send(request, completion, 0);
    if (http_seq == 0) {
        // Not started: tried again like any failed attempt.
        PostRetry(request_number, kRetryDelayMs);
        return 0;
    }
    package.http_seq = http_seq;
    http_table_[http_seq] = request_number;
    log_.Write(kLogDebug, "Request", __LINE__, "%02d request (%d)", request_number,
               static_cast<int>(http_seq));
    return http_seq;
}

void PackageScheduler::OnResponse(const std::shared_ptr<KIVO::CONNECTION::HttpContext>& context) {
    ReporterLog& log = log_;
    auto entry = http_table_.find(context->seq);
    if (entry == http_table_.end()) {
        log.Write(kLogDebug, "operator()", __LINE__,
                  "%02d connection callback muti-times  (with ec=%u)", context->seq,
                  context->error);
        return;
    }
    const uint32_t number = entry->second;
    http_table_.erase(entry);
    log.Write(kLogDebug, "operator()", __LINE__, "%02d erase (%02d)", context->seq, number);
    auto found = packages_.find(number);
    if (found == packages_.end())
        return;
    ReportPackage& package = found->second;
    package.http_seq = 0;

    if (context->error != 0) {
        log.Write(kLogDebug, "operator()", __LINE__,
                  "%03d-%03d faild , retry times:%d, error: connect ec = %u , ", number,
                  context->seq, package.retry_count, context->error);
        OnFailure(package, context->error);
        return;
    }
    const std::string body = context->body ? *context->body : context->text;
    const ReportReply reply = ParseReportReply(body);
    if (!reply.valid_json) {
        log.Write(kLogDebug, "operator()", __LINE__,
                  "%03d-%03d faild , retry times:%d, error: jsonRSP InValid: %s , ", number,
                  context->seq, package.retry_count, body.c_str());
        OnFailure(package, context->error);
        return;
    }
    if (reply.code == ReportReply::kRefusedCode && ++refused_count_ >= kCodesBeforeUnready) {
        refused_count_ = 0;
        host_.ClearReady();
        host_.CallBack(2, 4000, 0);
    }
    if (reply.code == 0) {
        host_.Buffer().Acknowledge(package.records, package.raw_bytes);
        packages_.erase(found);
        RunSchedule();
        return;
    }
    log.Write(kLogDebug, "operator()", __LINE__,
              "%03d-%03d faild , retry times:%d, error: backend ec = %d(%s) , ", number,
              context->seq, package.retry_count, reply.code, reply.message.c_str());
    OnFailure(package, context->error);
}

void PackageScheduler::OnFailure(ReportPackage& package, uint32_t error) {
    if (package.retry_count == 1)
        BuildBody(package);
    else if (package.retry_count >= 3)
        RequeuePackage(package);
    PostRetry(package.request_number,
              error == KIVO::CONNECTION::kHttpFrequencyLimited ? kBusyRetryDelayMs : kRetryDelayMs);
}

void PackageScheduler::PostRetry(uint32_t request_number, int64_t delay_ms) {
    host_.PostToTask(
        Guarded([request_number](PackageScheduler& self) { self.RetryPackage(request_number); }),
        delay_ms);
}

void PackageScheduler::RetryPackage(uint32_t request_number) {
    auto found = packages_.find(request_number);
    if (found == packages_.end())
        return;
    found->second.retry_count += 1;
    Request(request_number);
}

void PackageScheduler::RequeuePackage(ReportPackage& package) {
    host_.Buffer().Requeue(&package.records, package.raw_bytes);
    package.records.clear();
    package.raw_bytes = 0;
    FillPackage(package, kRequeueBudget);
    BuildBody(package);
}

}  // namespace kreporter
