// The picker over the capture stand-in on a virtual X display of the test's
// own: a red test window is listed with a red thumbnail, the application's
// own windows (the picker, a room window) are not, and a window ours cover
// is listed all the same.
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

// A room window of the application at `place`, shown on the server.
bool showRoom(QWidget* room, const QRect& place) {
    room->setWindowTitle(QStringLiteral("room"));
    room->setGeometry(place);
    room->show();
    room->raise();
    return waitUntil([room] { return room->windowHandle()->isExposed(); });
}

// The controller's picker once the server shows it; null before.
KivoShareThumbnailNSWindow* openPicker(KivoShareThumbnailController* controller) {
    controller->showThumbNailWindow();
    KivoShareThumbnailNSWindow* picker = controller->thumbnailWindow();
    if (picker == nullptr ||
        !waitUntil([picker] { return picker->windowHandle() && picker->windowHandle()->isExposed(); }))
        return nullptr;
    return picker;
}

TEST(SharePickerDisplayTest, ARedWindowIsListedWithARedThumbnailAndOwnWindowsAreNot) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    sorvel_test::EnglishWordings english;
    kivo_screencapture_fake_use_pattern(false);
    kivo::testing::TestWindow red("FF0000", "share-me", "320x240+200+150");
    ASSERT_NE(red.window(), 0u);

    // A room window of the application, known to the main-window manager.
    QWidget room;
    ASSERT_TRUE(showRoom(&room, QRect(600, 500, 200, 150)));

    sorvel_test::SharePickerWorld picking({qint64(room.winId())});

    KivoShareThumbnailController controller;
    KivoShareThumbnailNSWindow* picker = openPicker(&controller);
    ASSERT_NE(picker, nullptr);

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

// Without a window manager a window of another program that one of ours
// covers in part, or over its middle, is listed all the same.
TEST(SharePickerDisplayTest, AWindowOfAnotherProgramIsListedHoweverOursCoverIt) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    sorvel_test::EnglishWordings english;
    kivo_screencapture_fake_use_pattern(false);
    kivo::testing::TestWindow red("FF0000", "covered", "320x240+200+150");
    ASSERT_NE(red.window(), 0u);
    struct Cover {
        const char* what;
        QRect place;
    };
    for (const Cover& cover : {Cover{"its left half", QRect(100, 100, 260, 340)},
                               Cover{"its middle", QRect(250, 200, 200, 120)}}) {
        SCOPED_TRACE(cover.what);
        QWidget room;
        ASSERT_TRUE(showRoom(&room, cover.place));
        sorvel_test::SharePickerWorld picking({qint64(room.winId())});
        KivoShareThumbnailController controller;
        KivoShareThumbnailNSWindow* picker = openPicker(&controller);
        ASSERT_NE(picker, nullptr);
        EXPECT_NE(picker->item(red.window()), nullptr) << "the covered window is not offered";
        EXPECT_EQ(picker->item(room.winId()), nullptr);
        controller.closeThumbNailWindow(false);
        EXPECT_TRUE(waitUntil([&controller] { return controller.thumbnailWindow() == nullptr; }));
    }
}

}  // namespace
