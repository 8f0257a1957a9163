// Helpers of the HTTP tests: a fixed-answer address source, a recording
// detector, a completion collector and a thin client of the fake HTTP server.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "conn_wait.h"
#include "connection/detector/kivo_net_detector.h"
#include "connection/http/http_dns_source.h"
#include "connection/http/kivo_http_types.h"
#include "testing/fake_service.h"

namespace kivo_http_test {

using namespace KIVO::CONNECTION;

// Stands in for what the HTTP module talks to, and records what it did there. FakeDns and
// FakeDetector are handed to the module as its interfaces, Results supplies the completion
// callback, and FakeHttp sends JSON commands to a separate server. Calls can come from the
// module's threads while a test reads, so the three in-process recorders guard their lists with a
// mutex and hand out copies. Tests set the answers and routes first, run the request, and then
// read the records.
inline DNSData Answer(const std::vector<std::pair<std::string, int>>& ips,
                      const std::string& backup_ip = "",
                      const std::string& backup_domain = "") {
    DNSData data;
    for (const auto& ip : ips) {
        DNSIPInfo info;
        info.ip = ip.first;
        info.family = ip.second;
        data.ips.push_back(info);
    }
    data.backup_ip = backup_ip;
    data.backup_domain = backup_domain;
    return data;
}

class FakeDns : public IHttpDnsSource {
  public:
    struct Feedback {
        std::string domain;
        std::string ip;
        bool https;
        int type;
    };

    void Set(const std::string& domain, const DNSData& answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[domain] = answer;
    }
    // The two unnamed parameters have no influence: the answer depends on the domain alone.
    DNSData DNSResolve(const std::string& domain, int, bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the lookup, so resolved() also lists domains that have no answer, and
        // repeats a domain for each call.
        resolved_.push_back(domain);
        auto it = answers_.find(domain);
        // An unknown domain gives an empty DNSData, which has no ips and stands for a lookup
        // without result.
        return it == answers_.end() ? DNSData() : it->second;
    }
    void DNSFeedback(const std::string& domain,
                     const std::string& ip,
                     bool https,
                     int type) override {
        std::lock_guard<std::mutex> lock(mutex_);
        feedback_.push_back({domain, ip, https, type});
    }
    std::vector<Feedback> feedback() {
        std::lock_guard<std::mutex> lock(mutex_);
        return feedback_;
    }
    std::vector<std::string> resolved() {
        std::lock_guard<std::mutex> lock(mutex_);
        return resolved_;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, DNSData> answers_;
    std::vector<std::string> resolved_;
    std::vector<Feedback> feedback_;
};

class FakeDetector : public INetDetector {
  public:
    void UnInit() override {}
    // The TCP and UDP detections return 0 and drop their callback, so code waiting for a result of
    // theirs gets none.
    uint32_t StartTCPDetect(const KivoNetDetectRequest&, const KivoNetDetectCallback&) override {
        return 0;
    }
    void StopTCPDetect(uint32_t) override {}
    uint32_t StartUDPDetect(const KivoNetDetectRequest&, const KivoNetDetectCallback&) override {
        return 0;
    }
    void StopUDPDetect(uint32_t) override {}
    uint32_t StartHTTPDetect(const KivoHttpDetectRequest& request,
                             const KivoNetDetectCallback&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        http_.push_back(request);
        // The id is the list's size after the insertion: 1 for the first request, 2 for the
        // second, so a recorded request does not get 0. The callback is not kept and no result
        // follows.
        return static_cast<uint32_t>(http_.size());
    }
    void StopHTTPDetect(uint32_t) override {}
    void SetReportDetectDelegate(const KivoDetectReportDelegate&) override {}
    std::vector<KivoHttpDetectRequest> http() {
        std::lock_guard<std::mutex> lock(mutex_);
        return http_;
    }

  private:
    std::mutex mutex_;
    std::vector<KivoHttpDetectRequest> http_;
};

class Results {
  public:
    std::function<void(std::shared_ptr<HttpContext>)> Completion() {
        // The callback holds a plain pointer to this object, so the collector has to outlive the
        // requests it was given to.
        return [this](std::shared_ptr<HttpContext> context) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The order is that of completion, which can differ from the order of starting. A null
            // context is stored and counted too.
            done_.push_back(context);
        };
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_.size();
    }
    bool Wait(size_t n, int limit_ms = 20000) {
        // The lock is taken inside count() for one check only. Holding it across the wait would
        // shut out the completion being waited for.
        return WaitFor([&] { return count() >= n; }, limit_ms);
    }
    std::shared_ptr<HttpContext> at(size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Throws std::out_of_range when fewer than i + 1 requests have completed, so call Wait(i +
        // 1) first.
        return done_.at(i);
    }
    std::vector<std::shared_ptr<HttpContext>> all() {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpContext>> done_;
};

// Recorded requests of the fake, as parsed JSON.
class FakeHttp {
  public:
    explicit FakeHttp(const std::vector<std::string>& args = {}) : service_("http_fake", args) {}
    bool running() const { return service_.running(); }
    std::string error() const { return service_.error(); }
    int port() const { return service_.port(); }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(port()) + path;
    }
    void Route(const std::string& path, const std::string& behaviour) {
        // `behaviour` goes in as raw JSON and `path` as an unescaped string. Route("/a",
        // R"({"status":200})") sends {"cmd":"route","path":"/a","behaviour":{"status":200}}, so a
        // quote or backslash in a body must already be escaped by the caller.
        service_.Call(R"({"cmd":"route","path":")" + path + R"(","behaviour":)" + behaviour + "}");
    }
    // Fills `out` with the "requests" array's document.
    void Requests(rapidjson::Document* out) {
        const std::string reply = service_.Call(R"({"cmd":"requests"})");
        // Parse copies the strings into the document, so `out` stays valid after `reply` is gone.
        out->Parse(reply.c_str());
    }
    size_t RequestCount() {
        rapidjson::Document doc;
        Requests(&doc);
        // Gives 0 for an unusable reply as well as for no requests, so a check for 0 alone does
        // not show that the fake answered.
        return doc.IsObject() && doc.HasMember("requests") ? doc["requests"].Size() : 0;
    }
    int Connections() {
        rapidjson::Document doc;
        doc.Parse(service_.Call(R"({"cmd":"connections"})").c_str());
        // Here -1 marks an unusable reply, which keeps it apart from a true count of 0.
        return doc.IsObject() && doc.HasMember("connections") ? doc["connections"].GetInt() : -1;
    }

  private:
    kivo::testing::FakeService service_;
};

// The value of the first header `name` of a recorded request; "" when absent.
inline std::string HeaderOf(const rapidjson::Value& request, const std::string& name) {
    // Each header is a [name, value] pair in an array, which keeps repeated headers that an object
    // would make ambiguous. Names are compared without regard to case, as HTTP requires.
    for (const auto& header : request["headers"].GetArray()) {
        if (strcasecmp(header[0].GetString(), name.c_str()) == 0)
            return header[1].GetString();
    }
    return "";
}

}  // namespace kivo_http_test
