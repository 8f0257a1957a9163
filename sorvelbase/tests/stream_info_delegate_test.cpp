// The frame the statistics table's delegate draws over its cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include "old_controllers/settings/kivo_stream_info_delegate.h"

namespace {

// The top row's cells draw their top edge and the first column's cells their
// left edge, each one pixel past the cell so that the edges of neighbouring
// cells meet; the painter is handed back as it came.
TEST(StreamInfoDelegateTest, EdgesReachOnePixelPastTheCellAndThePainterIsHandedBack) {
    const QStandardItemModel cells(2, 2);
    KivoStreamInfoDelegate delegate(nullptr);
    const QRgb paper = qRgb(255, 255, 255);
    const QRect cell(5, 5, 20, 10);
    const struct {
        int row;
        int column;
        bool top;
        bool left;
    } cases[] = {{0, 0, true, true}, {0, 1, true, false}, {1, 0, false, true}, {1, 1, false, false}};
    for (const auto& c : cases) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(paper);
        QPainter painter(&picture);
        painter.setPen(QColor(Qt::red));
        QStyleOptionViewItem option;
        option.rect = cell;
        delegate.paint(&painter, option, cells.index(c.row, c.column));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)) << c.row << "," << c.column;
        painter.end();

        QImage expected(picture.size(), QImage::Format_RGB32);
        expected.fill(paper);
        for (int x = cell.left(); c.top && x <= cell.right() + 1; ++x)
            expected.setPixel(x, cell.top(), KivoStreamInfoDelegate::kFrameColor.rgb());
        for (int y = cell.top(); c.left && y <= cell.bottom() + 1; ++y)
            expected.setPixel(cell.left(), y, KivoStreamInfoDelegate::kFrameColor.rgb());
        EXPECT_TRUE(picture == expected) << c.row << "," << c.column;
    }
}

}  // namespace
