/*
 * Feeds launch URLs to KivoSorvelEntry as file-open events, loopback datagrams or a directly set
 * pending URL, and checks what reaches the recorder's parsed list. A URL is held while the gateway
 * is unfinished or a readiness key is missing, and goes out at the call that clears the last
 * condition. parsed also grows when a URL is looked at but held, so hasProtocol tells held from
 * delivered. Datagrams arrive through the event loop and need a wait; file-open events are handled
 * before openFile returns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QFileOpenEvent>
#include <QHostAddress>
#include <QSettings>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "entry/kivo_sorvel_entry.h"
#include "support/entry_neighbours_recorder.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel_test::EntryNeighboursRecorder;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

class LaunchUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its own settings folder.
        ASSERT_TRUE(settingsDir.isValid());
        // QSettings reads this path when an object is constructed, so it has to be set before a
        // test opens the settings file or the entry stores its port there.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QCoreApplication::setApplicationName(QStringLiteral("LaunchUrlTestApp"));
        // openFile sends its event to the application object, so the entry sees it only through
        // this filter.
        entry.installEventFilterToApp();
    }

    // sendEvent delivers synchronously: the event can live on the stack, and callers may check the
    // result at once.
    void openFile(const QString& url) {
        QFileOpenEvent event{QUrl(url)};
        QCoreApplication::sendEvent(qApp, &event);
    }

    QTemporaryDir settingsDir;
    // Declared before entry, which is built with its address; members are destroyed in reverse
    // order, so the recorder outlives the entry.
    EntryNeighboursRecorder neighbours;
    KivoSorvelEntry entry{&neighbours};
    LogCapture log;
};

TEST_F(LaunchUrlTest, FileOpenBeforeGatewayWaitsAndTheLatestUrlIsDeliveredAfterIt) {
    openFile("kivo://join?room=1");
    openFile("kivo://join?room=2");
    EXPECT_TRUE(entry.hasProtocol());
    // One line for each of the two URLs: the second replaces the first but is announced as waiting
    // all the same.
    EXPECT_EQ(log.count(LogChannel::kNotice, "corvane is not finished yet, wait for finish..."), 2);
    EXPECT_EQ(log.count(LogChannel::kNotice, "file :, url:kivo://join?room=***"), 2);
    // Both URLs share the single item under key 0, so a second URL does not queue up behind the
    // first.
    ASSERT_EQ(entry.pendingItems().count(0), 1u);
    EXPECT_TRUE(entry.pendingItems().at(0));
    // closeSettingsView marks a delivery further down, so its absence here shows that nothing went
    // out early.
    EXPECT_FALSE(neighbours.calls.contains("closeSettingsView"));

    QWidget room;
    room.show();
    neighbours.roomWindow = &room;
    entry.onGatewayInitFinished(true);
    EXPECT_FALSE(entry.hasProtocol());
    ASSERT_FALSE(neighbours.parsed.isEmpty());
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://join?room=2"));
    // The delivery comes after the gateway-ready steps.
    const int shown = neighbours.calls.indexOf("hideSettingsView");
    const int closed = neighbours.calls.indexOf("closeSettingsView");
    EXPECT_GE(shown, 0);
    // indexOf gives -1 for a missing call. As shown is at least 0, a larger closed proves both
    // that the call was made and that it came later.
    EXPECT_GT(closed, shown);
    EXPECT_TRUE(neighbours.calls.contains("raisePrimaryRoomWindow"));
}

TEST_F(LaunchUrlTest, EmptyFileOpenUrlIsIgnored) {
    openFile(QString());
    EXPECT_FALSE(entry.hasProtocol());
    EXPECT_TRUE(neighbours.parsed.isEmpty());
    // The handler logs "file :" for a URL it takes up, so a count of 0 shows the empty one was
    // turned away before that, not merely held.
    EXPECT_EQ(log.countAnywhere("file :"), 0);
}

TEST_F(LaunchUrlTest, ReadinessKeysHoldTheUrlUntilEveryFlagIsSet) {
    entry.onGatewayInitFinished(true);
    // Delivery now needs a true flag for both keys. After key 1 alone the count is 1 of 2; key 2
    // set to false completes the count but is not ready; key 2 set to true lets the URL go.
    entry.setProtocolKeys({1, 2});
    entry.setPendingProtocol("kivo://login");
    entry.updateProtocalFlagValue(1, true);
    EXPECT_EQ(log.count(LogChannel::kNotice, "count is not equal 2 : 1"), 1);
    EXPECT_TRUE(entry.hasProtocol());
    entry.updateProtocalFlagValue(2, false);
    EXPECT_EQ(log.count(LogChannel::kNotice, "flag key(2) is not ready"), 1);
    EXPECT_TRUE(entry.hasProtocol());
    entry.updateProtocalFlagValue(2, true);
    EXPECT_FALSE(entry.hasProtocol());
    // One entry for each of the three flag updates: the two held attempts are recorded as well as
    // the delivery.
    EXPECT_EQ(neighbours.parsed.size(), 3);
}

TEST_F(LaunchUrlTest, SecondInstanceHandsItsUrlOverThroughTheStoredPort) {
    entry.onGatewayInitFinished(true);
    // The entry listens here, while the sender below passes false as the second argument and only
    // sends.
    entry.enableProtocolSocket(true, true);
    const quint16 port = entry.protocolSocketPort();
    ASSERT_NE(port, 0);
    // Opened after the port was stored, with the same organisation and application name, so it
    // reads the file the entry wrote.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "LaunchUrlTestApp",
                       "LaunchUrlTestApp");
    EXPECT_EQ(settings.value("url_protocol_port").toUInt(), port);
    EXPECT_EQ(log.count(LogChannel::kNotice,
                        "socket bind: true, socket port is: " + std::to_string(port)),
              1);

    // The sender gets its own recorder; whatever appears in neighbours.parsed must therefore have
    // come over the socket.
    EntryNeighboursRecorder senderNeighbours;
    KivoSorvelEntry sender(&senderNeighbours);
    sender.setDefaultProtocolPort(1);  // never used: a port is stored
    sender.enableProtocolSocket(true, false);
    // The bytes c3 a9 are one accented letter in UTF-8, which shows that non-ASCII text survives
    // the trip. The escape ends at the t because t is no hex digit; a letter from a to f there
    // would be read as part of it.
    sender.setPendingProtocol(QString::fromUtf8("kivo://join?name=\xc3\xa9t\xc3\xa9"));
    EXPECT_TRUE(sender.sendProtocol());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !neighbours.parsed.isEmpty(); }));
    EXPECT_EQ(neighbours.parsed.last(),
              QUrl(QString::fromUtf8("kivo://join?name=\xc3\xa9t\xc3\xa9")));
    // The gateway has finished and no keys are set, so the received URL goes straight through and
    // nothing stays pending.
    EXPECT_FALSE(entry.hasProtocol());
    sender.enableProtocolSocket(false, false);
}

TEST_F(LaunchUrlTest, OnlyTheLastOfSeveralDatagramsCountsAndEmptyOnesAreIgnored) {
    entry.onGatewayInitFinished(true);
    entry.enableProtocolSocket(true, true);
    const quint16 port = entry.protocolSocketPort();
    QUdpSocket peer;
    const QHostAddress loopback(QHostAddress::LocalHost);
    // Counted beforehand, so that the wait below reacts to the turn caused by the empty datagram
    // and not to an earlier line.
    const int turns = log.countAnywhere("protocal:");
    peer.writeDatagram(QByteArray(), loopback, port);
    // Read: the entry logs each turn's URL, the empty one too.
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return log.countAnywhere("protocal:") > turns; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    // This means something only because the log line has shown that the datagram was read.
    EXPECT_TRUE(neighbours.parsed.isEmpty());

    // Written before the listener gets a turn, so they are read in one go.
    peer.writeDatagram("kivo://first", loopback, port);
    peer.writeDatagram("kivo://second", loopback, port);
    peer.writeDatagram("kivo://third", loopback, port);
    // Once the last is in, the ones before it were read too.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return neighbours.parsed.contains(QUrl("kivo://third")); }));
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://third"));
    EXPECT_FALSE(neighbours.parsed.contains(QUrl("kivo://first")));

    // An over-long datagram is dropped with a line, never delivered; one of
    // the largest size is.
    const QByteArray longest =
        "kivo://join?x=" + QByteArray(KivoSorvelEntry::kMaxProtocolBytes - 14, 'x');
    // The literal prefix has 14 characters, so longest is exactly kMaxProtocolBytes long and this
    // datagram is one byte over.
    peer.writeDatagram(longest + 'x', loopback, port);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kError, "drop datagram") == 1; }));
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://third"));
    peer.writeDatagram(longest, loopback, port);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return neighbours.parsed.last() == QUrl(QString::fromLatin1(longest)); }));

    // A foreign URL read last does not hide the good one before it.
    neighbours.parsed.clear();
    // Both are written before the event loop runs again. Keeping just the last datagram without
    // looking at its scheme would lose the good URL here.
    peer.writeDatagram("kivo://fourth", loopback, port);
    peer.writeDatagram("file:///fifth", loopback, port);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "launch URL dropped") == 1; }));
    EXPECT_EQ(neighbours.parsed, QList<QUrl>{QUrl("kivo://fourth")});

    entry.enableProtocolSocket(false, true);
    // port still holds the number read earlier. The socket stays bound after listening is switched
    // off, which is why the datagram can still arrive.
    peer.writeDatagram("kivo://after", loopback, port);
    // It arrives and stays unread.
    auto* socket = entry.findChild<QUdpSocket*>();
    ASSERT_NE(socket, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return socket->hasPendingDatagrams(); }));
    // Gives a reader that was still connected its chance to run; the datagram being there
    // afterwards proves that none did.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(socket->hasPendingDatagrams());
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://fourth"));
}

// Both ways in (a datagram, a file-open event) take only the application's own
// scheme; a dropped URL's warning shows its scheme and nothing else of it.
TEST_F(LaunchUrlTest, OnlyUrlsOfTheOwnSchemeReachTheParser) {
    struct Case {
        const char* scheme;  // the setting; null: the default
        const char* url;
        const char* droppedScheme;  // null: delivered
    };
    // Upper case counts as the same scheme, because QUrl lowers it when parsing. kivox guards
    // against a mere prefix match, and login?token=t4 has no scheme, so its warning shows an empty
    // one.
    const Case cases[] = {
        {nullptr, "kivo://quickjoin?rn=12", nullptr},
        {nullptr, "KIVO://login?token=t1", nullptr},
        {nullptr, "file:///etc/passwd", "file"},
        {nullptr, "javascript:alert(document.cookie)", "javascript"},
        {nullptr, "http://login/?token=t2", "http"},
        {nullptr, "kivox://login?token=t3", "kivox"},
        {nullptr, "login?token=t4", ""},
        {"halla", "halla://quickjoin?rn=7", nullptr},
        {"halla", "kivo://quickjoin?rn=7", "kivo"},
    };
    entry.onGatewayInitFinished(true);
    entry.enableProtocolSocket(true, true);
    QUdpSocket peer;
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const Case& c : cases) {
        // Set again for each row, so that a row does not depend on the scheme left by the one
        // before.
        entry.setProtocolScheme(c.scheme ? c.scheme : KivoSorvelEntry::kDefaultProtocolScheme);
        const QUrl url(QString::fromLatin1(c.url));
        for (const bool byDatagram : {true, false}) {
            SCOPED_TRACE(std::string(c.url) + (byDatagram ? " by datagram" : " by file-open"));
            log.clear();
            neighbours.parsed.clear();
            const std::string warning =
                c.droppedScheme
                    ? std::string("launch URL dropped, scheme: \"") + c.droppedScheme + "\""
                    : std::string();
            if (byDatagram) {
                peer.writeDatagram(c.url, loopback, entry.protocolSocketPort());
                // A dropped URL leaves parsed empty, just as an unread one does, so those rows
                // wait for the warning instead.
                ASSERT_TRUE(kivo_testing::waitUntil([&] {
                    return c.droppedScheme ? log.count(LogChannel::kWarn, warning) == 1
                                           : !neighbours.parsed.isEmpty();
                }));
            } else {
                openFile(c.url);
            }
            if (c.droppedScheme) {
                EXPECT_TRUE(neighbours.parsed.isEmpty());
                EXPECT_EQ(log.count(LogChannel::kWarn, warning), 1);
                const std::string rest = std::string(c.url).substr(strlen(c.droppedScheme));
                EXPECT_EQ(log.countAnywhere(rest), 0);
            } else {
                ASSERT_EQ(neighbours.parsed.size(), 1);
                EXPECT_EQ(neighbours.parsed.first(), url);
                EXPECT_EQ(log.count(LogChannel::kWarn, "launch URL dropped"), 0);
            }
            EXPECT_FALSE(entry.hasProtocol());
        }
    }
}

TEST_F(LaunchUrlTest, LogLinesMaskEveryQueryValue) {
    openFile("kivo://login?token=s3cret&lang=en");
    entry.onGatewayInitFinished(true);
    ASSERT_EQ(neighbours.parsed.size(), 2);  // parked, then delivered
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://login?token=s3cret&lang=en"));
    // Masking touches the log text only; the parser has just been given the real values.
    EXPECT_GT(log.count(LogChannel::kNotice, "protocal:kivo://login?token=***&lang=***"), 0);
    EXPECT_EQ(log.countAnywhere("s3cret"), 0);
}

// No stored port, or one that is no port, sends to the default port.
TEST_F(LaunchUrlTest, SenderWithoutStoredPortUsesTheDefaultPort) {
    QUdpSocket listener;
    // Port 0 lets the system pick a free one, which the sender is then given as its default.
    ASSERT_TRUE(listener.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // In turn: no value, zero, text that is no number, and a number above 65535. Cut to 16 bits,
    // 70000 would turn into the plausible port 4464, so the range must be checked before
    // narrowing.
    for (const QVariant& stored : {QVariant(), QVariant(0), QVariant("junk"), QVariant(70000)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        {
            // The inner block ends the life of settings, which writes the change out before the
            // sender looks for a port.
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, "LaunchUrlTestApp",
                               "LaunchUrlTestApp");
            if (stored.isValid())
                settings.setValue("url_protocol_port", stored);
            else
                settings.remove("url_protocol_port");
        }
        KivoSorvelEntry sender(&neighbours);
        sender.setDefaultProtocolPort(listener.localPort());
        sender.enableProtocolSocket(true, false);
        sender.setPendingProtocol("kivo://default-port");
        sender.sendProtocol();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return listener.hasPendingDatagrams(); }));
        QByteArray data(256, 0);
        // readDatagram returns the number of bytes received, here 19, and the buffer is cut to it
        // so that the padding zeros do not spoil the comparison.
        data.resize(static_cast<int>(listener.readDatagram(data.data(), data.size())));
        EXPECT_EQ(data, QByteArray("kivo://default-port"));
    }
    // Each pass replaced the default port, so the built-in value is checked on its own.
    EXPECT_EQ(KivoSorvelEntry::kDefaultProtocolPort, 62754);
}

}  // namespace
