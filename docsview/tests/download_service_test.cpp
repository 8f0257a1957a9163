// Downloads through the task manager, the download pool and its runners,
// against the fake document service over the real HTTP module.
#include <fstream>

#include "base/json/kivo_json_parser.h"
#include "docsview/transfer/kivo_download_pool.h"
#include "docsview/tests/transfer_fixture.h"

namespace {

using kivo::testing::DocService;
using transfer_test::Answer;
using transfer_test::Eventually;
using transfer_test::Exists;
using transfer_test::ReadAll;

class DownloadTest : public transfer_test::TransferTest {
  protected:
    // The Range header of every request of a path, in arrival order ("" for none).
    std::vector<std::string> RangesOf(const std::string& path) {
        KIVO::UTILS::KivoJsonParser reply(fake_->Requests().c_str());
        std::vector<std::string> ranges;
        KIVO::UTILS::KivoJsonParser requests = reply["requests"];
        for (unsigned i = 0; i < requests.GetSize(); ++i) {
            if (std::string(requests[i]["path"]) != path)
                continue;
            std::string range;
            KIVO::UTILS::KivoJsonParser headers = requests[i]["headers"];
            for (unsigned h = 0; h < headers.GetSize(); ++h) {
                if (std::string(headers[h][0]) == "Range")
                    range = std::string(headers[h][1]);
            }
            ranges.push_back(range);
        }
        return ranges;
    }
    void Hold(int n) {
        for (int i = 1; i <= n; ++i)
            fake_->Hold("/slow/" + std::to_string(i) + ".pdf");
    }
    void FetchHeld(int first, int last) {
        for (int i = first; i <= last; ++i) {
            const std::string name = std::to_string(i) + ".pdf";
            Fetch("held" + std::to_string(i), {Url("/slow/" + name)}, name);
        }
    }
    KIVO::DownloadThread* Pool() { return KIVO::DownloadThread::DefaultDownloadThread(); }
    void WriteFile(const std::string& id, const std::string& name, const std::string& bytes) {
        mkdir((cache_->path() + "/" + id).c_str(), 0700);
        std::ofstream(CachePath(id, name), std::ios::binary) << bytes;
    }
};

TEST_F(DownloadTest, SixTransfersRunTheSeventhWaitsForOneToEnd) {
    Hold(7);
    FetchHeld(1, 7);
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 6 && Pool()->InFlight() == 6; }));
    // The worker has handed out six and waits: one stays queued.
    std::map<int, int> states;
    for (int i = 1; i <= 7; ++i)
        ++states[manager_->DownloadState("doc1" + std::to_string(i) + ".pdf")];
    EXPECT_EQ((std::map<int, int>{{KIVO::kTaskQueued, 1}, {KIVO::kTaskRunning, 6}}), states);
    EXPECT_EQ(6, fake_->Arrived());
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(7));
    for (const Answer& answer : recorder_.Answers())
        EXPECT_EQ(0, answer.code) << answer.tag;
    EXPECT_EQ(7, fake_->Arrived());
    EXPECT_EQ(DocService::FileBytes(1000), ReadAll(CachePath("doc1", "7.pdf")));
}

TEST_F(DownloadTest, OfflineRequestsStartByPriorityOnceTheNetworkReturns) {
    // Five held transfers leave room for exactly one more start at a time.
    Hold(5);
    FetchHeld(1, 5);
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 5; }));
    network_ = 0;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
        fake_->Hold(std::string("/p/") + name);
        Fetch(name, {Url(std::string("/p/") + name)}, name);
    }
    Fetch("save", {Url("/p/a.pdf")}, "d.pdf", "doc1", false, 0, KIVO::kPriorityBelowTop);
    EXPECT_EQ(KIVO::kTaskQueued, manager_->DownloadState("doc1c.pdf"));
    network_ = 1;
    manager_->OnNetworkChange(0);
    // The last request of the top kind takes the one free place; the others
    // wait behind it.
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 6; }));
    EXPECT_EQ(KIVO::kTaskRunning, manager_->DownloadState("doc1c.pdf"));
    EXPECT_EQ(6u, Pool()->InFlight());
    EXPECT_EQ(KIVO::kTaskQueued, manager_->DownloadState("doc1b.pdf"));
    EXPECT_EQ(KIVO::kTaskQueued, manager_->DownloadState("doc1a.pdf"));
    EXPECT_EQ(KIVO::kTaskQueued, manager_->DownloadState("doc1d.pdf"));
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(9));
}

TEST_F(DownloadTest, PoolsTakeAtMostSixteenWorkers) {
    KIVO::DownloadThread pool(20);
    EXPECT_EQ(16u, pool.WorkerCount());
    pool.AddThread(1);
    EXPECT_EQ(16u, pool.WorkerCount());
}

TEST_F(DownloadTest, DestroyingTheManagerWithSixInFlightEndsAndReportsNothing) {
    Hold(7);
    FetchHeld(1, 7);
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 6 && Pool()->InFlight() == 6; }));
    manager_.reset();
    fake_->Release();
    // A download after the manager's end marks when the late completions are in.
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 0; }));
    KIVO::CONNECTION::KivoConnectionHttp::GetInstance()->UnInit();
    EXPECT_TRUE(recorder_.Answers().empty());
}

TEST_F(DownloadTest, DestroyingTheManagerWhileOfflineEnds) {
    network_ = 0;
    fake_->File("/p/1.pdf", 2000);
    Fetch("one", {Url("/p/1.pdf")}, "1.pdf");
    EXPECT_EQ(KIVO::kTaskQueued, manager_->DownloadState("doc11.pdf"));
    manager_.reset();
    EXPECT_TRUE(recorder_.Answers().empty());
}

TEST_F(DownloadTest, ResumedTransfersLeaveAnIntactFile) {
    const std::string whole = DocService::FileBytes(3000);
    struct Case {
        const char* name;
        const char* behaviours;
        std::string partial;  // left by an earlier try
    } cases[] = {
        {"206.pdf", "[]", whole.substr(0, 1000)},
        // The server ignores Range: the client starts the file again.
        {"200.pdf", "[{\"ignore_range\": true}]", std::string(1000, 'x')},
    };
    int n = 0;
    for (const Case& c : cases) {
        fake_->File(std::string("/p/") + c.name, 3000, c.behaviours);
        WriteFile("doc1", std::string(c.name) + "_tmp", c.partial);
        Fetch(c.name, {Url(std::string("/p/") + c.name)}, c.name);
        ASSERT_TRUE(recorder_.WaitFor(++n));
        EXPECT_EQ(0, recorder_.Answers().back().code) << c.name;
        EXPECT_EQ(whole, ReadAll(CachePath("doc1", c.name))) << c.name;
        EXPECT_FALSE(Exists(CachePath("doc1", c.name) + "_tmp")) << c.name;
        EXPECT_EQ(std::vector<std::string>{"bytes=1000-"}, RangesOf(std::string("/p/") + c.name));
    }
}

TEST_F(DownloadTest, AFailedUrlHandsOverToTheNextWhichResumesWithRange) {
    // The first URL breaks off mid-body, then answers 404; the second resumes.
    fake_->File("/a/1.pdf", 3000, "[{\"close_mid_body\": true}, {\"status\": 404}]");
    fake_->File("/b/1.pdf", 3000);
    Fetch("one", {Url("/a/1.pdf"), Url("/b/1.pdf")}, "1.pdf");
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(0, recorder_.Answers()[0].code);
    EXPECT_EQ(DocService::FileBytes(3000), ReadAll(CachePath("doc1", "1.pdf")));
    EXPECT_EQ(std::vector<std::string>{"bytes=1500-"}, RangesOf("/b/1.pdf"));
}

TEST_F(DownloadTest, TheLastUrlFailingReportsToEveryObserverAndTheErrorSlot) {
    struct Case {
        const char* name;
        std::string url;
        int code;
    } cases[] = {
        {"404.pdf", Url("/none/404.pdf"), -101},
        // Nothing listens on port 1: a connection error is the network's.
        {"refused.pdf", "http://127.0.0.1:1/refused.pdf", -102},
        {"nourl.pdf", "", -101},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        std::list<std::string> urls;
        if (!c.url.empty())
            urls.push_back(c.url);
        Fetch(c.name, urls, c.name);
        ASSERT_TRUE(recorder_.WaitFor(++n)) << c.name;
        const Answer answer = recorder_.Answers().back();
        EXPECT_EQ(c.code, answer.code) << c.name;
        EXPECT_EQ(c.name, answer.name);
        EXPECT_EQ(-1, manager_->DownloadState(std::string("doc1") + c.name));
    }
    // One try of six attempts: the last URL is not queued again.
    EXPECT_EQ(6u, RangesOf("/none/404.pdf").size());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"doc1-req", -102}}), Errors());
}

TEST_F(DownloadTest, OneFileAskedTwiceIsOneTransferWithTwoObservers) {
    fake_->Hold("/slow/1.pdf");
    const uint32_t first = Fetch("first", {Url("/slow/1.pdf")}, "1.pdf");
    const uint32_t second = Fetch("second", {Url("/slow/1.pdf")}, "1.pdf", "doc1", true, 7);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 1; }));
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(1, fake_->Arrived());
    for (const Answer& answer : recorder_.Answers())
        EXPECT_EQ(0, answer.code) << answer.tag;
    EXPECT_FALSE(recorder_.ProgressOf("first").empty());
    EXPECT_FALSE(recorder_.ProgressOf("second").empty());
}

TEST_F(DownloadTest, CachedFilesOverTheLimitAnswerOnTheMainTaskWithoutTransfer) {
    fake_->File("/p/small.pdf", 2000);
    WriteFile("doc1", "big.pdf", std::string(1025, 'b'));
    WriteFile("doc1", "small.pdf", std::string(1024, 's'));
    Fetch("big", {Url("/p/big.pdf")}, "big.pdf");
    Fetch("small", {Url("/p/small.pdf")}, "small.pdf");
    ASSERT_TRUE(recorder_.WaitFor(2));
    std::map<std::string, Answer> by_tag;
    for (const Answer& answer : recorder_.Answers())
        by_tag[answer.tag] = answer;
    EXPECT_EQ(0, by_tag["big"].code);
    EXPECT_EQ("docs_mt", by_tag["big"].thread);
    auto progress = recorder_.ProgressOf("big");
    ASSERT_EQ(1u, progress.size());
    EXPECT_EQ(1, progress[0].increment);
    EXPECT_EQ(1, progress[0].received);
    EXPECT_EQ(1, progress[0].total);
    EXPECT_EQ(-1, manager_->DownloadState("doc1big.pdf"));
    // 1024 bytes may be a cut-off file: it is fetched again.
    EXPECT_EQ(0, by_tag["small"].code);
    EXPECT_EQ(DocService::FileBytes(2000), ReadAll(CachePath("doc1", "small.pdf")));
    EXPECT_TRUE(RangesOf("/p/big.pdf").empty());
}

TEST_F(DownloadTest, CancellingByNameLeavesLongerNamesEndingAlike) {
    fake_->Hold("/slow/1.pdf");
    fake_->Hold("/slow/11.pdf");
    Fetch("one", {Url("/slow/1.pdf")}, "1.pdf");
    Fetch("eleven", {Url("/slow/11.pdf")}, "11.pdf");
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 2; }));
    EXPECT_FALSE(manager_->CancelNormalDownload(""));
    EXPECT_TRUE(manager_->CancelNormalDownload("1.pdf"));
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(1));
    // The cancelled try still ends through the manager; its end is the marker.
    ASSERT_TRUE(Eventually([&] { return manager_->DownloadState("doc11.pdf") == -1; }));
    ASSERT_EQ(1u, recorder_.Answers().size());
    EXPECT_EQ("eleven", recorder_.Answers()[0].tag);
}

TEST_F(DownloadTest, CancellingACacheRequestKeepsTheNormalOne) {
    fake_->Hold("/slow/1.pdf");
    fake_->Hold("/slow/2.pdf");
    Fetch("normal", {Url("/slow/1.pdf")}, "1.pdf", "doc1");
    Fetch("cache", {Url("/slow/1.pdf")}, "1.pdf", "doc1", true, 5);
    Fetch("cache-only", {Url("/slow/2.pdf")}, "2.pdf", "doc1", true, 5);
    Fetch("other-doc", {Url("/slow/2.pdf")}, "2.pdf", "doc2", true, 5);
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 3; }));
    EXPECT_TRUE(manager_->CancelCacheDownload("doc1", 5));
    fake_->Release();
    ASSERT_TRUE(Eventually([&] {
        return manager_->DownloadState("doc11.pdf") == -1 &&
               manager_->DownloadState("doc12.pdf") == -1 &&
               manager_->DownloadState("doc22.pdf") == -1;
    }));
    std::vector<std::string> tags;
    for (const Answer& answer : recorder_.Answers())
        tags.push_back(answer.tag);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ((std::vector<std::string>{"normal", "other-doc"}), tags);
}

TEST_F(DownloadTest, AnObserverMayAskForAnotherFileFromItsCallback) {
    fake_->File("/p/1.pdf", 2000);
    fake_->File("/p/2.pdf", 2000);
    manager_->Download(
        {Url("/p/1.pdf")}, "1.pdf", "doc1", "doc1", [&](const std::string&, uint32_t) {
            Fetch("second", {Url("/p/2.pdf")}, "2.pdf");
        },
        nullptr, 0, false, KIVO::kPriorityTop);
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ("second", recorder_.Answers()[0].tag);
    EXPECT_EQ(0, recorder_.Answers()[0].code);
}

TEST_F(DownloadTest, AFailureWhileOfflineRunsFirstWhenTheNetworkReturns) {
    Hold(4);
    FetchHeld(1, 4);
    // Every try of the first transfer fails once released; later ones succeed.
    fake_->Hold("/p/late.pdf", 1000, "late", "[404, 404, 404, 404, 404, 404, 200]");
    Fetch("late", {Url("/p/late.pdf")}, "late.pdf");
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 5; }));
    network_ = 0;
    manager_->OnNetworkChange(1);
    fake_->File("/p/queued.pdf", 2000);
    Fetch("queued", {Url("/p/queued.pdf")}, "queued.pdf");
    fake_->Release("late");
    // The failed try is queued again, above the request that came before.
    ASSERT_TRUE(Eventually([&] { return manager_->DownloadState("doc1late.pdf") == 2; }));
    // Ranked above both, a fifth held transfer leaves one free place.
    fake_->Hold("/slow/5.pdf");
    FetchHeld(5, 5);
    network_ = 1;
    manager_->OnNetworkChange(0);
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ("late", recorder_.Answers()[0].tag);
    EXPECT_EQ(0, recorder_.Answers()[0].code);
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(7));
}

TEST_F(DownloadTest, SaveAsWritesTheTargetAndRefusesPartialAnswers) {
    fake_->File("/p/save.pdf", 5000);
    fake_->File("/p/partial.pdf", 5000, "[{\"status\": 206}]");
    const std::string target = cache_->path() + "/saved.pdf";
    manager_->DownloadURL({Url("/p/partial.pdf"), Url("/p/save.pdf")}, target, "doc1", "doc1",
                          recorder_.Finish("save"), KIVO::kPriorityBelowTop);
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(0, recorder_.Answers()[0].code);
    EXPECT_EQ("URL", recorder_.Answers()[0].name);
    EXPECT_EQ(DocService::FileBytes(5000), ReadAll(target));
    EXPECT_FALSE(Exists(target + "_download"));

    manager_->DownloadURL({Url("/p/save.pdf")}, cache_->path() + "/no/such/folder.pdf", "doc2",
                          "doc2", recorder_.Finish("unwritable"), KIVO::kPriorityBelowTop);
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(-101, recorder_.Answers()[1].code);
}

TEST_F(DownloadTest, UnInitWithTransfersInFlightLeavesLateCompletionsHarmless) {
    fake_->Hold("/slow/1.pdf");
    Fetch("held", {Url("/slow/1.pdf")}, "1.pdf");
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 1; }));
    manager_->UnInit();
    EXPECT_EQ(-1, manager_->DownloadState("doc11.pdf"));
    fake_->Release();
    // A new period of use: its download ends after the late completion.
    manager_->Init();
    fake_->File("/p/2.pdf", 2000);
    Fetch("after", {Url("/p/2.pdf")}, "2.pdf");
    ASSERT_TRUE(recorder_.WaitFor(1));
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 0; }));
    EXPECT_EQ("after", recorder_.Answers()[0].tag);
    EXPECT_EQ(0, recorder_.Answers()[0].code);
}

// Two copies of one file to two paths are two downloads, each written whole
// to its own path; a copy asked again for a path already downloading rides
// along with it and hears the same end.
TEST_F(DownloadTest, CopiesOfOneFileToTwoPathsEachWriteTheirOwnPathWhole) {
    fake_->Hold("/slow/save.pdf", 3000);
    const std::string first = cache_->path() + "/first.pdf";
    const std::string second = cache_->path() + "/second.pdf";
    const auto save = [&](const std::string& target, const char* tag) {
        return manager_->DownloadURL({Url("/slow/save.pdf")}, target, "doc1", "doc1",
                                     recorder_.Finish(tag), KIVO::kPriorityBelowTop);
    };
    const uint32_t seq = save(first, "first");
    EXPECT_NE(seq, save(second, "second"));
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 2; }));
    EXPECT_EQ(seq, save(first, "first again"));
    fake_->Release();
    ASSERT_TRUE(recorder_.WaitFor(3));
    EXPECT_EQ(2, fake_->Arrived());
    for (const auto& answer : recorder_.Answers())
        EXPECT_EQ(0, answer.code) << answer.tag;
    EXPECT_EQ(DocService::FileBytes(3000), ReadAll(first));
    EXPECT_EQ(DocService::FileBytes(3000), ReadAll(second));
}

TEST_F(DownloadTest, APreDownloadAsksForTheNextFileOnTheMainTask) {
    std::mutex mutex;
    std::condition_variable asked;
    std::vector<std::string> next;
    auto env = Env();
    env.pre_download_next = [&](const std::string& id, const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        next.push_back(id + "/" + name);
        asked.notify_all();
    };
    manager_.reset();
    manager_ = std::make_unique<KIVO::TaskManager>(env);
    fake_->File("/p/3.pdf", 2000);
    manager_->PreDownload({Url("/p/3.pdf")}, "3.pdf", "doc1", "doc1");
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(asked.wait_for(lock, std::chrono::seconds(60), [&] { return !next.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"doc1/3.pdf"}, next);
    EXPECT_EQ(DocService::FileBytes(2000), ReadAll(CachePath("doc1", "3.pdf")));
}

TEST_F(DownloadTest, ANetworkChangeDuringATryQueuesItAgainOnce) {
    fake_->Hold("/slow/1.pdf", 1000, "", "[404]");
    Fetch("changed", {Url("/slow/1.pdf")}, "1.pdf");
    ASSERT_TRUE(Eventually([&] { return fake_->Waiting() == 1; }));
    manager_->OnNetworkChange(1);
    fake_->Release();
    // The failed try goes again once; the second failure is the last.
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(-101, recorder_.Answers()[0].code);
    EXPECT_EQ(12, fake_->Arrived());
}

}  // namespace
