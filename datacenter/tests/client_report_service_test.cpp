// Client reports against the fake feedback/room service, with the library's
// own request builder and body key.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/report/kivo_halla_client_report.h"
#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"
#include "datacenter/kernel/report/kivo_halla_library_client_report.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/upload_test_env.h"
#include "testing/fake_service.h"

namespace {

dc_test::LibraryLogCapture& Log() {
    return dc_test::LibraryLogCapture::Install();
}

// Runs a real report object against a local fake service. ClientReport builds and encrypts the
// body, dispatch_post sends it, and the reply is decrypted and judged on the main task. The
// outcome shows up as a log line and, for some codes, in app_errors_.
class ClientReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log().Clear();
        auto builtins = KIVO::Builtins();
        // The key and the IV are stored in two halves each. The fake gets them joined, so it can
        // decrypt what the library's own builder produced.
        std::string key = builtins->general_body.key_head + builtins->general_body.key_tail;
        std::string iv = builtins->general_body.iv_head + builtins->general_body.iv_tail;
        fake_ = std::make_unique<kivo::testing::FakeService>(
            "feedback_fake", std::vector<std::string>{"--key", key, "--iv", iv});
        ASSERT_TRUE(fake_->running()) << fake_->error();
        // The transport needs both this task and the port of the running fake, so it is created
        // after them.
        main_ = new CKIVOTaskBase("halladc_mt", 10, 1);
        ASSERT_TRUE(main_->Start());
        transport_ = std::make_unique<upload_test::CurlTransport>(main_, fake_->port());

        KIVO::KivoHallaClientReportEnv env;
        // Reads the flag on each call, so a test can change inited_ after the report object was
        // built.
        env.is_inited = [this] { return inited_.load(); };
        env.user_id = [] { return std::string("1234"); };
        env.main_url = [this](const std::string& path) { return Host() + path; };
        env.build_request = &KIVO::BuildClientReportBody;
        env.decrypt_reply = [](const std::string& body, std::string& out) {
            return KIVO::DecryptJSONBody(body, out, KIVO::kSorvelGeneralCryptoIndex);
        };
        upload_test::CurlTransport* transport = transport_.get();
        env.dispatch_post = [this, transport](const std::string& path, const std::string& body,
                                              KIVO::ClientReportReply reply) {
            transport->Post(Host() + path, body, reply);
        };
        env.notify_app_error = [this](uint32_t seq, int code) {
            // The test thread reads app_errors_ while replies are handled on the main task, hence
            // the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            app_errors_.emplace_back(seq, code);
        };
        // Increments first, so numbering starts at 501 and a sent report is never confused with
        // the 0 that means refused.
        env.next_seq = [this] { return ++seq_; };
        env.main_task = main_;
        report_ = std::make_unique<KIVO::KivoHallaClientReport>(env);
    }
    void TearDown() override {
        // The order matters. The report object is destroyed on the main task, where replies are
        // read, and sync_job waits for that. Its environment holds a raw pointer to the transport,
        // so the transport goes second, and the task that ran the job stops last.
        runner_.sync_job([&] { report_.reset(); }, main_);
        transport_.reset();
        main_->Stop();
        main_->Release();
    }
    std::string Host() { return "http://127.0.0.1:" + std::to_string(fake_->port()) + "/"; }
    // Scripts the fake's next answers for the report path. The fields are raw JSON members spliced
    // into the command, such as "json" for a body or "raw" for literal text.
    void Reply(const std::string& fields) {
        std::string reply =
            fake_->Call("{\"cmd\":\"reply\",\"path\":\"/misc/client_report\"," + fields + "}");
        ASSERT_NE(reply.find("\"ok\": true"), std::string::npos) << reply;
    }
    // Gives the request bodies the fake has received and decrypted, each with its error text, its
    // member order and its parsed JSON.
    KIVO::UTILS::KivoJsonParser Bodies() {
        return KIVO::UTILS::KivoJsonParser(
            fake_->Call("{\"cmd\":\"decrypted\"}").c_str())["bodies"];
    }

    std::unique_ptr<kivo::testing::FakeService> fake_;
    CKIVOTaskBase* main_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::unique_ptr<upload_test::CurlTransport> transport_;
    std::unique_ptr<KIVO::KivoHallaClientReport> report_;
    std::atomic<bool> inited_{true};
    std::atomic<uint32_t> seq_{500};
    std::mutex mutex_;
    std::vector<std::pair<uint32_t, int>> app_errors_;
};

TEST_F(ClientReportTest, EmptyObjectSendsOnlyTheUserAndCommonData) {
    uint32_t seq = report_->ClientReport("{}");
    ASSERT_NE(seq, 0u);
    std::string line = "ClientReport, uSeq: " + std::to_string(seq);
    // ClientReport returns before the reply is there. This line is written when the reply is
    // handled, so by then the fake has surely recorded the body.
    ASSERT_TRUE(Log().WaitFor(line));
    KIVO::UTILS::KivoJsonParser bodies = Bodies();
    ASSERT_EQ(bodies.GetSize(), 1u);
    EXPECT_EQ(std::string(bodies[0]["error"]), "");
    KIVO::UTILS::KivoJsonParser order = bodies[0]["order"];
    // Two members mean that an empty object adds nothing of its own. The seq inside "common_data"
    // must be the returned one, so a report can be traced from the log to the service.
    ASSERT_EQ(order.GetSize(), 2u);
    EXPECT_EQ(std::string(order[0]), "common_data");
    EXPECT_EQ(std::string(order[1]), "tmp_uid");
    EXPECT_EQ(std::string(bodies[0]["json"]["tmp_uid"]), "1234");
    EXPECT_EQ(static_cast<unsigned>(bodies[0]["json"]["common_data"]["seq"]), seq);
}

// The members of the content are placed at the top level of the body, and the count stays a
// number.
TEST_F(ClientReportTest, ContentMembersTravelWithTheReport) {
    uint32_t seq = report_->ClientReport("{\"event\":\"crash\",\"count\":3}");
    ASSERT_TRUE(Log().WaitFor("ClientReport, uSeq: " + std::to_string(seq)));
    KIVO::UTILS::KivoJsonParser json = Bodies()[0]["json"];
    EXPECT_EQ(std::string(json["event"]), "crash");
    EXPECT_EQ(static_cast<int>(json["count"]), 3);
}

// Unlike the refusal before initialisation, which returns 0, unreadable content still uses up a
// seq, and the failure shows in the log alone.
TEST_F(ClientReportTest, NonJsonContentIsNotSentButGetsASeq) {
    uint32_t seq = report_->ClientReport("{not json");
    EXPECT_NE(seq, 0u);
    EXPECT_TRUE(Log().WaitFor("ClientReport, seq: " + std::to_string(seq) + ", invalid get url"));
    // Gives a request sent by mistake time to arrive; checking at once could find no body merely
    // because it was still under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Bodies().GetSize(), 0u);
}

TEST_F(ClientReportTest, NotInitialisedSendsNothing) {
    inited_ = false;
    EXPECT_EQ(report_->ClientReport("{}"), 0u);
    EXPECT_TRUE(Log().Contains("ClientReport, not inited yet"));
}

// Covers the ways a reply can end: accepted, application error, refused code, not decryptable,
// without "ret", and an HTTP failure, where status 404 is logged as 1300404. An unencrypted reply
// with code 0 is accepted as well.
TEST_F(ClientReportTest, ReplyCodeClasses) {
    struct {
        std::string reply;
        std::string line;
        bool app_error;
    } cases[] = {
        {"\"json\":{\"ret\":{\"code\":17}}", ", receive content: ", false},
        {"\"json\":{\"ret\":{\"code\":10013}}", ", receive content: ", false},
        {"\"json\":{\"ret\":{\"code\":13}}", ", json ret code = 13 , receive content: ", true},
        {"\"json\":{\"ret\":{\"code\":2}}", ", json ret code != 0, ", false},
        {"\"json\":{\"ret\":{\"code\":0}},\"plain\":true", ", receive content: ", false},
        {"\"raw\":\"not json\"", ", failed to decrypted", false},
        {"\"json\":{\"data\":1}", ", json result invalid: ", false},
        {"\"raw\":\"gone\",\"status\":404", ", error: 1300404 or lost buffer", false},
    };
    for (const auto& c : cases) {
        Reply(c.reply);
        uint32_t seq = report_->ClientReport("{}");
        std::string prefix = "ClientReport, uSeq: " + std::to_string(seq) + ", net seq: ";
        ASSERT_TRUE(Log().WaitFor(prefix)) << c.reply;
        bool found = false;
        // The prefix contains the seq of this row, so a line of an earlier row with the same
        // ending cannot satisfy the search.
        for (const std::string& line : Log().Lines()) {
            if (line.find(prefix) != std::string::npos && line.find(c.line) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << c.reply;
        std::lock_guard<std::mutex> lock(mutex_);
        if (c.app_error) {
            ASSERT_EQ(app_errors_.size(), 1u);
            EXPECT_EQ(app_errors_[0], std::make_pair(seq, 13));
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The list is not cleared between rows, so a size of one at the end proves that the rows after
    // code 13 reported nothing.
    EXPECT_EQ(app_errors_.size(), 1u);
}

// Every service code of the reply: its one line, that line's level, and the
// report of the codes that concern the whole application.
TEST_F(ClientReportTest, EachReplyCodeHasItsLineLevelAndReport) {
    const int kInfo = 2;
    const int kError = 4;
    const std::string accepted = ", receive content: ";
    const std::string refused = ", json ret code != 0, ";
    // Rows with an application error leave the line empty because their text contains the code
    // itself; it is put together in the loop.
    struct {
        int code;
        int level;
        std::string line;
        bool app_error;
    } cases[] = {
        {0, kInfo, accepted, false},      {17, kInfo, accepted, false},
        {22, kInfo, accepted, false},     {10010, kInfo, accepted, false},
        {10013, kInfo, accepted, false},  {1, kError, "", true},
        {13, kError, "", true},           {14, kError, "", true},
        {15, kError, "", true},           {19, kError, "", true},
        {20, kError, "", true},           {21, kError, "", true},
        {2, kError, refused, false},      {16, kError, refused, false},
        {10011, kError, refused, false},  {-1, kError, refused, false},
    };
    for (const auto& c : cases) {
        Log().Clear();
        {
            // The lock must be released before the report is sent. The handler of the reply takes
            // the same mutex on the main task, and the sync_job below waits for that task, so
            // holding it here would block both.
            std::lock_guard<std::mutex> lock(mutex_);
            app_errors_.clear();
        }
        Reply("\"json\":{\"ret\":{\"code\":" + std::to_string(c.code) + "}}");
        const uint32_t seq = report_->ClientReport("{}");
        const std::string head = "ClientReport, uSeq: " + std::to_string(seq) + ", net seq: ";
        ASSERT_TRUE(Log().WaitFor(head)) << c.code;
        // The reply is read on the main task: let it finish.
        runner_.sync_job([] {}, main_);
        const std::string line =
            c.app_error ? ", json ret code = " + std::to_string(c.code) + " , receive content: "
                        : c.line;
        // The request's own line names its size, never its content.
        EXPECT_EQ(Log().CountAt(kInfo, "ClientReport, seq: " + std::to_string(seq) +
                                           ", content: <encrypted, "),
                  1)
            << c.code;
        // Counted first at any level, then at the expected one: together the two checks exclude a
        // second line for the same reply at another level.
        EXPECT_EQ(Log().Count(head), 1) << c.code;
        EXPECT_EQ(Log().CountAt(c.level, head), 1) << c.code;
        // This text carries no seq, so a count of one relies on the log having been cleared at the
        // start of the row.
        EXPECT_EQ(Log().CountAt(c.level, line), 1) << c.code;
        std::lock_guard<std::mutex> lock(mutex_);
        // For code 13 the list must hold exactly the pair of this seq and 13; for an accepted or
        // refused code it must be empty.
        const std::vector<std::pair<uint32_t, int>> reported =
            c.app_error ? std::vector<std::pair<uint32_t, int>>{{seq, c.code}}
                        : std::vector<std::pair<uint32_t, int>>{};
        EXPECT_EQ(app_errors_, reported) << c.code;
    }
}

}  // namespace

namespace {

// Both ways into the library's own report object must refuse with 0. The first check guards the
// precondition: if something in this process had initialised the library, the zeros would no
// longer be expected.
TEST(LibraryClientReportTest, RefusedBeforeTheLibraryIsInitialised) {
    ASSERT_FALSE(KIVO::KivoHallaDCImpl::Instance().IsInited());
    EXPECT_EQ(KIVO::LibraryClientReport().ClientReport("{}"), 0u);
    EXPECT_EQ(KIVO::KivoHallaDCImpl::Instance().ClientReport("{}"), 0u);
}

}  // namespace
