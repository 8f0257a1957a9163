// How a local recording ends, end to end on a demo client (the scripted
// user as the host), the local services and the recorder the program
// starts: on a loaded machine, where the recorder and the client are each
// held up for seconds, the recording goes on until the user stops it, into
// one file as long as the whole recording; a recorder that ends with no stop
// from the user (ended from outside) tells the user so, in the language,
// and its file is kept.
//
// These tests stop and end processes by their IDs: never hand this file to
// the mutants tool.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/lone_host.h"
#include "fixtures/recorder_process.h"
#include "testing/media_probe.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The client's audio goes out every 10 ms: a link whose kernel buffers took
// none of it for this long is full.
constexpr int kFullForMs = 1000;
// The link gives up on a message that stopped halfway after 5 s; held up
// longer than this the client would miss its class's heartbeats.
constexpr int kLinkPatienceMs = 6500;
// Each hold-up leaves the client halfway through a message about every
// other time.
constexpr int kHoldUps = 8;
// The link's kernel buffers on a machine short of memory: a few messages.
constexpr int kSqueezedBytes = 4096;

// The port of the client's link that the recorder was started with.
quint16 linkPortOf(qint64 recorder) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(recorder));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& argument : file.readAll().split('\0')) {
        if (argument.startsWith("--port="))
            return quint16(argument.mid(7).toUInt());
    }
    return 0;
}

// One established loopback connection of the link, as the kernel lists it.
struct LinkEnd {
    quint16 localPort = 0;
    qint64 unsent = 0;  // bytes the kernel still has to deliver from this end
    qint64 unread = 0;  // bytes that arrived and wait to be read at this end
    QByteArray inode;
};

// The link's established ends: the client's (local port `port`) and the
// recorder's (remote port `port`).
void linkEnds(quint16 port, QList<LinkEnd>* client, QList<LinkEnd>* recorder) {
    QFile table("/proc/net/tcp");
    if (!table.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> rows = table.readAll().split('\n');
    for (int i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> columns = rows[i].simplified().split(' ');
        if (columns.size() < 10 || columns[3] != "01")
            continue;
        const quint16 local = quint16(columns[1].split(':').value(1).toUInt(nullptr, 16));
        const quint16 remote = quint16(columns[2].split(':').value(1).toUInt(nullptr, 16));
        const QList<QByteArray> queues = columns[4].split(':');
        const LinkEnd end{local, queues.value(0).toLongLong(nullptr, 16),
                          queues.value(1).toLongLong(nullptr, 16), columns[9]};
        if (local == port)
            *client << end;
        else if (remote == port)
            *recorder << end;
    }
}

// Gives the socket `inode` of process `pid` kernel buffers of `bytes` for
// `option` (SO_SNDBUF, SO_RCVBUF), as a machine short of memory does: the
// socket is borrowed from the process for the call. False when it could
// not be.
bool squeezeSocket(qint64 pid, const QByteArray& inode, int option, int bytes) {
    const QString wanted = QStringLiteral("socket:[%1]").arg(QString::fromLatin1(inode));
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& entry : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(entry)).section('/', -1) != wanted)
            continue;
        const int process = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (process < 0)
            return false;
        const int borrowed = int(::syscall(SYS_pidfd_getfd, process, entry.toInt(), 0));
        ::close(process);
        if (borrowed < 0)
            return false;
        const bool set = ::setsockopt(borrowed, SOL_SOCKET, option, &bytes, sizeof(bytes)) == 0;
        ::close(borrowed);
        return set;
    }
    return false;
}

// Resumes the processes it stopped, however the test ends.
class Stops {
  public:
    ~Stops() {
        for (const qint64 pid : m_stopped)
            ::kill(pid_t(pid), SIGCONT);
    }
    bool stop(qint64 pid) {
        if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
            return false;
        m_stopped << pid;
        return true;
    }
    bool resume(qint64 pid) {
        m_stopped.removeAll(pid);
        return pid > 0 && ::kill(pid_t(pid), SIGCONT) == 0;
    }

  private:
    QList<qint64> m_stopped;
};

class RecordingEnds : public ::testing::Test {
  protected:
    void start(const char* language) {
        ASSERT_NO_FATAL_FAILURE(
            m_lone.start({"1"}, language, {},
                         {"KIVO_RECORDER_LOG=" + m_logs.filePath("recorder.log").toStdString()}));
        ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
        host().process->WriteLine("record toolbar");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return host().lastValue("record_state") == "1"; },
                                            kDeadlineMs))
            << m_lone.report();
        m_recording.start();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return (m_recorder = demo_test::recorderOf(host().process->pid())) > 0; },
            kDeadlineMs));
    }
    void TearDown() override { m_lone.stop(); }

    demo_test::ScriptedUser& host() { return *m_lone.host; }
    QString recorderLog() const {
        QFile file(m_logs.filePath("recorder.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The file of the recording that ended after `seconds`, read as a
    // player reads it.
    void expectTheWholeRecordingIn(const QString& file, double seconds) {
        ASSERT_FALSE(file.isEmpty()) << m_lone.report();
        const kivo_testing::ProbedMedia media = kivo_testing::probeMedia(file);
        ASSERT_TRUE(media.read) << media.error.toStdString();
        EXPECT_EQ(media.videoCodec, "h264");
        EXPECT_NEAR(media.durationSeconds, seconds, 1.5) << recorderLog().toStdString();
        EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files).size(), 1);
    }

    QTemporaryDir m_logs;
    demo_test::LoneHost m_lone;
    QElapsedTimer m_recording;
    qint64 m_recorder = 0;
};

// Whether the link's ends in the kernel stay as they are: for `quietMs` they
// took nothing more and delivered nothing more. `sum` picks what counts.
bool steadyFor(quint16 port,
               int quietMs,
               const std::function<qint64(const LinkEnd&, const LinkEnd&)>& sum) {
    qint64 held = -1;
    QElapsedTimer since;
    return kivo_testing::waitUntil(
        [&] {
            QList<LinkEnd> client;
            QList<LinkEnd> recorder;
            linkEnds(port, &client, &recorder);
            if (client.size() != 1 || recorder.size() != 1)
                return false;
            const qint64 now = sum(client[0], recorder[0]);
            if (now != held) {
                held = now;
                since.start();
            }
            return since.elapsed() >= quietMs;
        },
        kDeadlineMs);
}

// Whether the recorder's end `localPort` of the link is still up.
bool recorderEndUp(quint16 port, quint16 localPort) {
    QList<LinkEnd> client;
    QList<LinkEnd> recorder;
    linkEnds(port, &client, &recorder);
    for (const LinkEnd& end : recorder) {
        if (end.localPort == localPort)
            return true;
    }
    return false;
}

// On a machine short of memory and busy: the link's kernel buffers are
// small, the recorder falls behind until the kernel takes no more of the
// client's audio, then the client is held up while the recorder reads on. Where the client was held
// up halfway through a message (the kernel takes a message's head and its bytes apart), the link
// gives up on it after a few seconds and the recorder takes the link again;
// where it was not, the hold is let go and tried again.
TEST_F(RecordingEnds, ARecordingHeldUpOnALoadedMachineGoesOnUntilTheUserStopsIt) {
    ASSERT_NO_FATAL_FAILURE(start("en"));
    const qint64 client = host().process->pid();
    const quint16 port = linkPortOf(m_recorder);
    ASSERT_NE(port, 0);
    const auto held = [](const LinkEnd& c, const LinkEnd& r) { return c.unsent + r.unread; };
    {
        QList<LinkEnd> clientEnds;
        QList<LinkEnd> recorderEnds;
        linkEnds(port, &clientEnds, &recorderEnds);
        ASSERT_EQ(clientEnds.size(), 1);
        ASSERT_EQ(recorderEnds.size(), 1);
        ASSERT_TRUE(squeezeSocket(client, clientEnds[0].inode, SO_SNDBUF, kSqueezedBytes));
        ASSERT_TRUE(squeezeSocket(m_recorder, recorderEnds[0].inode, SO_RCVBUF, kSqueezedBytes));
    }
    bool gaveUp = false;
    for (int attempt = 0; attempt < kHoldUps && !gaveUp; ++attempt) {
        SCOPED_TRACE(attempt);
        Stops stops;
        ASSERT_TRUE(stops.stop(m_recorder));
        ASSERT_TRUE(steadyFor(port, kFullForMs, held));
        QList<LinkEnd> clientEnds;
        QList<LinkEnd> recorderEnds;
        linkEnds(port, &clientEnds, &recorderEnds);
        ASSERT_EQ(recorderEnds.size(), 1);
        const quint16 end = recorderEnds[0].localPort;
        ASSERT_TRUE(stops.stop(client));
        ASSERT_TRUE(stops.resume(m_recorder));
        // Everything the kernel held is read.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                QList<LinkEnd> c;
                QList<LinkEnd> r;
                linkEnds(port, &c, &r);
                return !recorderEndUp(port, end) ||
                       (c.size() == 1 && r.size() == 1 && held(c[0], r[0]) == 0);
            },
            kDeadlineMs));
        // The link's own patience with a message that stopped halfway.
        gaveUp =
            kivo_testing::waitUntil([&] { return !recorderEndUp(port, end); }, kLinkPatienceMs);
        ASSERT_TRUE(stops.resume(client));
    }
    ASSERT_TRUE(gaveUp) << "the client was never held up halfway through a message";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return recorderLog().contains("link taken again"); },
                                        kDeadlineMs))
        << recorderLog().toStdString() << "\n"
        << m_lone.report();
    EXPECT_EQ(host().lastValue("record_state"), "1") << m_lone.report();

    host().process->WriteLine("stop_record toolbar");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("record_question").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    const double seconds = m_recording.elapsed() / 1000.0;
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host().value("record_file").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(host().values("record_state"), (QStringList{"1", "0"})) << m_lone.report();
    EXPECT_TRUE(host().values("record_tip").filter("record_ended_by_itself").isEmpty())
        << m_lone.report();
    EXPECT_NO_FATAL_FAILURE(expectTheWholeRecordingIn(host().value("record_file"), seconds));
}

class RecordingEndsByItself : public RecordingEnds,
                              public ::testing::WithParamInterface<const char*> {};

// Ended from outside (another program's clean-up, the system's shutdown):
// the recorder completes its file and exits normally, with no stop from the
// user.
TEST_P(RecordingEndsByItself, TheUserIsToldAndTheFileIsKept) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam()));
    // The length of the recording is the point here.
    kivo_testing::spinFor(2000);
    const double seconds = m_recording.elapsed() / 1000.0;
    ASSERT_EQ(::kill(pid_t(m_recorder), SIGTERM), 0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return host().lastValue("record_state") == "0" &&
                   !host().value("record_file").isEmpty();
        },
        kDeadlineMs))
        << m_lone.report();
    QString told;
    for (const QString& tip : host().values("record_tip")) {
        if (tip.startsWith("record_ended_by_itself_saved_to_p "))
            told = tip.section(' ', 1).remove(QChar(0x200B));  // the marks where lines may break
    }
    // Where the file is, too.
    const QString file = host().value("record_file");
    EXPECT_TRUE(told.contains(file)) << m_lone.report();
    EXPECT_TRUE(demo_test::inLanguage(QString(told).remove(file), GetParam())) << m_lone.report();
    EXPECT_TRUE(host()
                    .values("record_tip")
                    .filter(QRegularExpression("^(end_record|record_ended_saved_to_p) "))
                    .isEmpty())
        << m_lone.report();
    // The button offers to record again, and the folder of the kept file opens.
    EXPECT_EQ(host().lastValue("record_button"), host().value("record_button"));
    EXPECT_EQ(host().value("record_opened"), QFileInfo(host().value("record_file")).absolutePath());
    EXPECT_NO_FATAL_FAILURE(expectTheWholeRecordingIn(host().value("record_file"), seconds));
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordingEndsByItself, ::testing::Values("zh_CN", "en"));

}  // namespace
