// The document-service client against the document fake: its own "docs_mt",
// the real transfer engine and HTTP module, the cache database on "ldc" and
// a document cache in a temporary folder. The sink records every answer
// with the thread it ran on; the end of a transfer leads to ConvertDocument
// as the SDK object does it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <cstring>
#include <map>

#include "base/task/kivo_task.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "docsview/conversion/kivo_doc_conver_client.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/tests/doc_service_fixture.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace conversion_test {

struct Event {
    std::string kind;
    uint32_t seq = 0;
    int32_t code = 0;
    int64_t done = 0, total = 0;
    uint32_t status = 0;
    std::string text;  // file id of a status, name of a load, hash of progress
    std::vector<KIVO::PdfPage> pages;
    int32_t type = 0;
    bool flag = false;
    float fraction = 0;
    std::string thread;
    KivoDocsFileInfo info{};  // a copy of the file-information record
};

class Recorder {
  public:
    void Add(Event event) {
        const char* name = CKIVOTaskBase::GetCurrentTask() ? CKIVOTaskBase::GetCurrentTask()->GetName()
                                                          : nullptr;
        event.thread = name ? name : "";
        if (on_add)
            on_add(event);
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    // The first event of that kind and seq for which `match` holds.
    bool WaitFor(const std::string& kind, uint32_t seq,
                 const std::function<bool(const Event&)>& match = nullptr, int seconds = 60) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const Event& e : events_) {
                if (e.kind == kind && e.seq == seq && (!match || match(e)))
                    return true;
            }
            return false;
        });
    }
    std::vector<Event> Of(const std::string& kind, uint32_t seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> out;
        for (const Event& e : events_) {
            if (e.kind == kind && e.seq == seq)
                out.push_back(e);
        }
        return out;
    }
    std::vector<Event> All(uint32_t seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Event> out;
        for (const Event& e : events_) {
            if (e.seq == seq)
                out.push_back(e);
        }
        return out;
    }

    // Runs on the thread that tells the event, before it is recorded; set
    // it before the client's first answer.
    std::function<void(const Event&)> on_add;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

class ConversionTest : public doc_service_test::DocServiceTest {
  protected:
    void SetUp() override {
        DocServiceTest::SetUp();
        kivo_fake_ns::SetLocalAnswer(transfer_test::kFilesHost, {{"127.0.0.1", 2}});
        kivo_fake_ns::SetLocalAnswer(doc_service_test::kBucketHost, {{"127.0.0.1", 2}});
        cache_ = std::make_unique<kivo::testing::TempDirectory>("docs_cache");
        KIVO::SetDocsCacheDirectory(cache_->path().c_str());
        main_ = new CKIVOTaskBase("docs_mt", 10, static_cast<ethread_priority>(1));
        ASSERT_TRUE(main_->Start());
        store_ = std::make_shared<KIVO::KivoHallaDCDataOperation>();
        store_->Init("KIVODOCS", data_->path() + "/db");
        KIVO::TransferEnv transfer;
        transfer.main_task = main_;
        transfer.upload_finished = [this](const std::string& key, int code) {
            std::lock_guard<std::mutex> lock(uploads_mutex_);
            auto it = uploads_.find(key);
            if (code == 0 && it != uploads_.end() && client_)
                client_->ConvertDocument(it->second);
        };
        transfer.upload_task_remove = [this](uint32_t seq) {
            if (client_)
                client_->UploadTaskRemove(seq);
        };
        transfer.app_id = [] { return doc_service_test::kAppId; };
        transfer.device_id = [] { return std::string(doc_service_test::kDeviceId); };
        transfer.user_id = [] { return std::string("u-1"); };
        tasks_ = std::make_shared<KIVO::TaskManager>(std::move(transfer));
        MakeClient();
    }

    void TearDown() override {
        // The HTTP client's task goes first: its completions post to the
        // worker, which is released below.
        KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->UnInit();
        client_.reset();
        tasks_.reset();
        store_.reset();
        if (main_) {
            main_->Stop();
            main_->Release();
            main_ = nullptr;
        }
        kivo_fake_ns::Reset();
        DocServiceTest::TearDown();
    }

    virtual KIVO::KivoDocConverEnv Env() {
        KIVO::KivoDocConverEnv env;
        env.settings = settings_;
        env.task_manager = [this] { return tasks_; };
        env.store = store_;
        env.main_task = main_;
        env.set_upload_seq_cache = [this](uint32_t seq, const std::string& key) {
            std::lock_guard<std::mutex> lock(uploads_mutex_);
            uploads_[key] = seq;
        };
        env.download = [this](uint32_t seq, const std::vector<std::string>& urls,
                              const std::string& name, const std::string& hash,
                              const std::string& file_id, int32_t page, float rate, int32_t type) {
            client_->DownLoadDocument(seq, urls, name, hash, file_id, page, rate, type);
        };
        env.retry_delay_ms = 300;
        return env;
    }

    void MakeClient() {
        auto sink = std::make_shared<KIVO::DocConverManagerCallback>();
        Recorder* r = &recorder_;
        sink->upload_progress = [r](uint32_t seq, int32_t code, uint64_t, int64_t done,
                                    int64_t total, const std::string& hash) {
            Event e;
            e.kind = "progress";
            e.seq = seq, e.code = code, e.done = done, e.total = total, e.text = hash;
            r->Add(e);
        };
        sink->convert_status = [r](uint32_t seq, int32_t code, const KivoDocsConvertInfo* info) {
            Event e;
            e.kind = "status";
            e.seq = seq, e.code = code;
            e.status = info ? info->status : 0;
            e.text = info ? info->file_id : "";
            r->Add(e);
        };
        sink->download = [r](uint32_t seq, int32_t code, const std::string& name,
                             const std::string&, const std::string&, int32_t page, float,
                             int32_t) {
            Event e;
            e.kind = "download";
            e.seq = seq, e.code = code, e.text = name, e.type = page;
            r->Add(e);
        };
        sink->cancel_upload = [r](uint32_t seq, int32_t code) { r->Add(Simple("cancel", seq, code)); };
        sink->load = [r](uint32_t seq, int32_t code, int32_t type, const std::string& name,
                         const std::string& hash, const std::vector<KIVO::PdfPage>& pages,
                         int32_t count, bool low) {
            Event e;
            e.kind = "load";
            e.seq = seq, e.code = code, e.type = type, e.text = name + "|" + hash;
            e.pages = pages, e.done = count, e.flag = low;
            r->Add(e);
        };
        sink->file_info = [r](uint32_t seq, int32_t code, const KivoDocsFileInfo* info) {
            Event e = Simple("info", seq, code);
            e.done = info ? info->page_count : -1;
            e.text = info ? info->hash : "";
            e.flag = info != nullptr;
            if (info)
                e.info = *info;
            r->Add(e);
        };
        sink->save_as = [r](uint32_t seq, int32_t code) { r->Add(Simple("save_as", seq, code)); };
        sink->cache_download = [r](uint32_t seq, int32_t code) {
            r->Add(Simple("cache_save", seq, code));
        };
        sink->cache_exists = [r](uint32_t seq, int32_t code, bool exists) {
            Event e = Simple("cache_exists", seq, code);
            e.flag = exists;
            r->Add(e);
        };
        sink->cancel_cache = [r](uint32_t seq, int32_t code) {
            r->Add(Simple("cancel_cache", seq, code));
        };
        sink->download_progress = [r](uint32_t seq, int32_t, float fraction) {
            Event e = Simple("cache_progress", seq, 0);
            e.fraction = fraction;
            r->Add(e);
        };
        client_ = std::make_shared<KIVO::KivoDocConverClient>(sink, Env());
        client_->Init();
    }

    static Event Simple(const char* kind, uint32_t seq, int32_t code) {
        Event e;
        e.kind = kind;
        e.seq = seq;
        e.code = code;
        return e;
    }

    // Runs fn on "docs_mt" and returns its result.
    template <typename Fn>
    auto OnMain(Fn fn) -> decltype(fn()) {
        decltype(fn()) result{};
        KIVO::UTILS::CKivoQueueRunner runner;
        runner.sync_job([&] { result = fn(); }, main_);
        return result;
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = cache_->path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    int CountRequests(const std::string& path) {
        auto requests = Requests()["requests"];
        int n = 0;
        for (unsigned i = 0; i < requests.GetSize(); ++i)
            n += std::string(requests[i]["path"]) == path;
        return n;
    }

    std::unique_ptr<kivo::testing::TempDirectory> cache_;
    CKIVOTaskBase* main_ = nullptr;
    std::shared_ptr<KIVO::KivoHallaDCDataOperation> store_;
    std::shared_ptr<KIVO::TaskManager> tasks_;
    std::mutex uploads_mutex_;
    std::map<std::string, uint32_t> uploads_;
    Recorder recorder_;
    std::shared_ptr<KIVO::KivoDocConverClient> client_;
};

}  // namespace conversion_test
