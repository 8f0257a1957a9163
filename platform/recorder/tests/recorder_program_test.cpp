// The recorder program as the application starts it: its twelve arguments,
// the link's messages both ways, and the file it leaves, read by ffprobe.
// Without a display it records the capture stand-in's generated screen.
#include <signal.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

#include "platform/recorder/capture_recording.h"
#include "platform/recorder/link/recorder_link.h"
#include "platform/recorder/recorder_session.h"
#include "testing/media_probe.h"
#include "testing/qt_wait.h"

namespace recorder {
namespace {

using kivo_testing::waitUntil;

// The application's end of the link and the recorder it started. Its
// connections are taken as plain sockets first, so that a test can hold a
// message up halfway.
class RecorderRun {
  public:
    RecorderRun() : m_server(QStringLiteral("Server"), QWebSocketServer::NonSecureMode) {
        m_listener.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
                m_raw = socket;
                m_server.handleConnection(socket);
            }
        });
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            ++connections;
            m_client.reset(m_server.nextPendingConnection());
            QObject::connect(m_client.get(), &QWebSocket::binaryMessageReceived,
                             [this](const QByteArray& message) {
                                 recorder_link::Control control;
                                 if (recorder_link::readMessage(message, &control))
                                     received << QPair<int, int>(control.type, control.value);
                             });
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The generated screen: the same picture on every machine.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("KIVO_RECORDER_LOG"), m_folder.filePath("recorder.log"));
        m_process.setProcessEnvironment(environment);
    }
    ~RecorderRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString savePath(const QString& name = QStringLiteral("Demo_20260101120000.mp4")) const {
        return m_folder.filePath(name);
    }
    QStringList arguments(int mode, quint32 window, const QString& path) const {
        return {"--savepath=" + path,
                QStringLiteral("--mode=%1").arg(mode),
                QStringLiteral("--wndhandle=%1").arg(window),
                "--ipc=",
                "--screenid=0",
                QStringLiteral("--port=%1").arg(m_listener.serverPort()),
                "--appversion=1.0.0",
                "--deviceid=device",
                "--uploadfilename=",
                "--zippath=",
                "--tokenid=room",
                "--thredshold=0"};
    }
    void start(const QStringList& arguments) {
        m_process.start(QStringLiteral(KIVO_RECORDER_PROGRAM), arguments);
    }
    bool receivedMessage(int type, int value) {
        return waitUntil([&] { return received.contains({type, value}); });
    }
    void send(qint32 type) { m_client->sendBinaryMessage(recorder_link::controlMessage(type, 0)); }
    void sendAudio(quint32 sequence) {
        QByteArray frame =
            recorder_link::controlMessage(recorder_link::kAudioFrame, int(sequence), sequence);
        frame += recorder_link::controlMessage(48000, 1, 4) + QByteArray(4, '\0');
        m_client->sendBinaryMessage(frame);
    }
    void closeLink() { m_client->close(); }
    // The head of a 100-byte message and 10 of its bytes, and nothing more,
    // as from an application held up halfway through it.
    void holdUpAMessageHalfway() {
        QByteArray head;
        head.append(char(0x82)).append(char(100)).append(QByteArray(10, '\0'));
        m_raw->write(head);
        m_raw->flush();
    }
    // The application goes: it listens no more, and its end of the link
    // goes with it.
    void goAway() {
        m_listener.close();
        m_client->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
    // The exit code, or -1 when it did not exit normally in time.
    int exitCode() {
        if (!waitUntil([&] { return m_process.state() == QProcess::NotRunning; }))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QString log() const {
        QFile file(m_folder.filePath("recorder.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QProcess& process() { return m_process; }

    QList<QPair<int, int>> received;
    int connections = 0;

  private:
    QTemporaryDir m_folder;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_raw;
    QWebSocketServer m_server;
    std::unique_ptr<QWebSocket> m_client;
    QProcess m_process;
};

// Records about `seconds` of the screen, ended as `end` ends it.
void expectRecordingOfAbout(double seconds, const std::function<void(RecorderRun&)>& end) {
    RecorderRun run;
    // Mode 0 records the screen, whatever window the arguments name.
    run.start(run.arguments(0, 0x7ffffff0u, run.savePath()));
    ASSERT_TRUE(run.receivedMessage(recorder_link::kRecordState, 1)) << run.log().toStdString();
    for (quint32 sequence = 1; sequence <= 3; ++sequence)
        run.sendAudio(sequence);
    // The length of the recording is the point here.
    kivo_testing::spinFor(int(seconds * 1000));
    end(run);
    ASSERT_EQ(run.exitCode(), 0) << run.log().toStdString();
    const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(run.savePath());
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.videoCodec, "h264");
    EXPECT_EQ(media.width, 1280);
    EXPECT_EQ(media.height, 720);
    EXPECT_NEAR(media.durationSeconds, seconds, 0.5) << run.log().toStdString();
    EXPECT_GE(media.videoFrames, int(seconds * CaptureRecording::kFramesPerSecond / 2));
    EXPECT_TRUE(run.log().contains("3 audio frames")) << run.log().toStdString();
    EXPECT_FALSE(run.log().contains("bad audio frame")) << run.log().toStdString();
}

TEST(RecorderProgramTest, RecordsTheScreenUntilTheStopMessage) {
    expectRecordingOfAbout(3, [](RecorderRun& run) { run.send(recorder_link::kStop); });
}

TEST(RecorderProgramTest, CompletesTheFileWhenTheLinkClosesOrItIsEnded) {
    expectRecordingOfAbout(1.5, [](RecorderRun& run) { run.closeLink(); });
    expectRecordingOfAbout(
        1.5, [](RecorderRun& run) { ::kill(pid_t(run.process().processId()), SIGTERM); });
}

// A message that stops coming halfway, as from an application held up on a
// loaded machine: the link gives up on it after a few seconds, the recorder
// takes the link again at once and records on until the stop, into one file
// as long as the whole recording.
TEST(RecorderProgramTest, TakesTheLinkAgainWhenAMessageStopsHalfwayAndRecordsOn) {
    RecorderRun run;
    run.start(run.arguments(0, 0, run.savePath()));
    ASSERT_TRUE(run.receivedMessage(recorder_link::kRecordState, 1)) << run.log().toStdString();
    QElapsedTimer recording;
    recording.start();
    run.sendAudio(1);
    run.holdUpAMessageHalfway();
    ASSERT_TRUE(waitUntil([&] { return run.connections == 2; })) << run.log().toStdString();
    run.sendAudio(2);
    run.sendAudio(3);
    EXPECT_EQ(run.process().state(), QProcess::Running);
    run.send(recorder_link::kStop);
    ASSERT_EQ(run.exitCode(), 0) << run.log().toStdString();
    const double seconds = recording.elapsed() / 1000.0;
    const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(run.savePath());
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_NEAR(media.durationSeconds, seconds, 1.0) << run.log().toStdString();
    EXPECT_TRUE(run.log().contains("link taken again")) << run.log().toStdString();
    EXPECT_TRUE(run.log().contains("3 audio frames")) << run.log().toStdString();
    // Its state was told once: the application's recording never stopped.
    EXPECT_EQ(run.received.count({recorder_link::kRecordState, 1}), 1);
}

// An application that went (it listens no more) cannot be reached again:
// the recording ends with the file complete.
TEST(RecorderProgramTest, CompletesTheFileWhenTheApplicationWent) {
    expectRecordingOfAbout(1.5, [](RecorderRun& run) { run.goAway(); });
}

TEST(RecorderProgramTest, SaysWhyItCannotRecord) {
    struct Case {
        const char* what;
        int mode;
        quint32 window;
        QString file;
        int error;
    };
    for (const Case& c :
         {Case{"a window that does not exist", 1, 0x7ffffff0u, "w.mp4", kErrorNoTarget},
          Case{"a folder that does not exist", 0, 0, "no/such/folder/x.mp4", kErrorCannotWrite},
          Case{"a container nobody knows", 0, 0, "x.unknown-container", kErrorCannotWrite}}) {
        SCOPED_TRACE(c.what);
        RecorderRun run;
        run.start(run.arguments(c.mode, c.window, run.savePath(c.file)));
        ASSERT_TRUE(run.receivedMessage(recorder_link::kRecordError, c.error))
            << run.log().toStdString();
        EXPECT_FALSE(run.received.contains({recorder_link::kRecordState, 1}));
        // The application stops it after the error.
        run.send(recorder_link::kStop);
        EXPECT_EQ(run.exitCode(), 0) << run.log().toStdString();
        EXPECT_FALSE(QFile::exists(run.savePath(c.file)));
    }
}

TEST(RecorderProgramTest, RefusesOtherArgumentsAndAnUnreachableLink) {
    RecorderRun run;
    const QStringList good = run.arguments(0, 0, run.savePath());
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
    };
    QStringList noIpcValue = good;
    noIpcValue[3] = "--ipc=name";
    QStringList badPort = good;
    badPort[5] = "--port=0";
    QStringList swapped = good;
    swapped.swapItemsAt(0, 1);
    QStringList noPath = good;
    noPath[0] = "--savepath=";
    QStringList closedPort = good;
    // A port nobody listens on: the link cannot be reached.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort[5] = QStringLiteral("--port=%1").arg(probe.serverPort());
    probe.close();
    for (const Case& c :
         {Case{"eleven", good.mid(0, 11), recorder_link::kExitBadArguments},
          Case{"an ipc name", noIpcValue, recorder_link::kExitBadArguments},
          Case{"port 0", badPort, recorder_link::kExitBadArguments},
          Case{"out of order", swapped, recorder_link::kExitBadArguments},
          Case{"no save path", noPath, recorder_link::kExitBadArguments},
          Case{"nobody listening", closedPort, recorder_link::kExitLinkUnreachable}}) {
        SCOPED_TRACE(c.what);
        RecorderRun attempt;
        attempt.start(c.arguments);
        EXPECT_EQ(attempt.exitCode(), c.exitCode) << attempt.log().toStdString();
        EXPECT_FALSE(QFile::exists(run.savePath()));
    }
}

}  // namespace
}  // namespace recorder
