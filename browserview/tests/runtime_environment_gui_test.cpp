// The runtime's environment written ahead of its start: the start itself then
// adds no variable, since other threads may be walking the variable array by
// then. Its own program: the runtime starts once per process.
#include <gtest/gtest.h>

#include <QByteArrayList>

#include "manager/kivo_qcef_manager_p.h"
#include "testing/environment_array.h"

using kivo::testing::CurrentEnvironmentArray;

namespace {

QByteArrayList runtimeFlags() {
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
}

TEST(RuntimeEnvironmentTest, APreparedEnvironmentIsOnlyRewrittenInPlaceWhenTheRuntimeStarts) {
    auto* manager = KivoQCefManager::instance();
    char program[] = "host";
    char extra[] = "--kivo-test-switch";
    char* arguments[] = {program, extra};
    KivoQCefManager::InitSettings settings;
    settings.argc = 2;
    settings.argv = arguments;

    manager->prepareEnvironment(settings);
    EXPECT_FALSE(KivoQCefManagerPrivate::get()->initialized());
    EXPECT_TRUE(runtimeFlags().contains("--disable-gpu"));
    EXPECT_TRUE(runtimeFlags().contains("--kivo-test-switch"));
    const auto prepared = CurrentEnvironmentArray();
    const QByteArray preparedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");

    // The start (the runtime's context with it) writes only what is there.
    manager->initCef(settings);
    ASSERT_TRUE(KivoQCefManagerPrivate::get()->initialized());
    EXPECT_EQ(CurrentEnvironmentArray(), prepared);
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), preparedFlags);
    EXPECT_EQ(qgetenv("force_s3tc_enable"), "true");

    // A running runtime has read its switches: a later preparation writes nothing.
    KivoQCefManager::InitSettings later;
    later.disableGpu = false;
    later.disableSoftwareRasterizer = true;
    manager->prepareEnvironment(later);
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), preparedFlags);
    EXPECT_EQ(CurrentEnvironmentArray(), prepared);
}

}  // namespace
