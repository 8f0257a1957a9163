#include <gtest/gtest.h>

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
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        QCoreApplication::setApplicationName(QStringLiteral("LaunchUrlTestApp"));
        entry.installEventFilterToApp();
    }

    void openFile(const QString& url) {
        QFileOpenEvent event{QUrl(url)};
        QCoreApplication::sendEvent(qApp, &event);
    }

    QTemporaryDir settingsDir;
    EntryNeighboursRecorder neighbours;
    KivoSorvelEntry entry{&neighbours};
    LogCapture log;
};

TEST_F(LaunchUrlTest, FileOpenBeforeGatewayWaitsAndTheLatestUrlIsDeliveredAfterIt) {
    openFile("kivo://join?room=1");
    openFile("kivo://join?room=2");
    EXPECT_TRUE(entry.hasProtocol());
    EXPECT_EQ(log.count(LogChannel::kNotice, "corvane is not finished yet, wait for finish..."), 2);
    // Both URLs, with their query values masked.
    EXPECT_EQ(log.count(LogChannel::kNotice, "file :, url:kivo://join?room=***"), 2);
    EXPECT_EQ(entry.pendingItems().count(0), 1u);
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
    EXPECT_GT(closed, shown);
    EXPECT_TRUE(neighbours.calls.contains("raisePrimaryRoomWindow"));
}

TEST_F(LaunchUrlTest, EmptyFileOpenUrlIsIgnored) {
    openFile(QString());
    EXPECT_FALSE(entry.hasProtocol());
    EXPECT_TRUE(neighbours.parsed.isEmpty());
    EXPECT_EQ(log.countAnywhere("file :"), 0);
}

TEST_F(LaunchUrlTest, ReadinessKeysHoldTheUrlUntilEveryFlagIsSet) {
    entry.onGatewayInitFinished(true);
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
    EXPECT_EQ(neighbours.parsed.size(), 3);
}

TEST_F(LaunchUrlTest, SecondInstanceHandsItsUrlOverThroughTheStoredPort) {
    entry.onGatewayInitFinished(true);
    entry.enableProtocolSocket(true, true);
    const quint16 port = entry.protocolSocketPort();
    ASSERT_NE(port, 0);
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "LaunchUrlTestApp",
                       "LaunchUrlTestApp");
    EXPECT_EQ(settings.value("url_protocol_port").toUInt(), port);
    EXPECT_EQ(log.count(LogChannel::kNotice,
                        "socket bind: true, socket port is: " + std::to_string(port)),
              1);

    EntryNeighboursRecorder senderNeighbours;
    KivoSorvelEntry sender(&senderNeighbours);
    sender.setDefaultProtocolPort(1);  // never used: a port is stored
    sender.enableProtocolSocket(true, false);
    sender.setPendingProtocol(QString::fromUtf8("kivo://join?name=\xc3\xa9t\xc3\xa9"));
    EXPECT_TRUE(sender.sendProtocol());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !neighbours.parsed.isEmpty(); }));
    EXPECT_EQ(neighbours.parsed.last(),
              QUrl(QString::fromUtf8("kivo://join?name=\xc3\xa9t\xc3\xa9")));
    EXPECT_FALSE(entry.hasProtocol());
    sender.enableProtocolSocket(false, false);
}

TEST_F(LaunchUrlTest, OnlyTheLastOfSeveralDatagramsCountsAndEmptyOnesAreIgnored) {
    entry.onGatewayInitFinished(true);
    entry.enableProtocolSocket(true, true);
    const quint16 port = entry.protocolSocketPort();
    QUdpSocket peer;
    const QHostAddress loopback(QHostAddress::LocalHost);
    peer.writeDatagram(QByteArray(), loopback, port);
    kivo_testing::spinFor(100);
    EXPECT_TRUE(neighbours.parsed.isEmpty());

    // Written before the listener gets a turn, so they are read in one go.
    peer.writeDatagram("kivo://first", loopback, port);
    peer.writeDatagram("kivo://second", loopback, port);
    peer.writeDatagram("kivo://third", loopback, port);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !neighbours.parsed.isEmpty(); }));
    kivo_testing::spinFor(100);
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://third"));
    EXPECT_FALSE(neighbours.parsed.contains(QUrl("kivo://first")));

    // An over-long datagram is dropped with a line, never delivered.
    peer.writeDatagram(QByteArray(KivoSorvelEntry::kMaxProtocolBytes + 1, 'x'), loopback, port);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kError, "drop datagram") == 1; }));
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://third"));

    entry.enableProtocolSocket(false, true);
    peer.writeDatagram("kivo://after", loopback, port);
    kivo_testing::spinFor(100);
    EXPECT_EQ(neighbours.parsed.last(), QUrl("kivo://third"));
}

TEST_F(LaunchUrlTest, SenderWithoutStoredPortUsesTheDefaultPort) {
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress(QHostAddress::LocalHost), 0));
    KivoSorvelEntry sender(&neighbours);
    sender.setDefaultProtocolPort(listener.localPort());
    sender.enableProtocolSocket(true, false);
    sender.setPendingProtocol("kivo://default-port");
    sender.sendProtocol();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listener.hasPendingDatagrams(); }));
    QByteArray data(256, 0);
    data.resize(static_cast<int>(listener.readDatagram(data.data(), data.size())));
    EXPECT_EQ(data, QByteArray("kivo://default-port"));
    EXPECT_EQ(KivoSorvelEntry::kDefaultProtocolPort, 62754);
}

}  // namespace
