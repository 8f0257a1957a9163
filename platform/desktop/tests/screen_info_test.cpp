/*
 * Screen lookups are checked against two described screens side by side and then against Qt's own,
 * and the privacy calls against their fixed answers.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/desktop/platform_privacy.h"
#include "platform/desktop/screen_info.h"

namespace {

class ScreenInfoTest : public ::testing::Test {
  protected:
    // The back-end outlives a test, so Qt's is put back; otherwise the next test would see the
    // described screens.
    void TearDown() override { ScreenInfo::setBackend(nullptr); }
};

TEST_F(ScreenInfoTest, AnswersFromTheTestScreens) {
    auto backend = std::make_unique<TestScreenBackend>(QList<ScreenDescription>{
        {"left", QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 760), 1.0, false},
        {"right", QRect(1280, 0, 1920, 1080), QRect(1280, 25, 1920, 1055), 2.0, true}});
    // Ownership moves to ScreenInfo on the next line; this pointer stays usable until the back-end
    // is replaced.
    TestScreenBackend* screens = backend.get();
    ScreenInfo::setBackend(std::move(backend));
    EXPECT_EQ(ScreenInfo::screenCount(), 2);
    EXPECT_EQ(ScreenInfo::primaryScreen(), 1);
    EXPECT_EQ(ScreenInfo::screenAt(QPoint(1279, 10)), 0);
    EXPECT_EQ(ScreenInfo::screenAt(QPoint(1280, 10)), 1);
    EXPECT_EQ(ScreenInfo::screenAt(QPoint(-5, 10)), -1);
    // The rectangle spans x 1200 to 1399: 80 x 100 = 8000 pixels lie on the left screen and 120 x
    // 100 = 12000 on the right, so index 1 wins.
    EXPECT_EQ(ScreenInfo::screenFor(QRect(1200, 0, 200, 100)), 1);
    EXPECT_EQ(ScreenInfo::screenFor(QRect(-500, -500, 10, 10)), 1)
        << "off every screen: the primary";
    EXPECT_EQ(ScreenInfo::availableGeometry(1), QRect(1280, 25, 1920, 1055));
    EXPECT_EQ(ScreenInfo::availableGeometry(2), QRect());
    EXPECT_EQ(ScreenInfo::geometry(-1), QRect());

    // Created after setBackend, whose own announcement would otherwise add to the count.
    QSignalSpy changed(ScreenInfo::notifier(), &ScreenInfoNotifier::screensChanged);
    screens->setScreens({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ScreenInfo::primaryScreen(), -1);
}

TEST_F(ScreenInfoTest, QtBackEndSeesTheOffscreenScreen) {
    ASSERT_GE(ScreenInfo::screenCount(), 1);
    const int primary = ScreenInfo::primaryScreen();
    EXPECT_TRUE(ScreenInfo::geometry(primary).isValid());
    EXPECT_EQ(ScreenInfo::screenAt(ScreenInfo::geometry(primary).center()), primary);
}

TEST(PlatformPrivacyTest, NoSettingsPagesHere) {
    EXPECT_FALSE(PlatformPrivacy::open(PlatformPrivacy::Kind::kCamera));
    EXPECT_FALSE(PlatformPrivacy::screenCaptureNeedsPermission());
}

}  // namespace
