/*
 * Checks how peers sharing one id find each other: the first takes the lock and listens on a local
 * socket, and a later one becomes a client that sends it messages. A message travels as a
 * four-byte big-endian length followed by its bytes, and is answered with "ack". Receiving needs a
 * running event loop, so the first peer either gets a thread of its own or shares the test's
 * thread, where waitUntil() keeps events moving. isClient() decides the role, so it has to run
 * before anything connects.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "common/utils/qt_local_peer.h"
#include "common/utils/qt_locked_file.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

using QtLP_Private::QtLockedFile;

// The process id keeps test programs running side by side apart, and the counter keeps calls
// within one program apart. The third call in process 4711 with "raw" gives "raw-4711-3".
QString uniqueId(const char* base) {
    static int counter = 0;
    return QStringLiteral("%1-%2-%3").arg(base).arg(QCoreApplication::applicationPid()).arg(++counter);
}

TEST(LocalPeerTest, SocketNameCarriesPrefixChecksumAndUser) {
    const QString uid = QString::number(::getuid(), 16);
    // The checksum covers the whole id and not just the letters in the prefix, so "1234" and
    // "5678", which both have an empty prefix, can still get different names.
    auto checksum = [](const QString& id) {
        const QByteArray bytes = id.toUtf8();
        return QString::number(qChecksum(bytes.constData(), bytes.size()), 16);
    };
    QtLocalPeer named(nullptr, "ab-12_cdefgh");
    // The prefix keeps letters only and at most six of them: "ab-12_cdefgh" becomes "abcdefgh" and
    // then "abcdef". An id without letters leaves it empty, hence the double dash in the next
    // case.
    EXPECT_EQ(named.socketName(), "qtsingleapp-abcdef-" + checksum("ab-12_cdefgh") + "-" + uid);
    QtLocalPeer digits(nullptr, "1234");
    EXPECT_EQ(digits.socketName(), "qtsingleapp--" + checksum("1234") + "-" + uid);
    QtLocalPeer unnamed(nullptr);
    const QString program = QCoreApplication::applicationFilePath();
    // Without an id the program's path takes its place: the prefix comes from the file name alone,
    // the checksum from the full path.
    QString prefix = program.section('/', -1);
    prefix.remove(QRegularExpression("[^a-zA-Z]"));
    EXPECT_EQ(unnamed.socketName(),
              "qtsingleapp-" + prefix.left(6) + "-" + checksum(program) + "-" + uid);
}

TEST(LocalPeerTest, LockFileLocksAndRefusesLinksAndTruncation) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    QtLockedFile first(path);
    // Truncating happens at opening, before a lock can be held, and would wipe a file that another
    // holder is using.
    EXPECT_FALSE(first.open(QIODevice::ReadWrite | QIODevice::Truncate));
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(first.open(QIODevice::ReadWrite));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(first.lock(QtLockedFile::WriteLock, false));
    EXPECT_TRUE(first.isLocked());
    EXPECT_EQ(first.lockMode(), QtLockedFile::WriteLock);

    QtLockedFile second(path);
    ASSERT_TRUE(second.open(QIODevice::ReadWrite));
    // Both objects belong to one process, so the lock must be tied to the open file; a lock held
    // per process would let the second through. The false asks for an immediate answer, since
    // waiting here would block the thread that has to unlock.
    EXPECT_FALSE(second.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(second.isLocked());
    EXPECT_TRUE(first.unlock());
    EXPECT_TRUE(second.lock(QtLockedFile::WriteLock, false));

    // On Unix this creates a symbolic link. Opening through it must fail even though the target is
    // a file that opens normally.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link")));
    QtLockedFile linked(dir.filePath("link"));
    EXPECT_FALSE(linked.open(QIODevice::ReadWrite));
}

// The first peer lives on its own thread, so the second may block on it.
class PeerThread {
  public:
    explicit PeerThread(const QString& id) {
        thread.start();
        // The peer has no parent because moveToThread() refuses an object that has one.
        peer = new QtLocalPeer(nullptr, id);
        peer->moveToThread(&thread);
        // The receiver lives on the test's thread, so the lambda is queued to it and received is
        // touched by that thread alone.
        QObject::connect(peer, &QtLocalPeer::messageReceived, &receiver,
                         [this](const QString& message) { received << message; });
        // The listening socket has to be created on the peer's own thread. The blocking call also
        // means that client is set once the constructor returns.
        QMetaObject::invokeMethod(
            peer, [this] { client = peer->isClient(); }, Qt::BlockingQueuedConnection);
    }
    ~PeerThread() {
        // The peer is deleted on the thread it lives on, while that thread's event loop still
        // runs; quitting first would leave this call waiting forever.
        QMetaObject::invokeMethod(peer, [this] { delete peer; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    QtLocalPeer* peer = nullptr;
    QObject receiver;
    QStringList received;
    // Starts as true, so a false result shows that the peer really answered.
    bool client = true;
};

TEST(LocalPeerTest, TheSecondPeerHandsItsMessageToTheFirst) {
    const QString id = uniqueId("handover");
    PeerThread first(id);
    EXPECT_FALSE(first.client);

    QtLocalPeer second(nullptr, id);
    EXPECT_TRUE(second.isClient());
    EXPECT_TRUE(second.sendMessage("hi", 5000));
    // An empty message is still a message: it must be acknowledged and arrive as an empty text,
    // after "hi".
    EXPECT_TRUE(second.sendMessage(QString(), 5000));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.received.size() == 2; }));
    EXPECT_EQ(first.received, QStringList({"hi", ""}));
}

TEST(LocalPeerTest, TheFirstPeerSendsNothingAndListens) {
    const QString id = uniqueId("first");
    QtLocalPeer peer(nullptr, id);
    EXPECT_FALSE(peer.sendMessage("hi", 1000));
    QLocalSocket probe;
    probe.connectToServer(QtLocalPeer::peerFolder() + "/" + peer.socketName());
    EXPECT_TRUE(probe.waitForConnected(1000));
}

class RawFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The deadline of 300 ms stays well under the 2000 ms the tests allow, which leaves room
        // for a slow machine.
        peer.setReceiveDeadline(300);
        connect();
    }
    void connect() {
        ASSERT_FALSE(peer.isClient());
        QObject::connect(&peer, &QtLocalPeer::messageReceived,
                         [this](const QString& message) { received << message; });
        socket.connectToServer(QtLocalPeer::peerFolder() + "/" + peer.socketName());
        ASSERT_TRUE(socket.waitForConnected(1000));
    }
    void send(const QByteArray& bytes) {
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
    }
    // Runs the receipt and answers how long it held the thread.
    qint64 receiptMilliseconds() {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [this] { return socket.state() == QLocalSocket::UnconnectedState; }));
        return timer.elapsed();
    }

    // What the peer answered before it closed the connection.
    QByteArray answer() {
        // Stops at three bytes, the length of "ack", or once the connection is closed. A dropped
        // frame therefore gives an empty result.
        kivo_testing::waitUntil(
            [this] {
                socket.waitForReadyRead(10);
                return socket.bytesAvailable() >= 3 ||
                       socket.state() == QLocalSocket::UnconnectedState;
            });
        return socket.readAll();
    }

    QtLocalPeer peer{nullptr, uniqueId("raw")};
    QLocalSocket socket;
    QStringList received;
};

TEST_F(RawFrameTest, AHandBuiltFrameIsAcknowledged) {
    send(QByteArray::fromHex("00000002") + "ok");
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return received.size() == 1; }));
    EXPECT_EQ(received.at(0), "ok");
    EXPECT_EQ(answer(), "ack");
}

TEST_F(RawFrameTest, AnOversizedLengthIsDroppedWithoutAck) {
    // The length claims 4294967295 bytes while one follows. The peer must give up on it without
    // waiting for the rest.
    send(QByteArray::fromHex("ffffffff") + "x");
    EXPECT_LT(receiptMilliseconds(), 2000);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(answer(), "");
}

TEST_F(RawFrameTest, ASilentOrStalledSenderIsDroppedAtTheDeadline) {
    EXPECT_LT(receiptMilliseconds(), 2000);  // nothing at all was sent
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(answer(), "");

    // The first connection was dropped, so the socket is reset and connected anew for the stalled
    // case.
    socket.abort();
    socket.connectToServer(QtLocalPeer::peerFolder() + "/" + peer.socketName());
    ASSERT_TRUE(socket.waitForConnected(1000));
    // The header promises 16 bytes and only four arrive, so the peer is left waiting in the middle
    // of a message.
    send(QByteArray::fromHex("00000010") + "part");
    EXPECT_LT(receiptMilliseconds(), 2000);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(answer(), "");
}

}  // namespace
