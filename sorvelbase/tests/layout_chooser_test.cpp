// The layout chooser on real widgets offscreen: widths by display mode and
// titles whole in every language, the synchronisation row and mask, choosing
// a mode, the hover tip.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include "interfaces/managers/it_room_layout_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/top_toolbar/t_room_layout_auto_sync_page.h"
#include "ui/in_room/top_toolbar/t_room_layout_mode_item.h"
#include "ui/in_room/top_toolbar/t_room_layout_select_page.h"

using namespace sorvel::inroom::ui;

namespace {

// A new page has the video width before a mode is set. Going to sharing and back must also narrow
// it again, which a page that only ever grew would fail.
TEST(LayoutChooserTest, WidthFollowsTheDisplayMode) {
    TRoomLayoutSelectPage page;
    EXPECT_EQ(page.width(), TRoomLayoutSelectPage::kVideoWidth);
    page.setDisplayMode(TRoomLayoutSelectPage::kDisplaySharing);
    EXPECT_EQ(page.width(), 248);
    EXPECT_EQ(page.sharingModePage()->items().size(), 3);
    page.setDisplayMode(TRoomLayoutSelectPage::kDisplayVideo);
    EXPECT_EQ(page.width(), 172);
    EXPECT_EQ(page.videoModePage()->items().size(), 2);
}

// The Part's widths are the least ones: every mode's title and the sync
// row's text stand whole in each language, the pop-up as wide as they need.
TEST(LayoutChooserTest, EveryTitleIsWholeInEveryLanguage) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        // Declared before the page, so the language's wordings outlive every widget built in this
        // pass.
        const sorvel_test::LanguageWordings words(language);
        ASSERT_TRUE(words.loaded()) << language;
        for (const auto mode :
             {TRoomLayoutSelectPage::kDisplayVideo, TRoomLayoutSelectPage::kDisplaySharing}) {
            SCOPED_TRACE(std::string(language) + " mode " + std::to_string(mode));
            TRoomLayoutSelectPage page;
            page.setCanSyncLayout(true);
            page.showWithMode(mode);
            // Pending events are handled first, so that the texts are measured after the page has
            // settled.
            kivo_testing::drainEvents();
            const QStringList faults = text_fit::faults(&page, QString::fromLatin1(language));
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            EXPECT_GE(page.width(), mode == TRoomLayoutSelectPage::kDisplaySharing
                                        ? TRoomLayoutSelectPage::kSharingWidth
                                        : TRoomLayoutSelectPage::kVideoWidth);
            // The page may be wider than its least width in some languages, and the mask has to
            // follow that real size.
            EXPECT_EQ(page.mask()->size(), page.size());
            sorvel_test::keepShot(page.grab().toImage(),
                                  QStringLiteral("layout_chooser_%1_%2.png").arg(language).arg(mode));
        }
    }
}

// The row shows when syncing is on, or when the user may sync on a single screen. The mask covers
// it when syncing is on but the user cannot change it: without the right, or with several screens.
// So several screens with the right but no syncing give height 0, and the same with syncing gives
// 49 and a mask.
TEST(LayoutChooserTest, SyncRowAndMaskByRightsScreensAndSyncing) {
    struct Case {
        bool multiScreen;
        bool canSync;
        bool syncing;
        int rowHeight;
        bool mask;
    } cases[] = {
        {false, true, false, 49, false}, {false, true, true, 49, false},
        {false, false, true, 49, true},  {false, false, false, 0, false},
        {true, true, false, 0, false},   {true, true, true, 49, true},
    };
    for (const Case& c : cases) {
        TRoomLayoutSelectPage page;
        page.setIsMultiScreen(c.multiScreen);
        page.setCanSyncLayout(c.canSync);
        page.setRemoteLayoutSyncingState(c.syncing);
        page.show();
        EXPECT_EQ(page.syncPage()->height(), c.rowHeight)
            << c.multiScreen << c.canSync << c.syncing;
        EXPECT_EQ(page.mask()->isVisible(), c.mask) << c.multiScreen << c.canSync << c.syncing;
        EXPECT_EQ(page.mask()->size(), page.size());
        // The check mark follows the syncing state even in the cases where the row has height 0.
        EXPECT_EQ(page.syncPage()->checked(), c.syncing);
    }
}

TEST(LayoutChooserTest, ChoosingAnotherModeReportsAndCloses) {
    TRoomLayoutSelectPage page;
    page.setLayoutMode(KivoGateway::Room::kLayoutGallery);
    page.show();
    QSignalSpy chosen(&page, &TRoomLayoutSelectPage::layoutModeChanged);
    TRoomLayoutModeItem* gallery = page.videoModePage()->items().at(0);
    TRoomLayoutModeItem* speech = page.videoModePage()->items().at(1);
    EXPECT_TRUE(gallery->isChecked());
    // Clicking the mode already in use reports nothing and leaves the page open; only a real
    // change closes it.
    sorvel_test::leftClick(gallery);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(page.isVisible());
    sorvel_test::leftClick(speech);
    ASSERT_EQ(chosen.count(), 1);
    // The spy keeps arguments as QVariant, so LayoutMode has to stay known to Qt's meta-type
    // system for this to work.
    EXPECT_EQ(chosen.at(0).at(0).value<KivoGateway::Room::LayoutMode>(),
              KivoGateway::Room::kLayoutSpeech);
    EXPECT_FALSE(gallery->isChecked());
    EXPECT_TRUE(speech->isChecked());
    EXPECT_FALSE(page.isVisible());
}

// The colour behind an item's picture, and whether the picture shows on it.
struct ItemLook {
    QRgb background = 0;
    bool pictureShows = false;
};

// Grabs the item's icon background, takes one pixel beside the picture as the background colour
// and looks for a clearly different pixel where the picture belongs. An item without that child
// gives the default look, whose pictureShows is false, so the caller's check fails instead of
// crashing.
ItemLook lookOf(TRoomLayoutModeItem* item) {
    auto* iconBackground = item->findChild<QWidget*>(QStringLiteral("layout_mode_item_icon_bg"));
    if (iconBackground == nullptr)
        return {};
    const QImage image = iconBackground->grab().toImage();
    ItemLook look;
    // x = 4 lies left of the picture square, which starts at 8, so the sample cannot hit the
    // picture itself.
    look.background = image.pixel(4, image.height() / 2);
    // Covers pixels 8 to 31 both ways: QRect's right and bottom are the last pixels inside, hence
    // the <= in the loops.
    const QRect picture = QRect(QPoint(0, 0), QSize(24, 24)).translated(8, 8);
    // The break below leaves only the inner loop, so the flag is tested here to end the rows as
    // well.
    for (int y = picture.top(); y <= picture.bottom() && !look.pictureShows; ++y) {
        for (int x = picture.left(); x <= picture.right(); ++x) {
            // A grey difference above 80 counts. On a background of 240, a pixel of 150 differs by
            // 90 and is taken as picture, while one of 170 differs by 70 and is not.
            if (qAbs(qGray(image.pixel(x, y)) - qGray(look.background)) > 80) {
                look.pictureShows = true;
                break;
            }
        }
    }
    return look;
}

TEST(LayoutChooserTest, EveryModeShowsItsPictureAndTheChosenOneStandsOut) {
    TRoomLayoutSelectPage page;
    page.setLayoutMode(KivoGateway::Room::kLayoutGallery);
    page.setDisplayMode(TRoomLayoutSelectPage::kDisplaySharing);
    page.show();
    for (TRoomLayoutModeItem* item : page.sharingModePage()->items())
        EXPECT_TRUE(lookOf(item).pictureShows) << item->layoutMode();
    // Items are grabbed only while their own mode page is the one on display.
    page.setDisplayMode(TRoomLayoutSelectPage::kDisplayVideo);
    TRoomLayoutModeItem* gallery = page.videoModePage()->items().at(0);
    TRoomLayoutModeItem* speech = page.videoModePage()->items().at(1);
    EXPECT_TRUE(lookOf(gallery).pictureShows);
    EXPECT_TRUE(lookOf(speech).pictureShows);
    // The two colours are compared with each other and not with fixed values, so a new palette
    // does not break the test.
    const QRgb chosen = lookOf(gallery).background;
    const QRgb other = lookOf(speech).background;
    EXPECT_NE(chosen, other);
    // After the change the two looks must have swapped exactly; an item that kept its highlight
    // would show up here.
    page.setLayoutMode(KivoGateway::Room::kLayoutSpeech);
    EXPECT_EQ(lookOf(speech).background, chosen);
    EXPECT_EQ(lookOf(gallery).background, other);
}

TEST(LayoutChooserTest, HoverTipShowsAfterItsDelayOnly) {
    TRoomLayoutAutoSyncPage row;
    row.show();
    auto* tip = row.findChild<KivoToolButton*>(QStringLiteral("tip_btn"));
    ASSERT_NE(tip, nullptr);
    // The signal is emitted directly, so no pointer has to be moved. The tip object exists at once
    // but stays hidden until the delay has run out.
    emit tip->hoverDetected(true);
    ASSERT_NE(row.hoverTip(), nullptr);
    EXPECT_FALSE(row.hoverTip()->isVisible());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return row.hoverTip()->isVisible(); }));

    // Left before the delay: the tip does not come.
    emit tip->hoverDetected(false);
    ASSERT_TRUE(kivo_testing::waitPastDelay(TRoomLayoutAutoSyncPage::kTipDelayMs));
    EXPECT_FALSE(row.hoverTip()->isVisible());
    // No events run between entering and leaving, so the tip cannot have appeared yet. A delay
    // that leaving did not cancel would bring it up during the wait below.
    emit tip->hoverDetected(true);
    emit tip->hoverDetected(false);
    ASSERT_TRUE(kivo_testing::waitPastDelay(TRoomLayoutAutoSyncPage::kTipDelayMs));
    EXPECT_FALSE(row.hoverTip()->isVisible());
}

}  // namespace
