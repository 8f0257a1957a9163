// Uploads and their conversion through the document-service client, the real
// transfer engine and the document fake: the token, the status by hash, the
// object store's or file store's transfer, "/doc/cvt_doc", the polling by
// task ID, the cancel, and the files refused before any request.
#include <atomic>

#include "docsview/tests/conversion_fixture.h"

namespace {

using conversion_test::ConversionTest;
using conversion_test::Event;

std::string Pdf(size_t size = 5000) {
    std::string bytes = "%PDF-1.4\n";
    bytes.resize(size, 'p');
    return bytes;
}

class UploadTest : public ConversionTest {
  protected:
    void Conversion(const std::string& fields) { Call("{\"cmd\":\"conversion\"," + fields + "}"); }

    void UseObjectStore(int delay_ms = 0) {
        fake_->Oss("bucket", "docs/deck.pdf", "AKIDEXAMPLE", "store-secret", "sts-token",
                   "oss.test:" + std::to_string(fake_->port()), delay_ms);
    }

    static bool Final(const Event& e) { return e.status == 16 || e.status >= 32 || e.code != 0; }

    // Uploads `first` to `last` of one file while the service is busy, so that
    // the tasks wait; true once those up to `told` have their status.
    bool BusyUploads(uint32_t first, uint32_t last, uint32_t told, std::string* path = nullptr) {
        Conversion("\"hash_status\":4");
        const std::string file = WriteFile("busy.pdf", Pdf());
        for (uint32_t seq = first; seq <= last; ++seq)
            client_->UploadDocument(seq, 1, file);
        if (path)
            *path = file;
        for (uint32_t seq = first; seq <= told; ++seq) {
            if (!recorder_.WaitFor("status", seq))
                return false;
        }
        return true;
    }

    std::vector<uint32_t> Statuses(uint32_t seq) {
        std::vector<uint32_t> out;
        for (const Event& e : recorder_.Of("status", seq))
            out.push_back(e.status);
        return out;
    }
};

TEST_F(UploadTest, APdfConvertsThroughTheObjectStoreAndThroughTheFileStore) {
    for (const std::string store : {"oss", "sfs"}) {
        SCOPED_TRACE(store);
        const uint32_t seq = store == "oss" ? 11 : 12;
        UseObjectStore();
        fake_->Sfs("/sfs/upload", 200);
        Conversion("\"hash_status\":1,\"upload\":\"" + store + "\",\"sfs_api\":\"" +
                   fake_->Url("/sfs/upload", transfer_test::kFilesHost) +
                   "\",\"cvt_status\":4,\"polls\":2,\"final\":16,\"query_interval\":1,"
                   "\"file_id\":\"f-" + store + "\",\"poll_delay_ms\":300");
        client_->UploadDocument(seq, 1, WriteFile("deck-" + store + ".pdf", Pdf()));
        ASSERT_TRUE(recorder_.WaitFor("status", seq, Final));

        EXPECT_EQ(Statuses(seq), (std::vector<uint32_t>{1, 4, 4, 4, 16}));
        const auto statuses = recorder_.Of("status", seq);
        EXPECT_EQ(statuses.back().text, "f-" + store);
        for (const Event& e : statuses) {
            EXPECT_EQ(e.code, 0);
            EXPECT_EQ(e.thread, "docs_mt");
        }
        // The transfer reached its end before the service converted.
        const auto all = recorder_.All(seq);
        bool whole = false;
        for (const Event& e : all) {
            if (e.kind == "status" && e.status == 4)
                break;
            whole = whole || (e.kind == "progress" && e.total >= 5000 && e.done == e.total);
        }
        EXPECT_TRUE(whole);
        EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    }
    auto puts = KIVO::UTILS::KivoJsonParser(fake_->Puts().c_str())["puts"];
    ASSERT_EQ(puts.GetSize(), 1u);
    EXPECT_TRUE(static_cast<bool>(puts[0u]["ok"])) << std::string(puts[0u]["reason"]);
    auto uploads = KIVO::UTILS::KivoJsonParser(fake_->Uploads().c_str())["uploads"];
    ASSERT_EQ(uploads.GetSize(), 1u);
    EXPECT_EQ(std::string(uploads[0u]["error"]), "");
    EXPECT_EQ(static_cast<int>(uploads[0u]["document_size"]), 5000);

    // Polls by task ID: one in flight at a time, about a second apart.
    auto polls = KIVO::UTILS::KivoJsonParser(Call("{\"cmd\":\"polls\"}").c_str());
    EXPECT_EQ(static_cast<int>(polls["max_in_flight"]), 1);
    auto times = polls["polls"];
    ASSERT_EQ(times.GetSize(), 6u);
    for (unsigned i = 1; i < 3; ++i) {
        const double gap =
            static_cast<double>(times[i]["time"]) - static_cast<double>(times[i - 1]["time"]);
        EXPECT_GE(gap, 0.95) << i;
    }
    // The conversion request carried the task's facts in key order.
    auto requests = Requests()["requests"];
    for (unsigned i = 0; i < requests.GetSize(); ++i) {
        if (std::string(requests[i]["path"]) != "/doc/cvt_doc")
            continue;
        EXPECT_EQ(std::string(requests[i]["json"]["file_name"]), "deck-oss.pdf");
        EXPECT_EQ(static_cast<int>(requests[i]["json"]["expect_file_type"]), 8);
        EXPECT_EQ(static_cast<int>(requests[i]["json"]["file_size"]), 5000);
        EXPECT_EQ(std::string(requests[i]["json"]["doc_token"]).rfind("tok-", 0), 0u);
        break;
    }
}

TEST_F(UploadTest, TheStatusByHashDecidesWhatFollows) {
    const struct {
        int hash_status;
        std::vector<uint32_t> statuses;
        bool progress_whole;
    } cases[] = {
        {16, {16}, true},      // converted before: no transfer, no conversion request
        {7, {32}, false},      // unknown: the task ends as failed
        {2, {2, 16}, true},    // uploaded before: the conversion is asked for at once
        {256, {256}, false},
    };
    uint32_t seq = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash_status);
        ++seq;
        Conversion("\"hash_status\":" + std::to_string(c.hash_status) +
                   ",\"cvt_status\":16,\"file_id\":\"f-h\"");
        client_->UploadDocument(seq, 1, WriteFile("h.pdf", Pdf()));
        ASSERT_TRUE(recorder_.WaitFor("status", seq, [&](const Event& e) {
            return e.status == c.statuses.back();
        }));
        EXPECT_EQ(Statuses(seq), c.statuses);
        const auto progress = recorder_.Of("progress", seq);
        EXPECT_EQ(!progress.empty() && progress[0].done == 1 && progress[0].total == 1,
                  c.progress_whole);
        EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    }
    EXPECT_EQ(KIVO::UTILS::KivoJsonParser(fake_->Puts().c_str())["puts"].GetSize(), 0u);
    EXPECT_EQ(CountRequests("/doc/cvt_doc"), 1);
}

// A conversion the service refuses ends with the status it gave, or as
// failed without one: never as a document ready without an ID.
TEST_F(UploadTest, ARefusedConversionEndsWithTheServicesReason) {
    const struct {
        int cvt_status;
        uint32_t last;
    } cases[] = {{32, 32}, {1024, 1024}, {0, 32}};
    uint32_t seq = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cvt_status);
        ++seq;
        Conversion("\"hash_status\":2,\"cvt_status\":" + std::to_string(c.cvt_status));
        client_->UploadDocument(seq, 1, WriteFile("r.pdf", Pdf()));
        ASSERT_TRUE(recorder_.WaitFor("status", seq, Final));
        EXPECT_EQ(Statuses(seq), (std::vector<uint32_t>{2, c.last}));
        EXPECT_EQ(recorder_.Of("status", seq).back().text, "");
        EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    }
}

TEST_F(UploadTest, FilesThatCannotBeUploadedAreRefusedBeforeAnyRequest) {
    ASSERT_TRUE(settings_->ParsePreference("{\"file_type_size_limit\":[[8,1000]]}"));
    const std::string sparse = cache_->path() + "/huge.pdf";
    {
        const int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 4348654387LL), 0);  // 4.05 GiB, above 2^31 - 1
        ::close(fd);
    }
    const struct {
        const char* name;
        std::string path;
        int32_t render;
        const char* kind;
        int32_t code;
        uint32_t status;
    } cases[] = {
        {"empty", WriteFile("empty.pdf", ""), 1, "status", 0, 1024},
        {"missing", cache_->path() + "/absent.pdf", 1, "status", 0, 1024},
        {"limit + 1", WriteFile("big.pdf", Pdf(1001)), 1, "status", 0, 256},
        {"sparse", sparse, 1, "progress", -105, 0},
        {"zip", WriteFile("a.zip", "zip"), 1, "progress", -108, 0},
        {"no extension", WriteFile("README", "text"), 1, "progress", -108, 0},
        {"render 0", WriteFile("r.pdf", Pdf(500)), 0, "progress", -120, 0},
        {"render 7", WriteFile("r.pdf", Pdf(500)), 7, "progress", -120, 0},
        {"image render 4", WriteFile("p.png", "png"), 4, "progress", -120, 0},
        {"pdf render 6", WriteFile("r.pdf", Pdf(500)), 6, "progress", -120, 0},
    };
    uint32_t seq = 40;
    for (const auto& c : cases) {
        ++seq;
        client_->UploadDocument(seq, c.render, c.path);
        ASSERT_TRUE(recorder_.WaitFor(c.kind, seq)) << c.name;
        const Event e = recorder_.Of(c.kind, seq)[0];
        EXPECT_EQ(e.code, c.code) << c.name;
        EXPECT_EQ(e.status, c.status) << c.name;
        EXPECT_EQ(e.thread, "docs_mt") << c.name;
    }
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    EXPECT_EQ(CountRequests("/doc/get_token"), 0);
    // Exactly at the limit is accepted.
    Conversion("\"hash_status\":16");
    client_->UploadDocument(60, 1, WriteFile("limit.pdf", Pdf(1000)));
    ASSERT_TRUE(recorder_.WaitFor("status", 60, [](const Event& e) { return e.status == 16; }));
}

TEST_F(UploadTest, ABusyStatusQueryIsAskedAgainAfterOneAndTwoDelays) {
    Script("/doc/query_status", "[{\"status\":429}]");
    client_->UploadDocument(70, 1, WriteFile("busy.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("progress", 70));
    const Event e = recorder_.Of("progress", 70)[0];
    EXPECT_EQ(e.code, KIVO::kDocRequestFailed);
    EXPECT_EQ(e.done, 1);
    auto requests = Requests()["requests"];
    std::vector<double> times;
    for (unsigned i = 0; i < requests.GetSize(); ++i) {
        if (std::string(requests[i]["path"]) == "/doc/query_status")
            times.push_back(static_cast<double>(requests[i]["time"]));
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1] - times[0], 0.3);
    EXPECT_GE(times[2] - times[1], 0.6);
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
}

TEST_F(UploadTest, TokenFailuresEndTheUploadWithTheirCode) {
    Call("{\"cmd\":\"docs_sign\",\"sign_hex\":\"00000000000000000000000000000000\"}");
    client_->UploadDocument(80, 1, WriteFile("t.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("progress", 80));
    EXPECT_EQ(recorder_.Of("progress", 80)[0].code, 10001);
    EXPECT_EQ(recorder_.Of("progress", 80)[0].text.size(), 32u);  // the task's hash

    Script("/doc/get_token", "[{\"json\":{\"ret\":{\"code\":0},\"doc_token\":\"\"}}]");
    client_->UploadDocument(81, 1, WriteFile("t.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("progress", 81));
    EXPECT_EQ(recorder_.Of("progress", 81)[0].code, KIVO::kDocBadReply);
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
}

// The failure of a token is told while its upload still holds its place;
// only then does the waiting upload take it.
TEST_F(UploadTest, AFailedTokenIsToldBeforeAWaitingUploadTakesItsPlace) {
    std::atomic<int> running{-1}, waiting{-1};
    recorder_.on_add = [this, &running, &waiting](const Event& e) {
        if (e.kind == "progress" && e.seq == 508 && e.code != 0) {
            running = static_cast<int>(client_->RunningUploads());
            waiting = static_cast<int>(client_->WaitingUploads());
        }
    };
    std::string path;
    ASSERT_TRUE(BusyUploads(501, 507, 507, &path));
    // The next tokens fail, late enough for the line to form first.
    Script("/doc/get_token", "[{\"delay_ms\":3000,\"json\":{\"ret\":{\"code\":10001}}}]");
    client_->UploadDocument(508, 1, path);
    client_->UploadDocument(509, 1, path);
    ASSERT_TRUE(transfer_test::Eventually(
        [this] { return OnMain([this] { return client_->WaitingUploads(); }) == 1; }));
    client_->Cancel(601, 501);  // seven left: not yet room for the waiting one
    ASSERT_TRUE(recorder_.WaitFor("cancel", 601));
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 1u);

    ASSERT_TRUE(recorder_.WaitFor("progress", 508));
    EXPECT_EQ(recorder_.Of("progress", 508)[0].code, 10001);
    EXPECT_EQ(running.load(), 7) << "the failed upload still counted";
    EXPECT_EQ(waiting.load(), 1) << "the waiting one not yet started";
    ASSERT_TRUE(recorder_.WaitFor("progress", 509)) << "then it starts (and fails alike)";
    EXPECT_EQ(recorder_.Of("progress", 509)[0].code, 10001);
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 0u);
}

// Every upload asks for a token of its own and leaves it in the cache, where
// the requests that follow find it.
TEST_F(UploadTest, AnUploadsTokenServesTheRequestsThatFollowUntilTheClientShutsDown) {
    Conversion("\"hash_status\":4");
    EXPECT_FALSE(OnMain([this] { return client_->IsVaildTokenCache(); }));
    client_->UploadDocument(70, 1, WriteFile("tok.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("status", 70));
    EXPECT_TRUE(OnMain([this] { return client_->IsVaildTokenCache(); }));
    client_->LoadDocument(71, "f-unknown", "");
    ASSERT_TRUE(recorder_.WaitFor("load", 71));
    EXPECT_EQ(CountRequests("/doc/get_token"), 1);
    std::string status_token, access_token;
    auto requests = Requests()["requests"];
    for (unsigned i = 0; i < requests.GetSize(); ++i) {
        const std::string path = requests[i]["path"];
        if (path == "/doc/query_status")
            status_token = std::string(requests[i]["json"]["doc_token"]);
        else if (path == "/doc/access")
            access_token = std::string(requests[i]["json"]["doc_token"]);
    }
    EXPECT_EQ(status_token.rfind("tok-", 0), 0u);
    EXPECT_EQ(access_token, status_token);
    // A shut-down client keeps no token for whoever is signed in next.
    client_->UnInit();
    EXPECT_FALSE(OnMain([this] { return client_->IsVaildTokenCache(); }));
}

TEST_F(UploadTest, ARequestThatCannotBeSentIsReportedAndEndsTheUpload) {
    KIVO::KivoDocsBuiltins changed = *KIVO::DocsBuiltins();
    changed.main_host_release = "h";  // "h/doc/get_token": 15 characters
    KIVO::SetDocsBuiltins(changed);
    settings_ = std::make_shared<KIVO::KivoSettings>();
    settings_->Init(1, reinterpret_cast<const uint8_t*>(doc_service_test::kSign), 32,
                    data_->path() + "/");
    MakeClient();
    client_->UploadDocument(90, 1, WriteFile("n.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("progress", 90));
    EXPECT_EQ(recorder_.Of("progress", 90)[0].code, KIVO::kDocNotSent);
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
}

TEST_F(UploadTest, NineUploadsRunEightAndTheNinthStartsOnceSixRemain) {
    ASSERT_TRUE(BusyUploads(101, 109, 108));
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 8u);
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 1u);
    client_->Cancel(201, 101);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 201));
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 1u);
    client_->Cancel(202, 102);
    ASSERT_TRUE(recorder_.WaitFor("status", 109));
    EXPECT_EQ(CountRequests("/doc/get_token"), 9);
}

// Nothing of a shut-down client's uploads is left to start after its next
// start: neither those running nor those waiting in line.
TEST_F(UploadTest, AShutDownClientHoldsNoUploadRunningOrWaiting) {
    ASSERT_TRUE(BusyUploads(701, 709, 708));
    ASSERT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 1u);
    client_->UnInit();
    EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 0u);
}

TEST_F(UploadTest, CancelsAnswerByTheStateOfTheirUpload) {
    // Waiting in line: removed and answered 0.
    ASSERT_TRUE(BusyUploads(301, 309, 308));
    client_->Cancel(401, 309);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 401));
    EXPECT_EQ(recorder_.Of("cancel", 401)[0].code, 0);
    EXPECT_EQ(OnMain([this] { return client_->WaitingUploads(); }), 0u);
    // Unknown: -2. Before the upload: 0 at once.
    client_->Cancel(402, 999);
    client_->Cancel(403, 301);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 403));
    EXPECT_EQ(recorder_.Of("cancel", 402)[0].code, KIVO::kDocCancelNoTask);
    EXPECT_EQ(recorder_.Of("cancel", 403)[0].code, 0);
    for (uint32_t seq = 302; seq <= 308; ++seq)
        client_->Cancel(500 + seq, seq);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 808));

    // Uploading: the transfer is cancelled and the answer comes at once.
    UseObjectStore(20000);
    Conversion("\"hash_status\":1,\"upload\":\"oss\"");
    client_->UploadDocument(310, 1, WriteFile("slow.pdf", Pdf()));
    ASSERT_TRUE(recorder_.WaitFor("status", 310, [](const Event& e) { return e.status == 1; }));
    client_->Cancel(410, 310);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 410, nullptr, 10));
    EXPECT_EQ(recorder_.Of("cancel", 410)[0].code, 0);

    // Converting: answered after "/doc/cancel_cvt", with the service's code.
    for (int cancel_code : {0, 10013}) {
        SCOPED_TRACE(cancel_code);
        const uint32_t seq = 320 + cancel_code % 7;
        Conversion("\"hash_status\":2,\"cvt_status\":4,\"polls\":1000,\"query_interval\":1,"
                   "\"cancel_code\":" + std::to_string(cancel_code));
        client_->UploadDocument(seq, 1, WriteFile("conv.pdf", Pdf(6000 + cancel_code % 7)));
        ASSERT_TRUE(recorder_.WaitFor("status", seq, [](const Event& e) { return e.status == 4; }));
        const int before = CountRequests("/doc/cancel_cvt");
        client_->Cancel(seq + 100, seq);
        ASSERT_TRUE(recorder_.WaitFor("cancel", seq + 100));
        EXPECT_EQ(recorder_.Of("cancel", seq + 100)[0].code, cancel_code);
        EXPECT_EQ(CountRequests("/doc/cancel_cvt"), before + 1);
        EXPECT_EQ(OnMain([this] { return client_->RunningUploads(); }), 0u);
    }
}

TEST_F(UploadTest, ATokenReplyForACancelledUploadIsAnsweredAsGone) {
    Script("/doc/get_token", "[{\"delay_ms\":1500,\"json\":{\"ret\":{\"code\":0},"
                             "\"doc_token\":\"tok-late\"}}]");
    client_->UploadDocument(600, 1, WriteFile("g.pdf", Pdf()));
    ASSERT_TRUE(transfer_test::Eventually([this] { return CountRequests("/doc/get_token") == 1; }));
    client_->Cancel(601, 600);
    ASSERT_TRUE(recorder_.WaitFor("cancel", 601));
    ASSERT_TRUE(recorder_.WaitFor("progress", 600));
    EXPECT_EQ(recorder_.Of("progress", 600)[0].code, KIVO::kDocNoTask);
}

}  // namespace
