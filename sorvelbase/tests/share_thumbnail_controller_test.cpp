// The picker's room controller over the real capture service and the
// capture stand-in's scripted desktop: the listed targets (own windows out,
// live thumbnails only for windows), notifications from the library's thread,
// the share requests, refused permissions, a vanished target's retry, one
// picker at a time, no service, closing; and the entry's neighbours finding
// it in the registry. The list shapes the stand-in does not make ("desk N"
// screens, the region entry, bad pictures) come from the service with a
// scripted list in place of the library's.
#include <gtest/gtest.h>

#include <cstring>

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_screen_identyfy_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/desktop/screen_info.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"

using kivo_testing::waitUntil;
using sorvel::services::TScreenCaptureService;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// Tile names and the fake's call log print these in decimal: 0x1001 is 4097, 0x1002 is 4098, and
// the scripted 0x1004 appears as 4100.
constexpr KivoWindowHandle kEditor = 0x1001;
constexpr KivoWindowHandle kChat = 0x1002;
constexpr KivoWindowHandle kRoomWindow = 0x2002;

// The real service with a scripted list in place of the library's (the
// shapes the stand-in does not make yet), whose targets can all be shared;
// everything else is the library's.
class ScriptedListCaptureService : public TScreenCaptureService {
  public:
    QVector<QVariantMap> enumThumbnailWindowList() override { return list; }
    // Records what was asked before agreeing, so a test can check both which targets were asked
    // about and in which order.
    bool isEnableScreenShare(WId target) override {
        checked << qint64(target);
        return true;
    }
    QVector<QVariantMap> list;
    QVector<qint64> checked;
};

// One entry in the shape the capture service lists. ID and handle are separate arguments because
// the controller uses them for different things, and some tests make them differ on purpose.
QVariantMap target(quint32 id, qint64 handle, const QString& title, bool isScreen) {
    return {{"thumbnail_id", id}, {"handle", quint64(handle)}, {"window_title", title},
            {"isScreen", isScreen}, {"isSDKRender", false}};
}

// Builds a picture map in which the byte count is independent of the sides, so a test can describe
// one that is too short or too long. A 4 x 2 picture needs 4 x 2 x 4 = 32 bytes.
QVariantMap picture(int width, int height, int bytes, QColor colour = Qt::red) {
    QByteArray bits(bytes, '\0');
    for (int i = 0; i + 3 < bytes; i += 4) {
        bits[i] = char(colour.red());
        bits[i + 1] = char(colour.green());
        bits[i + 2] = char(colour.blue());
        bits[i + 3] = char(255);
    }
    return {{"width", width}, {"height", height}, {"format", 1}, {"len", bytes}, {"bits", bits}};
}

// back counts from the newest call: 0 is the last one, 1 the one before it. A negative result from
// the fake becomes "none", so a comparison fails with a readable text.
std::string lastArgs(const char* function, int back = 0) {
    char args[512] = {};
    if (kivo_screencapture_fake_call_args(function, back, args, sizeof args) < 0)
        return "none";
    return args;
}

// Every argument list of `function`, oldest first.
std::vector<std::string> allArgs(const char* function) {
    std::vector<std::string> args;
    // Counts down because the fake numbers calls from the newest: with three calls, back runs 2,
    // 1, 0 and the list comes out oldest first.
    for (int back = kivo_screencapture_fake_call_count(function) - 1; back >= 0; --back)
        args.push_back(lastArgs(function, back));
    return args;
}

// A test calls startService(), scripts either the fake desktop or the service's own list, and then
// opens the picker through the controller. With the scripted desktop the list goes through the
// real service; with scripted() it skips the library's listing, while registrations still reach
// the fake's call log.
class ShareThumbnailControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Offscreen windows are numbered 1, 2, ...: past the scripted small
        // handles, so that no picker is taken for handle 9 or 10.
        static const bool numbered = [] {
            // Asking for winId() forces a native window into being, which uses up one number. The
            // static initialiser runs this once for the whole process.
            for (int i = 0; i < 12; ++i)
                QWidget().winId();
            return true;
        }();
        ASSERT_TRUE(numbered);
        kivo_screencapture_fake_use_pattern(true);
        kivo_screencapture_fake_reset();
        KivoCoreService::instance()->initRoomService();
        world = std::make_unique<InRoomFixture>();
        // The controller learns which windows belong to the program through this double, so the ID
        // set below is what keeps the room window out of the list.
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITMainWindowUIMgr", &mainWindows);
        mainWindows.winIds = {qint64(kRoomWindow)};
    }
    // The controller goes first, while the service it uses is still alive. Draining the events
    // then lets windows that delete themselves later finish before the service and the room are
    // torn down.
    void TearDown() override {
        controller.reset();
        kivo_testing::drainEvents();
        // These settings are static and would otherwise reach the next test.
        KivoMacUtils::setThumbnailPermissionOverride({});
        PlatformPrivacy::setScreenCaptureNeedsPermissionForTesting(false);
        KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
            KivoSDKEngineMacUtils::kAuthorizedDeviceScreenCapture, -1);
        service.reset();
        world.reset();
        kivo_screencapture_fake_reset();
    }
    // The service in the services context (a scripted list with `list`).
    void startService(bool scriptedList = false) {
        if (scriptedList)
            service = std::make_unique<ScriptedListCaptureService>();
        else
            service = std::make_unique<TScreenCaptureService>();
        // The context receives a plain pointer; the fixture keeps ownership and frees the service
        // in TearDown().
        world->addService("Sorvel.ITScreenCaptureService", service.get());
        world->finishServices();
        // The service is told that the room has been entered before the controller exists, so the
        // controller meets a service that is already in its in-room state.
        InRoomFixture::postRoomEvent(service.get(), TInRoomEvent::kEnterRoomResult);
        controller = std::make_unique<KivoShareThumbnailController>();
    }
    void scriptDesktop() {
        // Upper case on purpose: the program's own name has to match whatever its letters' case.
        // The byte array is a named variable because the table below stores only a pointer into
        // it.
        const QByteArray own = QCoreApplication::applicationName().toUpper().toUtf8();
        // Two rows are own windows, one by its number and one by its title. The editor is the only
        // row with both flags set; a later test finds a picture and an icon on its tile at once,
        // and neither on the chat's.
        const kivo_screencapture_fake_window windows[] = {
            {kEditor, "Editor", {100, 80, 420, 320}, true, true},
            {kRoomWindow, "Room", {0, 0, 640, 360}, false, false},
            {0x1003, own.constData(), {10, 10, 50, 50}, false, false},
            {0x1004, "kivo_halla_room", {10, 10, 50, 50}, false, false},
            {kChat, "Chat", {600, 300, 900, 500}, false, false},
            {9, "nine", {0, 0, 20, 20}, false, false},
            {10, "ten", {0, 0, 20, 20}, false, false},
        };
        // One screen and seven windows. The count is passed by hand and must match the table.
        kivo_screencapture_fake_script_desktop(1, windows, 7);
    }
    KivoShareThumbnailNSWindow* picker() const { return controller->thumbnailWindow(); }
    // Reads the tiles of the open picker, in display order, and needs one to be open.
    QStringList tileNames() const {
        QStringList names;
        for (KivoThumbnailViewItem* tile : picker()->items())
            names << tile->objectName();
        return names;
    }
    // Valid only after startService(true). With the plain service this cast would point at an
    // object of the wrong type.
    ScriptedListCaptureService* scripted() const {
        return static_cast<ScriptedListCaptureService*>(service.get());
    }
    // Gives null both without a picker and without an open dialog, so tests can assert on the
    // result directly.
    QDialog* openDialog() const {
        return picker() ? picker()->findChild<QDialog*>("indicator_dialog") : nullptr;
    }

    sorvel_test::EnglishWordings english;
    std::unique_ptr<InRoomFixture> world;
    sorvel_test::FakeMainWindowUIMgr mainWindows;
    std::unique_ptr<TScreenCaptureService> service;
    std::unique_ptr<KivoShareThumbnailController> controller;
};

// Follows one picker from opening to closing. What is registered with the library on opening must
// be exactly what is given back on closing.
TEST_F(ShareThumbnailControllerTest, ListsTargetsWithoutOwnWindowsAndLiveThumbnailsOnlyForWindows) {
    startService();
    scriptDesktop();
    controller->showThumbNailWindow();
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_EQ(controller->objectName(), "share_thumbnail_view");
    // The room window by number, the program's name in other letters, the
    // data-centre channel's own name not (it is not ours): kept.
    EXPECT_EQ(tileNames(), QStringList({"thumbnailitem1", "thumbnailitem0", "thumbnailitem4097", "thumbnailitem4100",
                                        "thumbnailitem4098", "thumbnailitem9", "thumbnailitem10"}));
    EXPECT_EQ(picker()->selectedId(), 1) << "the first target is chosen";
    // The region entry comes untitled: its tile says what it shares.
    EXPECT_EQ(picker()->item(0)->itemLabel()->text(), KivoWordings::m_thumbnail_regionshare);
    EXPECT_EQ(picker()->item(0)->itemLabel()->text(), "Share a Region");
    EXPECT_EQ(lastArgs("kivo_windowthumbnail_find_windows_async"), "[true]");
    // Of the seven entries four are registered. Handle 9 is left out and handle 10 is not, so the
    // cut-off for small handles lies between them.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_register"),
              std::vector<std::string>({"[4097]", "[4100]", "[4098]", "[10]"}))
        << "the screen, the region and handle 9 get no live thumbnails";
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_windowthumbnail_reg_window_status_change_notify"), 1);
    KivoWindowHandle marks[8] = {};
    // The call fills the array and returns the number of entries; the 8 is the array's capacity.
    const uint32_t marked = kivo_screencapture_fake_private_windows(marks, 8);
    ASSERT_EQ(marked, 1u) << "the picker is kept out of captures";
    EXPECT_EQ(marks[0], KivoMacUtils::getNSWindowId(picker()));

    // The picker's own window is its own too; a screen is never matched by number.
    const qint64 own = KivoMacUtils::getNSWindowId(picker());
    // Entries 7 and 9 carry the same number, the picker's own. Only the window is dropped, because
    // entry 9 is a screen and a screen's number is not compared.
    QVector<QVariantMap> list = {target(7, own, "picker", false), target(8, 0x3000, "other", false),
                                 target(9, own, "screen", true)};
    // The list is filtered in place, so the checks below read the same variable.
    controller->fliterWindowInfoList(list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].value("thumbnail_id").toUInt(), 8u);
    EXPECT_EQ(list[1].value("thumbnail_id").toUInt(), 9u);
    EXPECT_EQ(controller->getApplicationWinIds().size(), 2);
    EXPECT_TRUE(controller->screenIdentifyWindows().isEmpty()) << "one screen: no numbers";

    // Closing the picker unregisters what was registered and stops the notifications.
    kivo_screencapture_fake_clear_call_log();
    // The spy is created just before the close, so it counts only what closing emits.
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);
    // The picker is destroyed later from the event loop, so the test holds it by QPointer and
    // waits for it to turn null.
    QPointer<KivoShareThumbnailNSWindow> window = picker();
    controller->closeThumbNailWindow(true);
    // The cancel is emitted inside the call itself; no waiting is needed, unlike for the window's
    // deletion.
    EXPECT_EQ(cancels.count(), 1);
    ASSERT_TRUE(waitUntil([&window] { return window.isNull(); }));
    EXPECT_EQ(controller->thumbnailWindow(), nullptr);
    EXPECT_TRUE(controller->windowInfoList().isEmpty());
    // The same four in the same order as they were registered.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_unregister"),
              std::vector<std::string>({"[4097]", "[4100]", "[4098]", "[10]"}));
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_windowthumbnail_reg_window_status_change_notify"), 1)
        << "the notification slot is emptied";
}

// The fake fires from another thread and the tiles change on this one, so each effect is waited
// for and not read straight after firing.
TEST_F(ShareThumbnailControllerTest, NotificationsFromTheLibrarysThreadReachTheTiles) {
    startService();
    scriptDesktop();
    controller->showThumbNailWindow();
    KivoThumbnailViewItem* editor = picker()->item(kEditor);
    KivoThumbnailViewItem* chat = picker()->item(kChat);
    ASSERT_TRUE(editor && chat);
    // The list's own pictures show at once; the chat has none.
    EXPECT_FALSE(editor->itemBtn()->drawnPixmap().isNull());
    EXPECT_FALSE(editor->itemIcon()->isHidden());
    EXPECT_TRUE(chat->itemBtn()->drawnPixmap().isNull());
    EXPECT_TRUE(chat->itemIcon()->isHidden());

    // Zero-initialised, so the picture and icon pointers are null and the first notification
    // carries a title only.
    KivoThumbnailWindowInfo info{};
    info.thumbnail_id = kEditor;
    info.window = kEditor;
    std::strcpy(info.title, "Editor - draft.txt");
    // Status 4 changes the title; status 5, used further down, brings pictures.
    kivo_screencapture_fake_fire_thumbnail_status(4, &info);
    ASSERT_TRUE(waitUntil([editor] { return editor->itemLabel()->text() == "Editor - draft.txt"; }));

    std::vector<unsigned char> red(176 * 99 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        // Bytes 0 and 3 of each pixel are red and alpha. The other two stay 0, which gives opaque
        // red.
        red[i] = 255;
        red[i + 3] = 255;
    }
    // The image refers to the vector's bytes by pointer, so the vector has to stay alive for the
    // notification.
    KivoThumbnailImage image{176, 99, KIVO_THUMBNAIL_FORMAT_RGBA, uint32_t(red.size()), red.data()};
    info.thumbnail_id = kChat;
    info.window = kChat;
    std::strcpy(info.title, "Chat");
    info.thumbnail = &image;
    kivo_screencapture_fake_fire_thumbnail_status(5, &info);
    ASSERT_TRUE(waitUntil([chat] { return !chat->itemBtn()->drawnPixmap().isNull(); }));
    // A point well inside the button, away from its borders, so the colour is the picture's own.
    EXPECT_EQ(QColor(chat->itemBtn()->grab().toImage().pixel(100, 60)), QColor(Qt::red));
    EXPECT_TRUE(chat->itemIcon()->isHidden()) << "no icon in that notification";

    // Only an icon: only the icon changes.
    const QPixmap before = chat->itemBtn()->drawnPixmap();
    std::vector<unsigned char> green(32 * 32 * 4, 0);
    // The loop starts at 1, so it writes byte 1, green, and byte 3, alpha, of each pixel.
    for (size_t i = 1; i < green.size(); i += 4) {
        green[i] = 255;
        green[i + 2] = 255;
    }
    KivoThumbnailImage icon{32, 32, KIVO_THUMBNAIL_FORMAT_RGBA, uint32_t(green.size()), green.data()};
    info.thumbnail = nullptr;
    info.icon = &icon;
    kivo_screencapture_fake_fire_thumbnail_status(5, &info);
    ASSERT_TRUE(waitUntil([chat] { return !chat->itemIcon()->isHidden(); }));
    // The 32 x 32 icon is shown at 20 x 20.
    EXPECT_EQ(chat->itemIcon()->pixmap(Qt::ReturnByValue).size(), QSize(20, 20));
    // An equal cache key means it is still the same pixmap. Comparing pixels could not tell it
    // from one replaced by an identical picture.
    EXPECT_EQ(chat->itemBtn()->drawnPixmap().cacheKey(), before.cacheKey());

    // Statuses 1 to 3 change nothing; a marker notification after them
    // shows they were delivered.
    info.thumbnail_id = kEditor;
    std::strcpy(info.title, "renamed");
    for (int status : {1, 2, 3})
        kivo_screencapture_fake_fire_thumbnail_status(status, &info);
    // Notifications arrive in the order they were fired. Once "marker" shows on the chat, the
    // three before it have been handled, and the editor's unchanged title is a real result and not
    // just an early look.
    std::strcpy(info.title, "marker");
    info.thumbnail_id = kChat;
    kivo_screencapture_fake_fire_thumbnail_status(4, &info);
    ASSERT_TRUE(waitUntil([chat] { return chat->itemLabel()->text() == "marker"; }));
    EXPECT_EQ(editor->itemLabel()->text(), "Editor - draft.txt");

    // Without a picker a notification is only a warning.
    LogCapture log;
    controller->closeThumbNailWindow(false);
    ASSERT_TRUE(waitUntil([this] { return controller->thumbnailWindow() == nullptr; }));
    // Called directly on this thread, so the warning can be counted at once.
    controller->onThumbnailStatusChanged(4, {{"thumbnail_id", kEditor}, {"window_title", "x"}});
    EXPECT_EQ(log.count(LogChannel::kWarn, "mainview not created"), 1);
}

TEST_F(ShareThumbnailControllerTest, PicturesOutOfBoundsAreSkipped) {
    struct Case {
        const char* name;
        QVariantMap map;
        bool shown;
    };
    // Each refused row breaks one rule. 31 bytes is one short of the 32 that 4 x 2 needs, while
    // the 20000 px and 16385 px rows have the right length and fail on size alone. 16384 is the
    // last side accepted, in either direction.
    const Case cases[] = {
        {"fits", picture(4, 2, 32), true},
        {"negative sides as their size", picture(-4, -2, 32), true},
        {"short bytes", picture(4, 2, 31), false},
        {"20000 px wide", picture(20000, 1, 80000), false},
        {"16384 px wide", picture(16384, 1, 16384 * 4), true},
        {"16384 px high", picture(1, 16384, 16384 * 4), true},
        {"16385 px high", picture(1, 16385, 16385 * 4), false},
        {"no width", picture(0, 2, 32), false},
        {"no bits", QVariantMap{{"width", 4}, {"height", 2}}, false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const QPixmap shown = KivoShareThumbnailController::pictureFromMap(c.map);
        EXPECT_EQ(!shown.isNull(), c.shown) << c.name;
    }
    // Each of the five refused rows logs once and the accepted ones not at all.
    EXPECT_EQ(log.count(LogChannel::kWarn, "picture skipped"), 5);
    // 40 bytes where 32 are needed: having too many is accepted, and the surplus does not change
    // the picture's size.
    const QPixmap red = KivoShareThumbnailController::pictureFromMap(picture(4, 2, 40));
    ASSERT_EQ(red.size(), QSize(4, 2)) << "longer bytes: rows of 4 x width";
    EXPECT_EQ(QColor(red.toImage().pixel(3, 1)), QColor(Qt::red));

    // Through the controller: a bad picture leaves the tile as it was.
    startService(true);
    scripted()->list = {target(4711, 4711, "Editor", false)};
    controller->showThumbNailWindow();
    KivoThumbnailViewItem* tile = picker()->item(4711);
    ASSERT_NE(tile, nullptr);
    // Both pictures are unusable, each for its own reason: the first is too wide, and the icon has
    // 8 bytes where 4 x 2 needs 32. Neither may reach the tile.
    controller->onThumbnailStatusChanged(
        5, {{"thumbnail_id", 4711u}, {"image_bits", picture(20000, 1, 16)}, {"icon_bits", picture(4, 2, 8)}});
    EXPECT_TRUE(tile->itemBtn()->drawnPixmap().isNull());
    EXPECT_TRUE(tile->itemIcon()->isHidden());
}

// Only the untitled region entry is named: an untitled window stays so, and
// a titled region keeps its title.
TEST_F(ShareThumbnailControllerTest, OnlyTheUntitledRegionEntryIsNamedFromTheTextTable) {
    startService(true);
    // ID 0 is the region entry. The second untitled entry is an ordinary window, there to show
    // that an empty title alone does not get the name.
    scripted()->list = {target(1, 1, "desk 1", true), target(0, 0, "", false),
                        target(4712, 4712, "", false)};
    controller->showThumbNailWindow();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->item(0)->itemLabel()->text(), "Share a Region");
    EXPECT_EQ(picker()->item(4712)->itemLabel()->text(), "");
    EXPECT_EQ(picker()->item(1)->itemLabel()->text(), "Desktop 1");
    controller->closeThumbNailWindow(false);

    // The same ID 0, now with a title of its own, which has to win over the text table.
    scripted()->list = {target(0, 0, "region", false)};
    controller->showThumbNailWindow();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->item(0)->itemLabel()->text(), "region");
}

// A screen's tile is named from the text table with its number, in the
// interface language; a screen title without a number and a window's title
// stay as the capture gives them, and the share request still takes the
// number from the capture's title.
TEST_F(ShareThumbnailControllerTest, ScreensAreNamedFromTheTextTableInTheLanguage) {
    startService(true);
    const struct {
        const char* language;
        const char* first;
        const char* second;
        const char* renamed;
    } cases[] = {
        {"en", "Desktop 1", "Desktop 2", "Desktop 5"},
        {"zh_CN", "桌面 1", "桌面 2", "桌面 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Lives for one round of the loop, so each language's texts are loaded before the picker
        // is built and dropped at the end of the round.
        sorvel_test::LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        // Two near misses sit beside the real screens: "monitor" is a screen without a number, and
        // "desk 3" is a window. Neither may be renamed.
        scripted()->list = {target(1, 1, "desk 1", true), target(2, 2, "desk 2", true),
                            target(3, 3, "monitor", true), target(4711, 4711, "desk 3", false)};
        controller->showThumbNailWindow();
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->item(1)->itemLabel()->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(picker()->item(2)->itemLabel()->text(), QString::fromUtf8(c.second));
        EXPECT_EQ(picker()->item(3)->itemLabel()->text(), "monitor");
        EXPECT_EQ(picker()->item(4711)->itemLabel()->text(), "desk 3");
        // A title that arrives later goes through the same naming as the first one: "desk 5" on a
        // screen becomes number 5, while a window keeps "desk 6" as it is.
        controller->onThumbnailStatusChanged(4, {{"thumbnail_id", 1u}, {"window_title", "desk 5"}});
        EXPECT_EQ(picker()->item(1)->itemLabel()->text(), QString::fromUtf8(c.renamed));
        controller->onThumbnailStatusChanged(4, {{"thumbnail_id", 4711u}, {"window_title", "desk 6"}});
        EXPECT_EQ(picker()->item(4711)->itemLabel()->text(), "desk 6");

        // A new spy in each round, so the count starts from 0 again.
        QSignalSpy starts(controller.get(), &KivoShareThumbnailController::shareScreenStart);
        picker()->selectItem(2);
        picker()->shareButton()->click();
        ASSERT_EQ(starts.count(), 1);
        // The capture title "desk 2" gives 2 - 1 = 1, so the index counts from 0. The translated
        // tile text plays no part in it.
        EXPECT_EQ(starts.at(0).at(1).toMap().value("screenIndex").toUInt(), 1u);
        controller->closeThumbNailWindow(false);
    }
}

// Live thumbnails are asked for by window number and given back by
// thumbnail ID; screens, the region, small handles and an entry without
// an ID (4294967295) are neither.
TEST_F(ShareThumbnailControllerTest, ClosingGivesBackTheWindowsLiveThumbnailsByTheirIds) {
    startService(true);
    // ID and handle differ for "Chat", 77 against 6000, which is what tells the two apart in the
    // call log. "Gone" has a handle but no ID, and "nine" has an ID but a small handle.
    scripted()->list = {target(1, 1, "desk 1", true),      target(0, 0, "", false),
                        target(4712, 4712, "Editor", false), target(77, 6000, "Chat", false),
                        target(0xFFFFFFFFu, 5000, "Gone", false), target(4713, 9, "nine", false)};
    controller->showThumbNailWindow();
    ASSERT_NE(picker(), nullptr);
    // Registered by handle: 6000 for "Chat", and 5000 even though that entry has no ID.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_register"),
              std::vector<std::string>({"[4712]", "[6000]", "[5000]"}));
    kivo_screencapture_fake_clear_call_log();
    QPointer<KivoShareThumbnailNSWindow> window = picker();
    controller->closeThumbNailWindow(false);
    ASSERT_TRUE(waitUntil([&window] { return window.isNull(); }));
    // Given back by ID: 77 stands for the window registered as 6000. The one registered as 5000
    // has no ID to be given back by and does not appear.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_unregister"),
              std::vector<std::string>({"[4712]", "[77]"}));
}

// The first value of the signal is the kind of share, 1 for a screen, 2 for the region and 3 for a
// window; the second is a map whose keys depend on that kind.
TEST_F(ShareThumbnailControllerTest, ChoicesBecomeShareRequestsByKind) {
    startService(true);
    scripted()->list = {target(1, 1, "desk 1", true), target(2, 2, "desk 2", true),
                        target(3, 3, "monitor", true), target(0, 0, "region", false),
                        target(4711, 4711, "Editor", false)};
    controller->showThumbNailWindow();
    QSignalSpy starts(controller.get(), &KivoShareThumbnailController::shareScreenStart);
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);

    // Nothing has been selected yet, so this shares the entry chosen by default, the first screen.
    picker()->shareButton()->click();
    picker()->selectItem(2);
    picker()->shareButton()->click();
    controller->onShareScreenBtnClick(3);
    controller->onShareScreenBtnClick(0);
    // A double click on a tile shares it at once, without the share button.
    QTest::mouseDClick(picker()->item(4711)->itemBtn(), Qt::LeftButton);
    controller->onShareScreenBtnClick(99);

    ASSERT_EQ(starts.count(), 5) << "an unknown ID is only logged";
    const QVariantMap desk1 = starts.at(0).at(1).toMap();
    EXPECT_EQ(starts.at(0).at(0).toInt(), 1);
    EXPECT_EQ(desk1.value("id").toLongLong(), 1);
    EXPECT_EQ(desk1.value("screenName").toLongLong(), 1);
    // "desk 1" gives index 0 and "desk 2" gives 1. "monitor" has no number to take, which the
    // request reports as 4294967295, the largest 32-bit unsigned value.
    EXPECT_EQ(desk1.value("screenIndex").toUInt(), 0u);
    EXPECT_EQ(starts.at(1).at(1).toMap().value("screenIndex").toUInt(), 1u);
    EXPECT_EQ(starts.at(2).at(1).toMap().value("screenIndex").toUInt(), 4294967295u) << "no number";
    EXPECT_EQ(starts.at(3).at(0).toInt(), 2);
    // The region request carries its ID and nothing else.
    EXPECT_EQ(starts.at(3).at(1).toMap(), QVariantMap({{"id", qint64(0)}}));
    EXPECT_EQ(starts.at(4).at(0).toInt(), 3);
    const QVariantMap window = starts.at(4).at(1).toMap();
    EXPECT_EQ(window.value("window_title").toString(), "Editor");
    // The type is checked as well as the value: the handle must stay an unsigned 64-bit number all
    // the way through the signal.
    EXPECT_EQ(window.value("handle").userType(), QMetaType::ULongLong);
    EXPECT_EQ(window.value("handle").toULongLong(), 4711u);
    EXPECT_EQ(window.size(), 3);
    EXPECT_EQ(cancels.count(), 0);
    // The service is asked once for each choice, and the double click counts as one. It is asked
    // about 99 too, although no entry has that ID and no request follows.
    EXPECT_EQ(scripted()->checked, QVector<qint64>({1, 2, 3, 0, 4711, 99}));
}

TEST_F(ShareThumbnailControllerTest, RefusedPermissionsCancelThenAskForThePrivacyPane) {
    startService(true);
    scripted()->list = {target(1, 1, "desk 1", true), target(4711, 4711, "Editor", false)};
    controller->showThumbNailWindow();
    // Three signals write into one list, because separate spies would give counts but not the
    // order between the signals.
    QStringList order;
    QObject::connect(controller.get(), &KivoShareThumbnailController::cancelRequest,
                     [&order] { order << "cancel"; });
    QObject::connect(controller.get(), &KivoShareThumbnailController::privacyRequest,
                     [&order](bool screen) { order << QStringLiteral("privacy:%1").arg(screen); });
    QObject::connect(controller.get(), &KivoShareThumbnailController::shareScreenStart,
                     [&order](int type) { order << QStringLiteral("start:%1").arg(type); });

    // Refuses permission for window thumbnails. Choosing the window then gives a cancel followed
    // by "privacy:0", where 0 is the signal's false, while choosing the screen still starts.
    KivoMacUtils::setThumbnailPermissionOverride([](bool) { return false; });
    controller->onShareScreenBtnClick(4711);
    controller->onShareScreenBtnClick(1) ;
    EXPECT_EQ(order, QStringList({"cancel", "privacy:0", "start:1"}))
        << "screens are not asked about window thumbnails";

    order.clear();
    PlatformPrivacy::setScreenCaptureNeedsPermissionForTesting(true);
    // The two refusals come first: 2 and 1 each give a cancel and "privacy:1". The other three, 0,
    // 3 and 4, let the share start, which makes seven entries in all.
    for (int status : {2, 1, 0, 3, 4}) {
        KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(
            KivoSDKEngineMacUtils::kAuthorizedDeviceScreenCapture, status);
        controller->onShareScreenBtnClick(1);
    }
    EXPECT_EQ(order, QStringList({"cancel", "privacy:1", "cancel", "privacy:1", "start:1", "start:1",
                                  "start:1"}));
}

TEST_F(ShareThumbnailControllerTest, AVanishedTargetShowsATipWhoseButtonRebuildsTheList) {
    startService();
    scriptDesktop();
    controller->showThumbNailWindow();
    // The editor stays in the picker's list but can no longer be shared, so the failure shows only
    // when it is chosen.
    kivo_screencapture_fake_set_window_shareable(kEditor, false);
    QSignalSpy starts(controller.get(), &KivoShareThumbnailController::shareScreenStart);
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);
    picker()->selectItem(int(kEditor));
    picker()->shareButton()->click();
    QDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("indicator_dialog_text")->text(),
              KivoWordings::m_tip_thumbnail_notexist);
    // The button is found by its name and asserted before use, since the click on it drives the
    // rest of the test.
    auto* confirm = dialog->findChild<QPushButton*>("indicator_dialog_button_0");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), KivoWordings::m_confirm);

    // The editor is gone from the desktop when the user confirms.
    const kivo_screencapture_fake_window rest[] = {{kChat, "Chat", {600, 300, 900, 500}, false, false},
                                                   {10, "ten", {0, 0, 20, 20}, false, false}};
    // The desktop changes while the tip is still open. The new list must therefore come from
    // asking the service again and not from what the picker already held.
    kivo_screencapture_fake_script_desktop(1, rest, 2);
    kivo_screencapture_fake_clear_call_log();
    confirm->click();
    // The four old registrations are given back, the vanished editor's included, and only the two
    // windows still there are registered again.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_unregister"),
              std::vector<std::string>({"[4097]", "[4100]", "[4098]", "[10]"}));
    EXPECT_EQ(allArgs("kivo_windowthumbnail_register"), std::vector<std::string>({"[4098]", "[10]"}));
    EXPECT_EQ(tileNames(), QStringList({"thumbnailitem1", "thumbnailitem0", "thumbnailitem4098", "thumbnailitem10"}));
    // The chosen editor no longer exists, so the selection falls back to the first target.
    EXPECT_EQ(picker()->selectedId(), 1);
    // Confirming the tip neither shares nor cancels; the picker stays open for another choice.
    EXPECT_EQ(starts.count(), 0);
    EXPECT_EQ(cancels.count(), 0);
}

TEST_F(ShareThumbnailControllerTest, ASecondPickerClosesTheFirstWithoutACancel) {
    startService();
    scriptDesktop();
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);
    controller->showThumbNailWindow();
    // Both pickers are held by QPointer because the first one outlives the second show call for a
    // while and is deleted later.
    QPointer<KivoShareThumbnailNSWindow> first = picker();
    kivo_screencapture_fake_clear_call_log();
    controller->showThumbNailWindow();
    QPointer<KivoShareThumbnailNSWindow> second = picker();
    EXPECT_EQ(allArgs("kivo_windowthumbnail_unregister").size(), 4u)
        << "the first one's live thumbnails end before the new list";
    EXPECT_EQ(allArgs("kivo_windowthumbnail_register").size(), 4u);
    // Both windows still exist here, so their addresses can be compared. ASSERT matters, because
    // the waiting below makes sense only for two different windows.
    ASSERT_NE(first.data(), second.data());
    ASSERT_TRUE(waitUntil([&first] { return first.isNull(); }));
    // The first window is destroyed after the second has become current, so its end must not clear
    // the controller's pointer to the new one.
    EXPECT_EQ(picker(), second.data()) << "the first one's going leaves the new one";
    // One screen, the region and the five windows that are not the program's own make 7.
    EXPECT_EQ(controller->windowInfoList().size(), 7) << "with the region entry";
    EXPECT_EQ(cancels.count(), 0);

    // The current picker's own close button cancels, once, through the controller.
    second->closeButton()->click();
    // The button's way and the controller's way of closing must not both announce the cancel, so
    // exactly one is expected.
    EXPECT_EQ(cancels.count(), 1);
    ASSERT_TRUE(waitUntil([&second] { return second.isNull(); }));
    EXPECT_TRUE(controller->windowInfoList().isEmpty());

    // A hidden picker closes without a cancel.
    controller->showThumbNailWindow();
    // The argument below still asks for a cancel, but the picker is not visible, so the count
    // stays at 1.
    picker()->hide();
    controller->closeThumbNailWindow(true);
    EXPECT_EQ(cancels.count(), 1);
    ASSERT_TRUE(waitUntil([this] { return picker() == nullptr; }));
    // Calling it again with no picker left must be harmless.
    controller->closeThumbNailWindow(true);
    EXPECT_EQ(cancels.count(), 1) << "no picker, nothing";
}

TEST_F(ShareThumbnailControllerTest, ThePickerGoesWithItsController) {
    startService();
    scriptDesktop();
    controller->showThumbNailWindow();
    QPointer<KivoShareThumbnailNSWindow> window = picker();
    // The spy keeps its count after the controller is gone, so it can be read once the controller
    // has been destroyed.
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);
    kivo_screencapture_fake_clear_call_log();
    controller.reset();
    ASSERT_TRUE(waitUntil([&window] { return window.isNull(); }));
    EXPECT_EQ(cancels.count(), 0);
    // Destroying the controller gives back the four live thumbnails just as closing the picker
    // does.
    EXPECT_EQ(allArgs("kivo_windowthumbnail_unregister").size(), 4u);
}

TEST_F(ShareThumbnailControllerTest, TwoScreensGetTheirNumbersWhileThePickerIsOpen) {
    // Replaces the screen description with two screens side by side, the second beginning at x =
    // 1280.
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{
        {"one", QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000), 1.0, true},
        {"two", QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1080), 1.0, false}}));
    startService(true);
    // Only the first two entries can get a number window: "desk 3" has no third screen to stand
    // on, "desk" has no number, and the last one is a window in spite of its title.
    scripted()->list = {target(1, 1, "desk 1", true), target(2, 2, "desk 2", true),
                        target(3, 3, "desk 3", true), target(4, 4, "desk", true),
                        target(4711, 4711, "desk 2", false)};
    controller->showThumbNailWindow();
    const QVector<KivoScreenIdentyfyWindow*> numbers = controller->screenIdentifyWindows();
    ASSERT_EQ(numbers.size(), 2) << "screens 3 and none have no place; windows get none";
    EXPECT_EQ(numbers[0]->numberText(), "1");
    EXPECT_EQ(numbers[0]->pos(), QPoint(30, 30));
    EXPECT_EQ(numbers[1]->numberText(), "2");
    // Each number stands 30 px in from its own screen's top left corner: 1280 + 30 = 1310 across
    // and 0 + 30 = 30 down.
    EXPECT_EQ(numbers[1]->pos(), QPoint(1310, 30));
    EXPECT_TRUE(numbers[1]->isVisible());
    EXPECT_TRUE(numbers[1]->windowFlags() & Qt::WindowStaysOnTopHint);
    KivoWindowHandle marks[8] = {};
    EXPECT_EQ(kivo_screencapture_fake_private_windows(marks, 8), 3u) << "the picker and both numbers";

    // A new picker replaces the numbers with its own.
    QPointer<KivoScreenIdentyfyWindow> old = numbers[0];
    // Opened again without closing first, so the old numbers have to go together with the old
    // picker.
    controller->showThumbNailWindow();
    ASSERT_TRUE(waitUntil([&old] { return old.isNull(); }));
    ASSERT_EQ(controller->screenIdentifyWindows().size(), 2);

    QPointer<KivoScreenIdentyfyWindow> last = controller->screenIdentifyWindows().first();
    controller->closeThumbNailWindow(false);
    ASSERT_TRUE(waitUntil([&last] { return last.isNull(); }));
    EXPECT_TRUE(controller->screenIdentifyWindows().isEmpty());
    // The backend is shared by the whole process, so it is reset here and later tests do not see
    // two screens.
    ScreenInfo::setBackend(nullptr);
}

TEST(ScreenIdentifyWindowTest, ABigNumberInASmallFramelessToolWindow) {
    // Created with new because the window deletes itself on close; an object on the stack must not
    // do that.
    QPointer<KivoScreenIdentyfyWindow> window = new KivoScreenIdentyfyWindow;
    window->setNumber(2);
    EXPECT_EQ(window->numberText(), "2");
    EXPECT_EQ(window->size(), QSize(120, 120));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    window->show();
    // The dark number fills the whole window, edge to edge.
    auto* number = window->findChild<QLabel*>();
    ASSERT_NE(number, nullptr);
    // Makes the layout place its label now, without waiting for an event, so that the geometry can
    // be read on the next line.
    window->layout()->activate();
    EXPECT_EQ(number->geometry(), window->rect());
    window->close();
    ASSERT_TRUE(waitUntil([&window] { return window.isNull(); })) << "deleted on close";
}

TEST_F(ShareThumbnailControllerTest, WithoutACaptureServiceThePickerIsNotShownAndTheCancelIsQueued) {
    // The services are finished without a capture service among them, and the controller is built
    // directly because startService() would add one.
    world->finishServices();
    controller = std::make_unique<KivoShareThumbnailController>();
    QSignalSpy cancels(controller.get(), &KivoShareThumbnailController::cancelRequest);
    controller->showThumbNailWindow();
    EXPECT_EQ(controller->thumbnailWindow(), nullptr);
    // The cancel is posted, not emitted on the spot, so a caller still inside its own call is not
    // re-entered. The count is 0 here and reaches 1 only once events run.
    EXPECT_EQ(cancels.count(), 0) << "not inside the caller's call";
    ASSERT_TRUE(waitUntil([&cancels] { return cancels.count() == 1; }));
    // Neither call has a service or a picker to work with; both must return quietly and leave the
    // list empty.
    controller->updateThumbnail();
    controller->onShareScreenBtnClick(1);
    EXPECT_TRUE(controller->windowInfoList().isEmpty());
}

TEST_F(ShareThumbnailControllerTest, TheNeighboursFindOrMakeItInTheRegistry) {
    // The factory has to be installed before the room service starts. SetUp() has already started
    // it, so it is stopped and started again below for the registry to be made.
    KivoRoomControllerManager::installFactory();
    KivoCoreService::instance()->uninitRoomService();
    KivoCoreService::instance()->initRoomService();
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    ASSERT_NE(registry, nullptr);
    KivoLibraryNeighbours neighbours;
    // false only looks, and finds nothing yet; true makes the controller when it is missing. The
    // next look must then return the same object and not a second one.
    EXPECT_EQ(neighbours.shareThumbnailController(false), nullptr);
    IKivoShareThumbnailController* made = neighbours.shareThumbnailController(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(neighbours.shareThumbnailController(false), made);
    // The registry is the controller's parent, so it owns it and the test must not delete it.
    EXPECT_EQ(made->asObject()->parent(), registry);
    EXPECT_EQ(registry->query<KivoShareThumbnailController>(false), made->asObject());
    // No picker was ever shown, so this must do nothing.
    made->closeThumbNailWindow(true);
}

}  // namespace
