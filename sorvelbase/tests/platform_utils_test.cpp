/*
 * Exercises the sorvel helpers that answer questions about the machine: the application-data
 * folder, the storage volumes, a hardware address, the system version and the host name. The
 * folder tests share a fixture that turns XDG_DATA_HOME to a temporary directory and puts the
 * process-wide state back afterwards. The volume and address rules are checked on hand-built
 * records, because the real ones differ from machine to machine. Calls that do read the real
 * machine are checked only for the shape of their answer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QVariant>

#include "common/utils/platform_utils.h"

namespace {

// Points the application-data location into a private folder for one test.
class AppDataPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // The environment and the application name belong to the whole process, so both are kept
        // before a test changes them.
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        m_savedName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override {
        // A variable that was unset comes back set but empty, which the XDG rules treat alike.
        qputenv("XDG_DATA_HOME", m_savedDataHome);
        QCoreApplication::setApplicationName(m_savedName);
        // Setting an invalid QVariant removes a dynamic property. Left in place, it would decide
        // the folder for every later test in the process.
        qApp->setProperty("UserAppDataPathPropertyName", QVariant());
    }

    QTemporaryDir m_home;
    QByteArray m_savedDataHome;
    QString m_savedName;
};

TEST_F(AppDataPathTest, ParentOfAppDataLocationWithAppNameIsCreated) {
    QCoreApplication::setApplicationName(QStringLiteral("DataPathProbe"));
    const QString expected = QDir(m_home.path()).absoluteFilePath(QStringLiteral("DataPathProbe"));
    // The folder must be missing here, or its presence after the call would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(expected));
    const QString path = sorvel::GetAppDataPath();
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_FALSE(path.endsWith(QLatin1Char('/')));
}

// A fresh home has no data folder yet: the first answer, which the settings
// path is made of, must be the one every later call gives.
TEST_F(AppDataPathTest, AFreshHomeGetsTheSameFolderFromTheFirstCallOn) {
    QCoreApplication::setApplicationName(QStringLiteral("DataPathProbe"));
    // Two levels are missing, so the data home's own parent does not exist either.
    const QString dataHome = m_home.path() + QStringLiteral("/not/yet");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString first = sorvel::GetAppDataPath();
    EXPECT_EQ(first, dataHome + QStringLiteral("/DataPathProbe"));
    EXPECT_EQ(sorvel::GetAppDataPath(), first);
}

TEST_F(AppDataPathTest, PropertyIsReturnedUncheckedAndUncreated) {
    const QString missing = m_home.path() + QStringLiteral("/does/not/exist");
    qApp->setProperty("UserAppDataPathPropertyName", missing);
    EXPECT_EQ(sorvel::GetAppDataPath(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(StorageInfoTest, OnlyValidReadyWritableVolumesAreListed) {
    sorvel::StorageVolumeInfo good;
    good.rootPath = QStringLiteral("/data");
    good.name = QStringLiteral("data");
    good.displayName = QStringLiteral("Data");
    good.fileSystemType = QStringLiteral("ext4");
    good.bytesTotal = 1500000;  // one and a half million bytes: 1MB
    // Just short of a megabyte gives 0MB, since sizes are cut down to whole megabytes and not
    // rounded.
    good.bytesAvailable = 999999;
    good.valid = good.ready = true;

    // Each rejected volume is a copy of the good one with a single flag turned, so that flag alone
    // must keep it out.
    sorvel::StorageVolumeInfo readOnly = good;
    readOnly.rootPath = QStringLiteral("/ro");
    readOnly.readOnly = true;
    sorvel::StorageVolumeInfo notReady = good;
    notReady.rootPath = QStringLiteral("/nr");
    notReady.ready = false;
    sorvel::StorageVolumeInfo invalid = good;
    invalid.rootPath = QStringLiteral("/inv");
    invalid.valid = false;

    // The good volume stands between rejected ones: a rejected entry is skipped and does not end
    // the list.
    EXPECT_EQ(sorvel::FormatStorageInfo({readOnly, good, notReady, invalid}),
              QStringLiteral("   /data\n"
                             "       name:data\n"
                             "       displayName:Data\n"
                             "       fileSystemType:ext4\n"
                             "       size:1MB\n"
                             "       availableSize:0MB\n"));
    EXPECT_TRUE(sorvel::FormatStorageInfo({readOnly, notReady}).isEmpty());
}

TEST(StorageInfoTest, RealVolumesFormat) {
    const QString text = sorvel::GetStorageInfo();
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("   ")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("MB\n")));
    }
}

TEST(MacAddressTest, FirstUpRunningNonLoopBackInterface) {
    // The three flags are up, running and loop-back, in that order.
    sorvel::NetworkInterfaceInfo loopBack{QStringLiteral("00:00:00:00:00:00"), true, true, true};
    sorvel::NetworkInterfaceInfo down{QStringLiteral("AA:00:00:00:00:01"), false, false, false};
    sorvel::NetworkInterfaceInfo upNotRunning{QStringLiteral("AA:00:00:00:00:02"), true, false,
                                              false};
    sorvel::NetworkInterfaceInfo active{QStringLiteral("AA:00:00:00:00:03"), true, true, false};
    sorvel::NetworkInterfaceInfo second{QStringLiteral("AA:00:00:00:00:04"), true, true, false};

    EXPECT_EQ(sorvel::FirstActiveHardwareAddress({loopBack}), QString());
    EXPECT_EQ(sorvel::FirstActiveHardwareAddress({}), QString());
    // Both active and second qualify, so list order decides and the earlier one wins.
    EXPECT_EQ(sorvel::FirstActiveHardwareAddress({loopBack, down, upNotRunning, active, second}),
              active.hardwareAddress);
}

TEST(MachineInfoTest, VersionAndHostName) {
    const QString version = sorvel::GetSystemVersionInfo();
    EXPECT_TRUE(version.endsWith(QLatin1Char(' ') + QSysInfo::kernelVersion()));
    EXPECT_FALSE(sorvel::GetMachineHostName().isEmpty());
}

}  // namespace
