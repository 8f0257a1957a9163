// The demo's HTTP sender on its own connections, against a loopback server
// that shows what arrives (each read, each connection) and answers what the
// test scripts, and against the HTTPS fake.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include <QAbstractSocket>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>

#include "network/kivo_http_request_sender.h"
#include "network/kivo_http_response_parser.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"

namespace {

// Reads requests (head and Content-Length body) and answers each with the
// next scripted answer; an answer with `close` ends the connection after
// it, one with `drop` ends it instead of answering.
class ScriptedServer : public QObject {
  public:
    struct Answer {
        QByteArray bytes;
        bool close = false;
        bool drop = false;
    };

    ScriptedServer() {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                const int index = reads.size();
                reads.append(QList<QByteArray>());
                buffers.append(QByteArray());
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket, index] { onRead(socket, index); });
            }
        });
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    QTcpServer server;
    QList<Answer> script;
    QList<QList<QByteArray>> reads;  // per connection, each read as it came
    QList<QByteArray> requests;      // whole requests in arrival order

  private:
    void onRead(QTcpSocket* socket, int index) {
        const QByteArray chunk = socket->readAll();
        reads[index].append(chunk);
        buffers[index] += chunk;
        for (;;) {
            QByteArray& buffer = buffers[index];
            const int headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            int length = 0;
            for (const QByteArray& line : buffer.left(headEnd).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toInt();
            if (buffer.size() < headEnd + 4 + length)
                return;
            requests.append(buffer.left(headEnd + 4 + length));
            buffer.remove(0, headEnd + 4 + length);
            const Answer answer = script.isEmpty() ? Answer{"HTTP/1.1 500 No Script\r\n"
                                                            "Content-Length: 0\r\n\r\n"}
                                                   : script.takeFirst();
            if (answer.drop) {
                socket->abort();
                return;
            }
            socket->write(answer.bytes);
            if (answer.close) {
                socket->disconnectFromHost();
                return;
            }
        }
    }

    QList<QByteArray> buffers;
};

QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

class HttpExchangeTest : public ::testing::Test {
  protected:
    void TearDown() override { sender->setAbortTimeout(KivoHttpRequestSender::kDefaultAbortMs); }

    // Posts `parameters` and waits for the callback; its data, or
    // "<no answer>" when none came (or "<not sent>").
    QByteArray post(const QString& url, const QVariantMap& parameters = {{"n", 1}}) {
        std::unique_ptr<KivoHttpRequest> request = std::make_unique<KivoHttpPostRequest>(url);
        static_cast<KivoHttpPostRequest*>(request.get())->setParameter(parameters);
        QByteArray data = "<no answer>";
        bool answered = false;
        if (!sender->sendRequest(request, [&](const QByteArray& d) {
                data = d;
                answered = true;
            }))
            return "<not sent>";
        kivo_testing::waitUntil([&] { return answered; });
        return data;
    }

    // Whether every open connection the sender holds sends without Nagle's
    // delay, as the kernel has it; false when it holds none.
    bool connectionsSendWithoutDelay() {
        QList<QAbstractSocket*> sockets = sender->findChildren<QAbstractSocket*>();
        sockets.erase(std::remove_if(sockets.begin(), sockets.end(),
                                     [](QAbstractSocket* socket) {
                                         return socket->state() !=
                                                QAbstractSocket::ConnectedState;
                                     }),
                      sockets.end());
        for (QAbstractSocket* socket : sockets) {
            int value = 0;
            socklen_t size = sizeof(value);
            if (::getsockopt(static_cast<int>(socket->socketDescriptor()), IPPROTO_TCP,
                             TCP_NODELAY, &value, &size) != 0 ||
                value == 0)
                return false;
        }
        return !sockets.isEmpty();
    }

    KivoHttpRequestSender* sender = KivoHttpRequestSender::instance();
};

TEST_F(HttpExchangeTest, ARequestLeavesWholeInOneWriteWithoutDelay) {
    ScriptedServer server;
    server.script = {{ok("{}")}, {ok("{}")}};
    const QByteArray body = kivoJsonBody({{"room_id", "r"}, {"uid", 7}});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(post(server.url("/room/get"), {{"room_id", "r"}, {"uid", 7}}), "{}");
    }
    ASSERT_EQ(server.reads.size(), 1);
    const QByteArray expected = "POST /room/get HTTP/1.1\r\nHost: 127.0.0.1:" +
                                QByteArray::number(server.server.serverPort()) +
                                "\r\nContent-Type: application/json\r\nContent-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n" + body;
    // Each request came in one read: head and body left together.
    EXPECT_EQ(server.reads.first(), (QList<QByteArray>{expected, expected}));
    EXPECT_TRUE(connectionsSendWithoutDelay());
}

TEST_F(HttpExchangeTest, AConnectionIsKeptUntilTheServerEndsIt) {
    ScriptedServer server;
    const QByteArray closing = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nc";
    server.script = {
        {ok("1")}, {ok("2")}, {ok("3")},  // one connection
        {closing},                        // the server says it ends this one
        {ok("4")},                        // a new one
        {QByteArray(), false, true},      // dropped unanswered: asked again on a new one
        {ok("5")},
    };
    for (const QByteArray answer : {"1", "2", "3", "c", "4", "5"})
        ASSERT_EQ(post(server.url("/x")), answer);
    EXPECT_EQ(server.reads.size(), 3);
    EXPECT_EQ(server.requests.size(), 7);

    // Closed by the server after an answer: the next request gets through,
    // whether the close is seen before it leaves or only after.
    server.script = {{ok("6"), true}, {ok("7")}};
    EXPECT_EQ(post(server.url("/x")), "6");
    EXPECT_EQ(post(server.url("/x")), "7");

    // A new connection that ends unanswered is not asked again.
    ScriptedServer fresh;
    fresh.script = {{QByteArray(), false, true}, {ok("never")}};
    EXPECT_EQ(post(fresh.url("/x")), "ERROR: Connection closed");
    EXPECT_EQ(fresh.requests.size(), 1);
}

TEST_F(HttpExchangeTest, AnswersAreReadAsTheirFramingSays) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool close;
        QByteArray data;  // what the callback gets; "ERROR: " + text for a failure
    };
    const QByteArray error500 = "ERROR: Error transferring %1 - server replied: Broken";
    const Case cases[] = {
        {"length", ok("hello"), false, "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n"
                    "2;x=y\r\nlo\r\n0\r\nTrailer: v\r\n\r\n", false, "hello"},
        {"to the end", "HTTP/1.0 200 OK\r\n\r\nhello", true, "hello"},
        {"interim first", "HTTP/1.1 100 Continue\r\n\r\n" + ok("ok"), false, "ok"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, ""},
        {"server error", "HTTP/1.1 500 Broken\r\nContent-Length: 4\r\n\r\n{\"a\"", false,
         error500},
        {"not found", "HTTP/1.1 404 Gone Away\r\nContent-Length: 0\r\n\r\n", false,
         "ERROR: Error transferring %1 - server replied: Gone Away"},
        {"not http", "SSH-2.0-other\r\n\r\n", false, "ERROR: Error reading the server's answer"},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
         "ERROR: Error reading the server's answer"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhel", true,
         "ERROR: Connection closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.script = {{c.answer, c.close}};
        const QString url = server.url("/p");
        const QByteArray data = c.data.contains("%1") ? QString::fromUtf8(c.data).arg(url).toUtf8()
                                                      : c.data;
        EXPECT_EQ(post(url), data);
    }
}

TEST_F(HttpExchangeTest, AnUnreachableServerIsAnErrorAndAStallIsAborted) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(post(QStringLiteral("http://127.0.0.1:%1/x").arg(port)),
              "ERROR: Connection refused");

    sender->setAbortTimeout(200);
    QTcpServer stall;
    ASSERT_TRUE(stall.listen(QHostAddress::LocalHost));
    EXPECT_EQ(post(QStringLiteral("http://127.0.0.1:%1/x").arg(stall.serverPort())),
              "ERROR: Operation canceled");
}

TEST(HttpResponseParserTest, AnswersSplitAnywhereReadTheSame) {
    struct Case {
        QByteArray bytes;
        bool bodiless;
        KivoHttpResponseParser::State state;  // after the last byte, before any close
        int status;
        QByteArray body;
        bool keepAlive;
    };
    using S = KivoHttpResponseParser::State;
    const Case cases[] = {
        {ok("hello"), false, S::Done, 200, "hello", true},
        {"HTTP/1.1 200 OK\r\nconnection: Upgrade, Close\r\nContent-Length: 2\r\n\r\nhi", false,
         S::Done, 200, "hi", false},
        {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nhi", false,
         S::Done, 200, "hi", true},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi", false, S::Done, 200, "hi", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\nContent-Length: 99\r\n\r\n"
         "A\r\n0123456789\r\n0\r\n\r\n", false, S::Done, 200, "0123456789", true},
        {"HTTP/1.1 200 OK\r\n\r\nto the end", false, S::Body, 200, "to the end", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", true, S::Done, 200, "", true},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 5\r\n\r\n", false, S::Done, 304, "", true},
        {"HTTP/1.1 101 Switching\r\n\r\nHTTP/1.1 103 Hints\r\nLink: x\r\n\r\n" + ok("z"), false,
         S::Done, 200, "z", true},
        {"HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n", false, S::Done, 200, "", true},
        {"HTTP/2 200 OK\r\n\r\n", false, S::Failed, 0, "", false},
        {"HTTP/1.1 2000 OK\r\n\r\n", false, S::Failed, 0, "", false},
        {"HTTP/1.1 099 Low\r\n\r\n", false, S::Failed, 0, "", false},
        {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n", false, S::Failed, 0, "", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n", false, S::Failed, 200, "", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, S::Failed, 200,
         "", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXX", false, S::Failed, 200,
         "", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 67108865\r\n\r\n", false, S::Failed, 200, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(60).constData());
        for (const bool byteByByte : {false, true}) {
            KivoHttpResponseParser parser(c.bodiless);
            EXPECT_FALSE(parser.started());
            if (byteByByte) {
                for (char byte : c.bytes)
                    parser.feed(QByteArray(1, byte));
            } else {
                parser.feed(c.bytes);
            }
            EXPECT_TRUE(parser.started());
            EXPECT_EQ(parser.state(), c.state) << byteByByte;
            if (c.state == S::Failed)
                continue;
            EXPECT_EQ(parser.status(), c.status);
            EXPECT_EQ(parser.body(), c.body) << byteByByte;
            EXPECT_EQ(parser.keepAlive(), c.keepAlive);
        }
    }
}

TEST(HttpResponseParserTest, TheEndOfTheConnectionEndsOnlyAnAnswerThatRunsToIt) {
    KivoHttpResponseParser toEnd;
    toEnd.feed("HTTP/1.1 200 OK\r\nX-Name: v \r\n\r\nall");
    EXPECT_EQ(toEnd.finishAtClose(), KivoHttpResponseParser::State::Done);
    EXPECT_EQ(toEnd.body(), "all");
    EXPECT_EQ(toEnd.header("x-name"), "v");
    EXPECT_EQ(toEnd.reason(), "OK");

    KivoHttpResponseParser cut;
    cut.feed("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nab");
    EXPECT_EQ(cut.finishAtClose(), KivoHttpResponseParser::State::Failed);
    KivoHttpResponseParser none;
    EXPECT_EQ(none.finishAtClose(), KivoHttpResponseParser::State::Failed);

    KivoHttpResponseParser done;
    done.feed(ok("ab") + "HTTP/1.1");
    EXPECT_EQ(done.finishAtClose(), KivoHttpResponseParser::State::Done);
    EXPECT_EQ(done.leftover(), "HTTP/1.1");
}

class HttpsExchangeTest : public HttpExchangeTest {
  protected:
    void SetUp() override {
        saved = QSslConfiguration::defaultConfiguration();
        ASSERT_TRUE(trusted.running()) << trusted.error();
        ASSERT_TRUE(stranger.running()) << stranger.error();
        QSslConfiguration configuration = saved;
        configuration.setCaCertificates(
            configuration.caCertificates() +
            QSslCertificate::fromPath(QString::fromStdString(folder.path() + "/ca.pem")));
        QSslConfiguration::setDefaultConfiguration(configuration);
        trusted.Call(R"({"cmd": "route", "path": "/room/get", "behaviour": {"body": "{}"}})");
        stranger.Call(R"({"cmd": "route", "path": "/room/get", "behaviour": {"body": "{}"}})");
    }
    void TearDown() override {
        QSslConfiguration::setDefaultConfiguration(saved);
        HttpExchangeTest::TearDown();
    }
    QString url(kivo::testing::FakeService& fake) {
        return QStringLiteral("https://127.0.0.1:%1/room/get").arg(fake.port());
    }
    QJsonObject call(kivo::testing::FakeService& fake, const char* command) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(fake.Call(command))).object();
    }

    QSslConfiguration saved;
    kivo::testing::TempDirectory folder{"https_exchange"};
    kivo::testing::FakeService trusted{"http_fake", {"--tls", folder.path()}};
    kivo::testing::TempDirectory otherFolder{"https_exchange_stranger"};
    kivo::testing::FakeService stranger{"http_fake",
                                        {"--tls", otherFolder.path(), "--untrusted"}};
};

TEST_F(HttpsExchangeTest, AnAnswerOverTlsKeepsItsConnectionAndAStrangerIsRefused) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(post(url(trusted)), "{}");
    EXPECT_EQ(call(trusted, R"({"cmd": "connections"})")["connections"].toInt(), 1);
    EXPECT_TRUE(connectionsSendWithoutDelay());

    const QByteArray refused = post(url(stranger));
    EXPECT_TRUE(refused.startsWith("ERROR: ")) << refused.constData();
    EXPECT_TRUE(call(stranger, R"({"cmd": "requests"})")["requests"].toArray().isEmpty());
}

}  // namespace
