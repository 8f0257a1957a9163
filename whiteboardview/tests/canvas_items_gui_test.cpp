// Canvas items on their own (no whiteboard, so nothing reaches the engine):
// the geometry they build from local points and received element lists,
// sizes, highlight, rescaling, the text's engine text and paste, cursors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextCursor>

#include "model/whiteboard/canvas/kivo_canvas_shape_items.h"
#include "model/whiteboard/canvas/kivo_canvas_text_item.h"
#include "model/whiteboard/canvas/kivo_canvas_xpm_cursor.h"
#include "testing/qt_wait.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

// Lists the path's elements in order, moves and lines alike, so the start of a path counts as a
// point.
QList<QPointF> pathPoints(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) points.append(QPointF(path.elementAt(i)));
    return points;
}

// Scale 0.5: a scene offset is stored twice as long in item units.
KivoPointConverter halfScale() {
    return [](const QPointF& point) { return point / 0.5; };
}

TEST(CanvasItems, ALocalPathStartsWithADotAndGrowsThroughTheConverter) {
    KivoCanvasPathItem path(0);
    path.setPointConverterFunc(halfScale());
    ASSERT_TRUE(path.beginDraw(QPointF(10, 20)));
    // Without a whiteboard nothing is sent, and no id is taken.
    EXPECT_EQ(path.itemId(), 0u);
    // The converter doubles (10, 20) to (20, 40). The second point, (22, 42), is what it makes of
    // (11, 21), and it gives a path that has not moved yet some length to paint.
    EXPECT_EQ(pathPoints(path.path()), (QList<QPointF>{{20, 40}, {22, 42}}));
    path.addElement(QVariant(QPointF(30, 40)), true);
    path.addElement(QVariant(QPoint(99, 99)), true);  // not a QPointF: skipped
    EXPECT_EQ(pathPoints(path.path()), (QList<QPointF>{{20, 40}, {22, 42}, {60, 80}}));
    // An item that has an id refuses a second drawing.
    path.setItemId(7);
    EXPECT_FALSE(path.beginDraw(QPointF(1, 1)));
}

TEST(CanvasItems, ReceivedShapesOfOnePointOrFlatSidesStillShow) {
    KivoCanvasPathItem path(0);
    // A single point gets a second one 1 further right and down, (3, 4) to (4, 5). The string
    // gives no point, and the item's position (5, 6) is not added to the points.
    path.update(QPointF(5, 6), {QPoint(3, 4), QString("skipped")});
    EXPECT_EQ(pathPoints(path.path()), (QList<QPointF>{{3, 4}, {4, 5}}));
    EXPECT_EQ(path.pos(), QPointF(5, 6));

    KivoCanvasLineItem line(0);
    // Equal ends would give a line of no length, so the far end moves by 1 in both directions.
    line.update(QPointF(), {QPoint(8, 8), QPoint(8, 8)});
    EXPECT_EQ(line.line(), QLineF(8, 8, 9, 9));

    KivoCanvasRectItem rect(0);
    // The lower corner comes first: the top is the smaller y, 5, and the height 30 - 5 = 25. Equal
    // x values leave no width, which becomes 1.
    rect.update(QPointF(), {QPoint(10, 30), QPoint(10, 5)});
    EXPECT_EQ(rect.rect(), QRectF(10, 5, 1, 25));

    KivoCanvasEllipseItem ellipse(0);
    // The same rule for the other side: x runs from 0 to 40, and the flat height becomes 1.
    ellipse.update(QPointF(), {QPoint(40, 2), QPoint(0, 2)});
    EXPECT_EQ(ellipse.rect(), QRectF(0, 2, 40, 1));
}

// A list too short for its shape, one point for a line or none for a path, must not wipe what is
// drawn, while the position in the same update still counts.
TEST(CanvasItems, AShortListKeepsTheShapeButMovesTheItem) {
    KivoCanvasLineItem line(0);
    line.update(QPointF(), {QPoint(0, 0), QPoint(10, 0)});
    line.update(QPointF(7, 7), {QPoint(1, 1)});
    EXPECT_EQ(line.line(), QLineF(0, 0, 10, 0));
    EXPECT_EQ(line.pos(), QPointF(7, 7));

    KivoCanvasPathItem path(0);
    path.update(QPointF(), {QPoint(1, 1), QPoint(2, 2)});
    path.update(QPointF(3, 3), {});
    EXPECT_EQ(pathPoints(path.path()).size(), 2);
    EXPECT_EQ(path.pos(), QPointF(3, 3));
}

TEST(CanvasItems, ADraggedRectangleIsTurnedTheRightWayRound) {
    KivoCanvasRectItem rect(0);
    ASSERT_TRUE(rect.beginDraw(QPointF(50, 50)));
    // Dragged left and down from (50, 50): x 20 to 50 and y 50 to 80 give a rectangle at (20, 50)
    // with positive sides of 30. No converter is set, so the points are used as given.
    rect.addElement(QVariant(QPointF(20, 80)), false);
    EXPECT_EQ(rect.rect(), QRectF(20, 50, 30, 30));
    KivoCanvasEllipseItem ellipse(0);
    ASSERT_TRUE(ellipse.beginDraw(QPointF(0, 0)));
    ellipse.addElement(QVariant(QPointF(30, 10)), false);
    EXPECT_EQ(ellipse.rect(), QRectF(0, 0, 30, 10));
}

TEST(CanvasItems, APathPaintsItsSegmentsWithRoundEnds) {
    QGraphicsScene scene(0, 0, 100, 40);
    auto* path = new KivoCanvasPathItem(0);
    // The scene owns the item once it is added and deletes it.
    scene.addItem(path);
    path->setColor(QColor(255, 0, 0));
    path->setSize(6);
    path->update(QPointF(), {QPoint(20, 20), QPoint(60, 20), QPoint(60, 30)});
    QImage image(100, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the checks for white need a known ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are both 100 x 40, so one scene unit is one pixel.
    scene.render(&painter, QRectF(0, 0, 100, 40), QRectF(0, 0, 100, 40));
    painter.end();
    // With a pen 6 wide the level segment covers y 17 to 23, the upright one x 57 to 63, and the
    // cap at x 20 reaches back to 17.
    EXPECT_EQ(image.pixelColor(40, 20), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(60, 26), QColor(255, 0, 0));
    // The round cap reaches past the first point; nothing far from the path.
    EXPECT_EQ(image.pixelColor(18, 20), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(40, 35), QColor(Qt::white));
    // No brush: the bend's inside stays empty.
    EXPECT_EQ(image.pixelColor(45, 27), QColor(Qt::white));
}

TEST(CanvasItems, SizesFallBackToTheCurrentOneThenTo24) {
    struct Case {
        double current;
        double given;
        double expected;
    };
    // A current of -1 leaves the item's own pen alone. A given size of 0 or less keeps the current
    // width, as 6 stays 6 for -2, and 24 comes in when the current width is 0 too. 3.7 loses its
    // fraction.
    for (const Case& c : {Case{-1, 0, 1}, Case{-1, 3.7, 3}, Case{0, 0, 24}, Case{6, -2, 6}}) {
        KivoCanvasPathItem path(0);
        if (c.current >= 0) {
            QPen pen = path.pen();
            pen.setWidth(int(c.current));
            path.setPen(pen);
        }
        path.setSize(c.given);
        EXPECT_EQ(path.size(), c.expected) << c.current << " " << c.given;
    }
    // For a text the current size is the font's point size: 0 keeps 11, and 18 replaces it.
    KivoCanvasTextItem text(0);
    QFont font = text.font();
    font.setPointSizeF(11);
    text.setFont(font);
    text.setSize(0);
    EXPECT_EQ(text.size(), 11);
    text.setSize(18);
    EXPECT_EQ(text.size(), 18);
}

TEST(CanvasItems, HighlightDimsThePenAndComesBack) {
    KivoCanvasLineItem line(0);
    line.setColor(QColor(255, 0, 0, 10));
    // The alpha of 10 in the given colour is dropped; without highlight the pen is opaque.
    EXPECT_EQ(line.color().alpha(), 255);
    line.enableHighlight(true);
    EXPECT_EQ(line.color().alpha(), 60);
    EXPECT_EQ(line.color().red(), 255);
    // A second call must neither dim further nor take the dimmed colour for the one to restore.
    line.enableHighlight(true);
    EXPECT_EQ(line.color().alpha(), 60);
    // A colour set while highlighted stays dimmed.
    line.setColor(QColor(0, 0, 255));
    EXPECT_EQ(line.color().alpha(), 60);
    line.enableHighlight(false);
    // What comes back is the blue set meanwhile, not the red from before the highlight.
    EXPECT_EQ(line.color(), QColor(0, 0, 255));

    KivoCanvasTextItem text(0);
    text.setColor(QColor(0, 128, 0));
    text.enableHighlight(true);
    EXPECT_EQ(text.color().alpha(), 60);
    text.enableHighlight(false);
    EXPECT_EQ(text.color(), QColor(0, 128, 0));
}

TEST(CanvasItems, ARescaleRoundsHalfAwayFromZeroAndRelaysTheItem) {
    KivoCanvasPathItem path(0);
    // From 1280 to 1920 the factor is 1.5: 3 and 5 become 4.5 and 7.5, then 5 and 8, and the
    // negative pair mirrors them. Rounding halves upward would give -4 and -7, and halves to even
    // 4 instead of 5. The string is carried along but adds no point to the path.
    const QList<QVariant> elements{QPoint(3, 5), QPoint(-3, -5), QString("kept")};
    path.updatePreInfo(1280, QPointF(10, 20), elements);
    path.update(QPointF(10, 20), elements);
    path.adjustBySizeChange(1920);
    EXPECT_EQ(path.referenceWidth(), 1920);
    EXPECT_EQ(path.referencePos(), QPointF(15, 30));
    EXPECT_EQ(path.getPreElemsForWrite(), (QList<QVariant>{QPoint(5, 8), QPoint(-5, -8), QString("kept")}));
    EXPECT_EQ(pathPoints(path.path()), (QList<QPointF>{{5, 8}, {-5, -8}}));
    EXPECT_EQ(path.pos(), QPointF(15, 30));
    // A width of 0 is no size to scale to.
    path.adjustBySizeChange(0);
    EXPECT_EQ(path.referenceWidth(), 1920);
    EXPECT_EQ(pathPoints(path.path()), (QList<QPointF>{{5, 8}, {-5, -8}}));
}

TEST(CanvasItems, AnItemWithoutReceivedGeometryIsNotRescaled) {
    KivoCanvasPathItem path(0);
    // A shape begun locally has had no updatePreInfo, so its reference width is 0 and there is
    // nothing to scale from.
    ASSERT_TRUE(path.beginDraw(QPointF(4, 4)));
    const QPainterPath before = path.path();
    path.adjustBySizeChange(640);
    EXPECT_EQ(path.referenceWidth(), 0);
    EXPECT_EQ(path.path(), before);
    EXPECT_EQ(path.pos(), QPointF());
}

TEST(CanvasItems, ATextDropsObjectReplacementCharactersAndTracksItsElements) {
    KivoCanvasTextItem text(0);
    text.updatePreInfo(1280, QPointF(), {QPoint(2, 3), QString("old")});
    // U+FFFC is the character a QTextDocument holds where an embedded object stands. It is gone
    // from the string element, while the offset (2, 3) beside it is kept.
    text.setPlainText(QString("a") + QChar(0xFFFC) + QString("b"));
    EXPECT_EQ(text.getPreElemsForWrite(), (QList<QVariant>{QPoint(2, 3), QString("ab")}));
    // A received text is shown, not echoed into the reference.
    text.update(QPointF(100, 50), {QPoint(4, 6), QString("remote")});
    EXPECT_EQ(text.toPlainText(), "remote");
    EXPECT_EQ(text.getPreElemsForWrite(), (QList<QVariant>{QPoint(2, 3), QString("ab")}));
    // The item stands at the engine's position plus the offset in the first element, 100 + 4 and
    // 50 + 6; enginePos gives the position without the offset.
    EXPECT_EQ(text.pos(), QPointF(104, 56));
    EXPECT_EQ(text.enginePos(), QPointF(100, 50));
    // The cursor ends up behind the 6 letters of the received text.
    EXPECT_EQ(text.textCursor().position(), 6);
}

TEST(CanvasItems, BoldAndItalicAreTheTextsOwnTheShapesIgnoreThem) {
    KivoCanvasTextItem text(0);
    text.setBold(true);
    text.setItatic(true);
    EXPECT_TRUE(text.bold());
    EXPECT_TRUE(text.itatic());
    text.setBold(false);
    EXPECT_FALSE(text.bold());
    KivoCanvasRectItem rect(0);
    rect.setBold(true);
    rect.setItatic(true);
    EXPECT_FALSE(rect.bold());
    EXPECT_FALSE(rect.itatic());
}

TEST(CanvasItems, APasteAppendsTheClipboardTextAtTheEnd) {
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.show();
    QApplication::setActiveWindow(&view);
    // An item gets keyboard focus only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isActiveWindow(); }));
    auto* text = new KivoCanvasTextItem(0);
    scene.addItem(text);
    text->setPlainText("ab");
    text->setEditable(true);
    QTextCursor cursor = text->textCursor();
    // With the caret at the start, a paste at the caret would give xyab, so the result tells an
    // append from an insertion.
    cursor.movePosition(QTextCursor::Start);
    text->setTextCursor(cursor);
    text->setFocus();
    ASSERT_TRUE(text->hasFocus());
    QGuiApplication::clipboard()->setText("xy");
    QTest::keyClick(view.viewport(), Qt::Key_V, Qt::ControlModifier);
    // The wait ends on any change of the text; the exact result is checked after it.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return text->toPlainText() != "ab"; }));
    EXPECT_EQ(text->toPlainText(), "abxy");
}

TEST(CanvasCursors, PathCursorsOutlineOnlyPensThatWouldVanish) {
    struct Case {
        QString color;
        QByteArray border;
    };
    // White and a light grey get a black border, two near blacks a white one, and red gets None,
    // which is transparent in XPM.
    for (const Case& c : {Case{"#FFFFFF", "#000000"}, Case{"#9b9b9b", "#000000"}, Case{"#2B2D33", "#ffffff"},
                          Case{"#202020", "#ffffff"}, Case{"#ff0000", "None"}}) {
        const QByteArray picture = KivoCanvasXpmCursor::pathCursorPicture(c.color, 4);
        // The closing quote makes the search cover the colour up to the end of its XPM entry. The
        // pen colour must appear in the spelling it was given in.
        EXPECT_TRUE(picture.contains("b c " + c.border + "\"")) << c.color.toStdString();
        EXPECT_TRUE(picture.contains("c c " + c.color.toLatin1() + "\"")) << c.color.toStdString();
    }
    // An empty colour name falls back to white.
    EXPECT_TRUE(KivoCanvasXpmCursor::pathCursorPicture(QString(), 4).contains("c c #ffffff\""));
}

TEST(CanvasCursors, EachSizeHasItsPictureWithTheHotSpotInTheCentre) {
    struct Case {
        unsigned size;
        int side;
    };
    // The side does not grow steadily with the size: 10 has 19 pixels but 4 has 25, and 7 gets the
    // same side as 2. Odd sides have a true middle pixel: 29 / 2 is 14, with 14 pixels on either
    // side.
    for (const Case& c : {Case{20, 29}, Case{10, 19}, Case{4, 25}, Case{2, 23}, Case{7, 23}}) {
        const QCursor cursor = KivoCanvasXpmCursor::pathCursor("#f54326", c.size);
        EXPECT_EQ(cursor.pixmap().size(), QSize(c.side, c.side)) << c.size;
        EXPECT_EQ(cursor.hotSpot(), QPoint(c.side / 2, c.side / 2)) << c.size;
    }
    const QCursor eraser = KivoCanvasXpmCursor::eraserCursor();
    EXPECT_EQ(eraser.pixmap().size(), QSize(30, 30));
    // The eraser and the selector point off centre, one near the bottom edge and the other near
    // the top left corner.
    EXPECT_EQ(eraser.hotSpot(), QPoint(12, 25));
    const QCursor selector = KivoCanvasXpmCursor::selectorCursor();
    EXPECT_EQ(selector.pixmap().size(), QSize(30, 30));
    EXPECT_EQ(selector.hotSpot(), QPoint(5, 5));
}

}  // namespace
