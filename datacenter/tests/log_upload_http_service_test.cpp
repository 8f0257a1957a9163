// Uploads sent through the connection layer's HTTP module, the bucket host
// reaching the fake through the connection layer's resolver.
#include <fstream>
#include <thread>

#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "datacenter/kernel/upload/upload_http_transport.h"
#include "datacenter/tests/upload_service_fixture.h"
#include "testing/fake_name_service/fake_name_service.h"

namespace {

using upload_test::Exists;

// Runs the shared upload fixture with the real HTTP module in place of the fixture's own
// transport. The three overrides set the connection layer up, plug the transport into the upload
// environment, and take it all down again.
class UploadThroughHttpModuleTest : public upload_test::UploadServiceFixture {
  protected:
    void PrepareTransport() override {
        namespace conn = KIVO::CONNECTION;
        // The layers start from the bottom up: threads, name lookup, HTTP. ReleaseTransport stops
        // them in the opposite order.
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        ASSERT_EQ(0u, conn::KivoConnectionDNS::GetInstance()->Init());
        ASSERT_EQ(0, conn::KivoConnectionHttp::GetInstance()->Init());
        // Uploads go to "bucket." in front of this, so the port must be part of it, while the name
        // answered below goes without one.
        end_point_ = "oss.test:" + std::to_string(fake_->port());
        // The bucket host reaches the fake through the connection layer's
        // resolver (its test stand-in), never through /etc/hosts.
        kivo_fake_ns::SetLocalAnswer("bucket.oss.test", {{"127.0.0.1", 2}});
        module_ = std::make_unique<KIVO::KivoHallaUploadHttpTransport>(
            main_, [] { return std::string("KivoUploadTest"); });
    }
    void AttachTransport(KIVO::KivoHallaUploadEnv& env) override { module_->Attach(env); }
    void ReleaseTransport() override {
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
        kivo_fake_ns::Reset();
        // The transport object is kept until the connection layer has shut down.
        module_.reset();
    }

    std::unique_ptr<KIVO::KivoHallaUploadHttpTransport> module_;
};

TEST_F(UploadThroughHttpModuleTest, LogUploadReachesTheObjectStoreSigned) {
    uint32_t seq = upload_->UploadLog(Param("report"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, 0));
    KIVO::UTILS::KivoJsonParser puts = Puts();
    // A single PUT must have arrived. The "ok" flag is the fake store's own verdict on the
    // request, and its reason is printed when the check fails.
    ASSERT_EQ(puts.GetSize(), 1u);
    EXPECT_TRUE(static_cast<bool>(puts[0]["ok"])) << std::string(puts[0]["reason"]);
    EXPECT_EQ(std::string(puts[0]["host"]), "bucket." + end_point_);
    // The zip may be removed slightly after the result was reported, so the check allows some
    // time.
    EXPECT_TRUE(upload_test::GoneSoon(folder_ + "/report.zip"));
}

TEST_F(UploadThroughHttpModuleTest, RejectedPutAndFailedAuthGiveTransportCodes) {
    SetOss("other");
    uint32_t seq = upload_->UploadLog(Param("rejected", KIVO::kUploadTypeFeedback));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, 1300403));
    // A PUT the store refused leaves the zip in the folder.
    EXPECT_TRUE(Exists(folder_ + "/rejected.zip"));

    RawReply("/crash_report/auth", "gone", 404);
    seq = upload_->UploadLog(Param("noauth", KIVO::kUploadTypeFeedback));
    // The recorder counts all results since the start of the test, so the second upload is waited
    // for as 2 and read at index 1.
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(recorder_.Copy()[1], std::make_pair(seq, -101));
}

}  // namespace
