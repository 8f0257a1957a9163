/*
 * Checks the pieces a video tile is put together from: theme colours and icons, a tool button
 * bound to an action, the microphone level bars and nested menus. The tests go through the one
 * shared theme instance, so a colour changed by a test is put back before it ends. The bars are
 * drawn into an image in memory and judged by single pixels, so no window has to be shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

TEST(ToolkitVideoTilePartsTest, ThemeAnswersColoursAndAnnouncesChanges) {
    KivoThemer* theme = KivoThemer::instance();
    // Kept so that the last line can restore it; other tests in the process read the same theme.
    const QString dominant = theme->themeItem(Theme::Color::kDominant);
    EXPECT_TRUE(QColor(dominant).isValid());
    EXPECT_TRUE(theme->themeItem(QStringLiteral("no_such_item")).isEmpty());
    for (const char* name :
         {Theme::Icon::kSeatMicWave, Theme::Icon::kPureVideoModeMicWave,
          Theme::Icon::kPureVideoModeMicNameWave, Theme::Icon::kSeatMic, Theme::Icon::kSeatCamera,
          Theme::Icon::kSeatMore, Theme::Icon::kPureVideoModeMic, Theme::Icon::kPureVideoModeCamera,
          Theme::Icon::kSyncLayoutSurfaceMore, Theme::Icon::kSaveFlowNetwork,
          Theme::Icon::kGeneralClose, Theme::Icon::kPureVideoEmpty, Theme::Icon::kVideoSeatsEmpty,
          Theme::Icon::kLargeWaitSeats, Theme::Icon::kLargeWaitSharing})
        EXPECT_FALSE(theme->truncateIcon(name).isNull()) << name;

    // The spy starts after the queries above, so the one signal it counts belongs to the change
    // below.
    QSignalSpy changed(theme, &KivoThemer::themeChanged);
    theme->setThemeItem(Theme::Color::kDominant, QStringLiteral("#ff0000"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    // The second argument names the items that changed, here the one that was set.
    EXPECT_EQ(changed.at(0).at(1).toStringList(), QStringList{Theme::Color::kDominant});
    theme->setThemeItem(Theme::Color::kDominant, dominant);
}

TEST(ToolkitVideoTilePartsTest, IconOnlyButtonKeepsItsIconWithAnAttachedAction) {
    KivoToolButton button("b");
    button.setIconName(Theme::Icon::kSeatMic);
    button.setIconOnly(true);
    // The action has a text but no icon, so a button that took its looks from the action would
    // lose its own icon and show the text.
    QAction action(QStringLiteral("with text"));
    action.setCheckable(true);
    action.setChecked(true);
    button.attachAction(&action, nullptr);
    EXPECT_EQ(button.attachedAction(), &action);
    // The checked state, unlike the looks, does come from the action.
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button.icon().isNull());
    button.attachAction(nullptr, nullptr);
    EXPECT_EQ(button.attachedAction(), nullptr);
}

TEST(ToolkitVideoTilePartsTest, WaveLightsOneBarPerLevelWithThePaintersBrush) {
    struct Case {
        int level;
        int bars;
    };
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{6, 6}, Case{12, 12}, Case{40, 12}, Case{-3, 0}}) {
        KivoDrawMicWaveHelper wave;
        wave.setSoundLevel(c.level);
        QImage image(10, 24, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it is cleared before the unlit pixels can be
        // judged.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Without a pen no outline spills into the neighbouring rows.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::green);
        wave.draw(&painter, QRectF(0, 0, 10, 24));
        painter.end();
        EXPECT_EQ(wave.lastBarCount(), c.bars) << c.level;
        // Two pixels per bar, lit from the bottom.
        EXPECT_EQ(image.pixelColor(5, 23) == QColor(Qt::green), c.bars > 0) << c.level;
        // Level 6 lights rows 12 to 23, and the row looked at is 23 - 12 - 1 = 10, which must be
        // clear. A full column has no row above it, and level 0 has nothing lit.
        if (c.bars > 0 && c.bars < 12) {
            EXPECT_EQ(image.pixelColor(5, 23 - 2 * c.bars - 1).alpha(), 0) << c.level;
        }
    }
    KivoDrawMicWaveHelper empty;
    empty.setSoundLevel(5);
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    // An empty rectangle has no room for bars, so the count is 0 although the level is 5.
    empty.draw(&painter, QRectF());
    EXPECT_EQ(empty.lastBarCount(), 0);
}

TEST(ToolkitVideoTilePartsTest, MenuAddsSubmenus) {
    KivoMenu menu;
    // The submenu is a child of the menu and is deleted with it; adding it returns the action that
    // opens it.
    auto* sub = new KivoMenu(QStringLiteral("sub"), &menu);
    QAction* opener = menu.addMenu(sub);
    EXPECT_EQ(opener->menu(), sub);
    EXPECT_EQ(sub->title(), "sub");
}

}  // namespace
