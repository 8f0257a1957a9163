// Uploads through the task manager and the upload pool: the file store's
// multipart POST and the object store's signed PUT over HTTPS, against the
// fake document service and the real HTTP module.
#include <fstream>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "docsview/tests/docs_log_lines.h"
#include "docsview/tests/transfer_fixture.h"
#include "docsview/transfer/kivo_upload_pool.h"
#include "docsview/transfer/kivo_upload_task.h"

namespace {

using transfer_test::Eventually;
using Json = KIVO::UTILS::KivoJsonParser;

// The host of a PUT is the bucket name put before the endpoint. Oss() uses bucket "bucket" and
// endpoint "oss.test" plus the port, so this name must change together with those two.
constexpr const char* kBucketHost = "bucket.oss.test";
// Short enough for a 16-character upload address.
constexpr const char* kShortHost = "f";

// Holds the fake services' extra hosts, a document to send and a record of what the uploads
// report. The callbacks append to the lists under mutex_ and the tests read copies, so a late
// report cannot disturb a comparison.
class UploadTest : public transfer_test::TransferTest {
  protected:
    void SetUp() override {
        TransferTest::SetUp();
        // The directory must exist before StartFake is given its path, and ca.pem is read from it
        // only after that call.
        tls_ = std::make_unique<kivo::testing::TempDirectory>("docs_tls");
        StartFake(tls_->path(), {kBucketHost, transfer_test::kFilesHost, kShortHost});
        for (const char* host : {kBucketHost, kShortHost})
            kivo_fake_ns::SetLocalAnswer(host, {{"127.0.0.1", 2}});
        ASSERT_EQ(0, KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->SetRootCertificate(
                         transfer_test::ReadAll(tls_->path() + "/ca.pem")));
        document_ = cache_->path() + "/deck.pptx";
        // The temporary stream closes at the end of this statement, so all 5000 bytes are on disk
        // before an upload opens the file. The size checks in the tests repeat this number.
        std::ofstream(document_, std::ios::binary) << std::string(5000, 'd');
    }

    // LooseContext() builds its environment here too, so the tasks a test holds itself report into
    // the same lists as the manager's. The lambdas capture the fixture, which must outlive the
    // tasks that call them.
    KIVO::TransferEnv Env() override {
        KIVO::TransferEnv env = TransferTest::Env();
        env.upload_finished = [this](const std::string& key, int code) {
            std::lock_guard<std::mutex> lock(mutex_);
            ends_.emplace_back(key, code);
            changed_.notify_all();
        };
        // Nothing is notified here, so WaitForEnds() does not cover removals. A test that needs
        // one polls Removed() or first waits for Forgotten().
        env.upload_task_remove = [this](uint32_t seq) {
            std::lock_guard<std::mutex> lock(mutex_);
            removed_.push_back(seq);
        };
        env.app_id = [] { return 3001u; };
        // The quotes have to be escaped in the JSON request; the fake must read back exactly this
        // string.
        env.device_id = [] { return std::string("dev-\"7\""); };
        env.user_id = [] { return std::string("u-42"); };
        return env;
    }

    // Loose contexts hold a raw pointer to the manager. It is cleared before the base class tears
    // down, so a task that is still alive cannot reach the manager through it afterwards.
    void TearDown() override {
        for (const auto& context : loose_)
            context->manager.Set(nullptr);
        TransferTest::TearDown();
    }
    // What the manager gives its tasks, for a task the test holds itself.
    std::shared_ptr<KIVO::TransferContext> LooseContext() {
        auto context = std::make_shared<KIVO::TransferContext>();
        context->env = Env();
        context->manager.Set(manager_.get());
        loose_.push_back(context);
        return context;
    }

    // Runs fn on the main_ queue and waits for it, which is why the result can be a local captured
    // by reference. The result type must be default constructible, so fn cannot return void.
    template <typename Fn>
    auto OnMain(Fn fn) -> decltype(fn()) {
        decltype(fn()) result{};
        KIVO::UTILS::CKivoQueueRunner runner;
        runner.sync_job([&] { result = fn(); }, main_);
        return result;
    }
    // Keeps just the code of each report. Ordinary progress adds zeros to the list, so tests count
    // or filter the nonzero codes instead of comparing the whole list.
    KIVO::UploadProgressCallback Progress() {
        return [this](int32_t code, uint64_t, int64_t, int64_t, uint32_t) {
            std::lock_guard<std::mutex> lock(mutex_);
            progress_codes_.push_back(code);
        };
    }
    // The result says whether the manager accepted the upload, not how it went. A failed transfer
    // still returns 0 here and delivers its code later through upload_finished.
    template <typename Info>
    int Upload(const Info& info, const std::string& key, uint32_t request_seq = 9) {
        return OnMain([&] { return manager_->Upload(info, document_, key, request_seq, Progress()); });
    }
    // Here n is the total since the test began, not the number of new ends, so a second upload
    // waits for 2. After 60 seconds the wait gives up and returns false.
    bool WaitForEnds(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return ends_.size() >= n; });
    }
    // The upload table forgets a key once its end has been handled on "docs_mt".
    bool Forgotten(const std::string& key) {
        return Eventually([&] { return !OnMain([&] { return manager_->HasUpload(key); }); });
    }
    KIVO::KivoSFSInfo Sfs(const std::string& path,
                          const std::string& host = transfer_test::kFilesHost) {
        KIVO::KivoSFSInfo info;
        info.api = fake_->Url(path, host);
        info.token = "sfs-token";
        info.expired_timestamp = 1767225600;
        info.object_name = "deck.pptx";
        return info;
    }
    // Registers the same credentials with the fake as it returns. A test that changes its copy
    // afterwards therefore signs with something the fake does not expect. The fake delays its
    // answer by delay_ms.
    KIVO::KivoOSSInfo Oss(int delay_ms = 0) {
        KIVO::KivoOSSInfo info;
        info.endpoint = "oss.test:" + std::to_string(fake_->port());
        info.access_key_id = "AKIDEXAMPLE";
        info.access_key_secret = "store-secret";
        info.bucket_name = "bucket";
        info.object_name = "docs/deck.pptx";
        info.security_token = "sts-token";
        fake_->Oss(info.bucket_name, info.object_name, info.access_key_id,
                   info.access_key_secret, info.security_token, info.endpoint, delay_ms);
        return info;
    }
    std::vector<std::pair<std::string, int>> Ends() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ends_;
    }
    std::vector<uint32_t> Removed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return removed_;
    }
    std::vector<int32_t> ProgressCodes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return progress_codes_;
    }

    std::unique_ptr<kivo::testing::TempDirectory> tls_;
    // Keeps each loose context alive until TearDown() has cleared its manager pointer, even when
    // its task is long gone.
    std::vector<std::shared_ptr<KIVO::TransferContext>> loose_;
    std::string document_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, int>> ends_;
    std::vector<uint32_t> removed_;
    std::vector<int32_t> progress_codes_;
};

// A request for 20 workers is cut to 16, and AddThread() adds none to a full pool.
TEST_F(UploadTest, PoolsTakeAtMostSixteenWorkersAndRefuseCommitsOnceStopped) {
    KIVO::UploadThread pool(20);
    EXPECT_EQ(16u, pool.WorkerCount());
    pool.AddThread(1);
    EXPECT_EQ(16u, pool.WorkerCount());
    pool.Stop();
    auto task = std::make_shared<KIVO::BaseUploadTask>(std::make_shared<KIVO::TransferContext>(),
                                                       document_, "key", 1);
    EXPECT_FALSE(pool.Commit(task));
    // Nothing is asserted about these two calls: on a stopped pool they just have to return
    // without crashing or hanging.
    pool.UpdateQuene();
    pool.NotifyUploadFinsh();
}

// A task that only notes when a worker starts it; the first one started
// holds its worker until the test lets it go.
class NotedTask : public KIVO::BaseUploadTask {
  public:
    // Shared by the test and the worker threads; mutex guards both started and released.
    struct Notes {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> started;
        bool released = false;
    };
    NotedTask(const std::string& key, Notes& notes)
        : BaseUploadTask(std::make_shared<KIVO::TransferContext>(), "", key, 0), notes_(notes) {}
    // The key is noted before the wait, so started holds the order in which workers picked the
    // tasks up. Once released is set it stays set, and later tasks pass straight through.
    uint32_t Upload() override {
        std::unique_lock<std::mutex> lock(notes_.mutex);
        notes_.started.push_back(UploadKey());
        notes_.changed.notify_all();
        notes_.changed.wait_for(lock, std::chrono::seconds(60), [&] { return notes_.released; });
        return Seq();
    }

  private:
    Notes& notes_;
};

TEST(UploadPool, QueuedTasksStartInCommitOrderAndACancelledOneNever) {
    // Declared before the pool and so destroyed after it, because the tasks keep a reference to
    // it.
    NotedTask::Notes notes;
    KIVO::UploadThread pool(1);
    std::vector<std::shared_ptr<NotedTask>> tasks;
    for (const char* key : {"busy", "first", "cancelled", "second", "third"})
        tasks.push_back(std::make_shared<NotedTask>(key, notes));
    // With one worker the order is fixed, provided "busy" is known to have started before the
    // others are committed.
    ASSERT_TRUE(pool.Commit(tasks[0]));
    {
        std::unique_lock<std::mutex> lock(notes.mutex);
        ASSERT_TRUE(notes.changed.wait_for(lock, std::chrono::seconds(60),
                                           [&] { return !notes.started.empty(); }));
    }
    // The only worker is busy: the rest wait in the queue.
    for (size_t i = 1; i < tasks.size(); ++i)
        ASSERT_TRUE(pool.Commit(tasks[i]));
    tasks[2]->Cancel();
    {
        std::unique_lock<std::mutex> lock(notes.mutex);
        notes.released = true;
        notes.changed.notify_all();
        // "third" was committed last, so once it has started the worker has already passed the
        // place of "cancelled", and the full list can be compared.
        ASSERT_TRUE(notes.changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(notes.started.begin(), notes.started.end(), "third") !=
                   notes.started.end();
        }));
        EXPECT_EQ((std::vector<std::string>{"busy", "first", "second", "third"}), notes.started);
    }
}

// Each case waits for its end before the next begins, so the fake's list follows the order of the
// cases and entry 0 belongs to status 200.
TEST_F(UploadTest, FileStoreGetsTheEncryptedRequestAndTheDocumentNamedByItsKey) {
    struct Case {
        int status;
        // Just 200 counts as success; 201, though also a 2xx status, ends with -109 like the 500.
        int code;
    } cases[] = {{200, 0}, {201, -109}, {500, -109}};
    size_t n = 0;
    for (const Case& c : cases) {
        const std::string key = "hash" + std::to_string(c.status);
        fake_->Sfs("/sfs/" + key, c.status);
        // The argument uses n before WaitForEnds() increments it, giving request numbers 100, 101
        // and 102. The first succeeds, so 101 and 102 are the ones reported as removed.
        ASSERT_EQ(0, Upload(Sfs("/sfs/" + key), key, 100 + n));
        ASSERT_TRUE(WaitForEnds(++n));
        EXPECT_EQ(std::make_pair(key, c.code), Ends().back());
        EXPECT_TRUE(Forgotten(key));
    }
    EXPECT_EQ((std::vector<uint32_t>{101, 102}), Removed());
    const std::vector<int32_t> codes = ProgressCodes();
    // One failure report for each failed upload, not one for each try: the six tries for 500 add a
    // single -109.
    EXPECT_EQ(2, std::count(codes.begin(), codes.end(), -109));

    Json uploads = Json(fake_->Uploads().c_str())["uploads"];
    // 200 and 201 once each; 500 is tried six times in all.
    ASSERT_EQ(8u, uploads.GetSize());
    Json first = uploads[0];
    EXPECT_EQ("", std::string(first["error"]));
    Json order = first["order"];
    std::vector<std::string> keys;
    for (unsigned i = 0; i < order.GetSize(); ++i)
        keys.push_back(order[i]);
    // The request lists its fields in alphabetical order, and the fake reports the order it
    // received them in.
    EXPECT_EQ((std::vector<std::string>{"app_id", "device_id", "expired_timestamp", "file_hash",
                                        "file_name", "platform", "sfs_token", "user_id"}),
              keys);
    Json req = first["req"];
    EXPECT_EQ(3001u, static_cast<unsigned>(req["app_id"]));
    EXPECT_EQ("dev-\"7\"", std::string(req["device_id"]));
    EXPECT_EQ(1767225600u, static_cast<unsigned>(req["expired_timestamp"]));
    EXPECT_EQ("hash200", std::string(req["file_hash"]));
    EXPECT_EQ("deck.pptx", std::string(req["file_name"]));
    EXPECT_EQ(2u, static_cast<unsigned>(req["platform"]));
    EXPECT_EQ("sfs-token", std::string(req["sfs_token"]));
    EXPECT_EQ("u-42", std::string(req["user_id"]));
    // The document part carries the upload key as its name, while file_name in the request carries
    // the object name.
    EXPECT_EQ("hash200", std::string(first["document_name"]));
    EXPECT_EQ(5000, static_cast<int>(first["document_size"]));
}

TEST_F(UploadTest, OneKeyUploadsOnceAtATime) {
    fake_->Sfs("/sfs/slow", 200, 500);
    ASSERT_EQ(0, Upload(Sfs("/sfs/slow"), "same"));
    // The 500 ms delay keeps the first upload running, so the second is refused at once with -119.
    // It gets no end of its own, and the two uploads counted below are the accepted ones.
    EXPECT_EQ(-119, Upload(Sfs("/sfs/slow"), "same"));
    ASSERT_TRUE(WaitForEnds(1));
    EXPECT_EQ(std::make_pair(std::string("same"), 0), Ends()[0]);
    ASSERT_TRUE(Forgotten("same"));
    // Its end handled, the key may upload again.
    EXPECT_EQ(0, Upload(Sfs("/sfs/slow"), "same"));
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(2u, Json(fake_->Uploads().c_str())["uploads"].GetSize());
}

TEST_F(UploadTest, AnUploadAddressOfFifteenCharactersFailsWithoutTrafficAndSixteenAreSent) {
    // "https://f:PORT" and a path that makes the address 16 characters long.
    const std::string origin = fake_->Url("", kShortHost);
    // The subtraction below is unsigned and would wrap for a longer origin. A five-digit port
    // gives exactly 15 characters and the path "/"; a four-digit port gives 14 and "/p".
    ASSERT_LE(origin.size(), 15u);
    const std::string path = "/" + std::string(15 - origin.size(), 'p');
    fake_->Sfs(path, 200);
    KIVO::KivoSFSInfo info = Sfs(path, kShortHost);
    ASSERT_EQ(16u, info.api.size());
    ASSERT_EQ(0, Upload(info, "sixteen", 76));
    ASSERT_TRUE(WaitForEnds(1));
    EXPECT_EQ(std::make_pair(std::string("sixteen"), 0), Ends()[0]);
    ASSERT_TRUE(Forgotten("sixteen"));
    EXPECT_EQ(1u, Json(fake_->Uploads().c_str())["uploads"].GetSize());

    info.api.pop_back();
    // Counted before the short address is tried, so any request it caused would show as a
    // difference. The failure still arrives as an end, not as Upload()'s result.
    const size_t requests = Json(fake_->Requests().c_str())["requests"].GetSize();
    ASSERT_EQ(0, Upload(info, "short", 77));
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(std::make_pair(std::string("short"), -109), Ends()[1]);
    ASSERT_TRUE(Forgotten("short"));
    EXPECT_EQ(std::vector<uint32_t>{77}, Removed());
    EXPECT_EQ(requests, Json(fake_->Requests().c_str())["requests"].GetSize());
}

TEST_F(UploadTest, TheObjectStoreVerifiesTheSignedPutOverHttps) {
    kivo_docs_testing::Log().Clear();
    KIVO::KivoOSSInfo info = Oss();
    ASSERT_EQ(0, Upload(info, "oss-ok"));
    ASSERT_TRUE(WaitForEnds(1));
    EXPECT_EQ(std::make_pair(std::string("oss-ok"), 0), Ends()[0]);
    Json puts = Json(fake_->Puts().c_str())["puts"];
    ASSERT_EQ(1u, puts.GetSize());
    EXPECT_TRUE(static_cast<bool>(puts[0]["ok"])) << std::string(puts[0]["reason"]);
    EXPECT_EQ(5000, static_cast<int>(puts[0]["size"]));
    EXPECT_EQ("bucket." + info.endpoint, std::string(puts[0]["host"]));
    // The log may show the first four characters of the key id, but not the whole id, the secret,
    // the token or the signed header.
    EXPECT_TRUE(kivo_docs_testing::Log().Contains("accessKeyId=AKID***"));
    for (const char* secret : {"AKIDEXAMPLE", "store-secret", "sts-token", "Authorization"})
        EXPECT_FALSE(kivo_docs_testing::Log().Contains(secret)) << secret;

    // Signed with another secret, the store refuses it.
    info.access_key_secret = "wrong";
    ASSERT_EQ(0, Upload(info, "oss-bad", 55));
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(std::make_pair(std::string("oss-bad"), -109), Ends()[1]);
    ASSERT_TRUE(Forgotten("oss-bad"));
    // Zeros from ordinary progress are dropped, leaving exactly one failure for the refused
    // upload.
    EXPECT_EQ(std::vector<int32_t>{-109}, [&] {
        std::vector<int32_t> failures;
        for (int32_t code : ProgressCodes()) {
            if (code != 0)
                failures.push_back(code);
        }
        return failures;
    }());
    EXPECT_EQ(std::vector<uint32_t>{55}, Removed());
}

TEST_F(UploadTest, CancellingAPutInFlightEndsItSilently) {
    // Twenty seconds leave ample time to cancel before the answer arrives.
    KIVO::KivoOSSInfo info = Oss(20000);
    ASSERT_EQ(0, Upload(info, "cancelled"));
    // The store has the body and holds its answer back.
    ASSERT_TRUE(Eventually([&] { return Json(fake_->Puts().c_str())["puts"].GetSize() == 1; }));
    EXPECT_TRUE(OnMain([&] { return manager_->CancelUpload("cancelled"); }));
    EXPECT_FALSE(OnMain([&] { return manager_->CancelUpload("unknown"); }));
    // Forgetting the key is the sign that the cancel was handled. Checking for missing reports
    // before that would prove nothing.
    ASSERT_TRUE(Forgotten("cancelled"));
    EXPECT_TRUE(Ends().empty());
    for (int32_t code : ProgressCodes())
        EXPECT_EQ(0, code);
    EXPECT_TRUE(Removed().empty());
}

TEST_F(UploadTest, APutCancelledBeforeItsRequestStartsSendsNothingAndEndsSilently) {
    kivo_docs_testing::Log().Clear();
    auto task = std::make_shared<KIVO::OSSUploadTask>(LooseContext(), Oss(), document_, "early", 32);
    task->SetProgressCallback(Progress());
    // The task is run directly because a pool would not start a cancelled one.
    task->Cancel();
    task->Upload();
    // Waits for the log line that closes the attempt; without it the checks for absence could pass
    // before anything had happened.
    ASSERT_TRUE(Eventually([] { return kivo_docs_testing::Log().Contains("PutObject "); }));
    EXPECT_TRUE(kivo_docs_testing::Log().Contains("PutObject fail"));
    EXPECT_EQ(0u, Json(fake_->Puts().c_str())["puts"].GetSize());
    EXPECT_TRUE(Ends().empty());
    EXPECT_TRUE(ProgressCodes().empty());
    EXPECT_TRUE(Removed().empty());
}

TEST_F(UploadTest, AnUploadTheHttpClientCannotStartFails) {
    std::shared_ptr<KIVO::TransferContext> context = LooseContext();
    // Replaces the client in this context alone; the manager's own uploads keep theirs.
    context->env.http = std::make_shared<KIVO::CONNECTION::KivoConnectionHttp>();  // never started
    std::shared_ptr<KIVO::BaseUploadTask> tasks[] = {
        std::make_shared<KIVO::SFSUploadTask>(context, Sfs("/sfs/x"), document_, "unsent-sfs", 33),
        std::make_shared<KIVO::OSSUploadTask>(context, Oss(), document_, "unsent-oss", 34)};
    for (const auto& task : tasks)
        task->Upload();
    ASSERT_TRUE(WaitForEnds(2));
    ASSERT_TRUE(Eventually([&] { return Removed().size() == 2; }));
    std::vector<std::pair<std::string, int>> ends = Ends();
    std::vector<uint32_t> removed = Removed();
    // The two tasks may finish in either order, so both lists are sorted before they are compared.
    std::sort(ends.begin(), ends.end());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"unsent-oss", -109}, {"unsent-sfs", -109}}),
              ends);
    EXPECT_EQ((std::vector<uint32_t>{33, 34}), removed);
    EXPECT_EQ(0u, Json(fake_->Requests().c_str())["requests"].GetSize());
}

TEST_F(UploadTest, AFileStoreAnswerForATaskNoLongerHeldStillEndsAnUpload) {
    fake_->Sfs("/sfs/late", 200, 1000);
    auto task = std::make_shared<KIVO::SFSUploadTask>(LooseContext(), Sfs("/sfs/late"), document_,
                                                      "late", 31);
    task->SetProgressCallback(Progress());
    task->Upload();
    // The task is dropped only once the fake has the body and is holding its answer for a second,
    // so the answer finds no task.
    ASSERT_TRUE(Eventually([&] { return Json(fake_->Uploads().c_str())["uploads"].GetSize() == 1; }));
    task.reset();
    // Its key went with it: an empty failed end, for request number 0.
    ASSERT_TRUE(WaitForEnds(1));
    EXPECT_EQ(std::make_pair(std::string(), -109), Ends()[0]);
    // The removal follows the end in the same report.
    ASSERT_TRUE(Eventually([&] { return !Removed().empty(); }));
    EXPECT_EQ(std::vector<uint32_t>{0}, Removed());
}

}  // namespace
