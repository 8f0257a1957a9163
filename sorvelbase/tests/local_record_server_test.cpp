// The recorder link on loopback: the messages it sends, the peer check that
// lets only the recorder's own process in, the held connection, the newest
// verified connection winning, and the fake recorder as the real peer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtEndian>

#include "managers/in_room/logic/record/local/recorder_messages.h"
#include "managers/in_room/logic/record/local/t_local_record_server.h"
#include "support/fake_recorder.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TLocalRecordServer;
using sorvel_test::FakeRecorder;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// An in-test client: what it receives and how it was closed.
struct TestClient {
    explicit TestClient(quint16 port) {
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& message) { messages << message; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            closeCode = socket.closeCode();
            closed = true;
        });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    }
    bool waitConnected() {
        return kivo_testing::waitUntil(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool waitClosed() {
        return kivo_testing::waitUntil([this] { return closed; });
    }
    QWebSocket socket;
    QList<QByteArray> messages;
    bool closed = false;
    int closeCode = 0;
};

class LocalRecordServerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.init()); }
    // What the manager would send for one block of `length` sample bytes.
    static std::string frameOf(int length, quint32 sequence = 1) {
        const std::string samples(length, '\x5a');
        return recorder_messages::audioFrame(sequence, KIVO::STRATA::KivoAudioFrameParam{44100, 1},
                                             reinterpret_cast<const unsigned char*>(samples.data()),
                                             quint32(length));
    }
    static quint32 wordAt(const QByteArray& bytes, int offset) {
        return qFromLittleEndian<quint32>(bytes.constData() + offset);
    }
    // The messages the link handed on, in order.
    QList<QByteArray> received(const QSignalSpy& spy) const {
        QList<QByteArray> messages;
        for (const QList<QVariant>& call : spy)
            messages << call[0].toByteArray();
        return messages;
    }

    TLocalRecordServer server;
};

TEST_F(LocalRecordServerTest, AudioFramesAndTheStopReachTheVerifiedClientBeforeTheClose) {
    server.setRecorderPid(::getpid());
    TestClient client(server.serverPort());
    ASSERT_TRUE(client.waitConnected());
    kivo_testing::spinFor(50);  // the server side takes the connection

    const std::string frame = frameOf(3840);
    server.sendData(frame, quint32(frame.size()));
    // A length beyond the bytes given sends the bytes given only.
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    server.sendData(stop, 4096);
    server.uninit();
    ASSERT_TRUE(client.waitClosed());
    ASSERT_EQ(client.messages.size(), 2);
    const QByteArray& audio = client.messages[0];
    ASSERT_EQ(audio.size(), 3864);
    EXPECT_EQ(wordAt(audio, 0), 1u);
    EXPECT_EQ(wordAt(audio, 4), 1u);
    EXPECT_EQ(wordAt(audio, 8), 1u);
    EXPECT_EQ(wordAt(audio, 12), 44100u);
    EXPECT_EQ(wordAt(audio, 16), 1u);
    EXPECT_EQ(wordAt(audio, 20), 3840u);
    EXPECT_EQ(audio.at(24), '\x5a');
    EXPECT_EQ(client.messages[1], QByteArray(12, '\0'));
    EXPECT_EQ(client.closeCode, 1000);
    EXPECT_EQ(server.serverPort(), 0);
}

// Audio comes a hundred times a second: a lapse of the link is told once.
TEST_F(LocalRecordServerTest, WithoutClientDataIsDroppedAndToldOnce) {
    LogCapture log;
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    const std::string frame = frameOf(3840);
    server.sendData(stop, quint32(stop.size()));
    for (int i = 0; i < 5; ++i)
        server.sendData(frame, quint32(frame.size()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "connection is unvalid"), 1);
    EXPECT_TRUE(server.serverName().isEmpty());

    // A message that went through ends the lapse; the next lapse is told again.
    server.setRecorderPid(::getpid());
    {
        TestClient client(server.serverPort());
        ASSERT_TRUE(client.waitConnected());
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            server.sendData(stop, quint32(stop.size()));
            return !client.messages.isEmpty();
        }));
        client.socket.close();
        ASSERT_TRUE(client.waitClosed());
    }
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        server.sendData(frame, quint32(frame.size()));
        return log.count(LogChannel::kNotice, "connection is unvalid") +
                   log.count(LogChannel::kNotice, "connection state is not valid") ==
               2;
    }));
    for (int i = 0; i < 5; ++i)
        server.sendData(frame, quint32(frame.size()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "connection is unvalid") +
                  log.count(LogChannel::kNotice, "connection state is not valid"),
              2);
}

// A recorder that stops reading holds 16 MB of audio at most on its link,
// told once; a control message still goes, after what was kept.
TEST_F(LocalRecordServerTest, ARecorderThatStopsReadingHoldsABoundedBacklog) {
    LogCapture log;
    server.setRecorderPid(::getpid());
    QTcpSocket raw;
    raw.setReadBufferSize(4096);  // reads nothing more until told
    raw.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return raw.state() == QAbstractSocket::ConnectedState; }));
    raw.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return raw.bytesAvailable() > 0; }));
    const QByteArray answer = raw.readAll();
    ASSERT_TRUE(answer.startsWith("HTTP/1.1 101")) << answer.toStdString();
    raw.setReadBufferSize(1);

    // 40 MB of audio the recorder does not read.
    const std::string frame = frameOf(4000);
    const int frames = 10000;
    for (int i = 0; i < frames; ++i) {
        server.sendData(frame, quint32(frame.size()));
        if (i % 100 == 0)
            kivo_testing::drainEvents();
    }
    EXPECT_EQ(log.count(LogChannel::kWarn, "the recorder takes no data: audio dropped"), 1);
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    server.sendData(stop, quint32(stop.size()));

    // Reading again, the recorder gets what was kept, then the stop.
    raw.setReadBufferSize(0);
    QByteArray got;
    const QByteArray stopFrame = QByteArray("\x82\x0c", 2) + QByteArray::fromStdString(stop);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            got += raw.readAll();
            return got.endsWith(stopFrame);
        },
        60000));
    const qint64 sent = qint64(frames) * qint64(frame.size());
    EXPECT_LT(got.size(), sent / 2);
    EXPECT_GT(got.size(), 16 * 1024 * 1024);
}

// What a held connection sends is handed on only once it is accepted, in
// order; the recorder's first state message must not be lost.
TEST_F(LocalRecordServerTest, AConnectionBeforeThePidIsHeldThenAccepted) {
    QSignalSpy data(&server, &TLocalRecordServer::socketData);
    TestClient client(server.serverPort());
    ASSERT_TRUE(client.waitConnected());
    const QByteArray recording = QByteArray::fromStdString(recorder_messages::controlMessage(2, 1));
    const QByteArray idle = QByteArray::fromStdString(recorder_messages::controlMessage(2, 0));
    client.socket.sendBinaryMessage(recording);
    kivo_testing::spinFor(100);
    EXPECT_EQ(data.count(), 0);
    const std::string frame = frameOf(8);
    server.sendData(frame, quint32(frame.size()));  // not a client yet

    server.setRecorderPid(::getpid());
    client.socket.sendBinaryMessage(idle);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return data.count() == 2; }));
    EXPECT_EQ(received(data), (QList<QByteArray>{recording, idle}));
    server.sendData(frame, quint32(frame.size()));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return client.messages.size() == 1; }));
    EXPECT_EQ(client.messages[0].size(), 32);
    EXPECT_FALSE(client.closed);
}

// A held connection that proves foreign has nothing handed on.
TEST_F(LocalRecordServerTest, AHeldConnectionOfAnotherProcessIsRefusedUnread) {
    QProcess other;
    other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("5")});
    ASSERT_TRUE(other.waitForStarted(5000));
    QSignalSpy data(&server, &TLocalRecordServer::socketData);
    TestClient client(server.serverPort());
    ASSERT_TRUE(client.waitConnected());
    client.socket.sendBinaryMessage(
        QByteArray::fromStdString(recorder_messages::controlMessage(3, 5)));
    kivo_testing::spinFor(100);
    server.setRecorderPid(other.processId());
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.closeCode, 1008);
    kivo_testing::spinFor(50);
    EXPECT_EQ(data.count(), 0);
    other.kill();
    other.waitForFinished(5000);
}

TEST_F(LocalRecordServerTest, TextIsNotReadAndLongMessagesEndTheConnection) {
    server.setRecorderPid(::getpid());
    QSignalSpy data(&server, &TLocalRecordServer::socketData);
    TestClient client(server.serverPort());
    ASSERT_TRUE(client.waitConnected());
    client.socket.sendTextMessage(QStringLiteral("state"));
    kivo_testing::spinFor(100);
    EXPECT_EQ(data.count(), 0);
    EXPECT_FALSE(client.closed);
    client.socket.sendBinaryMessage(QByteArray(65, '\1'));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(data.count(), 0);
}

// Only the process the link was told about gets in; the others are closed
// with 1008 and never take the recorder's place.
TEST_F(LocalRecordServerTest, OnlyTheRecorderProcessIsAccepted) {
    FakeRecorder fakes;
    QSignalSpy data(&server, &TLocalRecordServer::socketData);
    QProcess* recorder = fakes.startCopy(server.serverPort());
    ASSERT_EQ(recorder->state(), QProcess::Running);
    server.setRecorderPid(recorder->processId());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return data.count() == 1; }));
    EXPECT_EQ(received(data)[0],
              QByteArray::fromStdString(recorder_messages::controlMessage(2, 1)));

    LogCapture log;
    TestClient intruder(server.serverPort());
    ASSERT_TRUE(intruder.waitClosed());
    EXPECT_EQ(intruder.closeCode, 1008);
    EXPECT_TRUE(intruder.messages.isEmpty());

    FakeRecorder other;  // a second copy, started here, writes its own report
    other.startCopy(server.serverPort());
    ASSERT_TRUE(other.waitForLine("closed 1 code 1008"));
    EXPECT_EQ(log.count(LogChannel::kWarn, "refused unverified recorder connection"), 2);

    for (quint32 sequence = 1; sequence <= 3; ++sequence) {
        const std::string frame = frameOf(3840, sequence);
        server.sendData(frame, quint32(frame.size()));
    }
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    server.sendData(stop, quint32(stop.size()));
    ASSERT_TRUE(fakes.waitForLine("exit 0"));
    EXPECT_TRUE(fakes.lines().contains("frames 3 first 1 last 3"));
    EXPECT_TRUE(fakes.linesStarting("header error").isEmpty());
    EXPECT_TRUE(fakes.linesStarting("closed").isEmpty());
}

TEST_F(LocalRecordServerTest, TheNewerVerifiedConnectionWins) {
    FakeRecorder fakes("twice");
    QSignalSpy data(&server, &TLocalRecordServer::socketData);
    QProcess* recorder = fakes.startCopy(server.serverPort());
    server.setRecorderPid(recorder->processId());
    ASSERT_TRUE(fakes.waitForLine("closed 1 code 1000"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return data.count() == 2; }));
    const std::string stop = recorder_messages::controlMessage(recorder_messages::kStop, 0);
    server.sendData(stop, quint32(stop.size()));
    ASSERT_TRUE(fakes.waitForLine("exit 0"));
}

}  // namespace
