// The page cache asking the real transfer engine for its page files, from the
// fake document service over the real HTTP module, every cache call on
// "docs_mt" as the SDK object makes them.
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/pdf/kivo_pdf_cache_manager.h"
#include "docsview/tests/page_files_fixture.h"
#include "docsview/tests/pdf_render_cases.h"
#include "docsview/tests/transfer_fixture.h"
#include "testing/post_and_wait.h"

namespace {

using transfer_test::Eventually;
using transfer_test::Exists;

// An image the cache served once its page file was there.
struct Served {
    uint32_t seq = 0;
    int code = 0;
    // Set on the answer given while the page file is still on its way. That answer is recorded
    // too, so a missing file leaves two entries: one with this true, then one with the image.
    bool downloading = false;
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// The fixture is itself the cache's host: what the cache asks for goes to the transfer engine, and
// what the engine reports is posted back to the worker queue. Nothing here locks the cache, so a
// new call to it belongs on that queue, through OnWorker or post_job.
class PageFetchTest : public transfer_test::TransferTest, public KIVO::KivoPdfCacheHost {
  protected:
    void SetUp() override {
        // Read before the engine's cache folder becomes the library's.
        for (const char* name : {"sub/1.pdf", "sub/2.pdf", "tiny.pdf"})
            files_[name] = transfer_test::ReadAll(kivo_docs_testing::PageFilePath(name));
        transfer_test::TransferTest::SetUp();
        for (const auto& file : files_) {
            // The file is binary, so it travels in the JSON command as base64. Its route, such as
            // /p/sub/1.pdf, must match the address Page() builds.
            const std::string body = KIVO::UTILS::KivoBase64Encode(file.second.data(),
                static_cast<unsigned>(file.second.size()));
            fake_->Call(R"({"cmd": "route", "path": "/p/)" + file.first +
                        R"(", "behaviour": {"body_b64": ")" + body + R"("}})");
        }
        OnWorker([this] { cache_.Init({640, 840}); });
    }
    void TearDown() override {
        OnWorker([this] { cache_.UnInit(); });
        transfer_test::TransferTest::TearDown();
    }

    KIVO::TransferEnv Env() override {
        KIVO::TransferEnv env = transfer_test::TransferTest::Env();
        // The hook only queues the call, so the cache stays on its worker whichever thread the
        // hook runs on. hash and name are copied because the job can outlive the references.
        env.pre_download_next = [this](const std::string& hash, const std::string& name) {
            runner_.post_job([this, hash, name] { cache_.PreDownload(hash, name); }, main_);
        };
        return env;
    }

    // The owner's side of the host.
    bool GetRGBARevert() override { return false; }
    uint32_t GetMaxVirtualPageSize() override { return 37748736; }
    void ResetSplitSize(int32_t width, int32_t height) override {
        // Queued, so the new size is set in a job of its own and not in the middle of the cache
        // call that asked for it.
        runner_.post_job([this, width, height] { cache_.SetSplitSize(width, height); }, main_);
    }
    void Download(const KIVO::PdfPageFileRequest& request) override {
        const std::list<std::string> urls(request.urls.begin(), request.urls.end());
        manager_->Download(
            urls, request.file_name, request.hash, request.file_id,
            [this, request](const std::string& name, uint32_t code) {
                // Back on the worker: the file has arrived, serve the request again.
                runner_.post_job(
                    [this, request, name, code] {
                        // Only a file that arrived is reported to the cache, and before the page
                        // is served again. Serve runs after a failure as well, so the outcome is
                        // recorded either way under the original seq.
                        if (code == 0)
                            cache_.PreDownload(request.hash, name);
                        Serve(request.seq, request.file_id, request.virtual_page, request.rate);
                    },
                    main_);
            },
            nullptr, request.seq, true, KIVO::kPriorityTop);
    }
    void PreDownload(const std::vector<std::string>& urls, const std::string& file_name,
                     const std::string& hash, const std::string& file_id) override {
        // No completion is passed, so a file fetched ahead adds nothing to served_; a test has to
        // look for it on disk or in the request log.
        manager_->PreDownload(std::list<std::string>(urls.begin(), urls.end()), file_name, hash,
                              file_id);
    }

    void OnWorker(std::function<void()> job) {
        // Blocks until the job has run, which lets callers capture locals by reference. A failed
        // ASSERT_TRUE leaves only this helper, not the test that called it.
        ASSERT_TRUE(kivo::testing::PostAndWait(
            [this](std::function<void()> fn) { runner_.post_job(fn, main_); }, std::move(job),
            "docs_mt"));
    }
    // On the worker.
    void Serve(uint32_t seq, const std::string& file_id, uint32_t page, float rate) {
        Served served;
        served.seq = seq;
        VirtualPageImage image;
        served.code = cache_.GetVirtualPageImage(seq, file_id, page, rate, image, served.downloading);
        served.width = image.width;
        served.height = image.height;
        // Without pixels the vector stays empty. Otherwise four bytes a pixel are copied, so the
        // entry does not depend on image: 200 x 400 gives 320000 bytes.
        if (image.pixels)
            served.pixels.assign(image.pixels, image.pixels + size_t(image.width) * image.height * 4);
        std::lock_guard<std::mutex> lock(served_mutex_);
        served_.push_back(std::move(served));
        served_changed_.notify_all();
    }
    bool WaitServed(size_t count) {
        // count is the total since the test began, not the number of new answers, hence 2 and then
        // 3 in the tests. Answers already there satisfy it at once; false means a minute went by.
        std::unique_lock<std::mutex> lock(served_mutex_);
        return served_changed_.wait_for(lock, std::chrono::seconds(60),
                                        [&] { return served_.size() >= count; });
    }
    Served ServedAt(size_t i) {
        // Returns a copy made under the lock, since a later push_back may move the elements.
        std::lock_guard<std::mutex> lock(served_mutex_);
        return served_.at(i);
    }
    KIVO::PdfPage Page(uint32_t number, int32_t width, int32_t height, const std::string& name,
                       uint64_t head = 1024) {
        KIVO::PdfPage page;
        page.page_num = number;
        page.width = width;
        page.height = height;
        page.sub_file_name = name;
        page.urls = {Url("/p/" + name)};
        page.encrypt.encrypt_len = head;
        return page;
    }
    void Load(const std::string& hash, const std::vector<KIVO::PdfPage>& pages) {
        OnWorker([&] {
            std::vector<PdfVirtualPage> virtual_pages;
            cache_.SetCachePdf(hash, "deck.pdf", 8, 2, pages, virtual_pages);
        });
    }
    int RequestsOf(const std::string& path) {
        KIVO::UTILS::KivoJsonParser reply(fake_->Requests().c_str());
        KIVO::UTILS::KivoJsonParser requests = reply["requests"];
        int count = 0;
        for (unsigned i = 0; i < requests.GetSize(); ++i)
            count += std::string(requests[i]["path"]) == path;
        return count;
    }

    std::map<std::string, std::string> files_;
    KIVO::UTILS::CKivoQueueRunner runner_;
    KIVO::KivoPdfCacheManager cache_{this};
    std::mutex served_mutex_;
    std::condition_variable served_changed_;
    std::vector<Served> served_;
};

TEST_F(PageFetchTest, AMissingPageFileIsFetchedRenderedAndTheNextFetchedAhead) {
    Load("doc1", {Page(1, 200, 400, "sub/1.pdf"), Page(2, 640, 2000, "sub/1.pdf"),
                  Page(3, 300, 300, "sub/2.pdf")});
    OnWorker([this] { Serve(7, "file-a", 1, 1.0f); });
    ASSERT_TRUE(WaitServed(2));
    EXPECT_TRUE(ServedAt(0).downloading);
    const Served image = ServedAt(1);
    EXPECT_EQ(image.seq, 7u);
    EXPECT_FALSE(image.downloading);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 400);
    // Page 1 is red above and blue below, so rows 10 and 390 of 400 show that both ends were
    // drawn, the right way up.
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 200, 10, 10, false).r, 255);
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 200, 10, 390, false).b, 255);

    // The next page file comes ahead of any request for it, once.
    ASSERT_TRUE(Eventually([&] { return Exists(CachePath("doc1", "sub/2.pdf")); }));
    // Virtual page 5 is the document's page 3. The 2000 high page 2 takes up numbers 2 to 4, in
    // line with the 840 given to Init: 840 + 840 + 320.
    OnWorker([this] { Serve(8, "file-a", 5, 1.0f); });
    ASSERT_TRUE(WaitServed(3));
    EXPECT_FALSE(ServedAt(2).downloading);
    EXPECT_EQ(ServedAt(2).width, 300);
    EXPECT_EQ(RequestsOf("/p/sub/1.pdf"), 1);
    EXPECT_EQ(RequestsOf("/p/sub/2.pdf"), 1);
}

TEST_F(PageFetchTest, ATinyPageFileIsDownloadedOnce) {
    // Guards the premise: the sample must stay within 1024 bytes, the head length Page() gives by
    // default. Its own head is given as 256.
    ASSERT_LE(files_["tiny.pdf"].size(), 1024u);
    Load("doc2", {Page(1, 100, 100, "tiny.pdf", 256)});
    OnWorker([this] { Serve(9, "file-b", 1, 1.0f); });
    ASSERT_TRUE(WaitServed(2));
    EXPECT_TRUE(ServedAt(0).downloading);
    const Served image = ServedAt(1);
    EXPECT_FALSE(image.downloading);
    ASSERT_EQ(image.width, 100);
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 100, 50, 50, false).b, 255);
    // Asked again, it is served from disk.
    OnWorker([this] { Serve(10, "file-b", 1, 1.0f); });
    ASSERT_TRUE(WaitServed(3));
    EXPECT_FALSE(ServedAt(2).downloading);
    EXPECT_EQ(ServedAt(2).width, 100);
    EXPECT_EQ(RequestsOf("/p/tiny.pdf"), 1);
}

}  // namespace
