// Finding who holds a loopback connection: the kernel's TCP tables and the
// descriptor folders, on fixture trees and on real sockets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "managers/in_room/logic/record/local/recorder_peer_check.h"
#include "testing/qt_wait.h"

namespace check = recorder_peer_check;

namespace {

const char kHeader[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n";

// The peer 127.0.0.1:50000 (C350) of the server 127.0.0.1:8080 (1F90).
const check::Endpoint kPeer{QHostAddress(QStringLiteral("127.0.0.1")), 50000};
const check::Endpoint kServer{QHostAddress(QStringLiteral("127.0.0.1")), 8080};

class PeerCheckFixture : public ::testing::Test {
  protected:
    void write(const QString& name, const QByteArray& lines) {
        QDir(dir.path()).mkpath(QStringLiteral("net"));
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kHeader) + lines);
    }
    void linkSocket(int pid, const QString& target) {
        const QString fds = dir.filePath(QStringLiteral("%1/fd").arg(pid));
        QDir().mkpath(fds);
        ASSERT_EQ(::symlink(target.toUtf8().constData(),
                            (fds + QStringLiteral("/7")).toUtf8().constData()),
                  0);
    }
    QTemporaryDir dir;
};

TEST_F(PeerCheckFixture, TableLinesFindTheInodeOnlyWhenEveryFieldFits) {
    struct Case {
        const char* name;
        const char* file;
        const char* line;
        quint64 inode;
    };
    const Case cases[] = {
        {"ipv4", "net/tcp",
         "   0: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        "
         "0 4242 1 0\n",
         4242},
        {"ipv4-mapped", "net/tcp6",
         "   0: 0000000000000000FFFF00000100007F:C350 0000000000000000FFFF00000100007F:1F90 01 "
         "00000000:00000000 00:00000000 00000000  1000        0 4343 1 0\n",
         4343},
        {"listening", "net/tcp",
         "   0: 0100007F:C350 0100007F:1F90 0A 00000000:00000000 00:00000000 00000000  1000        "
         "0 4444 1 0\n",
         0},
        {"other uid", "net/tcp",
         "   0: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001        "
         "0 4545 1 0\n",
         0},
        {"ends swapped", "net/tcp",
         "   0: 0100007F:1F90 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        "
         "0 4646 1 0\n",
         0},
        {"malformed", "net/tcp", "   0: 0100007F:C350 0100007F:1F90 01 garbage\n\n  x\n", 0},
        {"no inode column", "net/tcp",
         "   0: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        "
         "0\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        write(QLatin1String(c.file), c.line);
        EXPECT_EQ(check::findSocketInode(dir.path(), kPeer, kServer, 1000), c.inode);
    }
}

TEST_F(PeerCheckFixture, OnlyTheProcessHoldingTheSocketIsTheOwner) {
    write(QStringLiteral("net/tcp"),
          "   0: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000       "
          " 0 4242 1 0\n");
    linkSocket(10, QStringLiteral("socket:[4242]"));
    linkSocket(11, QStringLiteral("socket:[42420]"));
    linkSocket(12, QStringLiteral("/tmp/socket:[4242]"));
    EXPECT_TRUE(check::peerBelongsTo(dir.path(), kServer, kPeer, 10, 1000));
    EXPECT_FALSE(check::peerBelongsTo(dir.path(), kServer, kPeer, 11, 1000));
    EXPECT_FALSE(check::peerBelongsTo(dir.path(), kServer, kPeer, 12, 1000));
    EXPECT_FALSE(check::peerBelongsTo(dir.path(), kServer, kPeer, 13, 1000));
    EXPECT_FALSE(check::peerBelongsTo(dir.path(), kServer, kPeer, 10, 1001));
    // No socket found is no owner, whatever a descriptor's text says.
    linkSocket(14, QStringLiteral("socket:[0]"));
    const check::Endpoint unknown{kPeer.address, 50001};
    EXPECT_FALSE(check::peerBelongsTo(dir.path(), kServer, unknown, 14, 1000));
}

TEST(PeerCheckTest, RealSocketsBelongToThisProcessAndNotToAChild) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listener.hasPendingConnections(); }));
    QTcpSocket* accepted = listener.nextPendingConnection();
    const check::Endpoint server{accepted->localAddress(), accepted->localPort()};
    const check::Endpoint peer{accepted->peerAddress(), accepted->peerPort()};

    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("5")});
    ASSERT_TRUE(child.waitForStarted(5000));
    EXPECT_TRUE(
        check::peerBelongsTo(QStringLiteral("/proc"), server, peer, ::getpid(), ::getuid()));
    EXPECT_FALSE(
        check::peerBelongsTo(QStringLiteral("/proc"), server, peer, child.processId(), ::getuid()));
    child.kill();
    child.waitForFinished(5000);
}

}  // namespace
