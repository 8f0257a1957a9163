// A task manager wired to the real HTTP module and the fake document service
// on loopback, with its own "docs_mt", a temporary document cache, a network
// type the test sets and a recorder of every answer with its thread.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/task/kivo_task.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "testing/doc_service.h"
#include "testing/fake_name_service/fake_name_service.h"
#include "testing/temp_directory.h"

namespace transfer_test {

// Host names of the fake, answered by the name-service stand-in.
constexpr const char* kFilesHost = "files.docs.test";

// The recorder fills this by position with a braced list, as it does the progress record below, so
// the order of the fields matters.
struct Answer {
    std::string tag;   // which request
    std::string name;  // file name handed back
    int code = 0;
    // Name of the task the callback ran in, empty when it ran outside a task.
    std::string thread;
};

struct Progress {
    std::string tag;
    int64_t increment, received, total;
};

// Collects what the callbacks report. The callbacks it hands out keep a plain pointer to it, so it
// must outlive every transfer they were given to. Answers and progress accumulate and are never
// cleared.
class Recorder {
  public:
    // The tag is captured by value, so one recorder can tell several requests apart even when they
    // share a file name.
    KIVO::DownloadFinishCallback Finish(const std::string& tag) {
        return [this, tag](const std::string& name, uint32_t code) {
            std::lock_guard<std::mutex> lock(mutex_);
            const char* thread = CKIVOTaskBase::GetCurrentTask()
                                     ? CKIVOTaskBase::GetCurrentTask()->GetName()
                                     : "";
            answers_.push_back({tag, name, static_cast<int>(code), thread ? thread : ""});
            changed_.notify_all();
        };
    }
    // Progress does not wake WaitFor, which watches answers alone.
    KIVO::DownloadProgressCallback Progressing(const std::string& tag) {
        return [this, tag](int64_t increment, int64_t received, int64_t total) {
            std::lock_guard<std::mutex> lock(mutex_);
            progress_.push_back({tag, increment, received, total});
        };
    }
    // The count is a total since the recorder was made, not a number of new answers: after one
    // answer has arrived, WaitFor(2) waits for just one more. The predicate is checked before
    // sleeping, so earlier answers are not missed. Returns false on timeout.
    bool WaitFor(size_t count, int seconds = 60) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(seconds),
                                 [&] { return answers_.size() >= count; });
    }
    std::vector<Answer> Answers() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }
    // Copies the tag's records in order of arrival; an unknown tag gives an empty list.
    std::vector<Progress> ProgressOf(const std::string& tag) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Progress> out;
        for (const Progress& p : progress_) {
            if (p.tag == tag)
                out.push_back(p);
        }
        return out;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
    std::vector<Progress> progress_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for a directory as well as a file.
inline bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Polls a condition that no event marks, up to `seconds`.
inline bool Eventually(const std::function<bool()>& condition, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition runs on the caller's thread and is tried before the deadline is looked at, so
    // it runs at least once even with 0 seconds.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        ASSERT_EQ(0u, conn::KivoConnectionDNS::GetInstance()->Init());
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->Init());
        conn::KivoConnectionHttp::GetInstance()->SetRequestFreqLimit(150);
        StartFake({});
        // Url() builds addresses with this host name, which has to lead to the fake on loopback.
        kivo_fake_ns::SetLocalAnswer(kFilesHost, {{"127.0.0.1", 2}});
        cache_ = std::make_unique<kivo::testing::TempDirectory>("docs_transfer");
        ASSERT_FALSE(cache_->path().empty());
        KIVO::SetDocsCacheDirectory(cache_->path().c_str());
        main_ = new CKIVOTaskBase("docs_mt", 10, 1);
        ASSERT_TRUE(main_->Start());
        // Env() copies the main_ pointer, so the task has to exist by now. Called from here rather
        // than a constructor, it reaches a derived fixture's override.
        manager_ = std::make_unique<KIVO::TaskManager>(Env());
    }

    void TearDown() override {
        // The manager goes first because its environment holds main_ and callbacks into this
        // fixture.
        manager_.reset();
        // A fatal failure early in SetUp still leads here, with main_ not yet created.
        if (main_) {
            main_->Stop();
            // The task is given up through Release, not delete.
            main_->Release();
            main_ = nullptr;
        }
        fake_.reset();
        namespace conn = KIVO::CONNECTION;
        // The modules close in the reverse of the order SetUp opened them.
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
        kivo_fake_ns::Reset();
    }

    // A test may call this again, for instance with a certificate folder: the new fake replaces
    // the one from SetUp. Addresses taken from Url() before that came from the old fake.
    void StartFake(const std::string& tls_folder, std::vector<std::string> hosts = {}) {
        kivo::testing::DocService::Options options;
        // The file store decrypts "req" with the library's general body key.
        auto builtins = KIVO::DocsBuiltins();
        options.key = builtins->body_key_head + builtins->body_key_tail;
        options.iv = builtins->body_iv_head + builtins->body_iv_tail;
        options.tls_folder = tls_folder;
        options.tls_hosts = std::move(hosts);
        fake_ = std::make_unique<kivo::testing::DocService>(options);
        ASSERT_TRUE(fake_->running()) << fake_->error();
    }

    virtual KIVO::TransferEnv Env() {
        KIVO::TransferEnv env;
        // Read afresh at each call, so a test can change the network type while a transfer is
        // running.
        env.network_type = [this] { return network_.load(); };
        env.main_task = main_;
        env.error_callback = [this](const std::string& id, int code) {
            std::lock_guard<std::mutex> lock(errors_mutex_);
            errors_.emplace_back(id, code);
        };
        return env;
    }

    std::string Url(const std::string& path) const { return fake_->Url(path, kFilesHost); }
    // Follows the layout cache directory, document ID, file name: "doc1" and "a.pdf" give
    // "/doc1/a.pdf" under the temporary directory.
    std::string CachePath(const std::string& id, const std::string& name) const {
        return cache_->path() + "/" + id + "/" + name;
    }

    // The tag labels the answers only and is not passed to the manager as such. The request ID is
    // derived from the document ID, "doc1" giving "doc1-req", so two fetches of one document share
    // it whatever their tags. Returns what Download returns.
    uint32_t Fetch(const std::string& tag,
                   const std::list<std::string>& urls,
                   const std::string& name,
                   const std::string& id = "doc1",
                   bool cache_request = false,
                   uint32_t request_seq = 0,
                   KIVO::PRIORITY kind = KIVO::kPriorityTop) {
        return manager_->Download(urls, name, id, id + "-req", recorder_.Finish(tag),
                                  recorder_.Progressing(tag), request_seq, cache_request, kind);
    }

    // Returns a copy taken under the lock, so a test can examine it while the callback goes on
    // adding.
    std::vector<std::pair<std::string, int>> Errors() {
        std::lock_guard<std::mutex> lock(errors_mutex_);
        return errors_;
    }

    std::unique_ptr<kivo::testing::DocService> fake_;
    std::unique_ptr<kivo::testing::TempDirectory> cache_;
    CKIVOTaskBase* main_ = nullptr;
    // Atomic because the test sets it while the manager's callback may read it from another
    // thread.
    std::atomic<int> network_{1};
    Recorder recorder_;
    // Guards errors_ alone; the recorder has its own lock.
    std::mutex errors_mutex_;
    std::vector<std::pair<std::string, int>> errors_;
    // Declared last and so destroyed first, before the recorder and the error list its callbacks
    // write to.
    std::unique_ptr<KIVO::TaskManager> manager_;
};

}  // namespace transfer_test
