// The picker over the capture stand-in on a virtual X display of the test's
// own: a red test window is listed with a red thumbnail, the application's
// own windows (the picker, a room window) are not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/share_picker_world.h"
#include "testing/qt_wait.h"
#include "testing/x11/test_window.h"

using kivo_testing::waitUntil;

namespace {

TEST(SharePickerDisplayTest, ARedWindowIsListedWithARedThumbnailAndOwnWindowsAreNot) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    sorvel_test::EnglishWordings english;
    kivo_screencapture_fake_use_pattern(false);
    kivo::testing::TestWindow red("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(red.window(), 0u);

    // A room window of the application, known to the main-window manager.
    QWidget room;
    room.setWindowTitle(QStringLiteral("room"));
    room.setGeometry(600, 500, 200, 150);
    room.show();
    ASSERT_TRUE(waitUntil([&room] { return room.windowHandle()->isExposed(); }));

    sorvel_test::SharePickerWorld picking({qint64(room.winId())});

    KivoShareThumbnailController controller;
    controller.showThumbNailWindow();
    KivoShareThumbnailNSWindow* picker = controller.thumbnailWindow();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitUntil([picker] { return picker->windowHandle() && picker->windowHandle()->isExposed(); }));

    KivoThumbnailViewItem* tile = picker->item(red.window());
    ASSERT_NE(tile, nullptr) << "the test window is listed by its XID";
    EXPECT_EQ(tile->itemBtn()->toolTip(), QStringLiteral("share-me"));
    ASSERT_NE(picker->item(1), nullptr) << "the screen comes first";
    EXPECT_EQ(picker->items().first()->itemId(), 1);
    EXPECT_EQ(picker->item(room.winId()), nullptr);
    EXPECT_EQ(picker->item(KivoMacUtils::getNSWindowId(picker)), nullptr);
    for (const QVariantMap& entry : controller.windowInfoList()) {
        const quint64 handle = entry.value("handle").toULongLong();
        EXPECT_NE(handle, quint64(room.winId()));
        EXPECT_NE(handle, quint64(KivoMacUtils::getNSWindowId(picker)));
    }

    // The listed picture is drawn at once: red in the middle of the tile.
    ASSERT_FALSE(tile->itemBtn()->drawnPixmap().isNull());
    const QImage drawn = tile->itemBtn()->drawnPixmap().toImage();
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    EXPECT_LT(middle.blue(), 60);

    const QString folder = QCoreApplication::applicationDirPath() + "/pictures/";
    QDir().mkpath(folder);
    picker->grab().save(folder + QStringLiteral("share_picker_display.png"));
    EXPECT_EQ(picker->shareButton()->text(), QStringLiteral("Start Sharing"));

    controller.closeThumbNailWindow(false);
    EXPECT_TRUE(waitUntil([&controller] { return controller.thumbnailWindow() == nullptr; }));
}

}  // namespace
