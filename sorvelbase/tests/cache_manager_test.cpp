/*
 * Drives the shared KivoCacheManager instance against a temporary folder and a fake base service,
 * whose localData map plays the persistent store. Added values go to memory and store together,
 * but are read back through a callback that runs either inside the call or later, and valueOf
 * tells the two apart. Other tests cover size texts, start-up loading and emptying the folder.
 * Since one instance serves the whole process, the fixture uninitializes it before and after a
 * test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/utils/kivo_cache_manager.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class CacheManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.addInterface("Sorvel.ITBaseService", &base);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
        cache = KivoCacheManager::instance();
        cache->uninitialize();
        cache->setBasePath(dir.filePath("cache"));
    }
    void TearDown() override {
        TContextEngine::removeContext(TContextEngine::kContextTypeServices);
        cache->uninitialize();
    }

    void writeFile(const QString& path, int bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    // The callback's answer, waiting for it to come.
    QString valueOf(const QString& key, bool force, bool* synchronous = nullptr) {
        bool answered = false;
        QString value;
        cache->getKeyValue(
            key,
            [&](const QString& text) {
                answered = true;
                value = text;
            },
            force);
        // Read before the wait: true means that the callback already ran inside getKeyValue, false
        // that the answer is still to come. Below the wait it would be true for both.
        if (synchronous != nullptr)
            *synchronous = answered;
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
        return value;
    }

    QTemporaryDir dir;
    sorvel_test::CallJournal journal;
    sorvel_test::FakeBaseService base{&journal};
    TApplicationContext services;
    KivoCacheManager* cache = nullptr;
};

TEST_F(CacheManagerTest, ReadableSizes) {
    // The unit is chosen from the raw byte count and rounding comes after: 1023 / 1024 rounds to
    // 1.00 KB, while 1048575, one byte under a megabyte, stays 1024.00 KB. Even 0 bytes is given
    // in KB.
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0.00 KB"},         {1023, "1.00 KB"},         {1048575, "1024.00 KB"},
                 {1048576, "1.00 MB"},   {1536, "1.50 KB"},         {qint64(1) << 30, "1.00 GB"}, {qint64(1) << 40, "1.00 TB"},
                 {qint64(1) << 62, "4.00 EB"}};
    for (const auto& size : sizes)
        EXPECT_EQ(KivoCacheManager::readableSize(size.bytes, 2), size.text) << size.bytes;
    EXPECT_TRUE(QDir(dir.filePath("cache")).exists());
    EXPECT_EQ(cache->readableDiskSize(), "0.00 KB");
    writeFile(dir.filePath("cache/a"), 2048);
    EXPECT_EQ(cache->readableDiskSize(), "2.00 KB");
}

TEST_F(CacheManagerTest, MemoryAnswersAtOnceAndTheStoreLater) {
    cache->addKeyValue("k", "v1");
    EXPECT_EQ(base.localData.value("k"), "v1");
    bool synchronous = false;
    EXPECT_EQ(valueOf("k", false, &synchronous), "v1");
    EXPECT_TRUE(synchronous);

    // Changed behind the manager's back, so that memory (v1) and store differ and the answer shows
    // which one was asked.
    base.localData["k"] = "stored";
    EXPECT_EQ(valueOf("k", true, &synchronous), "stored");
    EXPECT_FALSE(synchronous);
    EXPECT_EQ(valueOf("k", false), "v1");  // the forced answer does not update memory

    cache->removeKeyValue("k");
    // Removal blanks the stored value and keeps its key. Memory forgets it, so the next lookup
    // costs one request to the store.
    EXPECT_TRUE(base.localData.contains("k"));
    EXPECT_EQ(base.localData.value("k"), "");
    const int asked = base.localDataRequests;
    EXPECT_EQ(valueOf("k", false, &synchronous), "");
    EXPECT_FALSE(synchronous);
    EXPECT_EQ(base.localDataRequests, asked + 1);

    // A failed request still answers, with an empty text and not the stored one.
    base.failingKeys << "broken";
    base.localData["broken"] = "never";
    EXPECT_EQ(valueOf("broken", false), "");
}

TEST_F(CacheManagerTest, KnownKeysAreLoadedAfterTheAnswersArrive) {
    base.localData[kCacheKeyCanvasToolUnitTime] = "15";
    base.failingKeys << kCacheKeyStreamEconomizeRoomId;
    EXPECT_TRUE(cache->initialize());
    bool synchronous = true;
    EXPECT_EQ(valueOf(kCacheKeyCanvasToolUnitTime, false, &synchronous), "15");
    EXPECT_FALSE(synchronous);  // asked before the start-up answers came
    // The start-up answers come through the event loop; once it is drained, the key is served from
    // memory.
    kivo_testing::drainEvents();
    EXPECT_EQ(valueOf(kCacheKeyCanvasToolUnitTime, false, &synchronous), "15");
    EXPECT_TRUE(synchronous);
    // The start-up request for this key failed, so memory holds nothing and the lookup is again
    // answered late.
    EXPECT_EQ(valueOf(kCacheKeyStreamEconomizeRoomId, false, &synchronous), "");
    EXPECT_FALSE(synchronous);
}

TEST_F(CacheManagerTest, ClearEmptiesTheFolderAndTheKnownKeysAndKeepsMemory) {
    writeFile(dir.filePath("cache/a"), 10);
    ASSERT_TRUE(QDir(dir.path()).mkpath("cache/sub"));
    writeFile(dir.filePath("cache/sub/b"), 10);
    writeFile(dir.filePath("outside"), 10);
    cache->addKeyValue(kCacheKeyUpgradePopupLocalVersion, "2.0");
    QSignalSpy finished(cache, &KivoCacheManager::clearFinished);
    cache->clear();
    cache->clear();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 2; }));
    // Runs what is still queued, so that a surplus third signal would show in the recount.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(QDir(dir.filePath("cache")).exists());
    EXPECT_TRUE(QDir(dir.filePath("cache")).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("outside")));
    // Just one of these was added above, yet clearing stores an empty text for all four.
    for (const QString& key : {kCacheKeyStreamEconomizeRoomId, kCacheKeyCanvasToolOperateTime,
                               kCacheKeyCanvasToolUnitTime, kCacheKeyUpgradePopupLocalVersion}) {
        EXPECT_TRUE(base.localData.contains(key)) << key.toStdString();
        EXPECT_EQ(base.localData.value(key), "");
    }
    bool synchronous = false;
    EXPECT_EQ(valueOf(kCacheKeyUpgradePopupLocalVersion, false, &synchronous), "2.0");
    EXPECT_TRUE(synchronous);
}

TEST_F(CacheManagerTest, AnUnsafeBaseIsNeverEmptied) {
    QTemporaryDir cwd;
    ASSERT_TRUE(QDir(cwd.path()).mkpath("cache"));
    writeFile(cwd.filePath("kept"), 1);
    writeFile(cwd.filePath("cache/kept"), 1);
    const QString before = QDir::currentPath();
    // An empty or relative base resolves against the current folder, so the two kept files are
    // what a wrong clear would delete.
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    LogCapture capture;
    QSignalSpy finished(cache, &KivoCacheManager::clearFinished);
    for (const QString& path : {QString(), QString("cache"), QString("/"), QDir::homePath(),
                                QDir::homePath() + "/"}) {
        cache->setBasePath(path);
        cache->clear();
    }
    // A refused clear also reports its end, so a caller waiting for clearFinished is not left
    // hanging: five paths, five signals.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.count() == 5; }));
    QDir::setCurrent(before);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "refuse to clear the cache folder"), 5);
    EXPECT_TRUE(QFile::exists(cwd.filePath("kept")));
    EXPECT_TRUE(QFile::exists(cwd.filePath("cache/kept")));
    // The refusal covers the stored keys too: none of them was blanked.
    EXPECT_TRUE(base.localData.isEmpty());
}

}  // namespace
