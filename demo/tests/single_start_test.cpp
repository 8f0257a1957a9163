// One client per profile: the lock decides which start runs, a dead
// holder's lock is taken over, and a later start reaches the running one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "app/kivo_single_start.h"
#include "testing/qt_wait.h"

namespace {

class SingleStartTest : public ::testing::Test {
  protected:
    QString profile(const QString& name) const { return m_root.filePath(name); }
    QTemporaryDir m_root;
};

TEST_F(SingleStartTest, OneHolderAProfileAtATimeAndProfilesApart) {
    KivoSingleStart first(profile("a"));
    KivoSingleStart second(profile("a"));
    KivoSingleStart other(profile("b"));
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.claim()) << "the holder keeps it";
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(other.claim());
    first.release();
    EXPECT_TRUE(second.claim());
}

// A client that crashed left its lock behind: the next start runs.
TEST_F(SingleStartTest, ALockOfADeadProcessIsTakenOver) {
    QDir().mkpath(profile("a"));
    QFile lock(QDir(profile("a")).filePath("client.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // No process runs under the largest PID Linux hands out plus one.
    lock.write("4194305\nKivoHallaDemo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    KivoSingleStart start(profile("a"));
    EXPECT_TRUE(start.claim());
}

TEST_F(SingleStartTest, ALaterStartAsksTheRunningClientToTheFront) {
    KivoSingleStart running(profile("a"));
    ASSERT_TRUE(running.claim());
    KivoSingleStart later(profile("a"));
    EXPECT_FALSE(later.askRunningToFront(300)) << "nothing listens yet";
    int asked = 0;
    running.listen([&] { ++asked; });
    // The running client answers from its event loop, the later start waits
    // on its own thread.
    std::atomic<bool> done{false};
    bool answered = false;
    std::thread ask([&] {
        KivoSingleStart caller(profile("a"));
        answered = caller.askRunningToFront(kivo_testing::kStepDeadlineMs);
        done = true;
    });
    const bool ended = kivo_testing::waitUntil([&] { return done.load(); });
    ask.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(answered);
    EXPECT_EQ(asked, 1);

    // Only this user reaches the socket, and only the request brings the
    // client forward.
    const QFileInfo socket(running.socketPath());
    ASSERT_TRUE(socket.exists()) << running.socketPath().toStdString();
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                      QFile::WriteOther),
              QFile::Permissions());
    QLocalSocket other;
    other.connectToServer(running.socketPath());
    ASSERT_TRUE(other.waitForConnected(kivo_testing::kStepDeadlineMs));
    other.write("hello\n");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return other.canReadLine(); }));
    EXPECT_EQ(other.readLine(), QByteArray("\n"));
    EXPECT_EQ(asked, 1);
}

}  // namespace
