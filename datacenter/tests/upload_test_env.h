// Test transport of the uploader and the client report: a blocking
// libcurl transport on a worker thread whose completions come back on the
// main task, like the connection centre's. Every host is reached at the
// fake's loopback port through libcurl's connect-to override.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/upload/kivo_halla_upload_env.h"

namespace upload_test {

// Supplies a hex encoder and an HTTP transport that keeps blocking libcurl calls off the main
// task. Post and Put wrap a request and its reply callback in a job, Queue hands the job to the
// single worker, and Run performs the jobs one at a time in the order queued. Each job then posts
// its outcome to the main task, so callbacks do not run on the worker. The queue and the stop flag
// share one mutex.
inline std::string Hex(const unsigned char* data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Blocking libcurl requests on one worker thread; results posted to `main`.
class CurlTransport {
  public:
    CurlTransport(CKIVOTaskBase* main, int port) : main_(main), port_(port) {
        worker_ = std::thread([this] { Run(); });
    }
    // Blocks until the jobs still queued are done, because Run leaves its loop only on an empty
    // queue. The main task must still exist then, as those jobs post to it.
    ~CurlTransport() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    void Post(const std::string& url, const std::string& body, KIVO::UploadPostReply reply) {
        // Captures by value: the caller's strings may be gone by the time the worker gets to the
        // job.
        Queue([=] {
            long status = 0;
            std::string response;
            CURLcode rc = Perform(url, {}, &body, nullptr, &status, &response);
            // A transfer failure comes before the HTTP status: curl code 7 gives 1200007, a
            // completed 404 gives 1300404, and 200 gives 0. Other success statuses count as errors
            // too, so 204 gives 1300204.
            uint32_t error = rc != CURLE_OK ? 1200000 + rc : status != 200 ? 1300000 + status : 0;
            // The text pointer is null on any error, while an empty 200 answer gives a pointer to
            // an empty string.
            auto shared = error == 0 ? std::make_shared<std::string>(response) : nullptr;
            // Static, so the numbering runs on across transports in the same process; a test
            // cannot expect a fixed value.
            static std::atomic<uint32_t> net_seq{1};
            uint32_t net = net_seq++;
            runner_.post_job([=] { reply(error, shared, net); }, main_);
        });
    }

    void Put(const std::string& url,
             const std::vector<std::string>& headers,
             const std::string& path,
             KIVO::UploadPutReply reply) {
        Queue([=] {
            long status = 0;
            std::string response;
            CURLcode rc = Perform(url, headers, nullptr, &path, &status, &response);
            // Same mapping as in Post. The response text is read but not passed on.
            uint32_t code = rc != CURLE_OK ? 1200000 + rc : status != 200 ? 1300000 + status : 0;
            runner_.post_job([=] { reply(code); }, main_);
        });
    }

    int puts_started() const { return puts_started_; }

  private:
    static size_t Collect(char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        // libcurl treats any count other than the one it delivered as a write error and aborts the
        // transfer.
        return size * count;
    }

    CURLcode Perform(const std::string& url,
                     const std::vector<std::string>& headers,
                     const std::string* body,
                     const std::string* file_path,
                     long* status,
                     std::string* response) {
        CURL* easy = curl_easy_init();
        curl_slist* header_list = nullptr;
        for (const auto& line : headers)
            header_list = curl_slist_append(header_list, line.c_str());
        std::string connect = "::127.0.0.1:" + std::to_string(port_);
        curl_slist* connect_to = curl_slist_append(nullptr, connect.c_str());
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connect_to);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, header_list);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransport::Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, response);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
        FILE* file = nullptr;
        if (body) {
            // libcurl does not copy this buffer, so the body must live until the transfer ends;
            // the explicit size lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body->c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        } else if (file_path) {
            // Counted before the transfer, so a PUT that fails or is refused is included. Atomic
            // because the test reads it from another thread.
            ++puts_started_;
            file = fopen(file_path->c_str(), "rb");
            fseek(file, 0, SEEK_END);
            long size = ftell(file);
            fseek(file, 0, SEEK_SET);
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READDATA, file);
            // The size lets libcurl announce the length up front; the file was rewound above so
            // that reading starts at its first byte.
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        }
        CURLcode rc = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, status);
        if (file)
            fclose(file);
        curl_slist_free_all(header_list);
        curl_slist_free_all(connect_to);
        curl_easy_cleanup(easy);
        return rc;
    }

    void Queue(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                // Reached with an empty queue only after stop, so jobs queued earlier still run.
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so Queue does not wait for a request in progress.
            job();
        }
    }

    CKIVOTaskBase* main_;
    int port_;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::atomic<int> puts_started_{0};
    std::thread worker_;
};

}  // namespace upload_test
