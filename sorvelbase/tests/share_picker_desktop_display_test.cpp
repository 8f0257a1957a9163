// The picker under a window manager (openbox on a virtual X display of the
// test's own, scripts/xvfb-desktop-test), opened twice as a person does: the
// windows of other programs, framed by the window manager, are listed each
// time, one opened between the two included, and the screen's thumbnail is
// the screen as it is when the picker opens.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QColor>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/share_picker_world.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "testing/x11/test_window.h"

using kivo_testing::waitUntil;

namespace {

constexpr int kDeadlineMs = 20000;

// The colour of the screen tile's picture at the middle of the window
// `window`, wherever the window manager placed it.
QColor screenTileColourAt(KivoShareThumbnailNSWindow* picker, uint32_t window) {
    KivoThumbnailViewItem* screen = picker->item(1);
    if (screen == nullptr || screen->itemBtn()->drawnPixmap().isNull())
        return QColor();
    const QPoint at = kivo_testing::XDesktop().placeOf(window).center();
    const QSize whole = QGuiApplication::primaryScreen()->geometry().size();
    const QImage drawn = screen->itemBtn()->drawnPixmap().toImage();
    return drawn.pixelColor(at.x() * drawn.width() / whole.width(),
                            at.y() * drawn.height() / whole.height());
}

bool isColour(const QColor& colour, int red, int green, int blue) {
    return colour.isValid() && qAbs(colour.red() - red) < 60 && qAbs(colour.green() - green) < 60 &&
           qAbs(colour.blue() - blue) < 60;
}

TEST(SharePickerOnADesktop, ListsTheWindowsOfOtherProgramsAndTheScreenAsItIsEachTimeItOpens) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qEnvironmentVariableIsEmpty("KIVO_XVFB_WINDOW_MANAGER"))
        GTEST_SKIP() << "needs an X server with a window manager (scripts/xvfb-desktop-test)";
    sorvel_test::EnglishWordings english;
    kivo_screencapture_fake_use_pattern(false);
    kivo::testing::TestWindow red("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(red.window(), 0u);

    sorvel_test::SharePickerWorld picking;

    KivoShareThumbnailController controller;
    const auto open = [&]() -> KivoShareThumbnailNSWindow* {
        controller.showThumbNailWindow();
        KivoShareThumbnailNSWindow* picker = controller.thumbnailWindow();
        if (picker == nullptr ||
            !waitUntil([picker] { return picker->windowHandle() && picker->windowHandle()->isExposed(); },
                       kDeadlineMs))
            return nullptr;
        return picker;
    };
    const auto close = [&] {
        controller.closeThumbNailWindow(false);
        return waitUntil([&] { return controller.thumbnailWindow() == nullptr; }, kDeadlineMs);
    };

    KivoShareThumbnailNSWindow* picker = open();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->item(red.window()), nullptr) << "a framed window is listed by its XID";
    EXPECT_EQ(picker->item(red.window())->itemBtn()->toolTip(), QStringLiteral("share-me"));
    EXPECT_TRUE(isColour(screenTileColourAt(picker, red.window()), 255, 0, 0));
    ASSERT_TRUE(close());

    // Another program opens a window while no picker is open.
    kivo::testing::TestWindow green("00FF00", "opened-later", "400x300+760+560");
    ASSERT_NE(green.window(), 0u);
    // As a person sees it drawn before sharing (a loaded machine paints late).
    ASSERT_TRUE(waitUntil(
        [&] {
            const QPoint at = kivo_testing::XDesktop().placeOf(green.window()).center();
            const QImage shown =
                QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            return !shown.isNull() && shown.pixelColor(0, 0) == QColor(0, 255, 0);
        },
        kDeadlineMs));
    picker = open();
    ASSERT_NE(picker, nullptr);
    KivoThumbnailViewItem* later = picker->item(green.window());
    ASSERT_NE(later, nullptr) << "the window opened since is listed";
    EXPECT_EQ(later->itemBtn()->toolTip(), QStringLiteral("opened-later"));
    EXPECT_NE(picker->item(red.window()), nullptr);
    EXPECT_TRUE(isColour(screenTileColourAt(picker, green.window()), 0, 255, 0))
        << "the screen's picture shows it: " << screenTileColourAt(picker, green.window()).name().toStdString();
    ASSERT_TRUE(close());
}

}  // namespace
