// An SDK object of its own for a test: the fake document service over HTTPS
// (its "/pref" route is the preference address), a private data folder and
// document cache, a double of the document service's client, and a recorder
// of every callback with the thread it ran on.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "base/string/kivo_strutf8.h"
#include "base/task/kivo_task.h"
#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_doc_conver_manager.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_impl.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/tests/transfer_fixture.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "testing/doc_service.h"
#include "testing/post_and_wait.h"
#include "testing/temp_directory.h"

namespace sdk_test {

// One callback as the test saw it.
struct Call {
    // Number the callback was registered under. The cb functions write it as a literal, so it must
    // agree with the number given to RegisterCallback for the same function.
    int slot = 0;
    uint32_t seq = 0;
    int code = 0;
    // Filled in by Recorder::Add; a value set earlier is overwritten.
    std::string thread;
    // Status also carries the conversion status of slot 2, with -1 standing for a callback that
    // came without an info record.
    int status = 0, source = 0;  // page images
    // Copied member by member, so its pixels pointer is still the one the callback got. After the
    // callback has returned, read the pixels vector instead.
    KivoDocsPageReply reply{};   // page images (pixels copied below)
    std::vector<unsigned char> pixels;
    std::string text;  // file name, upload text, file id
    bool exists = false;
    int type = 0;
    // The copied records keep the callback's own array pointers. Read the nested data through
    // pages[s][p] and virtual_pages[s][p][v], where s is the sub-file, p the page within it and v
    // the piece of that page.
    std::vector<KivoDocsSubFile> subs;  // load, with pages and virtual pages copied
    std::vector<std::vector<KivoDocsPageInfo>> pages;
    std::vector<std::vector<std::vector<KivoDocsVirtualPageInfo>>> virtual_pages;
    // Set to -1 by the progress callbacks when no progress record came, so a missing record
    // differs from a true 0.
    float fraction = 0;
};

// Names the task running on the calling thread, for example "docs_mt". A thread that runs no such
// task, or one without a name, gives the empty string, so a test that compares names also catches
// callbacks made on a foreign thread.
inline std::string ThreadName() {
    CKIVOTaskBase* task = CKIVOTaskBase::GetCurrentTask();
    return task && task->GetName() ? task->GetName() : "";
}

// Collects calls from whatever threads make them and lets the test thread wait for one. Calls are
// appended and not removed, so the vector keeps the order of arrival, and a test can count the
// answers to a request long after the first one came.
class Recorder {
  public:
    void Add(Call call) {
        // Taken from the current thread, so Add has to run inside the callback itself and not be
        // handed on to another thread.
        call.thread = ThreadName();
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
        // Waiters may be looking for different slots and sequence numbers, so all of them have to
        // wake and check for themselves.
        changed_.notify_all();
    }
    // Waits for the first call of `slot` with `seq`.
    bool WaitFor(int slot, uint32_t seq, Call* out = nullptr, int seconds = 60) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is checked before the first sleep, so a call that was recorded before the
        // wait began is found at once. A timeout makes the result false and leaves the out value
        // untouched.
        const bool found = changed_.wait_for(lock, std::chrono::seconds(seconds),
                                             [&] { return Find(slot, seq) != nullptr; });
        // The lock is held again here, so the search finds the same entry. The caller gets a copy
        // because a later Add may move the vector's elements.
        if (found && out)
            *out = *Find(slot, seq);
        return found;
    }
    // Gives copies of all matching calls in order of arrival, or an empty vector. Tests use its
    // size to show that a request was answered once, twice or not at all.
    std::vector<Call> Of(int slot, uint32_t seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Call> out;
        for (const Call& call : calls_)
            if (call.slot == slot && call.seq == seq)
                out.push_back(call);
        return out;
    }
    std::vector<Call> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

  private:
    // The caller must hold mutex_, and the pointer is good only while it does: the next push_back
    // may reallocate the vector.
    const Call* Find(int slot, uint32_t seq) const {
        for (const Call& call : calls_)
            if (call.slot == slot && call.seq == seq)
                return &call;
        return nullptr;
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

// The C callbacks, context = the Recorder.
namespace cb {
// The context has to be the very Recorder pointer given at registration, since the cast from void
// pointer checks nothing.
inline Recorder* R(void* ctx) {
    return static_cast<Recorder*>(ctx);
}
inline void Init(uint32_t seq, KivoDocsErrorCode code, void* ctx) {
    Call c;
    c.slot = 0;
    c.seq = seq;
    c.code = code;
    R(ctx)->Add(c);
}
inline void Uploading(uint32_t seq,
                      KivoDocsErrorCode code,
                      const char* text,
                      const KivoProgress* p,
                      void* ctx) {
    Call c;
    c.slot = 1;
    c.seq = seq;
    c.code = code;
    // A std::string must not be built from a null pointer, so a missing text is stored as an empty
    // one.
    c.text = text ? text : "";
    c.fraction = p ? p->fraction : -1;
    R(ctx)->Add(c);
}
inline void Convert(uint32_t seq,
                    KivoDocsErrorCode code,
                    const KivoDocsConvertInfo* info,
                    void* ctx) {
    Call c;
    c.slot = 2;
    c.seq = seq;
    c.code = code;
    c.status = info ? int(info->status) : -1;
    R(ctx)->Add(c);
}
// Shared body of the callbacks for which a slot, a sequence number and a code are all that is
// kept. The small wrappers below exist because each slot needs a plain function of its own to
// register.
inline void Code(int slot, uint32_t seq, KivoDocsErrorCode code, void* ctx) {
    Call c;
    c.slot = slot;
    c.seq = seq;
    c.code = code;
    R(ctx)->Add(c);
}
inline void CancelUpload(uint32_t s, KivoDocsErrorCode e, void* x) {
    Code(3, s, e, x);
}
inline void SaveAs(uint32_t s, KivoDocsErrorCode e, void* x) {
    Code(7, s, e, x);
}
inline void CacheDownload(uint32_t s, KivoDocsErrorCode e, void* x) {
    Code(8, s, e, x);
}
inline void CancelCache(uint32_t s, KivoDocsErrorCode e, void* x) {
    Code(10, s, e, x);
}
// Copies the three nested levels (sub-files, pages, virtual pages) while the callback is still
// running, so that the test does not depend on how long the caller keeps its arrays. A null array
// at any level is treated as an empty one, whatever its count says.
inline void Load(uint32_t seq,
                 KivoDocsErrorCode code,
                 KivoDocsType type,
                 const char* name,
                 const KivoDocsSubFile* subs,
                 int32_t count,
                 void* ctx) {
    Call c;
    c.slot = 4;
    c.seq = seq;
    c.code = code;
    c.type = type;
    c.text = name ? name : "";
    for (int32_t i = 0; subs && i < count; ++i) {
        c.subs.push_back(subs[i]);
        std::vector<KivoDocsPageInfo> pages;
        std::vector<std::vector<KivoDocsVirtualPageInfo>> virtuals;
        for (uint32_t p = 0; subs[i].pages && p < subs[i].page_count; ++p) {
            pages.push_back(subs[i].pages[p]);
            const KivoDocsPageInfo& info = subs[i].pages[p];
            // An entry is added even for a page without virtual pages, which keeps
            // virtual_pages[s][p] in step with pages[s][p].
            virtuals.emplace_back();
            for (uint32_t v = 0; info.virtual_pages && v < info.virtual_page_count; ++v)
                virtuals.back().push_back(info.virtual_pages[v]);
        }
        c.pages.push_back(pages);
        c.virtual_pages.push_back(virtuals);
    }
    R(ctx)->Add(c);
}
inline void Page(uint32_t seq,
                 KivoDocsErrorCode code,
                 KivoDocsStatus status,
                 KivoDocsImageSource source,
                 const KivoDocsPageReply* reply,
                 void* ctx) {
    Call c;
    c.slot = 5;
    c.seq = seq;
    c.code = code;
    c.status = status;
    c.source = source;
    if (reply) {
        c.reply = *reply;
        // Answers without an image in memory have a null pointer here and leave the vector empty.
        // The size counts the whole buffer: a page of 200 x 400 at 4 bytes a pixel copies 320000
        // bytes.
        if (reply->pixels)
            c.pixels.assign(reply->pixels, reply->pixels + reply->buffer_size);
    }
    R(ctx)->Add(c);
}
// Just the code is kept; the file info record itself is dropped.
inline void FileInfo(uint32_t seq, KivoDocsErrorCode code, const KivoDocsFileInfo*, void* ctx) {
    Code(6, seq, code, ctx);
}
inline void CacheExist(uint32_t seq, KivoDocsErrorCode code, bool exists, void* ctx) {
    Call c;
    c.slot = 9;
    c.seq = seq;
    c.code = code;
    c.exists = exists;
    R(ctx)->Add(c);
}
inline void Downloading(uint32_t seq, KivoDocsErrorCode code, const KivoProgress* p, void* ctx) {
    Call c;
    c.slot = 11;
    c.seq = seq;
    c.code = code;
    c.fraction = p ? p->fraction : -1;
    R(ctx)->Add(c);
}
// This callback has no sequence number, so seq stays 0 and a test has to look for it with slot 13
// and seq 0.
inline void Error(const char* file_id, KivoDocsErrorCode code, void* ctx) {
    Call c;
    c.slot = 13;
    c.code = code;
    c.text = file_id ? file_id : "";
    R(ctx)->Add(c);
}
}  // namespace cb

// The document service's client as the SDK object sees it: it answers from a
// thread of its own, downloads page files through the owner's real transfer
// engine, and knows the documents a test gives it.
class ConversionDouble : public KIVO::KivoDocConverManager {
  public:
    struct Document {
        std::string hash;
        // Type 16 is the one that makes GetImageCache answer; the value is otherwise passed on to
        // the load answer as it is.
        int32_t type = 8;
        std::string file_name = "deck.pdf";
        std::vector<KIVO::PdfPage> pages;
        int32_t sub_files = 1;
        bool low_space = false;
    };
    // One call the SDK object made to this client. Tests pick requests out by the word in what,
    // such as "load" or "query".
    struct Request {
        std::string what;
        uint32_t seq = 0;
        // Holds the path for "upload" and the hash for "cancel_download"; the other requests that
        // fill it put a file id here.
        std::string file_id = "";
        // Set for "query" requests; -1 marks the others.
        int action = -1;
    };

    // The owner is a plain pointer that is not owned here. Downloads go back through it, so it has
    // to be alive whenever DownLoadDocument or GetOriginImage is called.
    ConversionDouble(std::shared_ptr<KIVO::DocConverManagerCallback> sink,
                     KIVO::KivoDocsImpl* owner)
        : sink_(std::move(sink)), owner_(owner) {}
    // Jobs started by Answer may use this object, so they are joined before its members go away.
    ~ConversionDouble() override { Join(); }

    void Init() override { Record({"init"}); }
    void UnInit() override { Record({"uninit"}); }
    // Recorded without an answer. A test that wants one sends it itself through Sink().
    void UploadDocument(uint32_t seq, int32_t, const std::string& path) override {
        Record({"upload", seq, path});
    }
    void ConvertDocument(uint32_t seq) override { Record({"convert", seq}); }
    // Answers success under the sequence number of the cancel request; the number of the cancelled
    // upload is not looked at.
    void Cancel(uint32_t new_seq, uint32_t) override {
        Record({"cancel", new_seq});
        Answer([this, new_seq] { sink_->cancel_upload(new_seq, 0); });
    }
    void UploadTaskRemove(uint32_t seq) override { Record({"upload_remove", seq}); }
    // Looks the id up in documents_ and answers from another thread: -112 for an unknown id,
    // otherwise code 0 with the stored fields. A successful load also copies the document to
    // known_, which the lookups further down depend on.
    void LoadDocument(uint32_t seq, const std::string& file_id, const std::string&) override {
        // Record locks mutex_, which is not recursive, so this has to come before the block that
        // locks it again.
        Record({"load", seq, file_id});
        Document doc;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = documents_.find(file_id);
            if (found == documents_.end()) {
                // Answer takes threads_mutex_ while mutex_ is held here. Code added to this class
                // must therefore not lock the two in the opposite order.
                Answer([this, seq] { sink_->load(seq, -112, 0, "", "", {}, 1, false); });
                return;
            }
            doc = found->second;
            known_[file_id] = doc;
        }
        // The document is captured by value, so the job needs neither the lock nor the map entry,
        // which a test may replace meanwhile.
        Answer([this, seq, doc] {
            sink_->load(seq, 0, doc.type, doc.file_name, doc.hash, doc.pages, doc.sub_files,
                        doc.low_space);
        });
    }
    void DownLoadDocument(uint32_t seq,
                          const std::vector<std::string>& urls,
                          const std::string& file_name,
                          const std::string& hash,
                          const std::string& file_id,
                          int32_t page,
                          float rate,
                          int32_t type) override {
        Record({"download", seq, file_id});
        // The completion holds the sink itself and not this object, so it can be called without
        // touching the double.
        auto sink = sink_;
        owner_->GetTaskManager()->Download(
            std::list<std::string>(urls.begin(), urls.end()), file_name, hash, file_id,
            [sink, seq, hash, file_id, page, rate, type](const std::string& name, uint32_t code) {
                // The engine reports an unsigned code; the cast brings negative codes such as -112
                // back to their signed form.
                sink->download(seq, static_cast<int32_t>(code), name, hash, file_id, page, rate,
                               type);
            },
            nullptr, seq, true, KIVO::kPriorityTop);
    }
    void CancelDownloadTask(const std::string& hash) override {
        Record({"cancel_download", 0, hash});
    }
    // Leaves the query open on purpose of the caller's test: the answer comes when the test calls
    // the sink, which lets it check what is sent while a query is still pending.
    void QueryDocsInfo(uint32_t seq,
                       const std::string& file_id,
                       KIVO::ExcuteAction action,
                       const std::string&,
                       const std::string&) override {
        Request r{"query", seq, file_id, action};
        Record(r);
    }
    bool IsVaildTokenCache() const override { return false; }
    void CancelCacheDownloadTask(uint32_t new_seq, uint32_t, const std::string& file_id) override {
        Record({"cancel_cache", new_seq, file_id});
    }
    // Answers for documents that were loaded. An id not in known_ gives an empty hash and type 0,
    // so the out values are set in either case.
    void GetInfoFromFileID(const std::string& file_id, std::string& hash, int32_t& type) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = known_.find(file_id);
        hash = found == known_.end() ? "" : found->second.hash;
        type = found == known_.end() ? 0 : found->second.type;
    }
    // Forgets the loaded copy while documents_ keeps its entry, so a later LoadDocument of the
    // same id succeeds again.
    void RemoveCacheFromFileID(const std::string& file_id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        known_.erase(file_id);
    }
    // True just for a loaded document of type 16; on false the pages are left as they were.
    bool GetImageCache(const std::string& file_id, std::vector<KIVO::PdfPage>& pages) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = known_.find(file_id);
        if (found == known_.end() || found->second.type != 16)
            return false;
        pages = found->second.pages;
        return true;
    }
    // Starts the download of one page's file and reports it as pending: true, must_download set
    // and an empty path. An unloaded document or a page out of range gives false with the out
    // values untouched.
    bool GetOriginImage(uint32_t seq,
                        const std::string& file_id,
                        uint32_t page,
                        std::string& path,
                        bool& must_download) override {
        Document doc;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = known_.find(file_id);
            if (found == known_.end())
                return false;
            doc = found->second;
        }
        if (page < 1 || page > doc.pages.size())
            return false;
        // Page numbers start at 1: page 2 is pages[1], and page 0 was turned away by the check
        // above.
        const KIVO::PdfPage& entry = doc.pages[page - 1];
        owner_->Download(seq, entry.urls, entry.sub_file_name, doc.hash, file_id,
                         static_cast<int32_t>(page), 1.0f, 16);
        must_download = true;
        path.clear();
        return true;
    }
    // Does no decryption and writes no file. It returns the local path with "_decypt" added, and
    // that ending is how a test can tell the path came through here.
    bool GetDecyptImage(const std::string& hash,
                        const std::string& file_name,
                        std::string& path,
                        const KIVO::EncryptInfo&) override {
        path = std::string(KIVO::GetLocalFilePath(hash.c_str(), file_name.c_str()).c_str()) +
               "_decypt";
        return true;
    }

    // Test side.
    void AddDocument(const std::string& file_id, const Document& doc) {
        std::lock_guard<std::mutex> lock(mutex_);
        documents_[file_id] = doc;
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Lets a test play the service by sending any answer or progress straight to the SDK object.
    std::shared_ptr<KIVO::DocConverManagerCallback> Sink() const { return sink_; }
    // Answers from the double's own thread.
    void Answer(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(threads_mutex_);
        threads_.emplace_back(std::move(job));
    }
    // Waits for the jobs started so far. The list is swapped out first so that the joining happens
    // without the lock, which Answer needs.
    void Join() {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(threads_mutex_);
            threads.swap(threads_);
        }
        for (std::thread& t : threads)
            t.join();
    }

  private:
    void Record(const Request& r) {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(r);
    }

    std::shared_ptr<KIVO::DocConverManagerCallback> sink_;
    KIVO::KivoDocsImpl* owner_;
    // Guards documents_, known_ and requests_; the thread list has its own mutex.
    std::mutex mutex_;
    // What the service has to offer, as set by AddDocument. An entry moves no further until
    // LoadDocument asks for it.
    std::map<std::string, Document> documents_;
    // Copies of the documents that were loaded and not removed since.
    std::map<std::string, Document> known_;
    std::vector<Request> requests_;
    std::mutex threads_mutex_;
    std::vector<std::thread> threads_;
};

// Every built-in address on loopback (`base` "https://127.0.0.1:port"), so
// that nothing a test starts looks up or reaches another host.
inline KIVO::KivoDocsBuiltins LoopbackBuiltins(const std::string& base) {
    // Begins with the defaults and replaces addresses alone, so the keys and the test identity in
    // the set stay the ones that the fixture reads elsewhere.
    KIVO::KivoDocsBuiltins set = KIVO::DefaultDocsBuiltins();
    set.main_host_release = set.main_host_test = set.storage_host_test = base;
    set.root_cert_url = base + "/root/cert";
    set.preference_url_release = set.preference_url_test = base + "/pref";
    set.feedback_release_url = set.feedback_test_url = base + "/";
    return set;
}

constexpr uint32_t kAppId = 4321;
const std::string kSign(32, 's');

// Sets up the fake service, points the built-in addresses at it, then creates the SDK object and
// registers the callbacks, but does not call Init. Tests send requests through sdk_, play or
// inspect the service through fake_ and conversion_, and read the answers from recorder_.
class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tls_ = std::make_unique<kivo::testing::TempDirectory>("docs_sdk_tls");
        data_ = std::make_unique<kivo::testing::TempDirectory>("docs_sdk_data");
        cache_ = std::make_unique<kivo::testing::TempDirectory>("docs_sdk_cache");
        kivo::testing::DocService::Options options;
        auto builtins = KIVO::DocsBuiltins();
        // The fake gets its body key and IV from the same built-in set the library uses, so the
        // two sides can read each other's bodies.
        options.key = builtins->body_key_head + builtins->body_key_tail;
        options.iv = builtins->body_iv_head + builtins->body_iv_tail;
        options.tls_folder = tls_->path();
        fake_ = std::make_unique<kivo::testing::DocService>(options);
        ASSERT_TRUE(fake_->running()) << fake_->error();
        // Has to be done before the SDK object is created, so that it starts with the loopback
        // addresses.
        KIVO::SetDocsBuiltins(LoopbackBuiltins(fake_->Url("")));
        ServePreference(R"({"host":{"main":")" + fake_->Url("") + R"("}})");
        KIVO::KivoDocsImplOptions sdk_options;
        sdk_options.conversion = [this](const std::shared_ptr<KIVO::DocConverManagerCallback>& sink,
                                        KIVO::KivoDocsImpl* owner) {
            auto made = std::make_shared<ConversionDouble>(sink, owner);
            // A plain pointer for the tests; the SDK object gets the shared one. It must not be
            // used once TearDown has reset sdk_.
            conversion_ = made.get();
            return made;
        };
        // The folder is new for each test, so this file exists only after the fake service has
        // started. Reading it earlier would find nothing.
        sdk_options.root_certificate = transfer_test::ReadAll(tls_->path() + "/ca.pem");
        // Last point at which a derived test can change the options, since the object is built
        // from them on the next line.
        Options(sdk_options);
        sdk_ = std::make_unique<KIVO::KivoDocsImpl>(sdk_options);
        // Matches PreferenceBody, which encrypts under the test identity.
        sdk_->Settings()->SetTestEnv(true);
        ASSERT_EQ(0, sdk_->SetCacheDirectory(cache_->path()));
        Register();
    }
    void TearDown() override {
        // The SDK object goes first because its work may still reach the fake service and the
        // recorder. The built-in set is shared by the whole process, so the defaults are put back
        // for the next test.
        sdk_.reset();
        fake_.reset();
        KIVO::SetDocsBuiltins(KIVO::DefaultDocsBuiltins());
    }
    virtual void Options(KIVO::KivoDocsImplOptions&) {}

    void Register() {
        void* r = &recorder_;
        // The functions pass through a void pointer, so the compiler cannot check them. The slot
        // number, the parameters of the cb function and the slot it writes into its Call have to
        // be kept in agreement by hand.
        sdk_->RegisterCallback(0, reinterpret_cast<void*>(&cb::Init), r);
        sdk_->RegisterCallback(1, reinterpret_cast<void*>(&cb::Uploading), r);
        sdk_->RegisterCallback(2, reinterpret_cast<void*>(&cb::Convert), r);
        sdk_->RegisterCallback(3, reinterpret_cast<void*>(&cb::CancelUpload), r);
        sdk_->RegisterCallback(4, reinterpret_cast<void*>(&cb::Load), r);
        sdk_->RegisterCallback(5, reinterpret_cast<void*>(&cb::Page), r);
        sdk_->RegisterCallback(6, reinterpret_cast<void*>(&cb::FileInfo), r);
        sdk_->RegisterCallback(7, reinterpret_cast<void*>(&cb::SaveAs), r);
        sdk_->RegisterCallback(8, reinterpret_cast<void*>(&cb::CacheDownload), r);
        sdk_->RegisterCallback(9, reinterpret_cast<void*>(&cb::CacheExist), r);
        sdk_->RegisterCallback(10, reinterpret_cast<void*>(&cb::CancelCache), r);
        sdk_->RegisterCallback(11, reinterpret_cast<void*>(&cb::Downloading), r);
        sdk_->RegisterCallback(13, reinterpret_cast<void*>(&cb::Error), r);
    }

    // The preference document in the local store's file form the service
    // publishes, under the test identity's key.
    std::string PreferenceBody(const std::string& json) {
        auto builtins = KIVO::DocsBuiltins();
        KIVO::KivoHallaLocalStorage store(
            KIVO::KivoSettings::StorageKeyText(builtins->test_app_id, builtins->test_app_sign)
                .c_str());
        kivo::strutf8 framed;
        store.EncryptContent(json.c_str(), framed, true);
        // Built with an explicit size because encrypted bytes may contain zeros, at which a plain
        // C string would end.
        return std::string(framed.c_str(), framed.size());
    }
    void ServePreference(const std::string& json) {
        Route("/pref", "[" + Body(PreferenceBody(json)) + "]");
    }
    // Wraps bytes as a fake service behaviour. Base64 lets binary content pass through JSON:
    // Body("1") gives {"body_b64": "MQ=="}.
    static std::string Body(const std::string& bytes) {
        return R"({"body_b64": ")" +
               std::string(KIVO::UTILS::KivoBase64Encode(bytes.data(),
                                                         static_cast<unsigned>(bytes.size()))) +
               "\"}";
    }
    void Route(const std::string& path, const std::string& behaviours) {
        // Path and behaviours are pasted in without escaping, so the path must need none and the
        // behaviours must already be a valid JSON list.
        fake_->Call(R"({"cmd": "route", "path": ")" + path + R"(", "behaviour": )" + behaviours +
                    "}");
    }
    int RequestsOf(const std::string& path) { return transfer_test::RequestsOf(*fake_, path); }

    // Returns the sequence number at once; the answer arrives later in slot 0 under that number.
    uint32_t Init() {
        return sdk_->Init(kAppId, reinterpret_cast<const uint8_t*>(kSign.data()),
                          static_cast<uint32_t>(kSign.size()), data_->path());
    }
    // Init, and its answer.
    Call InitAndWait() {
        const uint32_t seq = Init();
        Call answer;
        // A timeout is reported here, because the default Call then returned has code 0 and would
        // pass for a success.
        EXPECT_TRUE(recorder_.WaitFor(0, seq, &answer));
        return answer;
    }
    // Runs fn on "docs_mt" and waits: everything queued there before it has run.
    void OnWorker(std::function<void()> fn) {
        // With an empty function this serves as a barrier: callbacks from jobs queued earlier are
        // in the recorder when it returns. A failed ASSERT leaves this helper, not the calling
        // test.
        ASSERT_TRUE(kivo::testing::PostAndWait(
            [this](std::function<void()> job) { runner_.post_job(job, sdk_->MainTask()); },
            std::move(fn), "docs_mt"));
    }

    std::unique_ptr<kivo::testing::TempDirectory> tls_, data_, cache_;
    std::unique_ptr<kivo::testing::DocService> fake_;
    Recorder recorder_;
    ConversionDouble* conversion_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    // Declared last so that it is destroyed first if TearDown did not reset it; the recorder and
    // the folders above must outlive it.
    std::unique_ptr<KIVO::KivoDocsImpl> sdk_;
};

}  // namespace sdk_test
