// The toolkit parts of the screen picker: the wrapping flow layout, a tool
// button's drawn picture, and the native-window facts with the thumbnail
// permission's test override.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/widget_toolkit/kivo_flowlayout.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

TEST(PickerToolkitTest, FlowLayoutWrapsLeftToRightWithinTheMargins) {
    QWidget container;
    // Tiles are 200 wide and 28 apart after a left margin of 32, so columns start at 32, 260 and
    // 488. Rows are 155 high and 18 apart, so the second starts at 18 + 155 + 18 = 191.
    auto* layout = new KivoFlowlayout(QMargins(32, 18, 0, 0), 28, 18, &container);
    QList<QWidget*> tiles;
    for (int i = 0; i < 5; ++i) {
        auto* tile = new QWidget(&container);
        tile->setFixedSize(200, 155);
        layout->addWidget(tile);
        tiles << tile;
    }
    // 32 + 3 × 200 + 2 × 28 = 688 fits 720; a fourth would end at 916.
    container.setFixedWidth(720);
    container.resize(720, layout->heightForWidth(720));
    container.show();
    // Runs the pending layout now, since the positions are read without returning to the event
    // loop.
    layout->activate();
    EXPECT_EQ(tiles[0]->geometry(), QRect(32, 18, 200, 155));
    EXPECT_EQ(tiles[1]->pos(), QPoint(260, 18));
    EXPECT_EQ(tiles[2]->pos(), QPoint(488, 18));
    EXPECT_EQ(tiles[3]->pos(), QPoint(32, 191));
    EXPECT_EQ(tiles[4]->pos(), QPoint(260, 191));
    EXPECT_EQ(layout->heightForWidth(720), 18 + 155 + 18 + 155);
    // Exactly to the right edge still fits.
    EXPECT_EQ(layout->heightForWidth(32 + 3 * 200 + 2 * 28), 18 + 155 + 18 + 155);
    // At 687, one pixel less, only two tiles fit a row, so five tiles need three rows: 18 + 465 +
    // 36 = 519.
    EXPECT_EQ(layout->heightForWidth(32 + 3 * 200 + 2 * 28 - 1), 18 + 3 * 155 + 2 * 18);
    // An item wider than the row still gets a row of its own.
    EXPECT_EQ(layout->heightForWidth(100), 18 + 5 * 155 + 4 * 18);
    EXPECT_EQ(tiles[3]->pos(), QPoint(32, 191)) << "asking for a height moves nothing";

    tiles[1]->hide();
    layout->activate();
    EXPECT_EQ(tiles[2]->pos(), QPoint(260, 18)) << "a hidden tile leaves no gap";
    // A taken item belongs to the caller, hence the delete. It frees only the layout item; the
    // tile stays a child of the container. The hidden tile still counts, so four remain.
    delete layout->takeAt(0);
    EXPECT_EQ(layout->count(), 4);
    EXPECT_EQ(layout->takeAt(7), nullptr);
}

TEST(PickerToolkitTest, DrawnPixmapIsFittedCentredAndReplaced) {
    KivoToolButton button{QString()};
    button.setFixedSize(200, 123);
    QImage red(352, 198, QImage::Format_ARGB32);
    red.fill(Qt::red);
    button.drawPixmap(QPixmap::fromImage(red), QRectF(12, 12, 176, 99));
    EXPECT_EQ(button.drawnPixmapRect(), QRect(12, 12, 176, 99));

    // A tall picture keeps its ratio, centred in the area.
    QImage blue(50, 99, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    button.drawPixmap(QPixmap::fromImage(blue), QRectF(12, 12, 176, 99));
    // The height of 99 already fills the area, so the left edge is 12 + (176 - 50) / 2 = 75.
    EXPECT_EQ(button.drawnPixmapRect(), QRect(75, 12, 50, 99));
    const QImage shot = button.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 60)), QColor(Qt::blue));
    // x = 20 lies in the area the red picture covered but left of the blue one, which starts at
    // 75.
    EXPECT_NE(QColor(shot.pixel(20, 60)), QColor(Qt::red)) << "the earlier picture is gone";

    button.drawPixmap(QPixmap(), QRectF(12, 12, 176, 99));
    EXPECT_TRUE(button.drawnPixmap().isNull());
    EXPECT_NE(QColor(button.grab().toImage().pixel(100, 60)), QColor(Qt::blue));
}

TEST(PickerToolkitTest, WindowNumberAndPermissionOverride) {
    EXPECT_EQ(KivoMacUtils::getNSWindowId(nullptr), 0u);
    QWidget window;
    auto* child = new QWidget(&window);
    // Asked before winId() below, which would itself create the native window if there were none
    // yet.
    const quint32 id = KivoMacUtils::getNSWindowId(child);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, static_cast<quint32>(window.winId())) << "a child answers its window's number";

    EXPECT_TRUE(KivoMacUtils::requestThumbnailPermission(false));
    QList<bool> prompts;
    // The override is set through a static call and refers to the local list, so it has to be
    // emptied again before the list goes out of scope.
    KivoMacUtils::setThumbnailPermissionOverride([&prompts](bool prompt) {
        prompts << prompt;
        return false;
    });
    EXPECT_FALSE(KivoMacUtils::requestThumbnailPermission(true));
    EXPECT_EQ(prompts, QList<bool>({true}));
    KivoMacUtils::setThumbnailPermissionOverride({});
    EXPECT_TRUE(KivoMacUtils::requestThumbnailPermission(false));
}

}  // namespace
