// Loads, page images and the operations around them through the SDK object,
// with a double of the document service's client, the real transfer engine
// and page cache, and the fake's page files over HTTPS.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <future>
#include <fstream>

#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "docsview/tests/page_files_fixture.h"
#include "docsview/tests/pdf_render_cases.h"
#include "docsview/tests/sdk_fixture.h"

namespace {

using sdk_test::Call;
using sdk_test::ConversionDouble;
using transfer_test::Eventually;

// Starts each test with an inited SDK object and three PDF files served under "/p/". A typical
// test gives documents to the conversion double, loads them so that the SDK object knows their
// pages, then asks for page images and follows the answers in slot 5. Operations that need the
// service are checked through the requests the double recorded.
class SdkPagesTest : public sdk_test::SdkTest {
  protected:
    void SetUp() override {
        // Read before the library's cache folder becomes this test's.
        for (const char* name : {"sub/1.pdf", "sub/2.pdf", "tiny.pdf"})
            files_[name] = transfer_test::ReadAll(kivo_docs_testing::PageFilePath(name));
        SdkTest::SetUp();
        for (const auto& file : files_)
            Route("/p/" + file.first, "[" + Body(file.second) + "]");
        // Later calls need an inited object, so a failure here ends the set-up at once.
        ASSERT_EQ(InitAndWait().code, 0);
    }

    // Describes one page whose file is served at "/p/" plus its name, unless url_path gives
    // another address. The note and the thumbnail carry the page number, so a test can see which
    // page a copied record came from.
    KIVO::PdfPage Page(uint32_t number, int32_t width, int32_t height, const std::string& name,
                       const std::string& url_path = "") {
        KIVO::PdfPage page;
        page.page_num = number;
        page.width = width;
        page.height = height;
        page.sub_file_name = name;
        page.urls = {fake_->Url(url_path.empty() ? "/p/" + name : url_path)};
        page.encrypt.encrypt_len = 1024;
        page.note = "note " + std::to_string(number);
        page.thumbnail_url = "https://thumbs/" + std::to_string(number);
        return page;
    }
    // The deck of page_files.py: page 1 of sub/1.pdf, then sub/2.pdf.
    ConversionDouble::Document Deck(const std::string& hash) {
        ConversionDouble::Document doc;
        doc.hash = hash;
        // Neighbouring pages with the same file name form one sub-file, so this list makes two of
        // them, with 1 and 2 pages. Page 3 is tall enough to be cut into virtual pages.
        doc.pages = {Page(1, 200, 400, "sub/1.pdf"), Page(2, 300, 300, "sub/2.pdf"),
                     Page(3, 640, 1200, "sub/2.pdf")};
        doc.sub_files = 2;
        return doc;
    }
    Call Load(const std::string& file_id) {
        const uint32_t seq = sdk_->LoadPdf(file_id, "key");
        Call answer;
        // A timeout is reported here and a default Call returned, so callers still check the code
        // or the contents.
        EXPECT_TRUE(recorder_.WaitFor(4, seq, &answer));
        return answer;
    }
    uint32_t PageImage(const std::string& file_id, uint32_t page, float rate = 1.0f) {
        KivoDocsPageRequest request{page, rate, 0};
        return sdk_->GetPdfPageImage(file_id, request);
    }
    // Blocks "docs_mt" until the returned function is called.
    std::function<void()> HoldWorker() {
        auto gate = std::make_shared<std::promise<void>>();
        auto entered = std::make_shared<std::promise<void>>();
        std::shared_future<void> open = gate->get_future().share();
        // The job holds its own references to the future and the promise, so it stays valid after
        // this function has returned.
        sdk_->RunOnMain([open, entered] {
            entered->set_value();
            open.wait();
        });
        // Waits until the worker is inside the job. Without this, requests could be handled before
        // the worker is really blocked.
        entered->get_future().wait();
        return [gate] { gate->set_value(); };
    }
    // Picks the double's requests by their word, in the order in which they were made.
    std::vector<ConversionDouble::Request> RequestsNamed(const std::string& what) {
        std::vector<ConversionDouble::Request> out;
        for (const auto& r : conversion_->Requests())
            if (r.what == what)
                out.push_back(r);
        return out;
    }

    std::map<std::string, std::string> files_;
};

TEST_F(SdkPagesTest, ALoadBuildsSubFilesFromPageRunsWithVirtualPagesRestartingPerPage) {
    conversion_->AddDocument("file-a", Deck("hash-a"));
    const Call answer = Load("file-a");
    EXPECT_EQ(answer.thread, "docs_mt");
    ASSERT_EQ(answer.code, 0);
    EXPECT_EQ(answer.type, 8);
    EXPECT_EQ(answer.text, "deck.pdf");
    ASSERT_EQ(answer.subs.size(), 2u);
    EXPECT_STREQ(answer.subs[0].name, "sub/1.pdf");
    EXPECT_STREQ(answer.subs[1].name, "sub/2.pdf");
    EXPECT_STREQ(answer.subs[0].url, "");
    ASSERT_EQ(answer.pages[0].size(), 1u);
    ASSERT_EQ(answer.pages[1].size(), 2u);
    // Second sub-file, second page: this is page 3 of the document, 640 x 1200.
    const KivoDocsPageInfo& third = answer.pages[1][1];
    EXPECT_EQ(third.page_number, 3u);
    EXPECT_EQ(third.width, 640u);
    EXPECT_EQ(third.virtual_page_count, 2u);
    EXPECT_STREQ(third.note, "note 3");
    EXPECT_STREQ(third.thumbnail_url, "https://thumbs/3");
    const auto& pieces = answer.virtual_pages[1][1];
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].virtual_page, 3u);
    EXPECT_EQ(pieces[1].virtual_page, 4u);
    // The two pieces, numbered 3 and 4, must cover the page's height without a gap or an overlap
    // in the total.
    EXPECT_EQ(pieces[0].height + pieces[1].height, 1200);
    EXPECT_EQ(answer.virtual_pages[0][0].size(), 1u);
    EXPECT_EQ(answer.virtual_pages[0][0][0].virtual_page, 1u);

    // Loaded again, the page cache answers without the service.
    EXPECT_EQ(Load("file-a").pages[1][1].virtual_page_count, 2u);
    // The double still counts one load, so the second answer did not come from it.
    EXPECT_EQ(RequestsNamed("load").size(), 1u);
}

TEST_F(SdkPagesTest, DynamicPresentationsLowSpaceAndFailedLoadsAnswerTheirRecords) {
    ConversionDouble::Document dynamic = Deck("hash-d");
    dynamic.type = 512;
    // With a single sub-file all three pages go into one record, although their file names differ,
    // and the record's address is that of the first page.
    dynamic.sub_files = 1;
    conversion_->AddDocument("file-d", dynamic);
    const Call shown = Load("file-d");
    ASSERT_EQ(shown.code, 0);
    ASSERT_EQ(shown.subs.size(), 1u);
    EXPECT_EQ(std::string(shown.subs[0].url), fake_->Url("/p/sub/1.pdf"));
    ASSERT_EQ(shown.pages[0].size(), 3u);
    for (const KivoDocsPageInfo& page : shown.pages[0]) {
        // Pages of this type are not cut: the count is 1 but there is no array, so a reader must
        // not follow the pointer on the strength of the count.
        EXPECT_EQ(page.virtual_page_count, 1u);
        EXPECT_EQ(page.virtual_pages, nullptr);
    }

    ConversionDouble::Document low = Deck("hash-l");
    // Low space changes the code to -115 but the page records still arrive in full, so a caller
    // has to read them despite the error.
    low.low_space = true;
    conversion_->AddDocument("file-l", low);
    const Call full = Load("file-l");
    EXPECT_EQ(full.code, -115);
    ASSERT_EQ(full.subs.size(), 2u);
    EXPECT_EQ(full.pages[1].size(), 2u);

    const Call unknown = Load("no-such-file");
    EXPECT_EQ(unknown.code, -112);
    EXPECT_TRUE(unknown.subs.empty());
    // An empty id is answered with -2, unlike the -112 of an id that the service does not know.
    const Call empty = Load("");
    EXPECT_EQ(empty.code, -2);
}

TEST_F(SdkPagesTest, AMissingPageFileAnswersNotReadyThenRendersAndTheNextIsFetchedAhead) {
    conversion_->AddDocument("file-a", Deck("hash-a"));
    ASSERT_EQ(Load("file-a").code, 0);
    const uint32_t seq = PageImage("file-a", 1);
    // The same sequence number is answered twice, first as not ready and then with the image.
    // WaitFor would stop at the first, so the test counts the answers.
    ASSERT_TRUE(Eventually([&] { return recorder_.Of(5, seq).size() >= 2; }));
    const std::vector<Call> answers = recorder_.Of(5, seq);
    EXPECT_EQ(answers[0].code, 0);
    // Status 0 with code 0 means that the page is not ready yet; status 1 marks the final answer,
    // as on the failures in later tests.
    EXPECT_EQ(answers[0].status, 0);
    const Call& image = answers[1];
    EXPECT_EQ(image.thread, "docs_mt");
    EXPECT_EQ(image.code, 0);
    EXPECT_EQ(image.status, 1);
    EXPECT_EQ(image.source, 0);
    ASSERT_EQ(image.reply.width, 200u);
    ASSERT_EQ(image.reply.height, 400u);
    EXPECT_EQ(image.reply.buffer_size, 200u * 400u * 4u);
    EXPECT_STREQ(image.reply.file_id, "file-a");
    // The order of the colour channels depends on this setting, so the pixel helper has to be told
    // before it reads red, green and blue from the three areas.
    const bool rgba = sdk_->Settings()->GetRGBARevert();
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 200, 10, 10, rgba).r, 255);
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 200, 150, 50, rgba).g, 255);
    EXPECT_EQ(kivo_docs_testing::PixelAt(image.pixels, 200, 10, 390, rgba).b, 255);
    // No one asked for page 2; its file was fetched ahead because page 1 was shown.
    ASSERT_TRUE(Eventually([&] { return RequestsOf("/p/sub/2.pdf") == 1; }));

    // Served from disk now: one final answer.
    const uint32_t again = PageImage("file-a", 1);
    Call cached;
    ASSERT_TRUE(recorder_.WaitFor(5, again, &cached));
    EXPECT_EQ(cached.status, 1);
    EXPECT_EQ(cached.reply.width, 200u);
    // The count has not grown since the first request, so the second image was made from the
    // stored file.
    EXPECT_EQ(RequestsOf("/p/sub/1.pdf"), 1);
}

TEST_F(SdkPagesTest, SixQuickRequestsPushTheOldestOutOnceAndARepeatReplacesTheFirst) {
    conversion_->AddDocument("file-a", Deck("hash-a"));
    ASSERT_EQ(Load("file-a").code, 0);
    // All six requests have to be waiting together; a worker that ran freely could serve the first
    // before the sixth arrives.
    auto release = HoldWorker();
    // Pages 101 to 106 are not in the deck. The test looks at which requests get answered, not at
    // images, so that does not matter.
    std::vector<uint32_t> seqs;
    for (uint32_t page = 1; page <= 6; ++page)
        seqs.push_back(PageImage("file-a", 100 + page));
    release();
    Call pushed;
    ASSERT_TRUE(recorder_.WaitFor(5, seqs[0], &pushed));
    // Five requests find room. The sixth pushes out page 101, which gets -113 as its final answer.
    EXPECT_EQ(pushed.code, -113);
    EXPECT_EQ(pushed.status, 1);
    EXPECT_EQ(pushed.source, 0);
    EXPECT_EQ(pushed.reply.page_number, 101u);
    // The other five stay queued and each gets an answer of its own.
    for (size_t i = 1; i < seqs.size(); ++i)
        ASSERT_TRUE(recorder_.WaitFor(5, seqs[i]));
    OnWorker([] {});
    EXPECT_EQ(recorder_.Of(5, seqs[0]).size(), 1u);

    // A request already served is not answered -113 when pushed out later.
    for (uint32_t page = 1; page <= 6; ++page)
        ASSERT_TRUE(recorder_.WaitFor(5, PageImage("file-a", 200 + page)));
    // Gives a wrong late answer the time to show up before all calls are searched.
    OnWorker([] {});
    // Looks through the whole record: -113 may appear in slot 5 for the very first request and for
    // no other.
    for (const Call& call : recorder_.All()) {
        if (call.slot == 5) {
            EXPECT_TRUE(call.code != -113 || call.seq == seqs[0]) << call.seq;
        }
    }

    // The same page at a rate within 1e-5 replaces the earlier request, which
    // is never answered; 1.0001 is another request.
    struct Case { float second; bool first_answered; };
    // The rates differ from 1.0 by about 0.000001 and 0.0001. The first is inside the limit of
    // 0.00001, so the requests count as the same; the second is outside it and both are answered.
    for (const Case c : {Case{1.000001f, false}, Case{1.0001f, true}}) {
        auto hold = HoldWorker();
        const uint32_t first = PageImage("file-a", 300, 1.0f);
        const uint32_t second = PageImage("file-a", 300, c.second);
        hold();
        ASSERT_TRUE(recorder_.WaitFor(5, second));
        // The absence of an answer can be judged only after the worker has emptied its queue.
        OnWorker([] {});
        EXPECT_EQ(!recorder_.Of(5, first).empty(), c.first_answered) << c.second;
    }
}

TEST_F(SdkPagesTest, BadPageRequestsAnswerTheirCodes) {
    conversion_->AddDocument("file-a", Deck("hash-a"));
    ASSERT_EQ(Load("file-a").code, 0);
    struct Case { std::string file_id; uint32_t page; float rate; int code; };
    // In order: a document not loaded, page 0 although pages start at 1, a page beyond the three
    // of the deck, and rates of zero and NaN. NaN needs its own case because every ordered
    // comparison with it is false, so a plain check for a rate of zero or less would let it
    // through.
    for (const Case& c : {Case{"unknown", 1, 1.0f, -112}, Case{"file-a", 0, 1.0f, -111},
                          Case{"file-a", 99, 1.0f, -6}, Case{"file-a", 1, 0.0f, -2},
                          Case{"file-a", 1, std::nanf(""), -2}}) {
        Call answer;
        ASSERT_TRUE(recorder_.WaitFor(5, PageImage(c.file_id, c.page, c.rate), &answer));
        EXPECT_EQ(answer.code, c.code) << c.file_id << " " << c.page << " " << c.rate;
        // Refusals are final at once, without a not-ready answer before them.
        EXPECT_EQ(answer.status, 1);
    }
}

TEST_F(SdkPagesTest, AnExpiredPageFileAddressAnswersMinus112AndDropsTheDocument) {
    ConversionDouble::Document doc = Deck("hash-e");
    // The first field of auth_key is a Unix time, here 101 seconds in the past, which makes the
    // address count as expired.
    const std::string old = std::to_string(static_cast<long long>(time(nullptr)) - 101);
    doc.pages[0].urls = {fake_->Url("/p/sub/1.pdf?auth_key=" + old + "-0-0-abc")};
    conversion_->AddDocument("file-e", doc);
    ASSERT_EQ(Load("file-e").code, 0);
    const uint32_t seq = PageImage("file-e", 1);
    ASSERT_TRUE(Eventually([&] { return recorder_.Of(5, seq).size() >= 2; }));
    EXPECT_EQ(recorder_.Of(5, seq)[0].status, 0);
    EXPECT_EQ(recorder_.Of(5, seq)[1].code, -112);
    // The file was never requested: the expiry was read from the address itself.
    EXPECT_EQ(RequestsOf("/p/sub/1.pdf"), 0);
    // The document is no longer known: a new request answers -112 at once.
    Call gone;
    ASSERT_TRUE(recorder_.WaitFor(5, PageImage("file-e", 1), &gone));
    EXPECT_EQ(gone.code, -112);
}

TEST_F(SdkPagesTest, AnImageDocumentAnswersItsFileAndItsSmallImage) {
    ConversionDouble::Document image;
    image.hash = "hash-i";
    image.type = 16;
    // For this type the second entry is the small version of the same picture, not another page.
    image.pages = {Page(1, 100, 100, "tiny.pdf"), Page(2, 50, 50, "sub/2.pdf")};
    conversion_->AddDocument("file-i", image);
    const Call loaded = Load("file-i");
    ASSERT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.type, 16);
    ASSERT_EQ(loaded.subs.size(), 1u);
    EXPECT_EQ(loaded.pages[0].size(), 1u);  // the small image is no page
    // Page 1 asks for the picture and page 2 for its small version. The source is then 1 or 2,
    // while the page number in the reply is 1 for both.
    for (uint32_t page : {1u, 2u}) {
        const uint32_t seq = PageImage("file-i", page);
        ASSERT_TRUE(Eventually([&] { return recorder_.Of(5, seq).size() >= 2; })) << page;
        const std::vector<Call> answers = recorder_.Of(5, seq);
        EXPECT_EQ(answers[0].status, 0);
        EXPECT_EQ(answers[1].code, 0);
        EXPECT_EQ(answers[1].status, 1);
        EXPECT_EQ(answers[1].source, int(page));
        EXPECT_EQ(answers[1].reply.page_number, 1u);
        // This ending is added by the double's GetDecyptImage, so finding it shows that the path
        // was passed through that step.
        EXPECT_NE(std::string(answers[1].reply.image_path).find("_decypt"), std::string::npos);
    }
}

TEST_F(SdkPagesTest, ACacheRecordWithEveryFileAnswersWithoutTheServiceElseItIsAsked) {
    const std::string folder = cache_->path() + "/abc";
    ASSERT_EQ(0, system(("mkdir -p " + folder).c_str()));
    std::ofstream(folder + "/1.pdf") << "1";
    std::ofstream(folder + "/2.pdf") << "2";
    // A record is a folder name, a colon and file names that each end in a semicolon. Both files
    // named here exist in the folder.
    ASSERT_TRUE(sdk_->DataOperation()->AddData("cached", "abc:1.pdf;2.pdf;", "test"));
    // Names 3.pdf, which was not created, so the answer has to be false even though 1.pdf is
    // there.
    ASSERT_TRUE(sdk_->DataOperation()->AddData("half", "abc:1.pdf;3.pdf;", "test"));
    // Without the closing semicolon the record does not give an answer, and the query goes to the
    // service further down.
    ASSERT_TRUE(sdk_->DataOperation()->AddData("bare", "abc:1.pdf", "test"));
    struct Case { std::string file_id; bool exists; };
    for (const Case& c : {Case{"cached", true}, Case{"half", false}}) {
        Call answer;
        ASSERT_TRUE(recorder_.WaitFor(9, sdk_->QueryCahceExist(c.file_id, "k"), &answer));
        EXPECT_EQ(answer.code, 0);
        EXPECT_EQ(answer.exists, c.exists) << c.file_id;
    }
    // Both answers, the negative one too, came from the local record and files.
    EXPECT_TRUE(RequestsNamed("query").empty());

    // Three that need the service go one at a time, in order.
    const uint32_t a = sdk_->QueryCahceExist("bare", "k");
    const uint32_t b = sdk_->QueryCahceExist("unknown1", "k");
    const uint32_t c = sdk_->QueryCahceExist("unknown2", "k");
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("query").size() == 1; }));
    // If the second query were sent without waiting for the first, it would have been recorded by
    // the end of this barrier.
    OnWorker([] {});
    auto sent = RequestsNamed("query");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].seq, a);
    EXPECT_EQ(sent[0].action, 3);
    // Answering the pending query is what lets the next one go out; the same step is repeated for
    // the second.
    conversion_->Sink()->cache_exists(a, 0, true);
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("query").size() == 2; }));
    EXPECT_EQ(RequestsNamed("query")[1].seq, b);
    conversion_->Sink()->cache_exists(b, 0, false);
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("query").size() == 3; }));
    EXPECT_EQ(RequestsNamed("query")[2].seq, c);
    // A failed query must reach its caller as well, so the last one is answered with an error
    // code.
    conversion_->Sink()->cache_exists(c, -101, false);
    ASSERT_TRUE(recorder_.WaitFor(9, c));
    EXPECT_TRUE(recorder_.Of(9, a)[0].exists);
}

TEST_F(SdkPagesTest, AFinishedUploadStartsItsConversionAndEmptyArgumentsAnswerMinus2) {
    // Ties upload 41 to a key. A failure under that key and a success under an unknown key start
    // nothing; the success under the right key starts one conversion with number 41, so the
    // failure did not use up the entry.
    sdk_->SetUploadSeqCache(41, "upload-key");
    sdk_->NotifyUploadFinish("upload-key", -109);
    sdk_->NotifyUploadFinish("other-key", 0);
    sdk_->NotifyUploadFinish("upload-key", 0);
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("convert").size() == 1; }));
    EXPECT_EQ(RequestsNamed("convert")[0].seq, 41u);

    struct Case { int slot; std::function<uint32_t()> request; };
    // Each entry pairs a request with the slot its answer must come in. The arguments are empty
    // or, for the two cancels, numbers that no request has.
    const std::vector<Case> cases = {
        {1, [&] { return sdk_->Upload("", 1); }},
        {3, [&] { return sdk_->CancelUpload(0); }},
        {6, [&] { return sdk_->QueryFileInfo(""); }},
        {7, [&] { return sdk_->FileSaveAS("", "/tmp/x", "k"); }},
        {8, [&] { return sdk_->FileCacheSave("", "k"); }},
        {9, [&] { return sdk_->QueryCahceExist("", "k"); }},
        {10, [&] { return sdk_->CancelCache(12345); }},
    };
    for (const Case& c : cases) {
        Call answer;
        // The request is made while the arguments are evaluated, before the wait. An answer that
        // is faster than the wait is still found, since the recorder keeps it.
        ASSERT_TRUE(recorder_.WaitFor(c.slot, c.request(), &answer)) << c.slot;
        EXPECT_EQ(answer.code, -2) << c.slot;
        EXPECT_EQ(answer.thread, "docs_mt");
    }
    EXPECT_TRUE(RequestsNamed("query").empty());

    // A cache download that reached the service can be cancelled once.
    const uint32_t cache = sdk_->FileCacheSave("file-c", "k");
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("query").size() == 1; }));
    const uint32_t cancel = sdk_->CancelCache(cache);
    ASSERT_TRUE(Eventually([&] { return RequestsNamed("cancel_cache").size() == 1; }));
    // The service gets the cancel under the number of the cancel request, not that of the
    // download.
    EXPECT_EQ(RequestsNamed("cancel_cache")[0].seq, cancel);
    Call twice;
    ASSERT_TRUE(recorder_.WaitFor(10, sdk_->CancelCache(cache), &twice));
    // The first cancel used up the entry, so the same number is now treated like an unknown one.
    EXPECT_EQ(twice.code, -2);
}

TEST_F(SdkPagesTest, ProgressAnswersAreFractionsAndOneAboveItsTotalIsDropped) {
    auto sink = conversion_->Sink();
    // 10 of 40 gives 0.25. The next call has 10 of 5, more than its total, and is dropped; the
    // last has a total of 0 and must still be answered.
    sink->upload_progress(51, 0, 0, 10, 40, "h");
    sink->upload_progress(52, 0, 0, 10, 5, "h");
    sink->upload_progress(53, 0, 0, 0, 0, "h");
    Call quarter;
    ASSERT_TRUE(recorder_.WaitFor(1, 51, &quarter));
    EXPECT_FLOAT_EQ(quarter.fraction, 0.25f);
    EXPECT_EQ(quarter.text, "h");
    // Number 53 was sent after 52, so once it has arrived an answer to 52 would have been recorded
    // as well, and the empty result below is not just a matter of timing.
    ASSERT_TRUE(recorder_.WaitFor(1, 53));
    EXPECT_TRUE(recorder_.Of(1, 52).empty());
    // Download progress arrives as a ready fraction and is passed on unchanged.
    sink->download_progress(54, 0, 0.5f);
    Call half;
    ASSERT_TRUE(recorder_.WaitFor(11, 54, &half));
    EXPECT_FLOAT_EQ(half.fraction, 0.5f);
}

}  // namespace
