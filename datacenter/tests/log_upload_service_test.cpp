// Log upload against the fake feedback service and object store.
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "datacenter/tests/upload_service_fixture.h"

namespace {

using upload_test::Exists;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class LogUploadTest : public upload_test::UploadServiceFixture {};

std::string Md5Hex(const std::string& text) {
    unsigned char digest[16];
    EVP_Digest(text.data(), text.size(), digest, nullptr, EVP_md5(), nullptr);
    return upload_test::Hex(digest, 16);
}

TEST_F(LogUploadTest, UploadsTheZipWithSignedAuthAndPut) {
    // UploadLog returns a sequence number at once, and the result arrives later as a pair of that
    // number and a code. The tests therefore wait on the recorder before checking anything.
    uint32_t seq = upload_->UploadLog(Param("report"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, 0));

    auto auth = Bodies("/crash_report/auth");
    ASSERT_EQ(auth.size(), 1u);
    KIVO::UTILS::KivoJsonParser body = auth[0]["json"];
    // "order" lists the field names as they were sent; parsed JSON alone would not show the order.
    // Apart from common_data they must come alphabetically.
    KIVO::UTILS::KivoJsonParser order = auth[0]["order"];
    std::vector<std::string> names;
    for (unsigned i = 0; i < order.GetSize(); ++i) {
        if (std::string(order[i]) != "common_data")  // placed by the request builder
            names.push_back(order[i]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"app_id", "app_name", "app_version", "auth_type",
                                               "device_id", "file_name", "platform", "product_id",
                                               "sign", "timestamp", "user_id"}));
    EXPECT_EQ(static_cast<long long>(body["app_id"]), 1000000001ll);
    EXPECT_EQ(static_cast<int>(body["auth_type"]), 2);
    EXPECT_EQ(static_cast<int>(body["platform"]), 2);
    EXPECT_EQ(static_cast<int>(body["product_id"]), 10000);
    EXPECT_EQ(std::string(body["file_name"]), "report.zip");
    EXPECT_EQ(std::string(body["device_id"]), "dev-1");
    EXPECT_NE(static_cast<unsigned>(body["common_data"]["seq"]), 0u);
    // The timestamp is taken from the request itself, so the expected signature does not depend on
    // when the test runs.
    std::string ts = std::to_string(static_cast<unsigned long long>(body["timestamp"]));
    // The signature is the MD5 of the app sign followed by the values with nothing between them,
    // so changing their order or the way a number is written breaks it. It starts with the device
    // id and ends with the file name, and does not follow the alphabetical order of the body.
    EXPECT_EQ(std::string(body["sign"]), Md5Hex(settings_.app_sign + "dev-1" + "2" + ts + "10000" +
                                                "Halla" + "2.3.1.0" + "1234" + "report.zip"));

    KIVO::UTILS::KivoJsonParser puts = Puts();
    ASSERT_EQ(puts.GetSize(), 1u);
    EXPECT_TRUE(static_cast<bool>(puts[0]["ok"])) << std::string(puts[0]["reason"]);
    // rfind from position 0 tests for a prefix, since the port follows the host name.
    EXPECT_EQ(std::string(puts[0]["host"]).rfind("bucket.oss.test", 0), 0u);
    EXPECT_GT(static_cast<int>(puts[0]["size"]), 0);
    EXPECT_TRUE(upload_test::GoneSoon(folder_ + "/report.zip"));
    bool uploading = true;
    // The running mark is read on the main task, where the upload object is used, and not from the
    // test thread.
    OnMain([&] { uploading = upload_->uploading; });
    EXPECT_FALSE(uploading);
}

TEST_F(LogUploadTest, SecondLogUploadWhileTheFirstRunsIsRefusedAndKeepsTheMark) {
    // The delayed reply keeps the first upload running while the next two are requested.
    Reply("/crash_report/auth", AuthReply(0), ",\"delay_ms\":1500");
    uint32_t first = upload_->UploadLog(Param("first"));
    uint32_t second = upload_->UploadLog(Param("second"));
    uint32_t third = upload_->UploadLog(Param("third"));
    ASSERT_TRUE(recorder_.WaitFor(3));
    auto results = recorder_.Copy();
    EXPECT_EQ(results[0], std::make_pair(second, KIVO::kUploadTooMany));
    // The third request shows why the mark matters: if refusing the second had cleared it, this
    // one would have started beside the first.
    EXPECT_EQ(results[1], std::make_pair(third, KIVO::kUploadTooMany));
    // The first was requested first but reports last, as the refusals do not wait for the network.
    EXPECT_EQ(results[2], std::make_pair(first, 0));
    // Right after a success the interval refuses again; a feedback upload is never refused.
    uint32_t fourth = upload_->UploadLog(Param("fourth"));
    // The refusal now comes from the time since the last success, because no upload is running any
    // more.
    ASSERT_TRUE(recorder_.WaitFor(4));
    EXPECT_EQ(recorder_.Copy()[3], std::make_pair(fourth, KIVO::kUploadTooMany));
    Reply("/crash_report/auth", AuthReply(0));
    uint32_t feedback = upload_->UploadLog(Param("fb", KIVO::kUploadTypeFeedback));
    ASSERT_TRUE(recorder_.WaitFor(5));
    EXPECT_EQ(recorder_.Copy()[4], std::make_pair(feedback, 0));
}

TEST_F(LogUploadTest, IntervalIsCountedInWholeSecondsSinceTheLastSuccess) {
    struct {
        int64_t ago;
        int expected;
    } cases[] = {{180, KIVO::kUploadTooMany}, {181, 0}};
    size_t count = 0;
    for (const auto& c : cases) {
        // 180 seconds after a success is still too early and 181 is enough. Setting the time for
        // each case also undoes what an earlier success left behind.
        OnMain([&] { upload_->last_success_time = static_cast<int64_t>(time(nullptr)) - c.ago; });
        uint32_t seq = upload_->UploadLog(Param("interval" + std::to_string(c.ago)));
        ASSERT_TRUE(recorder_.WaitFor(++count));
        EXPECT_EQ(recorder_.Copy().back(), std::make_pair(seq, c.expected)) << c.ago;
    }
}

TEST_F(LogUploadTest, ZipOverTheMaxSizeIsRemovedWithFileNotExist) {
    // Random bytes hardly compress, so 2 MiB of them still exceed the 1 MiB limit after zipping. A
    // log of repeated text would shrink below it and be uploaded.
    std::string noise(2 * 1024 * 1024, '\0');
    std::mt19937 random(3);
    for (char& c : noise)
        c = static_cast<char>(random());
    std::ofstream(folder_ + "/kivohalladclog.txt", std::ios::binary) << noise;
    settings_.upload_max_size_mib = 1;
    uint32_t seq = upload_->UploadLog(Param("big"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, -105));
    EXPECT_FALSE(Exists(folder_ + "/big.zip"));
    // The size is checked before the service is contacted, so no auth request was sent.
    EXPECT_TRUE(Bodies("/crash_report/auth").empty());
}

TEST_F(LogUploadTest, ZipNamesThatLeaveTheLogFolderAreRefused) {
    // Joined to the log folder, this name would put the zip one level above it.
    uint32_t seq = upload_->UploadLog(Param("../x"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, -2));
    EXPECT_FALSE(Exists(folder_ + "/../x.zip"));
    EXPECT_TRUE(Bodies("/crash_report/auth").empty());
    // The refusal did not take the running mark: a good name goes through.
    uint32_t good = upload_->UploadLog(Param("report"));
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(recorder_.Copy()[1], std::make_pair(good, 0));
}

TEST_F(LogUploadTest, AuthReplyCodesEndTheUploadAndRemoveTheZip) {
    struct {
        std::string reply;
        int expected;
        bool app_error;
    } cases[] = {
        {AuthReply(10013), 10013, false},
        {AuthReply(0, false), -103, false},  // credentials incomplete: no PUT
        {AuthReply(13), 13, true},
        {AuthReply(2), 2, false},
    };
    size_t count = 0;
    // The cases run on one upload object, so each of them also shows that the failure before it
    // released the running mark.
    for (const auto& c : cases) {
        Reply("/crash_report/auth", c.reply);
        std::string name = "auth" + std::to_string(count);
        // A feedback upload, so the interval does not get in the way.
        uint32_t seq = upload_->UploadLog(Param(name, KIVO::kUploadTypeFeedback));
        ASSERT_TRUE(recorder_.WaitFor(++count));
        EXPECT_EQ(recorder_.Copy().back(), std::make_pair(seq, c.expected)) << c.reply;
        // Without a usable auth reply the zip is removed, unlike after a rejected PUT, where it is
        // kept.
        EXPECT_FALSE(Exists(folder_ + "/" + name + ".zip"));
        // Code 13 is given to the application error handler as well as to the upload result.
        if (c.app_error) {
            ASSERT_FALSE(app_errors_.empty());
            EXPECT_EQ(app_errors_.back().second, 13);
        }
    }
    // No case got as far as the store, not even the reply with code 0, whose credentials were
    // incomplete.
    EXPECT_EQ(Puts().GetSize(), 0u);
}

TEST_F(LogUploadTest, BadRepliesAndTransportErrorsMapToLibraryCodes) {
    struct {
        std::string raw;
        int status;
        int expected;
    } cases[] = {
        {"not json", 200, -103},
        {"{\\\"s\\\":\\\"00112233445566778899aabbccddeeff\\\"}", 200, -103},
        {"{\\\"no_ret\\\":1}", 200, -103},
        {"gone", 404, -101},
    };
    size_t count = 0;
    // A body that arrives with status 200 but cannot be used gives -103, while a 404 gives -101
    // whatever the body says. The quotes in the bodies carry an extra backslash so that they
    // survive being placed inside quoted text.
    for (const auto& c : cases) {
        RawReply("/crash_report/auth", c.raw, c.status);
        uint32_t seq = upload_->UploadLog(Param("bad" + std::to_string(count), 1));
        ASSERT_TRUE(recorder_.WaitFor(++count));
        EXPECT_EQ(recorder_.Copy().back(), std::make_pair(seq, c.expected)) << c.raw;
    }
}

TEST_F(LogUploadTest, ClosedPortGivesNetworkTimeout) {
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back. The
    // socket never listens and is closed again, so a connection to that port is refused.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    // The old upload object is destroyed on the main task, and before the transport is replaced,
    // so it does not outlive the transport it was made with.
    OnMain([&] { upload_.reset(); });
    transport_ = std::make_unique<upload_test::CurlTransport>(main_, ntohs(address.sin_port));
    MakeUpload("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    uint32_t seq = upload_->UploadLog(Param("closed"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, -102));
    // A connection that fails during auth removes the zip, as a refused auth does.
    EXPECT_FALSE(Exists(folder_ + "/closed.zip"));
}

TEST_F(LogUploadTest, RejectedPutKeepsTheZipAndReportsTheTransferCode) {
    // Makes the fake store refuse the PUT although the auth step succeeds.
    SetOss("other");
    uint32_t seq = upload_->UploadLog(Param("rejected"));
    ASSERT_TRUE(recorder_.WaitFor(1));
    EXPECT_EQ(recorder_.Copy()[0], std::make_pair(seq, 1300403));
    // The zip stays on disk after a refused PUT, so the folder can still hold it when the caller
    // gets the code.
    EXPECT_TRUE(Exists(folder_ + "/rejected.zip"));
}

}  // namespace
