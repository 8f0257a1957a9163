// libFuzzer target of the net agent's HTTP replies: what the hub answers on
// a request's stream, with the stream closes, redirects, network changes and
// time-outs that can come between. The first byte sets the tries, whether
// headers are kept and whether streams are encrypted; then records:
//   0 type(2) flag padding length(2) body   a frame on the current stream
//   1 reason error(4)                       the stream closed
//   2 / 3                                    redirect / network change
//   4                                        11 s pass, time-outs checked
//   5                                        one more request
// Everything runs on the agent's task, as in the agent. Whatever arrives,
// every request is answered exactly once, and only a 200 carries a body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_callbacks.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_http_request_mgr.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "testing/link_stub.h"

namespace {

using namespace KIVO::CONNECTION;
using KIVO::BASE::CKivoQueueRunner;

constexpr size_t kMaxRequests = 4;
// The seed tool encrypts its reply with the same text, so the two must change together.
const char kSecret[] = "0123456789abcdef";

// Reads past the end give zeros or shorter text instead of failing, so a record cut off anywhere
// still runs. The bytes are borrowed and must outlive the reader.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // High byte first: with 0x01 0x2C left, Take(2) gives 300; with only 0x01 left, the missing
    // byte counts as 0 and the result is 256.
    uint32_t Take(size_t count) {
        uint32_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }
    std::string Text(size_t length) {
        // Neither Take nor this method moves at_ past size_, so the subtraction can't wrap.
        const size_t n = length < size_ - at_ ? length : size_ - at_;
        std::string text(reinterpret_cast<const char*>(data_) + at_, n);
        at_ += n;
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The agent as the manager sees it: connected, with a fresh stream each time.
class FakeAgent : public INetAgentRequestCallback {
  public:
    FakeAgent(CKivoQueueRunner* runner, CKIVOTaskBase* task, bool encrypted)
        : runner_(runner),
          task_(task),
          encrypted_(encrypted),
          link_(std::make_shared<kivo::testing::LinkStub>()) {}

    void LaunchConnect() override {}
    void AddNewConnect(bool) override {}
    bool IsCurrentConnectOverLoad(int32_t*) override { return false; }
    void CheckShouldDisconnect() override {}
    uint32_t GetAgentState() const override { return AgentConnected; }
    std::shared_ptr<KivoLinkStream> GetLinkStream(int32_t* error,
                                                  NetAgentStreamOrigin* origin) override {
        return CreateLinkStream(error, origin);
    }
    std::shared_ptr<KivoLinkStream> CreateLinkStream(int32_t*, NetAgentStreamOrigin*) override {
        // Only the newest stream is kept here, so later frames and closes go to the one handed out
        // last; an older stream lives on only while someone else holds it.
        stream_ = std::make_shared<KivoLinkStream>(next_id_, link_);
        next_id_ += 2;
        if (encrypted_)
            stream_->SetStreamCrypto(kSecret, "rand");
        return stream_;
    }
    std::string GetAccessText(uint32_t) const override { return "access"; }
    KivoAppInfo GetAppInfo() const override { return KivoAppInfo(); }
    CKivoQueueRunner* GetQueueRunner() const override { return runner_; }
    CKIVOTaskBase* GetAgentTask() const override { return task_; }
    void OnEventNetAgentAddressUpdate(uint32_t,
                                      const std::shared_ptr<KivoNetAgentAddressInfo>&,
                                      int32_t,
                                      uint64_t) override {}

    // The stream last handed out.
    const std::shared_ptr<KivoLinkStream>& stream() const { return stream_; }

  private:
    CKivoQueueRunner* runner_;
    CKIVOTaskBase* task_;
    bool encrypted_;
    std::shared_ptr<kivo::testing::LinkStub> link_;
    std::shared_ptr<KivoLinkStream> stream_;
    uint32_t next_id_ = 1;
};

CKIVOTaskBase* AgentTask() {
    // Started once and kept for the life of the process, so inputs share one task instead of
    // starting one each.
    static CKIVOTaskBase* task = [] {
        auto* t = new CKIVOTaskBase("ag", 1, 1);
        t->Start();
        return t;
    }();
    return task;
}

// Jobs capture the caller's locals by reference, which holds because the call waits for them. The
// empty second job queues behind whatever the first one posted.
void RunOnAgent(CKivoQueueRunner* runner, const std::function<void()>& job) {
    // Retries the job posts run before the next call returns.
    if (!CKivoQueueRunner::SyncRunWait(runner, job, AgentTask(), -1) ||
        !CKivoQueueRunner::SyncRunWait(
            runner, [] {}, AgentTask(), -1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    Bytes input(data, size);
    const uint32_t setup = input.Take(1);
    HttpRequestConfig config;
    // Gives 0 to 3, so a request set up with zero tries is covered too.
    config.max_tries = setup % 4;
    config.keep_headers = (setup & 4) != 0;

    CKivoQueueRunner runner;
    FakeAgent agent(&runner, AgentTask(), (setup & 8) != 0);
    // Held by pointer so the last job can destroy it on the agent's task while the agent and
    // answers still exist; at scope exit, answers would be gone before it.
    auto manager = std::make_unique<CNetAgentHttpRequestMgr>();
    manager->SetRequestCallback(&agent);
    std::map<uint32_t, int> answers;
    uint32_t started = 0;

    auto start = [&] {
        if (started == kMaxRequests)
            return;
        // Numbers run from 1 to 4. The entry is made before StartRequest, so an answer given
        // during that call finds it, and a request left without one stays at 0 for the final
        // check.
        const uint32_t seq = ++started;
        answers[seq] = 0;
        NetAgentHttpRequest request;
        request.service = "svc";
        request.path = "/room/v2/login";
        request.body = "{}";
        manager->StartRequest(
            seq, NetAgentNowMs(), request,
            [&answers, seq](std::shared_ptr<HttpContext> context) {
                // A second answer aborts at once; a missing one shows only in the loop at the end.
                if (!context || context->seq != seq || ++answers[seq] > 1)
                    std::abort();
                if (context->body && context->status != 200)
                    std::abort();
            },
            config);
    };
    RunOnAgent(&runner, start);
    while (!input.empty()) {
        // The modulo turns any byte into a record kind, 7 into 1 for example. Each round takes at
        // least one byte, so the loop ends.
        switch (input.Take(1) % 6) {
            case 0: {
                // Taken in separate statements because the evaluation order of call arguments is
                // not fixed, and the fields must be read in record order.
                const uint16_t type = static_cast<uint16_t>(input.Take(2));
                const uint8_t flag = static_cast<uint8_t>(input.Take(1));
                const uint8_t padding = static_cast<uint8_t>(input.Take(1));
                const std::string body = input.Text(input.Take(2));
                // The stream is null until the manager has asked the agent for one; a frame before
                // that is dropped.
                RunOnAgent(&runner, [&] {
                    if (agent.stream())
                        agent.stream()->HandleRecvData(type, flag, padding, body);
                });
                break;
            }
            case 1: {
                const int reason = static_cast<int>(input.Take(1) % 3);
                const int32_t error = static_cast<int32_t>(input.Take(4));
                RunOnAgent(&runner, [&] {
                    if (agent.stream())
                        agent.stream()->NotifyStreamClose(reason, error);
                });
                break;
            }
            case 2:
                RunOnAgent(&runner, [&] { manager->HandleDisconnectCurrentConnect(); });
                break;
            case 3:
                RunOnAgent(&runner, [&] { manager->HandleNetworkChange(); });
                break;
            case 4:
                // The clock is moved instead of waiting, one second further than the try limit,
                // and before the check that reads it.
                AdvanceNetAgentClockForTest(CNetAgentHttpRequestMgr::kTryTimeoutMs + 1000);
                RunOnAgent(&runner, [&] { manager->CheckRequestTimeout(); });
                break;
            default:
                RunOnAgent(&runner, start);
                break;
        }
    }
    RunOnAgent(&runner, [&] {
        // Stopping has to answer the requests still open: none may be pending afterwards, and the
        // loop below expects a count of exactly 1 for each.
        manager->StopAllRequests();
        if (manager->HasPendingRequest())
            std::abort();
        manager.reset();
    });
    for (const auto& entry : answers) {
        if (entry.second != 1)
            std::abort();
    }
    // The clock shift outlasts this call, so without the reset the next input would start from
    // this one's time.
    ResetNetAgentClockForTest();
    return 0;
}
