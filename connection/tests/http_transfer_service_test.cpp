// Downloads and uploads through the HTTP module against the fake server:
// resume, ignored ranges, stopping, progress, PUT and multipart.
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "base/crypto/kivo_base64.h"
#include "http_test_fixture.h"

namespace kivo_http_test {
namespace {

// Moves files through HttpImpl in both directions and compares what lies on disk with what the
// fake server sent or recorded. Each test sets a route, prepares a file in its temporary folder
// where it needs one, and passes Run a builder that starts the transfer on the client it is given.
// The checks then read the context's error, the file and the fake's list of requests. That list
// shows how many tries were really made, which the error alone would not tell.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened gives "", the same as an empty one.
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the content is written out
    // before the caller starts a transfer. An existing file is truncated.
    std::ofstream(path, std::ios::binary) << content;
}

std::string Pattern(size_t size) {
    std::string text;
    // The text runs a, h, o, v, c and repeats only after 26 characters, since 7 and 26 share no
    // factor. A piece that lands at the wrong offset therefore shows up unless the shift is a
    // multiple of 26: offset 1000 holds 'g', not the 'a' of a restart. Plain letters also need no
    // escaping inside the JSON of a route.
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>('a' + (i * 7) % 26));
    return text;
}

class HttpTransferTest : public HttpModuleTest {
  protected:
    void SetUp() override {
        HttpModuleTest::SetUp();
        folder_ = kivo::testing::MakeTempDirectory("kivo_http");
    }
    HttpBuilder DownloadBuilder(const std::string& url, const std::string& path) {
        HttpImpl* http = http_.get();
        // Captures by value, because the builder is called after this method has returned and its
        // arguments may be gone.
        return [http, url, path](unsigned, std::shared_ptr<HttpClient> client) {
            return static_cast<unsigned>(http->HttpClientDownload(client, url, path));
        };
    }
    std::string folder_;
};

TEST_F(HttpTransferTest, ResumedDownloadAsksForTheRestAndAppends) {
    const std::string whole = Pattern(3000);
    fake_.Route("/file", R"({"status":200,"body":")" + whole + R"("})");
    const std::string path = folder_ + "/resume.bin";
    WriteFile(path, whole.substr(0, 1000));
    auto context = Run(DownloadBuilder(fake_.Url("/file"), path), Tries(3));
    ASSERT_TRUE(context);
    // 206 is a 2xx other than 200: not retried, reported with its status.
    EXPECT_EQ(1300206u, context->error);
    EXPECT_EQ(whole, ReadFile(path));
    rapidjson::Document doc;
    fake_.Requests(&doc);
    // Three tries were allowed, so a single recorded request shows that the first answer was taken
    // as final.
    ASSERT_EQ(1u, doc["requests"].Size());
    // The file holds bytes 0 to 999, so the request starts at offset 1000 and the remaining 2000
    // bytes are appended to reach 3000.
    EXPECT_EQ("bytes=1000-", HeaderOf(doc["requests"][0], "Range"));
    EXPECT_TRUE(ConnLogCapture::Has("[HttpClient::Download] m_currentTmpSize:1000"));
}

TEST_F(HttpTransferTest, ServerIgnoringRangeRestartsTheFileInsteadOfCorruptingIt) {
    const std::string whole = Pattern(3000);
    // With ignore_range the server answers 200 with all 3000 bytes. Appending them to the 1000 on
    // disk would give a file of 4000, so the client has to start the file again when it sees this
    // status.
    fake_.Route("/norange", R"({"status":200,"ignore_range":true,"body":")" + whole + R"("})");
    const std::string path = folder_ + "/norange.bin";
    WriteFile(path, whole.substr(0, 1000));
    auto context = Run(DownloadBuilder(fake_.Url("/norange"), path), Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    EXPECT_EQ(whole, ReadFile(path));
}

TEST_F(HttpTransferTest, ErrorPagesNeverLandInTheDownloadedFile) {
    fake_.Route("/missing", R"({"status":404,"body":"no such page"})");
    const std::string path = folder_ + "/kept.bin";
    WriteFile(path, "first half");
    auto context = Run(DownloadBuilder(fake_.Url("/missing"), path), Tries(2));
    ASSERT_TRUE(context);
    // The error is 1300000 plus the HTTP status: 404 gives 1300404, as 206 gives 1300206 in the
    // resume test.
    EXPECT_EQ(1300404u, context->error);
    // The part downloaded before stays as it was, for the next try to resume.
    EXPECT_EQ("first half", ReadFile(path));
}

TEST_F(HttpTransferTest, FreshDownloadReportsProgressThatNeverGoesBack) {
    const std::string whole = Pattern(400000);
    fake_.Route("/big", R"({"status":200,"body":")" + whole + R"("})");
    const std::string path = folder_ + "/big.bin";
    // Filled by the progress callback without a lock, so both variables are to be read only after
    // Run has returned.
    std::vector<int64_t> seen;
    int64_t increments = 0;
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/big");
    auto context = Run(
        [&, http, url, path](unsigned, std::shared_ptr<HttpClient> client) {
            // Set before the download is started, so the first report is not missed. The lambda
            // refers to locals of the test, which live on while Run blocks.
            http->HttpClientSetProgressCallback(client, [&](const ProgressInfo& info) {
                seen.push_back(info.downloaded);
                EXPECT_GE(info.download_increment, 0);
                increments += info.download_increment;
            });
            return static_cast<unsigned>(http->HttpClientDownload(client, url, path));
        },
        Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    EXPECT_EQ(whole.size(), ReadFile(path).size());
    // Has to be fatal, because seen.back() below is undefined on an empty vector.
    ASSERT_FALSE(seen.empty());
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(static_cast<int64_t>(whole.size()), seen.back());
    // The increments must add up to the full 400000, so a part that is reported twice or left out
    // is noticed even when the running totals look right.
    EXPECT_EQ(static_cast<int64_t>(whole.size()), increments);
}

TEST_F(HttpTransferTest, StopDownloadAbortsAndIsNotRetried) {
    fake_.Route("/stop", R"({"status":200,"body":")" + Pattern(2000000) + R"("})");
    const std::string path = folder_ + "/stop.bin";
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/stop");
    auto context = Run(
        [http, url, path](unsigned, std::shared_ptr<HttpClient> client) {
            // The callback is handed to the client itself. A shared pointer captured in it could
            // keep the client alive through its own callback.
            std::weak_ptr<HttpClient> weak = client;
            http->HttpClientSetProgressCallback(client, [http, weak](const ProgressInfo& info) {
                // Waits for the first body bytes, so the stop hits a transfer under way and not
                // one still connecting.
                if (info.downloaded > 0)
                    http->HttpClientStopDownload(weak.lock());
            });
            return static_cast<unsigned>(http->HttpClientDownload(client, url, path));
        },
        Tries(4));
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->error == 1200023u || context->error == 1200042u) << context->error;
    // Four tries were allowed. One attempt in the client's record and one request at the server
    // show from both sides that a stop by the user is not treated as a failure to retry.
    EXPECT_EQ(1u, context->collected_data->attempts.size());
    EXPECT_EQ(1u, fake_.RequestCount());
}

TEST_F(HttpTransferTest, PutUploadsExactlyTheFile) {
    fake_.Route("/put", R"({"status":200,"body":"stored"})");
    const std::string content = Pattern(300000);
    const std::string path = folder_ + "/upload.txt";
    WriteFile(path, content);
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/put");
    auto context = Run(
        [http, url, path](unsigned, std::shared_ptr<HttpClient> client) {
            return static_cast<unsigned>(http->HttpClientPut(client, url, path));
        },
        Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    EXPECT_STREQ("PUT", doc["requests"][0]["method"].GetString());
    // The comparison reads the recorded body up to its first zero byte, which works here because
    // Pattern yields letters only.
    EXPECT_EQ(content, doc["requests"][0]["body"].GetString());
}

TEST_F(HttpTransferTest, MultipartPartsArriveWithNamesAndFileName) {
    fake_.Route("/form", R"({"status":200,"body":"ok"})");
    const std::string path = folder_ + "/doc.txt";
    WriteFile(path, "file-content-123");
    HttpImpl* http = http_.get();
    const std::string url = fake_.Url("/form");
    auto context = Run(
        [http, url, path](unsigned, std::shared_ptr<HttpClient> client) {
            // The parts are collected on the client, so they have to be added before
            // HttpClientMultiPost sends them.
            http->HttpClientAddMultiDataPart(client, "token", "value-abc");
            http->HttpClientAddMultiFilePart(client, "file", "remote name.txt", path);
            return static_cast<unsigned>(http->HttpClientMultiPost(client, url));
        },
        Tries(1));
    ASSERT_TRUE(context);
    EXPECT_EQ(0u, context->error);
    rapidjson::Document doc;
    fake_.Requests(&doc);
    ASSERT_EQ(1u, doc["requests"].Size());
    const std::string body = doc["requests"][0]["body"].GetString();
    EXPECT_NE(std::string::npos, body.find(R"(name="token")"));
    EXPECT_NE(std::string::npos, body.find("value-abc"));
    // The file on disk is doc.txt, so this shows that the name passed by the caller is sent and
    // not the local one.
    EXPECT_NE(std::string::npos, body.find(R"(name="file"; filename="remote name.txt")"));
    EXPECT_NE(std::string::npos, body.find("file-content-123"));
    // A find result of 0 means that the value begins with this text; the boundary parameter may
    // follow it.
    EXPECT_EQ(0u, HeaderOf(doc["requests"][0], "Content-Type").find("multipart/form-data"));
}

TEST_F(HttpTransferTest, SizeQueryReadsLengthAndTypeOrFailsCleanly) {
    fake_.Route("/info", R"({"status":200,"body":"12345","headers":{"Content-Type":"text/kivo"}})");
    double size = 0;
    std::string type;
    EXPECT_EQ(0, http_->HttpClientGetDownloadInfo(fake_.Url("/info"), size, type));
    EXPECT_EQ(5.0, size);
    EXPECT_EQ("text/kivo", type);
    // A closed loopback port: the connect fails at once.
    EXPECT_EQ(7, http_->HttpClientGetDownloadInfo("http://127.0.0.1:1/none", size, type));
    // Both variables still held 5 and "text/kivo" from the first call, so these checks prove that
    // a failed query clears its outputs.
    EXPECT_EQ(0.0, size);
    EXPECT_EQ("", type);
}

}  // namespace
}  // namespace kivo_http_test
