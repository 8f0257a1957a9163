// The demo's HTTP sender on its own connections, against a loopback server
// that shows what arrives (each read, each connection) and answers what the
// test scripts, and against the HTTPS fake.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QDir>
#include <QDateTime>
#include <QJsonArray>
#include <QNetworkCookie>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QSignalSpy>
#include <QNetworkReply>

#include "network/kivo_http_access_manager.h"
#include "network/kivo_http_request_sender.h"
#include "testing/captured_qt_messages.h"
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
                sockets.append(socket);
            }
        });
    }

    // Ends every connection with a reset, at once.
    void resetAll() {
        for (QTcpSocket* socket : sockets) {
            const linger now{1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now,
                         sizeof(now));
            socket->abort();
        }
        sockets.clear();
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    QTcpServer server;
    QList<Answer> script;
    QList<QList<QByteArray>> reads;  // per connection, each read as it came
    QList<QByteArray> requests;      // whole requests in arrival order

  private:
    QList<QPointer<QTcpSocket>> sockets;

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

    // Whether every connection of this process to `port` sends without
    // Nagle's delay, as the kernel has it; false when there is none.
    static bool connectionsSendWithoutDelay(quint16 port) {
        int connections = 0;
        const QStringList descriptors = QDir("/proc/self/fd").entryList(QDir::Files | QDir::System);
        for (const QString& entry : descriptors) {
            const int fd = entry.toInt();
            sockaddr_in peer{};
            socklen_t length = sizeof(peer);
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
                peer.sin_family != AF_INET || ntohs(peer.sin_port) != port)
                continue;
            int value = 0;
            socklen_t size = sizeof(value);
            if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size) != 0 || value == 0)
                return false;
            ++connections;
        }
        return connections > 0;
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
    EXPECT_TRUE(connectionsSendWithoutDelay(server.server.serverPort()));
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

    // Reset by the server while kept, before the client has seen it: the
    // write fails and the request goes out on a new connection.
    server.script = {{ok("8")}, {ok("9")}};
    EXPECT_EQ(post(server.url("/x")), "8");
    server.resetAll();
    EXPECT_EQ(post(server.url("/x")), "9");

    // A new connection that ends unanswered is not asked again.
    ScriptedServer fresh;
    fresh.script = {{QByteArray(), false, true}, {ok("never")}};
    EXPECT_EQ(post(fresh.url("/x")), "ERROR: Connection closed");
    EXPECT_EQ(fresh.requests.size(), 1);
}

// Posts chained from each answer's callback, as the scheduling service
// sends them: finished replies go as the chain goes (each callback sees at
// most its own and the one before), and none outlives the chain.
TEST_F(HttpExchangeTest, FinishedRepliesGoAsAChainOfPostsGoes) {
    constexpr int kPosts = 30;
    ScriptedServer server;
    for (int i = 0; i < kPosts; ++i)
        server.script.append({ok(QByteArray::number(i))});
    const auto alive = [this] { return sender->findChildren<QNetworkReply*>().size(); };
    QList<int> aliveInCallbacks;
    QList<QByteArray> answers;
    std::function<void()> postNext = [&] {
        std::unique_ptr<KivoHttpRequest> request =
            std::make_unique<KivoHttpPostRequest>(server.url("/chain"));
        ASSERT_TRUE(sender->sendRequest(request, [&](const QByteArray& data) {
            aliveInCallbacks.append(alive());
            answers.append(data);
            if (answers.size() < kPosts)
                postNext();
        }));
    };
    postNext();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == kPosts; }));
    EXPECT_EQ(answers.first(), "0");
    EXPECT_EQ(answers.last(), QByteArray::number(kPosts - 1));
    EXPECT_LE(*std::max_element(aliveInCallbacks.begin(), aliveInCallbacks.end()), 2);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return alive() == 0; }));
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

// A TCP connection to the broadcast address fails in connect() itself, so
// the transfer ends while the reply is made: that end is told after post() returns, once, to the reply's and
// the manager's receivers, and not at all after an abort came first.
TEST_F(HttpExchangeTest, AnEndMetWhileTheReplyIsMadeIsToldOnceAfterward) {
    const QUrl url(QStringLiteral("http://255.255.255.255:1/x"));
    KivoHttpAccessManager manager;
    for (const bool abortFirst : {false, true}) {
        SCOPED_TRACE(abortFirst ? "aborted first" : "told");
        QSignalSpy managerFinished(&manager, &QNetworkAccessManager::finished);
        std::unique_ptr<QNetworkReply> reply(manager.post(QNetworkRequest(url), QByteArray("x")));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_FALSE(reply->isFinished());
        if (abortFirst)
            reply->abort();
        // Started after any telling of the end: once it fires, all was told.
        bool settled = false;
        QTimer::singleShot(1, [&] { settled = true; });
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return settled && finished.count() > 0; }));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(managerFinished.count(), 1);
        EXPECT_EQ(reply->error(), abortFirst ? QNetworkReply::OperationCanceledError
                                             : QNetworkReply::ConnectionRefusedError);
    }
}

// Requests pending together keep the time-out each was sent with: a shorter
// one set later ends first, and the next one after it.
TEST_F(HttpExchangeTest, EachPendingRequestIsAbortedAtItsOwnTimeOut) {
    QTcpServer stall;
    ASSERT_TRUE(stall.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(stall.serverPort());
    QList<QByteArray> answers;
    for (const auto& [abortMs, name] : {std::pair<int, QByteArray>{60000, "long"},
                                        {300, "short"},
                                        {900, "middle"}}) {
        sender->setAbortTimeout(abortMs);
        std::unique_ptr<KivoHttpRequest> request = std::make_unique<KivoHttpPostRequest>(url);
        ASSERT_TRUE(sender->sendRequest(
            request, [&answers, name = name](const QByteArray& data) { answers << name + ": " + data; }));
    }
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QList<QByteArray>{"short: ERROR: Operation canceled",
                                          "middle: ERROR: Operation canceled"}));
    // The long one still waits; a closed server ends it.
    stall.close();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 3; }));
    EXPECT_TRUE(answers.last().startsWith("long: ERROR: ")) << answers.last().constData();
}

TEST_F(HttpExchangeTest, EachStatusGivesTheReplyQtsOwnError) {
    struct Case {
        int status;
        QNetworkReply::NetworkError error;
    };
    const Case cases[] = {
        {200, QNetworkReply::NoError},
        {201, QNetworkReply::NoError},
        {302, QNetworkReply::NoError},
        {400, QNetworkReply::ProtocolInvalidOperationError},
        {401, QNetworkReply::AuthenticationRequiredError},
        {402, QNetworkReply::UnknownContentError},
        {403, QNetworkReply::ContentAccessDenied},
        {404, QNetworkReply::ContentNotFoundError},
        {405, QNetworkReply::ContentOperationNotPermittedError},
        {407, QNetworkReply::ProxyAuthenticationRequiredError},
        {409, QNetworkReply::ContentConflictError},
        {410, QNetworkReply::ContentGoneError},
        {418, QNetworkReply::ProtocolInvalidOperationError},
        {419, QNetworkReply::UnknownContentError},
        {499, QNetworkReply::UnknownContentError},
        {500, QNetworkReply::InternalServerError},
        {501, QNetworkReply::OperationNotImplementedError},
        {502, QNetworkReply::UnknownServerError},
        {503, QNetworkReply::ServiceUnavailableError},
    };
    KivoHttpAccessManager manager;
    ScriptedServer server;
    for (const Case& c : cases)
        server.script.append({"HTTP/1.1 " + QByteArray::number(c.status) +
                              " Said\r\nContent-Length: 2\r\nX-Kind: k\r\n\r\nok"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        QNetworkRequest request(QUrl(server.url("/s")));
        std::unique_ptr<QNetworkReply> reply(manager.put(request, QByteArray("x")));
        QSignalSpy errors(reply.get(), &QNetworkReply::errorOccurred);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return reply->isFinished(); }));
        // Only an error status is told as an error, once.
        EXPECT_EQ(errors.count(), c.error == QNetworkReply::NoError ? 0 : 1);
        EXPECT_EQ(reply->operation(), QNetworkAccessManager::PutOperation);
        EXPECT_EQ(reply->error(), c.error);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), "Said");
        EXPECT_EQ(reply->rawHeader("x-kind"), "k");
        EXPECT_EQ(reply->header(QNetworkRequest::ContentLengthHeader).toInt(), 2);
        EXPECT_EQ(reply->readAll(), "ok");
    }
}

// The final answer's status line and fields, as Qt's own replies give them:
// repeated fields joined (cookies one a line), blanks around names and
// values dropped, an interim answer's fields forgotten.
TEST_F(HttpExchangeTest, TheAnswersHeadReachesTheReplyAsQtGivesIt) {
    struct Case {
        const char* name;
        QByteArray head;
        int status;
        QString reason;
        QList<QPair<QByteArray, QByteArray>> fields;
    };
    const QByteArray cookies = "Set-Cookie: a=1\r\nset-cookie: b=2; Expires=Wed, 09 Jun 2027 10:18:14 GMT\r\n";
    const Case cases[] = {
        {"repeated", "HTTP/1.1 200 OK\r\nX-A: 1\r\nx-a: 2\r\nX-B:\r\nX-B: 3\r\n", 200, "OK",
         {{"X-A", "1, 2"}, {"X-B", "3"}, {"X-None", ""}}},
        {"cookies", "HTTP/1.1 200 OK\r\n" + cookies, 200, "OK",
         {{"Set-Cookie", "a=1\nb=2; Expires=Wed, 09 Jun 2027 10:18:14 GMT"}}},
        {"blanks", "HTTP/1.1 201 Made It Here\r\nX-Pad: \t v w \t\r\nX-Tight:tight\r\n", 201,
         "Made It Here", {{"x-pad", "v w"}, {"X-Tight", "tight"}}},
        {"no reason", "HTTP/1.1 202\r\nX-A: a\r\n", 202, "", {{"X-A", "a"}}},
        {"interim", "HTTP/1.1 100 Continue\r\nX-Early: e\r\n\r\nHTTP/1.1 203 Late\r\nX-Late: l\r\n",
         203, "Late", {{"X-Early", ""}, {"X-Late", "l"}}},
    };
    KivoHttpAccessManager manager;
    ScriptedServer server;
    for (const Case& c : cases)
        server.script.append({c.head + "Content-Length: 2\r\n\r\nok"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(server.url("/h")))));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), c.reason);
        for (const auto& field : c.fields)
            EXPECT_EQ(reply->rawHeader(field.first), field.second) << field.first.constData();
        EXPECT_EQ(reply->readAll(), "ok");
    }
    // Both cookies, each whole, as the cookie jar reads them.
    server.script.append({"HTTP/1.1 200 OK\r\n" + cookies + "Content-Length: 0\r\n\r\n"});
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(server.url("/c")))));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return reply->isFinished(); }));
    const auto parsed =
        reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0].name(), "a");
    EXPECT_EQ(parsed[1].name(), "b");
    EXPECT_EQ(parsed[1].value(), "2");
    EXPECT_EQ(parsed[1].expirationDate(), QDateTime(QDate(2027, 6, 9), QTime(10, 18, 14), Qt::UTC));
}

// Each operation leaves with its own method, and a body only where it has
// one: the request line and length as the server reads them.
TEST_F(HttpExchangeTest, EachOperationLeavesWithItsMethodAndBody) {
    KivoHttpAccessManager manager;
    ScriptedServer server;
    const QNetworkRequest request(QUrl(server.url("/p")));
    const std::function<QNetworkReply*()> sends[] = {
        [&] { return manager.get(request); },
        [&] { return manager.deleteResource(request); },
        [&] { return manager.head(request); },
        [&] { return manager.put(request, QByteArray("abc")); },
        [&] { return manager.put(request, QByteArray()); },
        [&] { return manager.post(request, QByteArray("{}")); },
        [&] { return manager.sendCustomRequest(request, "PATCH", QByteArray("z")); },
    };
    const QList<QByteArray> expected = {
        "GET /p HTTP/1.1", "DELETE /p HTTP/1.1", "HEAD /p HTTP/1.1",
        "PUT /p HTTP/1.1|3|abc", "PUT /p HTTP/1.1|0|", "POST /p HTTP/1.1|2|{}",
        "PATCH /p HTTP/1.1|1|z",
    };
    for (const auto& send : sends) {
        server.script.append({ok("")});
        std::unique_ptr<QNetworkReply> reply(send());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return reply->isFinished(); }));
    }
    QList<QByteArray> seen;
    for (const QByteArray& whole : server.requests) {
        const int headEnd = whole.indexOf("\r\n\r\n");
        QByteArray line = whole.left(whole.indexOf("\r\n"));
        for (const QByteArray& field : whole.left(headEnd).split('\n')) {
            if (field.toLower().startsWith("content-length:"))
                line += "|" + field.mid(15).trimmed() + "|" + whole.mid(headEnd + 4);
        }
        seen.append(line);
    }
    EXPECT_EQ(seen, expected);
}

// A connection that ends, closed by the server while kept idle or by
// libcurl after an answer that says so, leaves nothing for the event loop
// to wake for (nor a notifier on a closed descriptor, which Qt would name);
// the next request goes out on a new connection.
TEST_F(HttpExchangeTest, AnEndedConnectionLeavesTheLoopAsleep) {
    struct Case {
        const char* name;
        const char* behaviour;
        int idleCloses;  // the server's, once the connection has ended
    };
    const Case cases[] = {
        {"closed by the server while idle", R"({"body": "1", "close_idle_ms": 50})", 1},
        {"closed after the answer", R"({"body": "1", "headers": {"Connection": "close"}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kivo_testing::CapturedQtMessages messages;
        kivo::testing::FakeService fake{"http_fake", {}};
        ASSERT_TRUE(fake.running()) << fake.error();
        fake.Call(std::string(R"({"cmd": "route", "path": "/idle", "behaviour": )") +
                  c.behaviour + "}");
        const QString url = QStringLiteral("http://127.0.0.1:%1/idle").arg(fake.port());
        KivoHttpAccessManager manager;
        const auto get = [&] {
            std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
            EXPECT_TRUE(kivo_testing::waitUntil([&] { return reply->isFinished(); }));
            return reply->readAll();
        };
        ASSERT_EQ(get(), "1");
        const auto connections = [&] {
            return QJsonDocument::fromJson(QByteArray::fromStdString(
                                               fake.Call(R"({"cmd": "connections"})")))
                .object();
        };
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return connections()["idle_closes"].toInt() == c.idleCloses; }));

        // The loop wakes for the timer that ends the watch, and not in between.
        int wakeUps = 0;
        QEventLoop idle;
        const QMetaObject::Connection counting =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
        QTimer::singleShot(300, &idle, &QEventLoop::quit);
        idle.exec();
        QObject::disconnect(counting);
        EXPECT_LT(wakeUps, 10);

        EXPECT_EQ(get(), "1");
        EXPECT_EQ(connections()["connections"].toInt(), 2);
        EXPECT_EQ(messages.count("QSocketNotifier"), 0);
    }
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
    EXPECT_TRUE(connectionsSendWithoutDelay(quint16(trusted.port())));

    const QByteArray refused = post(url(stranger));
    EXPECT_TRUE(refused.startsWith("ERROR: ")) << refused.constData();
    EXPECT_TRUE(call(stranger, R"({"cmd": "requests"})")["requests"].toArray().isEmpty());
}

}  // namespace
