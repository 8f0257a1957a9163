// The grouped-settings manager over a store in a private temporary folder:
// when a write is announced, groups apart, absent keys, and the gain-control
// switch reaching the engine stand-in through the stream settings service.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "managers/global/logic/settings/t_settings_mgr.h"
#include "services/stream/t_stream_settings_service.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/strata_engine_fixture.h"

using sorvel::global::mgr::TSettingsMgr;
using sorvel::services::TStreamSettingsService;

namespace {

class SettingsMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QCoreApplication::setOrganizationName("sorvel-test");
        manager = std::make_unique<TSettingsMgr>();
    }

    QTemporaryDir folder;
    std::unique_ptr<TSettingsMgr> manager;
};

TEST_F(SettingsMgrTest, OnlyAChangeOfAStoredValueIsAnnounced) {
    QSignalSpy changed(manager.get(), &TSettingsMgr::valueChanged);
    // A receiver reads the store back: the group is closed by then.
    QVariant readBack;
    QObject::connect(manager.get(), &TSettingsMgr::valueChanged,
                     [&](const QString& group, const QString& key, const QVariant&) {
                         readBack = manager->getValue(group, key, QVariant());
                     });
    manager->setValue("g", "k", 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(manager->getValue("g", "k", 0), QVariant(1));
    manager->setValue("g", "k", 2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst(), (QVariantList{"g", "k", 2}));
    EXPECT_EQ(readBack, QVariant(2));
    manager->setValue("g", "k", 2);
    EXPECT_EQ(changed.count(), 0);
    // A first write in another group is a first write.
    manager->setValue("h", "k", 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SettingsMgrTest, GroupsHoldTheirOwnValuesAndKeys) {
    manager->setValue("a", "k", "one");
    manager->setValue("a", "sub/inner", true);
    manager->setValue("b", "k", "two");
    manager->setValue("b", "other", 5);
    EXPECT_EQ(manager->getValue("a", "k", QVariant()), QVariant("one"));
    EXPECT_EQ(manager->getValue("b", "k", QVariant()), QVariant("two"));
    QStringList keys = manager->allKeys("a");
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"k", "sub/inner"}));
    EXPECT_TRUE(manager->contains("b", "other"));
    EXPECT_FALSE(manager->contains("a", "other"));
    EXPECT_FALSE(manager->contains("", "k"));
    // An absent key gives exactly the default, and asking stores nothing.
    const QVariant fallback = QVariant::fromValue(QStringList{"x"});
    EXPECT_EQ(manager->getValue("a", "missing", fallback), fallback);
    EXPECT_FALSE(manager->contains("a", "missing"));
    // Every operation closed its group: the top level holds only the groups.
    manager.reset();
    QSettings reread(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    QStringList top = reread.childGroups();
    top.sort();
    EXPECT_EQ(top, (QStringList{"a", "b"}));
    EXPECT_TRUE(reread.childKeys().isEmpty());
    EXPECT_TRUE(reread.fileName().startsWith(folder.path()));
}

TEST_F(SettingsMgrTest, TheStoreFileIsLogged) {
    sorvel_test::LogCapture log;
    manager = std::make_unique<TSettingsMgr>();
    EXPECT_EQ(log.countAnywhere("Local settings file store at: " + folder.path().toStdString()),
              1);
}

class SettingsMgrGainTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        StrataEngineTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        manager = std::make_unique<TSettingsMgr>();
    }
    void TearDown() override {
        manager.reset();
        streams.reset();
        StrataEngineTest::TearDown();
    }

    QTemporaryDir folder;
    sorvel_test::InRoomFixture world;
    std::unique_ptr<TStreamSettingsService> streams;
    std::unique_ptr<TSettingsMgr> manager;
};

TEST_F(SettingsMgrGainTest, TheSwitchReachesTheEngineThroughTheStreamSettingsService) {
    ASSERT_NE(createEngine(), nullptr);
    // No service yet: nothing happens.
    manager->enableAGC(true);
    EXPECT_EQ(sorvel_test::engineCalls("kivo_strata_enable_agc"), 0);

    streams = std::make_unique<TStreamSettingsService>();
    world.addService("Sorvel.ITStreamSettingsService", streams.get());
    manager->enableAGC(false);
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_enable_agc"), "[false]");
    manager->enableAGC(true);
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_enable_agc"), "[true]");
    EXPECT_EQ(sorvel_test::engineCalls("kivo_strata_enable_agc"), 2);
    // The choice is not kept here.
    EXPECT_TRUE(manager->allKeys("").isEmpty());
}

}  // namespace
