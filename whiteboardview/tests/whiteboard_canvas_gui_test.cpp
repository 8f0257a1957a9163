// The canvas on a real view, over the real whiteboard service and the engine
// stand-in (joined to an in-process room, one whiteboard): what the mouse
// sends in each mode, how received graphics become items, the scene's
// geometry, modes and commands. Engine calls are read from the stand-in's
// call log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>

#include "model/whiteboard/canvas/kivo_canvas_shape_items.h"
#include "model/whiteboard/canvas/kivo_canvas_text_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "settings/kivo_whiteboard_settings.h"
#include "settings/kivo_whiteboard_settings_p.h"
#include "testing/qt_wait.h"
#include "testing/stroke_pixels.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

int calls(const char* function) { return kivo_strata_fake_call_count(function); }

// Index 0 selects the latest logged call: after the four draw_path calls of the first test it
// yields the one that holds 160,130. The buffer starts zeroed and the result is cut at the first
// NUL, so a function that was not called should be checked with calls() rather than by its text.
std::string lastArgs(const char* function) {
    char buffer[4096] = {};
    kivo_strata_fake_call_args(function, 0, buffer, sizeof buffer);
    return buffer;
}

// Builds the property map that a received graphic carries. The operator is "u2" while the fixture
// logs in as "u1", so the graphic counts as someone else's. Tests that need a report of the user's
// own typing overwrite operator_id. The colour's top byte is its alpha, so the default is opaque.
QVariantMap properties(quint64 zorder, unsigned color = 0xFF0000FFu, QPointF pos = QPointF()) {
    return {{"color", color}, {"size", 4u}, {"zorder", zorder}, {"pos", pos},
            {"operator_id", "u2"}, {"operator_name", "Peer"}};
}

// One engine, joined to a room, with one whiteboard for the whole program.
quint64 g_whiteboard = 0;

// Gives each test a fresh canvas and view over the whiteboard that the whole suite shares. The
// engine, the service and the global settings outlive a test, so SetUp puts the tool back to the
// pen and clears the call log. Nothing here routes the service's graphic updates to the canvas:
// tests call updateItem and its siblings directly, or connect the signal themselves.
class WhiteboardCanvasTest : public ::testing::Test {
protected:
    // Runs the chain in the order it depends on: engine, room, service, whiteboard. An ASSERT that
    // fails here returns from this function alone, and g_whiteboard then stays 0, which SetUp
    // checks before it builds anything on it.
    static void SetUpTestSuite() {
        kivo_strata_fake_reset();
        ASSERT_EQ(kivo_strata_engine_init(1, "sig", false, KIVO_SCENARIO_GENERAL), 0);
        kivo_user user{};
        std::strcpy(user.user_id, "u1");
        std::strcpy(user.user_name, "Canvas");
        ASSERT_EQ(kivo_strata_login_room("canvas-room", user, nullptr), 0);
        KivoWhiteboardService* service = KivoWhiteboardService::instance();
        bool initialised = false;
        int initError = -1;
        // The result comes through a callback, so the flag and the error code are kept apart:
        // waitUntil watches the flag, and the code is judged once it has arrived. The -1 cannot be
        // mistaken for success.
        service->initialize([&](int error) {
            initialised = true;
            initError = error;
        });
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return initialised; }));
        ASSERT_EQ(initError, 0);
        // The spy is attached before the request goes out, so a quick response cannot be missed.
        // Of the signal's arguments the test reads the second as the error code and the third as
        // the new whiteboard's id.
        QSignalSpy created(service, &KivoWhiteboardService::createWhiteboardModelResponse);
        KivoWhiteboardAttribute attribute;
        attribute.name = "canvas";
        attribute.aspectWidth = 16;
        attribute.aspectHeight = 9;
        attribute.pageCount = 1;
        service->createWhiteboardModel(attribute);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !created.isEmpty(); }));
        ASSERT_EQ(created.first().at(1).toInt(), 0);
        g_whiteboard = created.first().at(2).toULongLong();
        ASSERT_NE(g_whiteboard, 0u);
    }

    void SetUp() override {
        ASSERT_NE(g_whiteboard, 0u);
        // With an empty canvas list the switch to the pen on the next line changes the global
        // settings alone. The tool of the previous test would otherwise still be in force when the
        // new canvas is built.
        KivoWhiteboardSettingsPrivate::setCanvasListSource({});
        settings()->setToolType(KivoWhiteboardSettings::kToolPen);
        canvas = std::make_unique<KivoWhiteboardCanvas>();
        view = std::make_unique<QGraphicsView>(canvas.get());
        // No frame, no scroll bars and equal 1280 by 720 sizes for view, scene and view size make
        // a viewport pixel the same as a scene coordinate. A press at (100, 100) therefore lands
        // on the scene point (100, 100), and the tests rely on this when they compare mouse
        // positions with item geometry.
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(1280, 720);
        canvas->setSceneRect(QRectF(0, 0, 1280, 720));
        canvas->setViewSize(QSize(1280, 720));
        view->setSceneRect(QRectF(0, 0, 1280, 720));
        view->show();
        // Items take keyboard focus properly only in an active window. The text tests depend on
        // this for hasFocus() and for typed keys to arrive.
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // The settings tell this canvas (the manager holds none here).
        KivoWhiteboardSettingsPrivate::setCanvasListSource(
            [this] { return QList<KivoWhiteboardCanvas*>{canvas.get()}; });
        // Giving the canvas its whiteboard sends the scene size to the engine, since the scene was
        // already sized above. The log is cleared after this step so that call does not show up in
        // a test's counts.
        canvas->d_func()->init(g_whiteboard, "canvas");
        kivo_strata_fake_clear_call_log();
    }

    void TearDown() override {
        // The source lambda hands out the canvas pointer, so it is taken away before the canvas is
        // destroyed. The view goes before the scene it shows, and the events drained last let
        // deferred deletions finish inside this test instead of in the next one.
        KivoWhiteboardSettingsPrivate::setCanvasListSource({});
        view.reset();
        canvas.reset();
        kivo_testing::drainEvents();
    }

    static KivoWhiteboardSettings* settings() { return KivoWhiteboardSettings::global(); }
    KivoWhiteboardCanvasPrivate* d() const { return canvas->d_func(); }
    QWidget* viewport() const { return view->viewport(); }

    // QTest moves a widget's mouse without its buttons; a drag needs them.
    void dragTo(QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    // Without a held button the move is a hover, which is what makes the eraser highlight a single
    // item instead of starting a swipe.
    void hoverTo(QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }

    // Feeds a path through the same entry as a received graphic. The result is null when the
    // canvas dropped the graphic, because value() on a missing key gives a null pointer. The
    // canvas keeps the item, so a caller must not delete it, nor use it after the item has been
    // erased.
    KivoCanvasItem* receivePath(quint64 id, quint64 zorder, QList<QVariant> points) {
        d()->updateItem(id, KIVO_WHITEBOARD_GRAPHIC_PATH, properties(zorder), points);
        return d()->items.value(id);
    }

    std::unique_ptr<KivoWhiteboardCanvas> canvas;
    std::unique_ptr<QGraphicsView> view;
};

// Follows a stroke from press to release. The release is at the position of the last move and adds
// no drawing step, so the total is one step for the press and three for the moves. Once the stroke
// has ended, drawingItem is null but the item stays in the items map.
TEST_F(WhiteboardCanvasTest, APressThreeMovesAndAReleaseDrawOnePathInTheEngine) {
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    dragTo(QPoint(120, 110));
    dragTo(QPoint(140, 120));
    dragTo(QPoint(160, 130));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 130));

    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_draw"), 1);
    // One from the press (its dot), three from the moves.
    EXPECT_EQ(calls("kivo_whiteboard_canvas_draw_path"), 4);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_draw_path").find("160,130"), std::string::npos)
        << lastArgs("kivo_whiteboard_canvas_draw_path");
    ASSERT_EQ(d()->items.size(), 1);
    KivoCanvasItem* item = d()->items.first();
    EXPECT_EQ(item->itemId() >> 40, d()->items.firstKey() >> 40);
    EXPECT_NE(item->itemId(), 0u);
    EXPECT_EQ(item->graphicType(), unsigned(KIVO_WHITEBOARD_GRAPHIC_PATH));
    EXPECT_EQ(d()->drawingItem, nullptr);
    // The item shows where it was drawn.
    EXPECT_TRUE(item->graphicsItem()->sceneBoundingRect().contains(QPointF(130, 115)));
}

// The colour is checked between press and release, so it has to come from the settings at the
// press and not from a later engine report. The brush colour is global, which is why the old one
// is put back at the end.
TEST_F(WhiteboardCanvasTest, AStrokeShowsTheChosenColourFromItsPress) {
    const QColor before = settings()->brushColor();
    settings()->setBrushColor(QColor(0x12, 0x80, 0x3c));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_NE(d()->drawingItem, nullptr);
    EXPECT_EQ(d()->drawingItem->color().rgb(), QColor(0x12, 0x80, 0x3c).rgb());
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    settings()->setBrushColor(before);
}

TEST_F(WhiteboardCanvasTest, TheEnginesEchoOfALocalStrokeUpdatesTheSameItem) {
    // What the manager does with the service's notifications for this board
    // (an earlier test's strokes may still be on their way: only this one's).
    QObject::connect(KivoWhiteboardService::instance(), &KivoWhiteboardService::sigUpdateItem, canvas.get(),
                     [this](qulonglong board, qulonglong id, uint type, QVariantMap props, QVariantList points) {
                         if (board == g_whiteboard && d()->items.contains(id)) d()->updateItem(id, type, props, points);
                     });
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    dragTo(QPoint(340, 320));
    dragTo(QPoint(380, 340));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 340));
    ASSERT_EQ(d()->items.size(), 1);
    KivoCanvasItem* item = d()->items.first();
    // The final state comes at the end of the drawing, with every point.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return item->referenceWidth() == 1280 && receivedPoints(item->getPreElemsForWrite()).size() >= 4;
    }));
    // The scene still holds one item, the same pointer as before: the report found the local item
    // by its id and did not build a second one beside it.
    EXPECT_EQ(d()->canvasItems(), QList<KivoCanvasItem*>{item});
    EXPECT_EQ(receivedPoints(item->getPreElemsForWrite()).last(), QPointF(380, 340));
    // The mouse handling is given no user name by this test; "u1" is the id used at login, and it
    // is carried back by the engine's report.
    EXPECT_EQ(item->operatorId(), "u1");
    EXPECT_EQ(item->color().rgb(), QColor::fromRgba(kivo_whiteboard_settings_get_graphic_color(KIVO_WHITEBOARD_GRAPHIC_PATH)).rgb());
    EXPECT_TRUE(item->graphicsItem()->sceneBoundingRect().contains(QPointF(340, 320)));
}

// Covers both sides of the guard. While the pen is down the three commands return false and send
// nothing, and after the release undo goes through again.
TEST_F(WhiteboardCanvasTest, UndoRedoAndClearAreRefusedWhileAStrokeIsDrawn) {
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(canvas->undo());
    EXPECT_FALSE(canvas->redo());
    EXPECT_FALSE(canvas->clearGraphics());
    // Call counts cannot be negative, so a sum of 0 proves that none of the three requests was
    // sent.
    EXPECT_EQ(calls("kivo_whiteboard_canvas_undo") + calls("kivo_whiteboard_canvas_redo") +
                  calls("kivo_whiteboard_canvas_clear"),
              0);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(canvas->undo());
    EXPECT_EQ(calls("kivo_whiteboard_canvas_undo"), 1);
    // Both steps drop the selection first.
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    KivoCanvasItem* item = d()->items.first();
    item->graphicsItem()->setSelected(true);
    EXPECT_TRUE(canvas->redo());
    EXPECT_FALSE(item->graphicsItem()->isSelected());
    item->graphicsItem()->setSelected(true);
    EXPECT_TRUE(canvas->undo());
    EXPECT_FALSE(item->graphicsItem()->isSelected());
    EXPECT_EQ(calls("kivo_whiteboard_canvas_redo"), 1);
}

// The band runs from (50, 50) to (200, 350) and so encloses the strokes at heights 100, 200 and
// 300, while the fourth lies at (900, 600). The press falls on empty canvas, as an item under it
// would take the press. The erased items leave the map at the release, without waiting for the
// engine to answer.
TEST_F(WhiteboardCanvasTest, ABandOverThreeItemsErasesThemWithOneRequest) {
    receivePath(101, 10, {QPoint(100, 100), QPoint(150, 100)});
    receivePath(102, 11, {QPoint(100, 200), QPoint(150, 200)});
    receivePath(103, 12, {QPoint(100, 300), QPoint(150, 300)});
    KivoCanvasItem* outside = receivePath(104, 13, {QPoint(900, 600), QPoint(950, 600)});
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    ASSERT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);

    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    dragTo(QPoint(120, 150));
    dragTo(QPoint(200, 350));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 350));

    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 0);
    const std::string args = lastArgs("kivo_whiteboard_canvas_delete_items");
    for (const char* id : {"101", "102", "103"}) EXPECT_NE(args.find(id), std::string::npos) << args;
    EXPECT_EQ(args.find("104"), std::string::npos) << args;
    EXPECT_EQ(d()->items.keys(), QList<quint64>{104});
    EXPECT_EQ(d()->canvasItems(), QList<KivoCanvasItem*>{outside});
}

// A swipe that starts on a stroke draws no band (the stroke takes the
// press), and the band of one that ends clear of the strokes holds none of
// them: either way the eraser takes what it crossed, in one request.
TEST_F(WhiteboardCanvasTest, ASwipeOfTheEraserErasesEveryStrokeItCrossedWithOneRequest) {
    // Both swipes run along y = 300, where the strokes stand at x = 100, 200 and so on up to 1000.
    // The moves jump from 100 to 400 to 1000 or straight from 100 to 1000, so most strokes lie
    // between two mouse positions and must be found along the line joining them. The second swipe
    // starts and ends at y = 500, which leaves a band with no height.
    const struct {
        const char* name;
        QVector<QPoint> swipe;
    } swipes[] = {
        {"from the first stroke", {QPoint(100, 300), QPoint(400, 300), QPoint(1000, 300)}},
        {"in from below and out below", {QPoint(50, 500), QPoint(100, 300), QPoint(1000, 300), QPoint(1050, 500)}},
    };
    // The counter runs on through both cases, so no id repeats: the first uses 1501 to 1510 for
    // its strokes and 1511 for the one left clear, the second 1512 to 1521 and 1522. An id left
    // over from the first case would thus be noticed in the second.
    quint64 id = 1500;
    for (const auto& c : swipes) {
        SCOPED_TRACE(c.name);
        settings()->setToolType(KivoWhiteboardSettings::kToolPen);
        QList<quint64> strokes;
        for (int x = 100; x <= 1000; x += 100) {
            strokes.append(++id);
            receivePath(id, id, {QPoint(x, 250), QPoint(x, 350)});
        }
        ++id;
        KivoCanvasItem* clear = receivePath(id, id, {QPoint(500, 600), QPoint(600, 600)});
        settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
        // The log is cleared for each case, as the check below expects exactly one request per
        // swipe.
        kivo_strata_fake_clear_call_log();

        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, c.swipe.first());
        for (const QPoint& point : c.swipe.mid(1)) dragTo(point);
        // Crossed and left behind, the first stroke still shows it goes.
        EXPECT_EQ(d()->items.value(strokes.first())->color().alpha(), 60);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, c.swipe.last());

        EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items"), 1);
        EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 0);
        const std::string args = lastArgs("kivo_whiteboard_canvas_delete_items");
        for (quint64 stroke : strokes) EXPECT_NE(args.find(std::to_string(stroke)), std::string::npos) << args;
        EXPECT_EQ(args.find(std::to_string(clear->itemId())), std::string::npos) << args;
        EXPECT_EQ(d()->items.keys(), QList<quint64>{clear->itemId()});
        EXPECT_EQ(clear->color().alpha(), 255);
        // Removes the surviving stroke, so that the next case can again expect a single key in the
        // map. Draining the events lets deferred deletions run before new items are placed at the
        // same positions.
        d()->clear();
        kivo_testing::drainEvents();
    }
}

// A change of tool must drop the strokes collected so far and give them back their full colour,
// otherwise they would stay pale or be erased by a later press.
TEST_F(WhiteboardCanvasTest, ASwipeCutShortByAToolChangeErasesNothing) {
    KivoCanvasItem* stroke = receivePath(1601, 5, {QPoint(300, 250), QPoint(300, 350)});
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    dragTo(QPoint(400, 300));
    dragTo(QPoint(600, 300));
    EXPECT_EQ(stroke->color().alpha(), 60);
    // The tool goes to the pen and straight back, so the eraser is active again when the button is
    // released. An implementation that merely looked at the current tool at the release would
    // still erase the stroke.
    settings()->setToolType(KivoWhiteboardSettings::kToolPen);
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items") + calls("kivo_whiteboard_canvas_delete_item"), 0);
    EXPECT_EQ(stroke->color().alpha(), 255);
    // Nor does the next press take what that swipe crossed.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 600));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items") + calls("kivo_whiteboard_canvas_delete_item"), 0);
    EXPECT_EQ(d()->items.keys(), QList<quint64>{1601});
}

// Checks the path for a single item: hovering sets the alpha to 60, leaving sets it back to 255,
// and a click sends the request for one item and not the one for a list.
TEST_F(WhiteboardCanvasTest, HoveringWithTheEraserHighlightsAndAClickErasesOne) {
    KivoCanvasItem* line = nullptr;
    d()->updateItem(201, KIVO_WHITEBOARD_GRAPHIC_LINE, properties(5), {QPoint(300, 300), QPoint(500, 300)});
    line = d()->items.value(201);
    ASSERT_NE(line, nullptr);
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    hoverTo(QPoint(400, 300));
    EXPECT_EQ(line->color().alpha(), 60);
    hoverTo(QPoint(400, 600));
    EXPECT_EQ(line->color().alpha(), 255);
    // A hovered item the engine deletes is no longer the hover item.
    d()->updateItem(202, KIVO_WHITEBOARD_GRAPHIC_LINE, properties(6), {QPoint(300, 500), QPoint(500, 500)});
    hoverTo(QPoint(400, 500));
    ASSERT_NE(d()->hoverItem, nullptr);
    // The deleted graphic is the one under the pointer. If hoverItem kept pointing at it, the next
    // hover would try to restore the colour of an item that is gone. The drained events and the
    // following hover exercise exactly that.
    d()->deleteItem(202);
    EXPECT_EQ(d()->hoverItem, nullptr);
    kivo_testing::drainEvents();
    hoverTo(QPoint(400, 600));

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items"), 0);
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_delete_item").find("201"), std::string::npos);
    EXPECT_TRUE(d()->items.isEmpty());
    EXPECT_TRUE(d()->canvasItems().isEmpty());
}

// The first received order sets a base so that it becomes 1. Here 500 gives a base of 499, so 502
// becomes 3 and the later 510 becomes 11. The local stroke takes 503, one more than the highest
// order received and without the base subtracted, which puts it well above the stacked 1 and 3.
TEST_F(WhiteboardCanvasTest, ReceivedZOrdersStackFromTheFirstAndALocalItemGoesAbove) {
    KivoCanvasItem* first = receivePath(301, 500, {QPoint(10, 10), QPoint(20, 20)});
    KivoCanvasItem* second = receivePath(302, 502, {QPoint(30, 30), QPoint(40, 40)});
    EXPECT_EQ(first->zOrder(), 1);
    EXPECT_EQ(second->zOrder(), 3);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    ASSERT_NE(d()->drawingItem, nullptr);
    EXPECT_EQ(d()->drawingItem->zOrder(), 503);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    // A later change of stacking follows the same base.
    d()->changeItemZorder(301, 510);
    EXPECT_EQ(first->zOrder(), 11);
}

// Goes through the three situations in turn. A new item with colour 0 becomes black, a real colour
// then replaces it, and a second 0 leaves that colour in place. Treating 0 as a plain value would
// make the item fully transparent.
TEST_F(WhiteboardCanvasTest, AReceivedColourOfZeroKeepsTheItemsColourOrMakesANewOneBlack) {
    d()->updateItem(401, KIVO_WHITEBOARD_GRAPHIC_RECT, properties(1, 0), {QPoint(0, 0), QPoint(5, 5)});
    EXPECT_EQ(d()->items.value(401)->color(), QColor(Qt::black));
    d()->updateItem(401, KIVO_WHITEBOARD_GRAPHIC_RECT, properties(1, 0xFF00FF00u), {QPoint(0, 0), QPoint(5, 5)});
    d()->updateItem(401, KIVO_WHITEBOARD_GRAPHIC_RECT, properties(1, 0), {QPoint(0, 0), QPoint(5, 5)});
    EXPECT_EQ(d()->items.value(401)->color(), QColor(0, 255, 0));
    KivoCanvasItem* item = d()->items.value(401);
    EXPECT_EQ(item->operatorId(), "u2");
    EXPECT_EQ(item->operatorName(), "Peer");
    EXPECT_EQ(item->size(), 4);
}

// Drops two kinds of notification: updates with a graphic type the canvas does not accept, and
// changes for ids it does not hold, 0 included. Neither may touch the one valid item, and an
// unknown id must not cause a request to the engine.
TEST_F(WhiteboardCanvasTest, BadNotificationsAreDropped) {
    d()->updateItem(501, 3, properties(1), {QPoint(0, 0)});
    d()->updateItem(502, 128, properties(1), {QPoint(0, 0)});
    EXPECT_TRUE(d()->items.isEmpty());
    EXPECT_TRUE(d()->canvasItems().isEmpty());

    KivoCanvasItem* item = receivePath(503, 7, {QPoint(10, 10), QPoint(20, 20)});
    d()->deleteItem(999);
    d()->moveItem(999, QPoint(5, 5));
    d()->moveItem(0, QPoint(5, 5));
    d()->changeItemZorder(999, 50);
    EXPECT_EQ(d()->canvasItems(), QList<KivoCanvasItem*>{item});
    EXPECT_EQ(item->graphicsItem()->pos(), QPointF());
    // The dropped graphics carried order 1. Had they set the base, the item received with order 7
    // would stand at 7. As it is, 7 sets the base to 6 and becomes 1, and the next graphic with 9
    // becomes 3.
    EXPECT_EQ(item->zOrder(), 1);
    // The first z-order of an unknown item did not set the base either.
    KivoCanvasItem* next = receivePath(504, 9, {QPoint(1, 1)});
    EXPECT_EQ(next->zOrder(), 3);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 0);
}

// Moves received while the user drags are held back and applied at the release, even for an item
// that is not part of the drag. Afterwards the held position must be in both the item's position
// and its reference position, or the next change of view size would work from an old value.
TEST_F(WhiteboardCanvasTest, ARemoteMoveDuringASelectionDragWaitsForTheRelease) {
    KivoCanvasItem* item = receivePath(601, 1, {QPoint(200, 200), QPoint(300, 200)});
    KivoCanvasItem* other = receivePath(602, 2, {QPoint(600, 500), QPoint(700, 500)});
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));
    dragTo(QPoint(260, 210));
    d()->moveItem(602, QPoint(40, 40));
    EXPECT_EQ(other->graphicsItem()->pos(), QPointF());
    dragTo(QPoint(270, 220));
    // The drag itself reaches the engine inside one update bracket.
    EXPECT_EQ(calls("kivo_whiteboard_canvas_move_item"), 2);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_update"), 1);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(270, 220));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_update"), 1);
    EXPECT_EQ(other->graphicsItem()->pos(), QPointF(40, 40));
    EXPECT_EQ(other->referencePos(), QPointF(40, 40));
    // The pointer went from (250, 200) to (270, 220), so the item ends at (20, 20). Its reference
    // position is kept with half a unit added, 20.5, whereas the received move above is kept as it
    // came, at 40. The engine is sent the plain 20.
    EXPECT_EQ(item->graphicsItem()->pos(), QPointF(20, 20));
    EXPECT_EQ(item->referencePos(), QPointF(20.5, 20.5));
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_move_item").find("601,20,20"), std::string::npos)
        << lastArgs("kivo_whiteboard_canvas_move_item");
    // Outside a drag a move applies at once.
    d()->moveItem(602, QPoint(0, 0));
    EXPECT_EQ(other->graphicsItem()->pos(), QPointF(0, 0));
}

TEST_F(WhiteboardCanvasTest, ARemoteScrollStopsADragAndTheRestOfThatPressIsIgnored) {
    KivoCanvasItem* item = receivePath(701, 1, {QPoint(200, 200), QPoint(300, 200)});
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));
    dragTo(QPoint(260, 200));
    ASSERT_EQ(item->graphicsItem()->pos(), QPointF(10, 0));
    // Another whiteboard's scroll changes nothing.
    emit KivoWhiteboardService::instance()->onlyScrolledNotifyByRemote(g_whiteboard + 1);
    dragTo(QPoint(270, 200));
    ASSERT_EQ(item->graphicsItem()->pos(), QPointF(20, 0));
    emit KivoWhiteboardService::instance()->onlyScrolledNotifyByRemote(g_whiteboard);
    // This position is 50 to the right of the press. The item stays at 20 because the rest of the
    // press is ignored.
    dragTo(QPoint(300, 200));
    EXPECT_EQ(item->graphicsItem()->pos(), QPointF(20, 0));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    const QGraphicsItem::GraphicsItemFlags flags = item->graphicsItem()->flags();
    // Stopping the drag may not leave the item without its flags: it must still be movable and
    // selectable for the next press, though no longer selected.
    EXPECT_TRUE(flags & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(flags & QGraphicsItem::ItemIsSelectable);
    EXPECT_FALSE(item->graphicsItem()->isSelected());
    // The next press drags again.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(270, 200));
    dragTo(QPoint(280, 200));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(280, 200));
    EXPECT_EQ(item->graphicsItem()->pos(), QPointF(30, 0));
}

TEST_F(WhiteboardCanvasTest, AnEmptyTextGoesAtTheNextTurnWhenTheNextTextStarts) {
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    settings()->setTextBold(true);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The bold setting is switched off right after the click. The item must still be bold, which
    // shows that it took the font settings when it was created.
    settings()->setTextBold(false);
    auto* first = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->bold());
    EXPECT_EQ(first->font().family(), "Microsoft YaHei");
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(canvas->isDrawingText());
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    auto* second = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_draw"), 2);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    // Never filled: nothing to delete in the engine; the canvas drops it.
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 0);
    // Reading the id through the first pointer is still allowed here, because the empty item is
    // removed at a later turn of the event loop. After the wait below the pointer must not be used
    // again, which is why the id is copied first.
    const quint64 firstId = first->itemId();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !d()->items.contains(firstId); }));
    kivo_testing::drainEvents();
    EXPECT_EQ(d()->canvasItems(), QList<KivoCanvasItem*>{second});
}

// Shows the two ways a text reaches the engine. A new text is sent as a drawing step per key, two
// for "hi", and is closed by end_draw. A reopened one sends nothing while it is edited and a
// single edit_text when it loses the focus.
TEST_F(WhiteboardCanvasTest, TypingSendsEachChangeAndAnEditedTextLeftEmptyIsDeleted) {
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    QSignalSpy focus(canvas.get(), &KivoWhiteboardCanvas::textFocusChanged);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_EQ(focus.size(), 1);
    EXPECT_TRUE(focus.first().at(0).toBool());
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(viewport(), "hi");
    EXPECT_EQ(calls("kivo_whiteboard_canvas_draw_text"), 2);
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_draw_text").find("hi"), std::string::npos);
    text->clearFocus();
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    EXPECT_EQ(d()->drawingItem, nullptr);
    ASSERT_EQ(focus.size(), 2);
    EXPECT_FALSE(focus.last().at(0).toBool());

    // Reopened in selection mode, emptied: one edit, then deleted for all.
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(text->sceneBoundingRect().center()));
    ASSERT_TRUE(text->hasFocus());
    // End drops any selection the double click made and puts the cursor behind the text, so the
    // two Backspaces remove one character each.
    QTest::keyClick(viewport(), Qt::Key_End);
    QTest::keyClick(viewport(), Qt::Key_Backspace);
    QTest::keyClick(viewport(), Qt::Key_Backspace);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_draw_text"), 2);
    text->clearFocus();
    EXPECT_EQ(calls("kivo_whiteboard_canvas_edit_text"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_item"), 1);
    // Reported as filled once: the canvas keeps it until the engine's delete.
    kivo_testing::drainEvents();
    EXPECT_TRUE(d()->items.contains(text->itemId()));
}

TEST_F(WhiteboardCanvasTest, ADoubleClickReopensATextOnlyInSelectionModeOnAnEnabledCanvas) {
    // Outside the selection a text mostly never sees the double click (it
    // takes no press there); the permission is its own guard for when one
    // reaches it, so the event goes to the text as the scene would send it.
    const struct {
        KivoWhiteboardSettings::ToolType tool;
        bool enabled;
        bool reopened;
    } cases[] = {{KivoWhiteboardSettings::kToolSelection, true, true},
                 {KivoWhiteboardSettings::kToolPen, true, false},
                 {KivoWhiteboardSettings::kToolEraser, true, false},
                 {KivoWhiteboardSettings::kToolSelection, false, false}};
    quint64 id = 1201;
    for (const auto& c : cases) {
        d()->updateItem(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, properties(id, 0xFF000000u, QPointF(600, 400)),
                        {QPoint(0, 0), QString("received")});
        auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->items.value(id));
        ASSERT_NE(text, nullptr);
        settings()->setToolType(c.tool);
        d()->enableOperate(c.enabled);
        QGraphicsSceneMouseEvent doubleClick(QEvent::GraphicsSceneMouseDoubleClick);
        doubleClick.setButton(Qt::LeftButton);
        doubleClick.setButtons(Qt::LeftButton);
        doubleClick.setScenePos(text->sceneBoundingRect().center());
        doubleClick.setPos(text->mapFromScene(doubleClick.scenePos()));
        // sendEvent hands the event straight to the item and skips the search for what lies under
        // the pointer. That is why the event needs its scene position and the matching item
        // position filled in by hand.
        canvas->sendEvent(text, &doubleClick);
        EXPECT_EQ(text->hasFocus(), c.reopened) << "tool " << c.tool << ", enabled " << c.enabled;
        text->clearFocus();
        // Ends an edit that was opened and enables the canvas again, since the last case disables
        // it and the state belongs to the canvas, not to the case.
        d()->enableOperate(true);
        ++id;
    }
}

// The engine tells the typist of each state of its text, as it tells
// everyone: neither the report of the new text nor one of a state typed over
// since ends the typing or takes back a character.
TEST_F(WhiteboardCanvasTest, TheEnginesReportsOfTheTextBeingTypedLeaveTheTypingAlone) {
    // As the whiteboard manager routes the engine's reports.
    QObject::connect(KivoWhiteboardService::instance(), &KivoWhiteboardService::sigUpdateItem, canvas.get(),
                     [this](qulonglong board, qulonglong graphic, uint type, QVariantMap properties,
                            QVariantList elements) {
                         if (board == g_whiteboard) d()->updateItem(graphic, type, properties, elements);
                     });
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    const quint64 id = text->itemId();
    // The wait ends either when the report has arrived, seen by the operator id, or when the item
    // has vanished. The next line then tells the two apart, so a removed item fails with its own
    // message, and a deleted text is not read, as the map is checked first.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !d()->items.contains(id) || text->operatorId() == "u1"; }));
    ASSERT_TRUE(d()->items.contains(id)) << "the report of the new text ended it";
    EXPECT_TRUE(text->hasFocus());
    QTest::keyClicks(viewport(), "abc");
    // Builds an outdated report by hand: the user's own id with "ab", although "abc" has been
    // typed. The id matters, because the same report from "u2" would end the typing and replace
    // the text.
    QVariantMap own = properties(3, 0xFF000000u);
    own["operator_id"] = "u1";
    d()->updateItem(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, own, {QPoint(200, 200), QString("ab")});
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->toPlainText(), "abc");
    // Re-laid out from what it keeps of the report: still the typed text.
    canvas->setViewSize(QSize(640, 360));
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->toPlainText(), "abc");
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 0);
    text->clearFocus();
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_draw_text").find("abc"), std::string::npos);
}

TEST_F(WhiteboardCanvasTest, AClickWithTheTextToolShowsAFramedEditBoxAtThePointer) {
    // A white background means that dark pixels along the top of the box can come from the frame
    // alone.
    view->setBackgroundBrush(Qt::white);
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    const QPoint click(300, 200);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, click);
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->hasFocus());
    const QRect box = view->mapFromScene(text->sceneBoundingRect()).boundingRect();
    EXPECT_LE((box.topLeft() - click).manhattanLength(), 8) << "the box opens at the pointer";
    EXPECT_TRUE(box.contains(click + QPoint(1, 1)));
    EXPECT_GE(box.width(), 40);
    EXPECT_GE(box.height(), 20);
    // The frame's top edge shows dark along the box's width.
    const auto darkAlongTop = [&](const QImage& picture) {
        int dark = 0;
        for (int x = box.left() + 2; x < box.right() - 2; ++x)
            for (int y = box.top(); y <= box.top() + 2; ++y)
                if (qGray(picture.pixel(x, y)) < 100) {
                    ++dark;
                    break;
                }
        return dark;
    };
    // A quarter of the width is enough, so a dashed frame passes as well. A box 44 wide has 39
    // columns checked and needs 10 dark ones.
    EXPECT_GE(darkAlongTop(viewport()->grab().toImage()), (box.width() - 4) / 4);
    // Typed into, the box grows with the text.
    QTest::keyClicks(viewport(), "a much longer line of text");
    // The scene width can be compared with the box's pixel width because the view shows the scene
    // at scale 1.
    EXPECT_GT(text->sceneBoundingRect().width(), box.width());
    // Ended, the frame goes and the text stays.
    text->clearFocus();
    kivo_testing::drainEvents();
    const QImage ended = viewport()->grab().toImage();
    // Looks at the same strip as before, so 0 shows that the frame itself has gone. The count of
    // text-coloured pixels below makes sure that the text did not vanish with it. The valid() test
    // there skips positions outside the picture, as the text's rectangle may reach past it.
    EXPECT_EQ(darkAlongTop(ended), 0);
    const QRect typed = view->mapFromScene(text->sceneBoundingRect()).boundingRect();
    int ink = 0;
    for (int y = typed.top(); y <= typed.bottom(); ++y)
        for (int x = typed.left(); x <= typed.right(); ++x)
            if (ended.valid(x, y) && kivo_testing::nearColour(ended.pixel(x, y), text->color().rgb(), 60)) ++ink;
    EXPECT_GT(ink, 50);
}

// The product's view turns the click into a double click at its release;
// keys the window system queued behind the click must not run before that
// double click, which would select them for the next key to replace.
TEST_F(WhiteboardCanvasTest, KeysQueuedBehindTheClickThatOpensATextAreTypedWhole) {
    KivoWhiteboardCanvasView textView;
    textView.setScene(canvas.get());
    textView.resize(1280, 720);
    textView.show();
    QApplication::setActiveWindow(&textView);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&textView));
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    const QPoint at(300, 200);
    QWidget* port = textView.viewport();
    // The events are posted, not sent, so that press, release and keys already wait in the queue
    // together. QTest's own clicks are handled at once and would not give this order. The queue
    // takes ownership of the events, so they are created with new and not deleted here.
    QCoreApplication::postEvent(port, new QMouseEvent(QEvent::MouseButtonPress, at, port->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(port, new QMouseEvent(QEvent::MouseButtonRelease, at, port->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // Each key code is counted from Key_A, so "b" gives Key_A + 1, which is Key_B. If a late
    // double click selected "ab", the "c" typed afterwards would replace it and the text would
    // read "c".
    for (const char* key : {"a", "b"})
        QCoreApplication::postEvent(port, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key[0] - 'a'),
                                                        Qt::NoModifier, QString::fromLatin1(key)));
    kivo_testing::drainEvents();
    QTest::keyClicks(port, "c");
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "abc");
}

// A window that loses the focus for a while (another window comes up, the
// window system moves the focus about) leaves the text being typed open: a
// report meanwhile takes nothing back and the keys go on once it is back.
// What ends a typing still ends it then.
TEST_F(WhiteboardCanvasTest, TypingOutlastsItsWindowLosingTheFocusForAWhile) {
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(viewport(), "ab");
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(text->hasFocus());
    EXPECT_TRUE(text->isTyping());
    QVariantMap own = properties(3, 0xFF000000u);
    own["operator_id"] = "u1";
    d()->updateItem(text->itemId(), KIVO_WHITEBOARD_GRAPHIC_TEXT, own, {QPoint(200, 200), QString("a")});
    EXPECT_EQ(text->toPlainText(), "ab");
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(text->hasFocus());
    QTest::keyClicks(viewport(), "c");
    EXPECT_EQ(text->toPlainText(), "abc");
    EXPECT_NE(lastArgs("kivo_whiteboard_canvas_draw_text").find("abc"), std::string::npos);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 0);

    // The window is away again when the tool changes. The typing has to end even though the text
    // has no focus to lose, so ending it cannot hang on a focus event alone.
    QApplication::setActiveWindow(&other);
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    EXPECT_FALSE(text->isTyping());
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    EXPECT_EQ(d()->drawingItem, nullptr);
    QApplication::setActiveWindow(view.get());
    EXPECT_FALSE(text->hasFocus()) << "an ended text takes no keys when its window is back";
}

// The scene's focus going ends a drawing: a stroke whatever the reason, a
// text unless only its window lost the focus.
TEST_F(WhiteboardCanvasTest, TheScenesFocusGoingEndsAStrokeAlwaysAndATextWhenItGoesElsewhere) {
    const struct {
        KivoWhiteboardSettings::ToolType tool;
        Qt::FocusReason reason;
        bool ended;
    } cases[] = {{KivoWhiteboardSettings::kToolPen, Qt::ActiveWindowFocusReason, true},
                 {KivoWhiteboardSettings::kToolPen, Qt::MouseFocusReason, true},
                 {KivoWhiteboardSettings::kToolText, Qt::MouseFocusReason, true},
                 {KivoWhiteboardSettings::kToolText, Qt::ActiveWindowFocusReason, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << ", reason " << c.reason);
        settings()->setToolType(c.tool);
        kivo_strata_fake_clear_call_log();
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        dragTo(QPoint(350, 320));
        ASSERT_NE(d()->drawingItem, nullptr);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(canvas.get(), &out);
        EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), c.ended ? 1 : 0);
        EXPECT_EQ(d()->drawingItem == nullptr, c.ended);
        // In three of the cases the drawing has already ended when this release arrives, so the
        // canvas has to cope with a release that has no drawing item.
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 320));
        // Changing the tool ends the text that the last case leaves open. The log is cleared at
        // the start of a case, so an end_draw caused here is not counted in a following one.
        settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    }
}

// The report comes from "u2", so it wins over the local typing. The order matters: the typing is
// closed with end_draw first and the received text is shown after that, which keeps "ab" from
// overwriting "remote".
TEST_F(WhiteboardCanvasTest, AReceivedTextEndsTheLocalTypingFirst) {
    settings()->setToolType(KivoWhiteboardSettings::kToolText);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    auto* text = dynamic_cast<KivoCanvasTextItem*>(d()->drawingItem);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(viewport(), "ab");
    d()->updateItem(text->itemId(), KIVO_WHITEBOARD_GRAPHIC_TEXT, properties(3, 0xFF000000u, QPointF(200, 200)),
                    {QPoint(0, 0), QString("remote")});
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_edit_text"), 0);
    EXPECT_FALSE(text->hasFocus());
    EXPECT_EQ(text->toPlainText(), "remote");
    EXPECT_EQ(d()->drawingItem, nullptr);
    // Shown, not sent back.
    EXPECT_EQ(calls("kivo_whiteboard_canvas_draw_text"), 2);
}

// The canvas is pointed at a whiteboard id the engine does not know, so begin_draw fails. The item
// made for the press must then be taken back from both the map and the scene, and the moves and
// the release must send nothing.
TEST_F(WhiteboardCanvasTest, AStrokeTheEngineRefusesLeavesNothingAndSendsNoSteps) {
    d()->init(g_whiteboard + 999, "unknown");
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    dragTo(QPoint(120, 120));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_draw"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_draw_path"), 0);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_draw"), 0);
    EXPECT_TRUE(d()->items.isEmpty());
    EXPECT_TRUE(d()->canvasItems().isEmpty());
    EXPECT_EQ(d()->drawingItem, nullptr);
}

TEST_F(WhiteboardCanvasTest, DraggingTwoSelectedItemsMovesThemWithOneRequest) {
    KivoCanvasItem* first = receivePath(1101, 1, {QPoint(200, 200), QPoint(300, 200)});
    KivoCanvasItem* second = receivePath(1102, 2, {QPoint(200, 400), QPoint(300, 400)});
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    first->graphicsItem()->setSelected(true);
    second->graphicsItem()->setSelected(true);
    // Ctrl is held through press, move and release so the selection of two stays as it is. dragTo
    // sends no modifier, hence the move event built by hand.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(250, 200));
    QMouseEvent move(QEvent::MouseMove, QPoint(265, 230), viewport()->mapToGlobal(QPoint(265, 230)), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(viewport(), &move);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(265, 230));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_move_items"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_move_item"), 0);
    const std::string args = lastArgs("kivo_whiteboard_canvas_move_items");
    EXPECT_NE(args.find("1101"), std::string::npos) << args;
    EXPECT_NE(args.find("1102"), std::string::npos) << args;
    // The pointer moved by (15, 30), and the second stroke follows by the same amount although the
    // press was on the first. Both reference positions again carry the extra half.
    EXPECT_EQ(second->graphicsItem()->pos(), QPointF(15, 30));
    EXPECT_EQ(first->referencePos(), QPointF(15.5, 30.5));
    EXPECT_EQ(second->referencePos(), QPointF(15.5, 30.5));
}

TEST_F(WhiteboardCanvasTest, InClickModeAClickReachesWhatLiesBelow) {
    auto* button = new QPushButton("below");
    button->resize(200, 100);
    canvas->setBackground(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    settings()->setToolType(KivoWhiteboardSettings::kToolClick);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_draw"), 0);
    // A new background replaces the old one.
    canvas->setBackground(new QLabel("other"));
    // The scene's items include the one that holds the background widget. A count of 1 means the
    // button's item was removed and not merely covered by the label.
    EXPECT_EQ(canvas->items().size(), 1);
}

TEST_F(WhiteboardCanvasTest, TheSceneFollowsTheAspectRatioAlongTheContentDirection) {
    struct Case {
        QSize aspect;
        Qt::Orientation direction;
        bool ignore;
        QSizeF given;
        QSize scene;
    };
    const Case cases[] = {
        {{16, 9}, Qt::Horizontal, false, {800, 450.4}, {800, 450}},
        {{32, 9}, Qt::Horizontal, false, {800, 450.4}, {1600, 450}},
        {{4, 6}, Qt::Vertical, false, {600, 400}, {600, 900}},
        {{32, 9}, Qt::Horizontal, true, {800, 450.5}, {800, 451}},
    };
    for (const Case& c : cases) {
        KivoWhiteboardCanvas scene;
        scene.d_func()->init(g_whiteboard, "sized");
        scene.setContentDirection(c.direction);
        scene.ignoreContentDirection(c.ignore);
        ASSERT_TRUE(scene.d_func()->setAspectRatio(c.aspect, false));
        kivo_strata_fake_clear_call_log();
        // The rectangle starts at (7, 7), yet the scene is expected to start at (0, 0): just the
        // size of a given rectangle is used.
        scene.setSceneRect(QRectF(QPointF(7, 7), c.given));
        EXPECT_EQ(scene.sceneRect(), QRectF(QPointF(0, 0), QSizeF(c.scene))) << c.aspect.width();
        const std::string args = lastArgs("kivo_whiteboard_set_size");
        const std::string size = std::to_string(c.scene.width()) + "," + std::to_string(c.scene.height());
        EXPECT_NE(args.find(size), std::string::npos) << args;
    }
}

// Without a whiteboard a new size cannot be sent, so the scene keeps it and init passes it on.
// Dropping that step would leave the engine with no size until the next resize.
TEST_F(WhiteboardCanvasTest, AWhiteboardGivenAfterTheSceneWasSizedLearnsItsSize) {
    KivoWhiteboardCanvas scene;
    scene.setSceneRect(QRectF(0, 0, 640, 360));
    EXPECT_EQ(calls("kivo_whiteboard_set_size"), 0);
    scene.d_func()->init(g_whiteboard, "late");
    EXPECT_EQ(calls("kivo_whiteboard_set_size"), 1);
    EXPECT_NE(lastArgs("kivo_whiteboard_set_size").find("640,360"), std::string::npos);
}

TEST_F(WhiteboardCanvasTest, TheAspectRatioIsTakenOnceAndNearlyEqualRatiosAreRefused) {
    KivoWhiteboardCanvas scene;
    QSignalSpy changed(&scene, &KivoWhiteboardCanvas::aspectRatioChanged);
    scene.setSceneRect(QRectF(0, 0, 400, 300));
    // Unset, so a first 1:1 counts.
    EXPECT_TRUE(scene.d_func()->setAspectRatio(QSize(1, 1), true));
    // The height of 300 is kept and the width follows it, so 1:1 turns 400 by 300 into 300 by 300,
    // and the later 4:3 brings back 400 by 300.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 300, 300));
    EXPECT_TRUE(scene.d_func()->setAspectRatio(QSize(1280, 720), true));
    // 1920 by 1080 is 16:9 like the 1280 by 720 before it, and a zero side gives no ratio at all.
    // Neither emits the signal, which leaves three emissions for the five calls.
    EXPECT_FALSE(scene.d_func()->setAspectRatio(QSize(1920, 1080), true));
    EXPECT_FALSE(scene.d_func()->setAspectRatio(QSize(0, 720), true));
    EXPECT_TRUE(scene.d_func()->setAspectRatio(QSize(1280, 960), true));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.last().at(1).toSize(), QSize(1280, 960));
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 400, 300));
    // The public form takes a ratio without a signal.
    scene.setAspectRatio(QSize(2, 1));
    EXPECT_EQ(scene.aspectRatio(), QSize(2, 1));
    EXPECT_EQ(changed.size(), 3);
}

// Halving the view size from 1280 by 720 halves everything: the scale becomes 0.5 and the received
// point (128, 72) becomes (64, 36). The point (96, 54) checked below is the middle of the path
// after scaling. A height of 0 is refused, as it would give no usable scale.
TEST_F(WhiteboardCanvasTest, AViewSizeScalesEveryItemAndRelaysItsReceivedGeometry) {
    KivoCanvasItem* item = receivePath(801, 1, {QPoint(128, 72), QPoint(256, 144)});
    canvas->setSceneRect(QRectF(0, 0, 640, 360));
    canvas->setViewSize(QSize(640, 360));
    EXPECT_EQ(item->graphicsItem()->scale(), 0.5);
    EXPECT_EQ(item->getPreElemsForWrite(), (QList<QVariant>{QPoint(64, 36), QPoint(128, 72)}));
    EXPECT_TRUE(item->graphicsItem()->sceneBoundingRect().contains(QPointF(96, 54)));
    // The same size again, or a flat one, changes nothing.
    canvas->setViewSize(QSize(640, 360));
    canvas->setViewSize(QSize(640, 0));
    EXPECT_EQ(item->referenceWidth(), 640);
    EXPECT_EQ(item->graphicsItem()->scale(), 0.5);
}

// Follows one item through changes of tool. Leaving the selection must clear both the selected
// state and the two flags, or the item would still react to the mouse while the user draws.
TEST_F(WhiteboardCanvasTest, ModesSetFlagsCursorsAndTheClickedMode) {
    KivoCanvasItem* item = receivePath(901, 1, {QPoint(10, 10), QPoint(40, 40)});
    QSignalSpy clicked(canvas.get(), &KivoWhiteboardCanvas::clickedModeChanged);
    settings()->setToolType(KivoWhiteboardSettings::kToolSelection);
    item->graphicsItem()->setSelected(true);
    EXPECT_EQ(view->dragMode(), QGraphicsView::RubberBandDrag);
    EXPECT_TRUE(item->graphicsItem()->flags() & QGraphicsItem::ItemIsMovable);

    settings()->setToolType(KivoWhiteboardSettings::kToolLine);
    EXPECT_FALSE(item->graphicsItem()->isSelected());
    EXPECT_FALSE(item->graphicsItem()->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_FALSE(item->graphicsItem()->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
    // The line's engine size, 4, has a picture of its own.
    EXPECT_EQ(viewport()->cursor().pixmap().size(), QSize(25, 25));
    ASSERT_FALSE(clicked.isEmpty());
    EXPECT_FALSE(clicked.last().at(0).toBool());

    settings()->setToolType(KivoWhiteboardSettings::kToolClick);
    EXPECT_TRUE(clicked.last().at(0).toBool());
    EXPECT_TRUE(canvas->isClickedMode());
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    settings()->setToolType(KivoWhiteboardSettings::kToolDrag);
    EXPECT_TRUE(canvas->isDragMode());
    EXPECT_FALSE(canvas->isClickedMode());
}

// Disabling overrides the tool: the arrow stays even when another tool is chosen meanwhile, and a
// click draws nothing. The new tool is remembered, so the pen's own cursor appears once the canvas
// is enabled.
TEST_F(WhiteboardCanvasTest, ADisabledCanvasShowsTheArrowAndDrawsNothing) {
    settings()->setToolType(KivoWhiteboardSettings::kToolEraser);
    d()->enableOperate(false);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view->dragMode(), QGraphicsView::NoDrag);
    EXPECT_FALSE(canvas->isEnable());
    settings()->setToolType(KivoWhiteboardSettings::kToolPen);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_draw"), 0);
    EXPECT_TRUE(d()->canvasItems().isEmpty());

    // The log may already hold such lines from earlier tests, so the count is taken first and
    // compared afterwards. Of the two calls below the first changes the state and the second
    // repeats it, which adds one line.
    const int sameLines = kivo_strata_fake_api_log_count(0, "enabled: state is same");
    d()->enableOperate(true);
    d()->enableOperate(true);
    EXPECT_EQ(kivo_strata_fake_api_log_count(0, "enabled: state is same"), sameLines + 1);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(WhiteboardCanvasTest, CommandsNeedAWhiteboardAndHiddenItemsNeedTheirToken) {
    // This canvas was not given a whiteboard through init, so its commands have nothing to address
    // and return false.
    KivoWhiteboardCanvas orphan;
    EXPECT_FALSE(orphan.loadGraphics(0, 0.5f));
    EXPECT_FALSE(orphan.undo());
    EXPECT_FALSE(orphan.clearGraphics());
    // While the wait state is on, loading is refused before it reaches the engine. The single
    // logged request belongs to the call made after the state was switched off.
    canvas->onWaitStateChanged(true);
    EXPECT_FALSE(canvas->loadGraphics(0, 0.5f));
    canvas->onWaitStateChanged(false);
    EXPECT_TRUE(canvas->loadGraphics(0, 0.5f));
    EXPECT_EQ(calls("kivo_whiteboard_load_current_graphics"), 1);

    KivoCanvasItem* item = receivePath(1001, 1, {QPoint(1, 1), QPoint(2, 2)});
    // The first token to hide the items, 7, owns the hiding. Hiding with 8 while they are hidden
    // does not take it over, so restoring with 8 changes nothing and 7 is needed to show them
    // again.
    canvas->hideGraphics(7);
    canvas->hideGraphics(8);
    canvas->restoreGraphics(8);
    EXPECT_FALSE(item->graphicsItem()->isVisible());
    canvas->restoreGraphics(7);
    EXPECT_TRUE(item->graphicsItem()->isVisible());

    // Clearing empties the map and the scene at once, without waiting for the engine's report, so
    // the item pointer above must not be used from here on.
    EXPECT_TRUE(canvas->clearGraphics());
    EXPECT_EQ(calls("kivo_whiteboard_canvas_clear"), 1);
    EXPECT_TRUE(d()->items.isEmpty());
    EXPECT_TRUE(d()->canvasItems().isEmpty());
}

}  // namespace
