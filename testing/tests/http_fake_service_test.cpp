// The fake-service harness itself: start, control, raw HTTP on loopback, stop.
#include "testing/fake_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends the request bytes as given and collects the reply until the peer closes, so a request
// should carry "Connection: close" or the read may go on waiting. A failed connect gives "".
std::string RawHttp(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would by
        // default end the whole test program.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char chunk[4096];
        ssize_t n;
        while ((n = recv(fd, chunk, sizeof(chunk), 0)) > 0) {
            reply.append(chunk, static_cast<size_t>(n));
        }
    }
    close(fd);
    return reply;
}

TEST(FakeServiceTest, HttpFakeAnswersRouteAndRecordsRequest) {
    kivo::testing::FakeService fake("http_fake");
    ASSERT_TRUE(fake.running()) << fake.error();
    EXPECT_NE(fake.Call(R"({"cmd":"route","path":"/hello","behaviour":{"status":201,"body":"hi"}})")
                  .find("\"ok\": true"),
              std::string::npos);

    // Content-Length 3 matches the body "abc".
    std::string reply = RawHttp(fake.port(),
                                "POST /hello?x=1 HTTP/1.1\r\nHost: a\r\nX-Probe: 7\r\n"
                                "Content-Length: 3\r\nConnection: close\r\n\r\nabc");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(reply.rfind("HTTP/1.1 201", 0), 0u) << reply;
    EXPECT_NE(reply.find("\r\n\r\nhi"), std::string::npos);

    std::string recorded = fake.Call(R"({"cmd":"requests"})");
    // The recorded target keeps the query, though the route was set for "/hello" alone.
    EXPECT_NE(recorded.find(R"("target": "/hello?x=1")"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"(["X-Probe", "7"])"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("body": "abc")"), std::string::npos) << recorded;
}

TEST(FakeServiceTest, UnknownCommandIsAnErrorNotAHang) {
    kivo::testing::FakeService fake("http_fake");
    ASSERT_TRUE(fake.running()) << fake.error();
    // Covers both kinds of bad input: valid JSON with an unknown command, then text that is not
    // JSON.
    EXPECT_NE(fake.Call(R"({"cmd":"nope"})").find("\"ok\": false"), std::string::npos);
    EXPECT_NE(fake.Call("not json").find("\"ok\": false"), std::string::npos);
}

// A failed start shows in running() and error(), which stay usable on the object.
TEST(FakeServiceTest, MissingFakeReportsError) {
    kivo::testing::FakeService fake("no_such_fake");
    EXPECT_FALSE(fake.running());
    EXPECT_FALSE(fake.error().empty());
}

}  // namespace
