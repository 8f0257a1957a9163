// The screen and window picker window on real widgets offscreen: the
// selection (first tile, clicks, selectItem, a double click), Share's ID,
// tiles found by name only (also after the list is rebuilt), titles, icons
// and pictures, closing with the cancel first; and how it looks in English
// and Chinese (saved as PNG).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "support/english_wordings.h"
#include "testing/qt_wait.h"

namespace {

// Builds one record with the four keys these tests hand to the picker. The handle repeats the ID,
// widened to signed 64 bits. The ID is unsigned so that a test can pass values above 2147483647.
QVariantMap entry(quint32 id, const QString& title) {
    return {{"thumbnail_id", id}, {"window_title", title}, {"handle", qint64(id)}, {"isScreen", false}};
}

// The order matters: the window selects the first entry of a new list, so tests that use this list
// expect ID 1 to be chosen right after initFlowLayout.
QVector<QVariantMap> threeTargets() {
    return {entry(1, "desk 1"), entry(4711, "Editor"), entry(4712, "Terminal")};
}

// One flat colour keeps its value when the picture is scaled, so a test can check a drawn picture
// by reading a single pixel.
QPixmap filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// Searches all descendants by object name and gives null when there is no match. A tile dropped
// from the list but not yet deleted can still match here, so a rebuilt list is looked up through
// the window's item() instead.
KivoThumbnailViewItem* tileNamed(QWidget* window, const QString& name) {
    return window->findChild<KivoThumbnailViewItem*>(name);
}

class ShareThumbnailWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No parent is given, so the fixture owns the window. The 2 is read back through
        // windowFlagsValue().
        window = new KivoShareThumbnailNSWindow(nullptr, 2);
        window->show();
    }
    // The close button test destroys the window itself. The QPointer is null by then, and deleting
    // null does nothing.
    void TearDown() override { delete window.data(); }
    // Reads the current selection from outside by pressing Share and taking the ID from the
    // signal. A result of -1 comes from the window and means nothing is selected; -2 is made here
    // and means no signal came. The count is checked with EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    qlonglong shareId() {
        QSignalSpy shared(window.data(), &KivoShareThumbnailNSWindow::shareScreenBtnClick);
        window->shareButton()->click();
        EXPECT_EQ(shared.count(), 1);
        return shared.isEmpty() ? -2 : shared.at(0).at(0).toLongLong();
    }

    // A member, so it is constructed before SetUp builds the window and destroyed after TearDown
    // has deleted it.
    sorvel_test::EnglishWordings english;
    QPointer<KivoShareThumbnailNSWindow> window;
};

TEST_F(ShareThumbnailWindowTest, ShapeOfTheWindow) {
    EXPECT_EQ(window->objectName(), "share_thumbnail_mac");
    EXPECT_EQ(window->windowFlagsValue(), 2u);
    EXPECT_EQ(window->aspectRatioFlag(), 1);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window->isDragable());
    QWidget* main = window->findChild<QWidget*>("main_container");
    ASSERT_NE(main, nullptr);
    // The size is polled while events run, since a window just shown may not have its final layout
    // yet.
    ASSERT_TRUE(kivo_testing::waitUntil([main] { return main->size() == QSize(720, 504); }))
        << "the shadow's margin is outside the content";
    EXPECT_EQ(window->findChild<QWidget*>("thumbnail_scrollarea")->size(), QSize(720, 401));
    EXPECT_NE(window->findChild<QWidget*>("thumbnail_container"), nullptr);
    EXPECT_EQ(window->findChild<QLabel*>("title_label")->text(), KivoWordings::m_screen_share);
    EXPECT_EQ(window->shareButton()->text(), KivoWordings::m_screen_sharing_tool_begin);
    EXPECT_EQ(window->shareButton()->size(), QSize(146, 34));
}

// Where windows are blended the picker casts the toolkit's light shadow,
// straight down its margin.
TEST_F(ShareThumbnailWindowTest, ItCastsTheLightShadow) {
    auto* shadow = window->findChild<KivoWindowShadowEffect*>();
    ASSERT_NE(shadow, nullptr);
    // The last number is the alpha: 60 of 255, so black at roughly a quarter strength.
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 60));
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
}

TEST_F(ShareThumbnailWindowTest, BarsAndButtonsSitWhereTheLayoutPutsThem) {
    QWidget* main = window->findChild<QWidget*>("main_container");
    ASSERT_TRUE(kivo_testing::waitUntil([main] { return main->size() == QSize(720, 504); }));
    // Gives a widget's rectangle in the coordinates of main_container, so the shadow's margin does
    // not enter the numbers below. mapTo needs main to be an ancestor of the widget.
    auto in = [main](const QWidget* widget) {
        return QRect(widget->mapTo(main, QPoint(0, 0)), widget->size());
    };
    EXPECT_EQ(in(window->findChild<QWidget*>("share_thumbnailwindow_title")), QRect(0, 0, 720, 35));
    EXPECT_EQ(in(window->findChild<QWidget*>("thumbnail_scrollarea")), QRect(0, 35, 720, 401));
    // The three bars fill the height without gaps: 35 + 401 = 436, and 436 + 68 = 504.
    EXPECT_EQ(in(window->findChild<QWidget*>("share_thumbnailwindow_bottom")), QRect(0, 436, 720, 68));
    // From the right, 720 - 692 - 18 = 10. Down the 35 px bar, (35 - 18) / 2 = 8.5, which lands on
    // 8.
    EXPECT_EQ(in(window->closeButton()), QRect(692, 8, 18, 18)) << "10 px from the right, centred";
    const QRect title = in(window->findChild<QLabel*>("title_label"));
    // The button's 18 px and its 10 px margin match the 28 px on the left. One pixel is allowed
    // because QRect::center() rounds: a rectangle from 28 to 691 has its centre at 359.
    EXPECT_NEAR(title.center().x(), 360, 1) << "centred between the 28 px spacing and the close button";
    EXPECT_EQ(window->findChild<QLabel*>("title_label")->alignment(), Qt::AlignCenter);
    // Centred both ways in the bottom bar: (720 - 146) / 2 = 287 and (68 - 34) / 2 = 17.
    EXPECT_EQ(in(window->shareButton()), QRect(287, 436 + 17, 146, 34));
    // The content is as wide as the scroll area, so the scroll bar takes no width from the tiles.
    EXPECT_EQ(window->findChild<QWidget*>("thumbnail_container")->width(), 720);
    auto* scroll = window->findChild<QScrollArea*>("thumbnail_scrollarea");
    EXPECT_TRUE(scroll->widgetResizable());
    auto* bar = window->findChild<KivoFloatScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width(), 4);
}

TEST_F(ShareThumbnailWindowTest, SelectionFollowsTheFirstTileClicksAndSelectItem) {
    EXPECT_EQ(shareId(), -1) << "before any list";
    window->initFlowLayout({});
    EXPECT_EQ(shareId(), -1) << "an empty list selects nothing";

    window->initFlowLayout(threeTargets());
    KivoThumbnailViewItem* first = tileNamed(window, "thumbnailitem1");
    KivoThumbnailViewItem* second = tileNamed(window, "thumbnailitem4711");
    KivoThumbnailViewItem* third = tileNamed(window, "thumbnailitem4712");
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->itemBtn()->isChecked());
    EXPECT_FALSE(second->itemBtn()->isChecked());
    EXPECT_EQ(shareId(), 1);

    QTest::mouseClick(second->itemBtn(), Qt::LeftButton);
    EXPECT_FALSE(first->itemBtn()->isChecked());
    EXPECT_TRUE(second->itemBtn()->isChecked());
    EXPECT_EQ(shareId(), 4711);
    // The chosen tile clicked again stays shown as chosen.
    QTest::mouseClick(second->itemBtn(), Qt::LeftButton);
    EXPECT_TRUE(second->itemBtn()->isChecked());
    EXPECT_EQ(shareId(), 4711);

    // No tile has this ID, so both the stored ID and the checked button must stay as they were.
    window->selectItem(99);
    EXPECT_EQ(shareId(), 4711) << "an unknown ID changes nothing";
    EXPECT_TRUE(second->itemBtn()->isChecked());
    window->selectItem(4712);
    EXPECT_TRUE(third->itemBtn()->isChecked());
    EXPECT_FALSE(second->itemBtn()->isChecked());
    EXPECT_EQ(shareId(), 4712);

    // A double click selects (through its click) and is reported; the button has it too.
    QSignalSpy doubled(window.data(), &KivoShareThumbnailNSWindow::itemDbClicked);
    // This click moves the choice from 4712 to 1, as the first half of a real double click would.
    // The double click must then be reported exactly once.
    QTest::mouseClick(first->itemBtn(), Qt::LeftButton);
    QTest::mouseDClick(first->itemBtn(), Qt::LeftButton);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).toInt(), 1);
    EXPECT_EQ(shareId(), 1);
    EXPECT_FALSE(third->itemBtn()->isChecked());
}

// 2147483648 is one more than a signed 32-bit integer can hold, so the tile's ID wraps to
// -2147483648, and its object name carries the negative number.
TEST_F(ShareThumbnailWindowTest, IdsBeyond31BitsBecomeNegativeTilesThatThe64BitCallsMiss) {
    window->initFlowLayout({entry(2147483648u, "high")});
    KivoThumbnailViewItem* tile = tileNamed(window, "thumbnailitem-2147483648");
    ASSERT_NE(tile, nullptr);
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(tile->itemId(), -2147483647 - 1);
    // The 64-bit argument is not narrowed to the tile's type: 2147483648 differs from -2147483648,
    // so no tile gets the picture. The negative value below does reach it.
    window->updateThumbnailImage(2147483648LL, filled({176, 99}, Qt::red));
    EXPECT_TRUE(tile->itemBtn()->drawnPixmap().isNull());
    window->updateThumbnailImage(-2147483648LL, filled({176, 99}, Qt::red));
    EXPECT_FALSE(tile->itemBtn()->drawnPixmap().isNull());
}

TEST_F(ShareThumbnailWindowTest, TitlesIconsAndPictures) {
    const QString longTitle = QString("A very long window title ").repeated(4) + "end";
    // The second record has no keys at all. Missing values convert to ID 0 and an empty title, and
    // a tile is still made for it.
    QVector<QVariantMap> list = {entry(7, longTitle), QVariantMap{}};
    window->initFlowLayout(list);
    KivoThumbnailViewItem* tile = tileNamed(window, "thumbnailitem7");
    ASSERT_NE(tile, nullptr);
    const QString shown = tile->itemLabel()->text();
    EXPECT_NE(shown, longTitle);
    EXPECT_TRUE(shown.startsWith("A very")) << "elided in the middle";
    EXPECT_TRUE(shown.endsWith("end"));
    // Measured with the label's own font, since where the text is cut depends on it.
    EXPECT_LE(tile->itemLabel()->fontMetrics().horizontalAdvance(shown), 170);
    EXPECT_EQ(tile->itemLabel()->toolTip(), longTitle);
    EXPECT_EQ(tile->itemBtn()->toolTip(), longTitle);
    window->updateItemTitle(7, longTitle + " 2");
    EXPECT_EQ(tile->itemLabel()->text(), longTitle + " 2") << "a new title is shown whole";
    // Only the label changes; the tooltip keeps the title the tile was built with.
    EXPECT_EQ(tile->itemLabel()->toolTip(), longTitle);

    KivoThumbnailViewItem* bare = tileNamed(window, "thumbnailitem0");
    ASSERT_NE(bare, nullptr) << "no ID gives 0";
    EXPECT_TRUE(bare->itemLabel()->text().isEmpty());

    // isHidden() tells the icon's own state, while isVisible() would also depend on its parents
    // being shown.
    EXPECT_TRUE(tile->itemIcon()->isHidden());
    window->updateThumbnailIcon(7, filled({64, 32}, Qt::green));
    EXPECT_FALSE(tile->itemIcon()->isHidden());
    // Scaled to fit 20 px with its proportions kept: 64 x 32 becomes 20 x 10.
    EXPECT_EQ(tile->itemIcon()->pixmap(Qt::ReturnByValue).size(), QSize(20, 10));

    window->updateThumbnailImage(7, filled({352, 198}, Qt::red));
    // 352 x 198 is halved to 176 x 99 and centred in the 200 x 123 button: (200 - 176) / 2 = 12
    // and (123 - 99) / 2 = 12.
    EXPECT_EQ(tile->itemBtn()->drawnPixmapRect(), QRect(12, 12, 176, 99));
    const QImage shot = tile->itemBtn()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 60)), QColor(Qt::red));
    window->updateThumbnailImage(7, filled({352, 198}, Qt::blue));
    EXPECT_EQ(QColor(tile->itemBtn()->grab().toImage().pixel(100, 60)), QColor(Qt::blue));

    window->showLoading(true);
    EXPECT_TRUE(window->spinner()->isSpinning());
    window->showLoading(false);
    EXPECT_FALSE(window->spinner()->isSpinning());
    // With the spinner gone, the call below only has to return without touching it.
    delete window->spinner();
    window->showLoading(true);
}

// A tile's record: the picture button on top, under it a 32 px strip with
// the icon and the title centred together, the title read from its left.
TEST_F(ShareThumbnailWindowTest, ATileStandsThePictureAboveItsCentredIconAndTitle) {
    const QPixmap icon = filled({20, 20}, Qt::white);
    KivoThumbnailViewItem tile(3, "Editor", icon, nullptr);
    tile.show();
    QLabel* title = tile.itemLabel();
    QWidget* strip = title->parentWidget();
    ASSERT_TRUE(kivo_testing::waitUntil([strip] { return strip->isVisible(); }));
    // Applies any pending layout at once, so the geometries read below are final.
    tile.layout()->activate();
    EXPECT_EQ(tile.size(), QSize(200, 155));
    EXPECT_EQ(tile.itemBtn()->geometry(), QRect(0, 0, 200, 123));
    // The strip starts where the button ends, and 123 + 32 = 155 gives the tile's height.
    EXPECT_EQ(strip->geometry(), QRect(0, 123, 200, 32));
    EXPECT_EQ(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(title->height(), 32);
    const QRect iconAt = tile.itemIcon()->geometry();
    EXPECT_EQ(iconAt.size(), QSize(20, 20));
    EXPECT_EQ(iconAt.top(), 6) << "centred in the strip";
    // QRect::right() is the last pixel inside, so adding 1 gives the first one past the icon; the
    // 6 is the gap to the title.
    EXPECT_EQ(title->x(), iconAt.right() + 1 + 6);
    // Compares the free space left of the icon with that right of the title, within the 200 px
    // strip. An odd remainder cannot be split evenly, hence the 1 px.
    EXPECT_NEAR(iconAt.left(), 200 - (title->geometry().right() + 1), 1)
        << "the pair stands in the middle";
    EXPECT_EQ(tile.itemIcon()->pixmap(Qt::ReturnByValue).size(), QSize(20, 20));
}

TEST_F(ShareThumbnailWindowTest, CleaningKeepsTheSelectedIdAndARebuiltListIsReachedAnew) {
    window->initFlowLayout(threeTargets());
    QTest::mouseClick(tileNamed(window, "thumbnailitem4711")->itemBtn(), Qt::LeftButton);
    QPointer<KivoThumbnailViewItem> old = tileNamed(window, "thumbnailitem4711");
    window->cleanAllItem();
    EXPECT_TRUE(window->items().isEmpty());
    // Cleaning removes the tiles but not the stored ID, so Share still reports 4711 with an empty
    // list.
    EXPECT_EQ(shareId(), 4711);
    EXPECT_EQ(window->item(4711), nullptr) << "a cleaned tile is no longer found";

    // Rebuilt with the same IDs before the old tiles are deleted.
    window->initFlowLayout(threeTargets());
    KivoThumbnailViewItem* fresh = window->item(4711);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.data());
    window->updateItemTitle(4711, "renamed");
    EXPECT_EQ(fresh->itemLabel()->text(), "renamed");
    // Building a list selects its first entry again, replacing the 4711 kept through the cleaning.
    EXPECT_EQ(shareId(), 1);
    // The old tile goes away only once events run; its deletion must leave the three new tiles in
    // the list.
    EXPECT_TRUE(kivo_testing::waitUntil([&old] { return old.isNull(); }));
    EXPECT_EQ(window->items().size(), 3);
}

TEST_F(ShareThumbnailWindowTest, CloseButtonCancelsBeforeTheWindowIsDestroyed) {
    QStringList order;
    QObject::connect(window.data(), &KivoShareThumbnailNSWindow::cancelRequest,
                     [&order] { order << "cancel"; });
    QObject::connect(window.data(), &QObject::destroyed, [&order] { order << "destroyed"; });
    window->closeButton()->click();
    // Events are run until the window is gone, as the click alone need not have destroyed it.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return window.isNull(); }));
    EXPECT_EQ(order, QStringList({"cancel", "destroyed"}));
}

// Runs once for each language given at the end. It does not share the fixture above, so the test
// makes and deletes its own window.
class ShareThumbnailWindowLookTest : public sorvel_test::LanguageLookTest {};

TEST_P(ShareThumbnailWindowLookTest, TilesWithPicturesAndTheChosenFrame) {
    auto* window = new KivoShareThumbnailNSWindow(nullptr, 2);
    window->initFlowLayout({entry(1, "desk 1"), entry(2, "desk 2"), entry(4711, "Editor - notes.txt"),
                            entry(4712, "Terminal")});
    // One colour for each of the four entries. The loop indexes this array by tile, so a further
    // entry needs a further colour.
    const QColor colours[] = {Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow, Qt::darkGreen};
    int i = 0;
    for (KivoThumbnailViewItem* tile : window->items())
        window->updateThumbnailImage(tile->itemId(), filled({1920, 1080}, colours[i++]));
    window->updateThumbnailIcon(4711, filled({32, 32}, Qt::white));
    window->show();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [window] { return !window->items().isEmpty() && window->items().first()->isVisible(); }));
    // Lets the remaining layout and paint events finish before the window is grabbed.
    kivo_testing::drainEvents();
    const QString folder = QCoreApplication::applicationDirPath() + "/pictures/";
    QDir().mkpath(folder);
    const QImage picture = window->grab().toImage();
    // The language is part of the name, so the two runs do not overwrite each other's picture.
    picture.save(folder + QStringLiteral("share_thumbnail_window_%1.png").arg(GetParam()));

    KivoThumbnailViewItem* first = window->items().first();
    const QImage tile = first->itemBtn()->grab().toImage();
    // Pixel (100, 60) lies inside the picture, which starts 12 px from the edges; x = 0 below is
    // on the frame.
    EXPECT_EQ(QColor(tile.pixel(100, 60)), QColor(Qt::darkCyan));
    // The chosen tile's frame is drawn in the theme's blue; the others' not.
    EXPECT_EQ(QColor(tile.pixel(0, 60)), QColor("#0a84fd"));
    EXPECT_NE(QColor(window->items().at(1)->itemBtn()->grab().toImage().pixel(0, 60)), QColor("#0a84fd"));
    EXPECT_FALSE(window->shareButton()->text().isEmpty());
    // The button has a fixed width of 146 px, so the wording must fit in each language.
    EXPECT_LE(window->shareButton()->fontMetrics().horizontalAdvance(window->shareButton()->text()), 146);
    delete window;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShareThumbnailWindowLookTest, ::testing::Values("en", "zh_CN"));

}  // namespace
