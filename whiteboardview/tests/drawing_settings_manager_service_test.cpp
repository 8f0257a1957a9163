// The drawing settings reach the canvases the whiteboard manager holds: a
// whiteboard made through the engine's manager in the stand-in's room gets
// its canvas, and a tool change reaches that canvas's views.
#include <gtest/gtest.h>

#include <QGraphicsView>
#include <QSignalSpy>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "settings/kivo_whiteboard_settings.h"
#include "settings/kivo_whiteboard_settings_p.h"
#include "support/whiteboard_room.h"
#include "testing/qt_wait.h"

using namespace KIVOWHITEBOARDVIEW;

namespace {

// Follows one whiteboard from creation to its view. A room is started, the engine's manager is
// asked for a whiteboard, and the finished signal yields in turn the request's number, an error of
// 0 and the id that leads to model and canvas. A view is then attached to that canvas, and the
// tool is changed on the process-wide settings, not on the canvas. The room has to run before the
// request and is stopped after the last check.
TEST(DrawingSettingsWithManager, AToolChangeReachesTheCanvasOfAWhiteboardTheManagerMade) {
    kivo_whiteboard_testing::WhiteboardRoom room;
    ASSERT_TRUE(room.start());
    // Drops a source set earlier in this process, before the manager is fetched below.
    KivoWhiteboardSettingsPrivate::setCanvasListSource({});
    KivoWhiteboardSettings* settings = KivoWhiteboardSettings::global();
    // Starting from the pen makes the eraser and click calls below real changes of tool.
    settings->setToolType(KivoWhiteboardSettings::kToolPen);

    KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();
    ASSERT_NE(manager, nullptr);
    // Connected before the request, so the answer is caught however early it comes.
    QSignalSpy created(manager, &KivoWhiteboardManager::createWhiteboardFinished);
    KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
    config.setWhiteboardRawData({QStringLiteral("board"), 1280, 720, 1});
    const KivoSeq seq = manager->createWhiteboard(config);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !created.isEmpty(); }));
    ASSERT_EQ(created.first().at(0).toUInt(), seq);
    ASSERT_EQ(created.first().at(1).toInt(), 0);
    KivoWhiteboardModel* model = manager->whiteboardModel(created.first().at(2).toULongLong());
    ASSERT_NE(model, nullptr);
    KivoWhiteboardCanvas* canvas = KivoWhiteboardModelPrivate::get(model)->getWhiteboardCanvas(QString());
    ASSERT_NE(canvas, nullptr);

    // Attached before the tool changes: the eraser has to alter the drag mode of a view that
    // already shows the canvas.
    QGraphicsView view(canvas);
    QSignalSpy clicked(canvas, &KivoWhiteboardCanvas::clickedModeChanged);
    settings->setToolType(KivoWhiteboardSettings::kToolEraser);
    EXPECT_EQ(view.dragMode(), QGraphicsView::RubberBandDrag);
    settings->setToolType(KivoWhiteboardSettings::kToolClick);
    ASSERT_FALSE(clicked.isEmpty());
    EXPECT_TRUE(clicked.last().at(0).toBool());
    EXPECT_TRUE(canvas->isClickedMode());
    settings->setToolType(KivoWhiteboardSettings::kToolPen);
    EXPECT_FALSE(canvas->isClickedMode());
    room.stop();
}

}  // namespace
