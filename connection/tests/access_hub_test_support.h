// Helpers of the link and agent tests: a client of the fake access hub, an
// I/O task standing in for the agent's task, and recorders of the link and
// stream callbacks.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/socket/kivo_task_io.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/link/kivo_link.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/runner/kivo_conn_queue_runner.h"
#include "connection/tests/conn_wait.h"
#include "testing/fake_service.h"

namespace kivo_hub_test {

using namespace KIVO::CONNECTION;

// One frame the hub received (or, type -1, a QUIC stream the client ended).
struct HubFrame {
    int conn = 0;
    std::string transport;
    uint64_t stream = 0;
    int type = 0;
    int flag = 0;
    int pad = 0;
    int size = 0;
    int cipher_size = 0;
    // -1 when the frame carried no random text.
    int random_ok = -1;
    std::string plain_hex;
    bool decrypted = false;
    // The parsed message as JSON, "" when it did not parse.
    std::string fields;
};

inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class HubFake {
  public:
    explicit HubFake(const std::vector<std::string>& args = {})
        : fake_("access_hub_fake", args) {}

    bool running() const { return fake_.running(); }
    const std::string& error() const { return fake_.error(); }
    int port() const { return fake_.port(); }

    // Sends a command and expects it to succeed.
    std::string Call(const std::string& json) {
        const std::string reply = fake_.Call(json);
        EXPECT_NE(std::string::npos, reply.find("\"ok\": true")) << json << " -> " << reply;
        return reply;
    }

    std::vector<HubFrame> Frames() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd": "state"})").c_str());
        std::vector<HubFrame> frames;
        if (!doc.IsObject() || !doc.HasMember("frames"))
            return frames;
        for (const auto& entry : doc["frames"].GetArray()) {
            HubFrame frame;
            frame.conn = entry["conn"].GetInt();
            frame.transport = entry["transport"].GetString();
            frame.stream = entry["stream"].GetUint64();
            frame.type = entry["type"].GetInt();
            if (frame.type >= 0) {
                frame.flag = entry["flag"].GetInt();
                frame.pad = entry["pad"].GetInt();
                frame.size = entry["size"].GetInt();
                frame.cipher_size = entry["cipher_size"].GetInt();
                if (entry["random_ok"].IsBool())
                    frame.random_ok = entry["random_ok"].GetBool() ? 1 : 0;
                frame.decrypted = entry["plain_hex"].IsString();
                if (frame.decrypted)
                    frame.plain_hex = entry["plain_hex"].GetString();
                if (entry["fields"].IsObject()) {
                    rapidjson::StringBuffer buffer;
                    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                    entry["fields"].Accept(writer);
                    frame.fields = buffer.GetString();
                }
            }
            frames.push_back(frame);
        }
        return frames;
    }

    std::vector<HubFrame> FramesOfType(int type) {
        std::vector<HubFrame> out;
        for (const auto& frame : Frames())
            if (frame.type == type)
                out.push_back(frame);
        return out;
    }

    bool WaitForFrames(int type, size_t count, int limit_ms = 10000) {
        return WaitFor([&] { return FramesOfType(type).size() >= count; }, limit_ms);
    }

    int OpenConnections() {
        rapidjson::Document doc;
        doc.Parse(fake_.Call(R"({"cmd": "state"})").c_str());
        return doc.IsObject() && doc.HasMember("open") ? doc["open"].GetInt() : -1;
    }

  private:
    kivo::testing::FakeService fake_;
};

// An I/O task standing in for the agent's "ag" and the runner to reach it.
class AgentTask {
  public:
    AgentTask() : base_(BaseImpl::GetInstance()), task_(new CKIVOTaskIO("ag", 10, 1)) {
        task_->Start();
    }
    ~AgentTask() {
        task_->Stop();
        task_->Release();
    }
    CKIVOTaskIO* task() const { return task_; }
    KIVO::BASE::CKivoQueueRunner* runner() const { return base_->GetQueueRunner(); }
    // Runs job on the task and waits for it.
    void Run(const std::function<void()>& job) {
        ASSERT_TRUE(KIVO::BASE::CKivoQueueRunner::SyncRunWait(runner(), job, task_, 10000));
    }

  private:
    std::shared_ptr<BaseImpl> base_;
    CKIVOTaskIO* task_;
};

class LinkEvents : public IKivoLinkCallback {
  public:
    void OnLinkConnect(KivoLink*, bool success, int32_t error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        connects_.emplace_back(success, error);
    }
    void OnConnectClose(KivoLink*, int32_t error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        closes_.push_back(error);
    }
    void OnRecvConnectAction(KivoLink*, LinkCloseAction action) override {
        std::lock_guard<std::mutex> lock(mutex_);
        actions_.push_back(action);
    }
    void OnRecvLinkConfig(KivoLink*, uint32_t reuse, const AccessHubLinkConfig& config) override {
        std::lock_guard<std::mutex> lock(mutex_);
        configs_.push_back(config);
        reuse_.push_back(reuse);
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        connects_.clear();
        closes_.clear();
        actions_.clear();
        configs_.clear();
        reuse_.clear();
    }
    std::vector<std::pair<bool, int32_t>> connects() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return connects_;
    }
    std::vector<int32_t> closes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closes_;
    }
    std::vector<LinkCloseAction> actions() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return actions_;
    }
    size_t config_count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return configs_.size();
    }
    bool WaitConnected(int limit_ms = 10000) {
        return WaitFor([&] { return !connects().empty(); }, limit_ms) && connects()[0].first;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<bool, int32_t>> connects_;
    std::vector<int32_t> closes_;
    std::vector<LinkCloseAction> actions_;
    std::vector<AccessHubLinkConfig> configs_;
    std::vector<uint32_t> reuse_;
};

class StreamEvents : public IKivoLinkStreamCallback {
  public:
    void OnRecvStreamData(const std::shared_ptr<KivoLinkStream>&,
                          uint16_t type,
                          const std::string& body) override {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.emplace_back(type, body);
    }
    void OnStreamClose(const std::shared_ptr<KivoLinkStream>&, int reason, int32_t error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        closes_.emplace_back(reason, error);
    }
    std::vector<std::pair<int, std::string>> messages() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::vector<std::pair<int, int32_t>> closes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closes_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::string>> messages_;
    std::vector<std::pair<int, int32_t>> closes_;
};

}  // namespace kivo_hub_test
