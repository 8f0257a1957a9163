// The exported whiteboard view: bound by ID to a whiteboard of the room (an
// in-process room of the engine stand-in, the whiteboard made through the
// engine's manager), it holds the courseware view the factory makes, keeps
// its own zoom settings for the next view and reports zoom as its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "model/kivo_file_model.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/docs/kivo_docs_service.h"
#include "support/recording_docs_api.h"
#include "support/whiteboard_room.h"
#include "testing/qt_wait.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/courseware/kivo_courseware_view.h"
#include "view/courseware/kivo_excel_courseware_view.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;
using kivo_testing::waitUntil;

namespace {

// Searches all descendants and also finds subclasses, such as the standard and spreadsheet views.
// Null means the widget holds no courseware view.
KivoCoursewareView* courseViewOf(KivoWhiteboardView& view) {
    return view.findChild<KivoCoursewareView*>();
}

TEST(WhiteboardView, UnboundItAnswersNeutrallyAndKeepsOffsetsForLater) {
    // The cast makes the argument an ID; a bare 0 could also be read as a null pointer. An ID of 0
    // leaves the view unbound.
    KivoWhiteboardView view(quint64(0));
    EXPECT_EQ(view.whiteboardId(), 0u);
    EXPECT_EQ(courseViewOf(view), nullptr);
    EXPECT_EQ(view.pageCount(), 0);
    EXPECT_EQ(view.currentPage(), 0);
    const KivoWhiteboardView::ScrollValue scroll = view.currentScroll();
    EXPECT_DOUBLE_EQ(scroll.horizontal, 0.0);
    EXPECT_DOUBLE_EQ(scroll.vertical, 0.0);
    EXPECT_EQ(view.backgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(view.canvasEnabled());
    EXPECT_TRUE(view.currentExcelSheet().isEmpty());

    QSignalSpy scale(&view, &KivoWhiteboardView::scaleChanged);
    // Unlike the offsets below, a zoom factor set while unbound is not remembered: the factor
    // stays 1.0 and no signal is sent.
    view.setScaleFactor(2);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0) << "lost without a courseware view";
    EXPECT_EQ(scale.count(), 0);

    QSignalSpy xOffset(&view, &KivoWhiteboardView::scaleXOffsetChanged);
    // 1.5 is clamped to 1.0 and reported once. The following 1.0 equals the value already held, so
    // it sends nothing and the count stays at 1.
    view.setScaleXOffset(1.5);
    view.setScaleXOffset(1.0);
    ASSERT_EQ(xOffset.count(), 1);
    EXPECT_DOUBLE_EQ(xOffset.at(0).at(0).toDouble(), 1.0) << "the clamped value is reported";
}

TEST(WhiteboardView, AnUnknownIdLeavesItEmptyWithAWarning) {
    const int warnings = kivo_strata_fake_api_log_count(2, "new view create error!!");
    KivoWhiteboardView view;
    view.setWhiteboardId(987654321);
    // The refused ID is not kept: the view goes on answering 0, as if never bound.
    EXPECT_EQ(view.whiteboardId(), 0u);
    EXPECT_EQ(courseViewOf(view), nullptr);
    EXPECT_EQ(kivo_strata_fake_api_log_count(2, "new view create error!!"), warnings + 1);
}

// Runs each test in a started room. A failed start in SetUp is fatal, so the test body is skipped,
// while TearDown still runs.
class BoundWhiteboardView : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(room.start()); }
    // The engine's manager outlives the room: a later room's IDs start anew.
    void TearDown() override {
        KivoWhiteboardManagerPrivate::get(
            KivoWhiteboardViewEngine::instance()->whiteboardMananger())
            ->uninitialize();
        room.stop();
    }

    // Turns the manager's asynchronous creation into a plain call by running the event loop until
    // the answer with its own sequence number comes. Returns 0 when none comes in time, which is
    // why callers check for it.
    quint64 createPlain() {
        KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();
        quint64 id = 0;
        KivoSeq seq = 0;
        QMetaObject::Connection done =
            QObject::connect(manager, &KivoWhiteboardManager::createWhiteboardFinished,
                             [&](KivoSeq answered, KivoWhiteboardError, qulonglong made) {
                                 // seq is filled in only when createWhiteboard returns, so this
                                 // relies on the answer arriving later, from the event loop. An
                                 // answer given inside the call would be compared with 0 and
                                 // missed.
                                 if (answered == seq) {
                                     id = made;
                                 }
                             });
        KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
        // The 5 is the page count behind the scroll positions expected below, such as 2/5 for page
        // 3.
        config.setWhiteboardRawData({QStringLiteral("board"), 1280, 720, 5});
        seq = manager->createWhiteboard(config);
        waitUntil([&] { return id != 0; });
        // The lambda refers to locals of this function and the manager outlives it, so the
        // connection must end before the return.
        QObject::disconnect(done);
        return id;
    }

    kivo_whiteboard_testing::WhiteboardRoom room;
};

TEST_F(BoundWhiteboardView, APlainWhiteboardIsLoadedOnBindingAndKeptForItsOwnId) {
    const quint64 id = createPlain();
    ASSERT_NE(id, 0u);
    KivoWhiteboardView view;
    // Made before the binding, because the signal is sent inside setWhiteboardId and a later spy
    // would miss it.
    QSignalSpy loaded(&view, &KivoWhiteboardView::loadFileFinished);
    view.setWhiteboardId(id);
    ASSERT_EQ(loaded.count(), 1) << "during the binding";
    EXPECT_EQ(loaded.at(0).at(0).value<KivoWhiteboardError>(), kWhiteboardNoError);
    EXPECT_EQ(view.whiteboardId(), id);
    // A guarded pointer, so a replaced view would show as null instead of leaving a dangling
    // address to compare with.
    QPointer<KivoCoursewareView> course = courseViewOf(view);
    ASSERT_NE(qobject_cast<KivoStandardCourseView*>(course.data()), nullptr);
    EXPECT_EQ(course->parentWidget(), &view);

    view.setWhiteboardId(id);
    EXPECT_EQ(courseViewOf(view), course.data()) << "the same ID keeps the view";
    EXPECT_EQ(loaded.count(), 1);

    QSignalSpy scale(&view, &KivoWhiteboardView::scaleChanged);
    // Three calls, two signals: 2 is reported, the repeated 2 is not, and 7 is limited to 3, the
    // value both the signal and the courseware view then carry.
    view.setScaleFactor(2);
    view.setScaleFactor(2);
    view.setScaleFactor(7);
    ASSERT_EQ(scale.count(), 2);
    EXPECT_DOUBLE_EQ(scale.at(0).at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(scale.at(1).at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(course->scaleFactor(), 3.0);

    view.setBackgroundColor(QColor(1, 2, 3));
    EXPECT_EQ(view.backgroundColor(), QColor(1, 2, 3));

    // A queued listener gets the position too.
    QList<KivoWhiteboardView::ScrollValue> queued;
    // A queued connection copies its arguments into an event, so this works only while ScrollValue
    // is known to Qt's metatype system.
    QObject::connect(
        &view, &KivoWhiteboardView::scrollChanged, &view,
        [&](const KivoWhiteboardView::ScrollValue& value) { queued << value; },
        Qt::QueuedConnection);
    // Pages count from 1, so page n starts at (n - 1) / 5: page 3 at 0.4, and page 4, reached by
    // nextPage, at 0.6. The axis to read depends on the whiteboard's direction, which is asked of
    // the view each time.
    view.flipPage(3);
    const KivoWhiteboardView::ScrollValue at = view.currentScroll();
    EXPECT_NEAR(course->whiteboardIsHorizontal() ? at.horizontal : at.vertical, 0.4, 1e-6)
        << "page 3 of 5 starts at 2/5";
    view.nextPage();
    const KivoWhiteboardView::ScrollValue next = view.currentScroll();
    EXPECT_NEAR(course->whiteboardIsHorizontal() ? next.horizontal : next.vertical, 0.6, 1e-6);
    // The scrollValue property moves the view as scroll() does.
    KivoWhiteboardView::ScrollValue wanted;
    (course->whiteboardIsHorizontal() ? wanted.horizontal : wanted.vertical) = 0.2;
    // False if the property is missing or cannot take the type, so the result is asserted before
    // the value is read back.
    ASSERT_TRUE(view.setProperty("scrollValue", QVariant::fromValue(wanted)));
    const auto moved = view.property("scrollValue").value<KivoWhiteboardView::ScrollValue>();
    EXPECT_NEAR(course->whiteboardIsHorizontal() ? moved.horizontal : moved.vertical, 0.2, 1e-6);

    // The queued calls run only when events are processed; until then the list is empty whatever
    // was sent.
    kivo_testing::drainEvents();
    EXPECT_FALSE(queued.isEmpty()) << "the whiteboard's own notice reached the widget";

    // Drawing commands go to the courseware view.
    kivo_strata_fake_clear_call_log();
    view.undo();
    view.redo();
    view.clear();
    for (const char* call :
         {"kivo_whiteboard_canvas_undo", "kivo_whiteboard_canvas_redo", "kivo_whiteboard_canvas_clear"})
        EXPECT_EQ(kivo_strata_fake_call_count(call), 1) << call;

    // Binds a second widget to a whiteboard the first one still shows; one ID may be shown by
    // both.
    KivoWhiteboardView byId(id);
    EXPECT_EQ(byId.whiteboardId(), id) << "the ID constructor binds";
}

// The widget, not the courseware view, is what lasts from one binding to the next. It holds the
// zoom settings and applies them to each view it makes, whether they were set before the first
// binding or between two.
TEST_F(BoundWhiteboardView, ZoomSettingsCarryOverToTheNextWhiteboardsView) {
    const quint64 first = createPlain();
    const quint64 second = createPlain();
    ASSERT_NE(second, 0u);
    KivoWhiteboardView view;
    view.setScaleXOffset(0.25);
    view.setWhiteboardId(first);
    QPointer<KivoCoursewareView> course = courseViewOf(view);
    EXPECT_DOUBLE_EQ(course->scaleXOffset(), 0.25);
    EXPECT_DOUBLE_EQ(course->scaleYOffset(), 0.0) << "the widget's offsets start at 0";

    view.setScaleViewAnchor(kScaleViewAnchorMouse);
    // The factor reaches both views: the current one at once and the next one when it is made. The
    // anchor set above reaches only the next.
    view.setScaleFactor(2);
    EXPECT_EQ(course->scaleViewAnchor(), kScaleViewAnchorCenter) << "only the next view's";
    view.setWhiteboardId(second);
    KivoCoursewareView* next = courseViewOf(view);
    ASSERT_NE(next, nullptr);
    // No events have run since the second binding, so the old view must have been deleted within
    // that call; a deferred deletion would still be pending here.
    EXPECT_TRUE(course.isNull()) << "the old view is gone";
    EXPECT_EQ(view.findChildren<KivoCoursewareView*>().size(), 1);
    EXPECT_EQ(next->scaleViewAnchor(), kScaleViewAnchorMouse);
    EXPECT_DOUBLE_EQ(next->scaleFactor(), 2.0);
    EXPECT_EQ(view.whiteboardId(), second);
}

TEST_F(BoundWhiteboardView, WheelZoomAndUserOffsetsAreReportedAsTheWidgets) {
    const quint64 id = createPlain();
    KivoWhiteboardView view;
    // Lets show() lay the widget out and give it real sizes without a window appearing, which the
    // scroll bar ranges below depend on.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(640, 360);
    // Switched on before any courseware view exists, so it must be remembered and applied to the
    // one the binding makes.
    view.enableWheelScale(true);
    view.setWhiteboardId(id);
    view.show();
    kivo_testing::drainEvents();
    auto* standard = qobject_cast<KivoStandardCourseView*>(courseViewOf(view));
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(standard->uiData()->canvasView, nullptr);
    // Wheel input for a scroll area is delivered to its viewport, so that is where the event is
    // sent.
    QWidget* viewport = standard->uiData()->canvasView->viewport();

    QSignalSpy scale(&view, &KivoWhiteboardView::scaleChanged);
    QSignalSpy yOffset(&view, &KivoWhiteboardView::scaleYOffsetChanged);
    const QPointF at(10, 10);
    // One notch of -120 with Ctrl held takes the factor from 1.0 to 1.25. sendEvent delivers it
    // synchronously, so the spies can be read right after.
    QWheelEvent wheel(at, viewport->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    ASSERT_EQ(scale.count(), 1);
    EXPECT_DOUBLE_EQ(scale.at(0).at(0).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.25);
    ASSERT_GE(yOffset.count(), 1) << "the centre anchor moved the offset from 0";
    // Zooming about the centre puts half of the surplus on each side. For content 360 high, 1.25
    // gives 450: a range of 90 with the bar at 45, so 0.5. The tolerance leaves room for
    // whole-pixel bar positions.
    EXPECT_NEAR(yOffset.last().at(0).toDouble(), 0.5, 0.02);

    QScrollBar* bar = standard->uiData()->scaleArea->verticalScrollBar();
    // With a maximum of 0 the next comparison would hold without the view moving at all.
    ASSERT_GT(bar->maximum(), 0);
    view.setScaleYOffset(1.0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "an offset set on the widget moves the view";
}

// A spreadsheet of two sheets, its load answered by the recording document
// library.
class SpreadsheetWhiteboardView : public BoundWhiteboardView {
  protected:
    void SetUp() override {
        BoundWhiteboardView::SetUp();
        InitParam param;
        param.logFolder = QStringLiteral("/tmp");
        ASSERT_TRUE(KivoDocsService::instance()->initialize(param));
    }
    void TearDown() override {
        // The reverse of SetUp: the document service goes first, then the manager's whiteboards
        // and the room.
        KivoDocsService::instance()->uninitialize();
        BoundWhiteboardView::TearDown();
    }

    // Like createPlain, but a file whiteboard is finished only once its document has loaded, and
    // the recorder answers that load only when told to. The answer therefore has to be fired
    // between the create call and the wait.
    quint64 createSpreadsheet() {
        KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();
        quint64 id = 0;
        KivoSeq seq = 0;
        QMetaObject::Connection done =
            QObject::connect(manager, &KivoWhiteboardManager::createWhiteboardFinished,
                             [&](KivoSeq answered, KivoWhiteboardError, qulonglong made) {
                                 if (answered == seq) {
                                     id = made;
                                 }
                             });
        KivoWhiteboardCreateConfig config(WhiteboardModeFile);
        config.setFileId(QStringLiteral("f-xls"));
        seq = manager->createWhiteboard(config);
        using Sub = kivo_whiteboard_testing::RecordingDocsApi::SubFile;
        // S1 has one 1600 by 900 page and S2 has two; the 2 that ends the fireLoad call equals the
        // number of sheets.
        const std::vector<Sub> sheets = {{"S1", {{1600, 900, {}}}},
                                         {"S2", {{1600, 900, {}}, {1600, 900, {}}}}};
        // lastSeq must be the load that createWhiteboard has just asked for, so no other document
        // request may come between. The 4 is the document type the model returns later from
        // docsType().
        docs.fireLoad(docs.lastSeq(), 0, 4, docs.text("book.xlsx"), docs.subFiles(sheets), 2);
        waitUntil([&] { return id != 0; });
        QObject::disconnect(done);
        return id;
    }

    // As a member it exists before SetUp and outlasts TearDown, so the service is both initialised
    // and uninitialised within its life.
    kivo_whiteboard_testing::RecordingDocsApi docs;
};

TEST_F(SpreadsheetWhiteboardView, ASpreadsheetGetsItsViewAndReportsItsSheets) {
    const quint64 id = createSpreadsheet();
    ASSERT_NE(id, 0u);
    KivoWhiteboardView view;
    QSignalSpy loaded(&view, &KivoWhiteboardView::loadFileFinished);
    QSignalSpy sheets(&view, &KivoWhiteboardView::sheetChanged);
    view.setWhiteboardId(id);
    KivoWhiteboardModel* model =
        KivoWhiteboardViewEngine::instance()->whiteboardMananger()->whiteboardModel(id);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->fileModel(), nullptr);
    EXPECT_EQ(model->fileModel()->docsType(), 4);
    ASSERT_NE(qobject_cast<KivoExcelCoursewareView*>(courseViewOf(view)), nullptr);
    ASSERT_GE(loaded.count(), 1) << "the document was ready when bound";
    EXPECT_EQ(loaded.at(0).at(0).value<KivoWhiteboardError>(), kWhiteboardNoError);

    // The second switch names the sheet already shown and sends no signal, so one change is
    // counted. The widget keeps the whiteboard ID it was bound to, whichever sheet is shown.
    view.switchExcelSheet(QStringLiteral("S2"));
    view.switchExcelSheet(QStringLiteral("S2"));
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(sheets.at(0).at(0).toString(), "S2");
    EXPECT_EQ(view.currentExcelSheet(), "S2");
    EXPECT_EQ(view.whiteboardId(), id);

    // The scroll-bar switch reaches the canvas view's bar.
    auto* excel = qobject_cast<KivoExcelCoursewareView*>(courseViewOf(view));
    KivoWhiteboardCanvasView* canvasView = excel->uiData()->canvasView;
    ASSERT_NE(canvasView, nullptr);
    // Both states are tried, so a switch that never reached the canvas view would fail one of the
    // passes; the bar is left enabled.
    for (const bool enabled : {false, true}) {
        view.setScrollBarEnabled(Qt::Vertical, enabled);
        EXPECT_EQ(canvasView->isScrollBarEnable(Qt::Vertical), enabled);
    }
    // A reload of a loaded document answers at once.
    const int loads = loaded.count();
    view.reloadFile();
    EXPECT_EQ(loaded.count(), loads + 1);
}

}  // namespace
