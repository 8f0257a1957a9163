// The spreadsheet view: one sheet shown at a time (the first until a
// switch), a switch reported once, and only the shown sheet's scroll
// notices moving the view, from the first sheet on, also when the document
// became ready after binding.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/courseware_models.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_excel_courseware_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;
using courseware_testing::canvasOf;
using courseware_testing::DocumentSpec;
using courseware_testing::Sheet;
using courseware_testing::whiteboardOf;

namespace {

// Tests a view bound to one document whose two sheets, S1 with two pages and S2 with three, each
// have a whiteboard and canvas of their own, found in the model by sheet name. Each test calls
// bind() first, which builds the model and then the view. It then switches sheets or plays another
// member's scroll with remoteScroll(), and compares the view's signals and current objects with
// those of the expected sheet. No test runs the event loop: the effects have to be there when the
// call returns. A document bound while loading is completed later with the same spec.
DocumentSpec twoSheets(bool loaded = true) {
    DocumentSpec spec;
    spec.docsType = 4;
    spec.sheets = {Sheet{"S1", 2}, Sheet{"S2", 3}};
    spec.loaded = loaded;
    return spec;
}

class Spreadsheet : public ::testing::Test {
  protected:
    void bind(const DocumentSpec& spec) {
        // The first sheet's whiteboard gets this id and the second the next one, so S1 is 40 and
        // S2 is 41.
        model = courseware_testing::documentModel(40, spec);
        view = std::make_unique<KivoExcelCoursewareView>();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(400, 300);
        view->show();
        view->setModel(model.get());
    }

    // Another member scrolled the sheet's whiteboard.
    void remoteScroll(const QString& sheet, float vertical) {
        // Found by name, so a sheet that is not on screen can be scrolled too.
        KivoWhiteboard* board = whiteboardOf(model.get(), sheet);
        board->onScrolledNotify(board->id, 0.0f, vertical, 1, true);
    }

    // Declared before the view, which is therefore destroyed first.
    std::unique_ptr<KivoWhiteboardModel> model;
    std::unique_ptr<KivoExcelCoursewareView> view;
};

TEST_F(Spreadsheet, ASwitchShowsTheSheetAndIsReportedOnce) {
    bind(twoSheets());
    // The name stays empty until a switch, although the first sheet's whiteboard is already the
    // current one.
    EXPECT_TRUE(view->currentExcelSheet().isEmpty());
    EXPECT_EQ(view->whiteboard(), whiteboardOf(model.get(), "S1"));

    QSignalSpy switched(view.get(), &KivoCoursewareView::sheetChanged);
    // Five calls may give one signal only: the repeat, the name in the wrong case, the empty name
    // and the unknown name change nothing.
    view->switchExcelSheet("S2");
    view->switchExcelSheet("S2");
    view->switchExcelSheet("s2");
    view->switchExcelSheet("");
    view->switchExcelSheet("S9");
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).toString(), "S2");
    EXPECT_EQ(view->currentExcelSheet(), "S2");
    EXPECT_EQ(view->whiteboard(), whiteboardOf(model.get(), "S2"));
    EXPECT_EQ(view->canvas(), canvasOf(model.get(), "S2"));
    ASSERT_NE(view->uiData()->canvasView, nullptr);
    EXPECT_EQ(view->uiData()->canvasView->scene(),
              static_cast<QGraphicsScene*>(canvasOf(model.get(), "S2")))
        << "the canvas view shows the sheet";
    // The file model has to follow as well, not just the view.
    EXPECT_EQ(courseware_testing::fileOf(model.get())->getCurrentFileName(), "S2");
}

TEST_F(Spreadsheet, EverySheetIsLaidOutVerticallyAgainWhenTheViewResetsItsDirection) {
    bind(twoSheets());
    // Turned horizontal first, so that the reset has something to undo on both sheets, including
    // the one not shown.
    for (const char* sheet : {"S1", "S2"})
        canvasOf(model.get(), sheet)->setContentDirection(Qt::Horizontal);
    view->resetCanvasDirection();
    for (const char* sheet : {"S1", "S2"})
        EXPECT_EQ(canvasOf(model.get(), sheet)->contentDirection(), Qt::Vertical) << sheet;
}

TEST_F(Spreadsheet, OnlyTheShownSheetsScrollsMoveTheView) {
    bind(twoSheets());
    QSignalSpy scrolled(view.get(), &KivoCoursewareView::scrollChanged);
    remoteScroll("S2", 0.5f);
    EXPECT_EQ(scrolled.count(), 0) << "a sheet not shown";
    remoteScroll("S1", 0.25f);
    ASSERT_EQ(scrolled.count(), 1) << "the first sheet is shown before any switch";
    // 0.25 is exact in binary, so widening the float to a double keeps it equal.
    EXPECT_DOUBLE_EQ(scrolled.at(0).at(0).value<KivoWhiteboardScrollValue>().vertical, 0.25);

    // Going back and forth would reveal connections left behind: S1 has to be let go, and S2 must
    // not be followed twice.
    view->switchExcelSheet("S2");
    view->switchExcelSheet("S1");
    view->switchExcelSheet("S2");
    scrolled.clear();
    remoteScroll("S1", 0.75f);
    EXPECT_EQ(scrolled.count(), 0);
    remoteScroll("S2", 0.75f);
    EXPECT_EQ(scrolled.count(), 1) << "once, however often the document reported Ready";
}

TEST_F(Spreadsheet, ADocumentStillLoadingIsFollowedOnceReady) {
    const DocumentSpec spec = twoSheets(false);
    bind(spec);
    QSignalSpy scrolled(view.get(), &KivoCoursewareView::scrollChanged);
    // A scroll during loading is not kept for later either: the total after loading is still 1.
    remoteScroll("S1", 0.5f);
    EXPECT_EQ(scrolled.count(), 0);
    courseware_testing::finishLoading(model.get(), spec);
    remoteScroll("S1", 0.25f);
    EXPECT_EQ(scrolled.count(), 1);
}

}  // namespace

namespace {

TEST_F(Spreadsheet, EverySheetsWhiteboardGetsTheViewportSize) {
    bind(twoSheets());
    // Binding and showing may already have reported sizes; only the call below is to be counted.
    kivo_strata_fake_clear_call_log();
    view->onCanvasViewSizeChanged(QSize(300, 200));
    ASSERT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size"), 2);
    char first[128] = {};
    char second[128] = {};
    // Index 0 is the latest call, so index 1 holds the earlier one, for S1. The recorded numbers
    // are the whiteboard id, the width and the height.
    kivo_strata_fake_call_args("kivo_whiteboard_set_viewport_size", 1, first, sizeof first);
    kivo_strata_fake_call_args("kivo_whiteboard_set_viewport_size", 0, second, sizeof second);
    EXPECT_STREQ(first, "[40,300,200]");
    EXPECT_STREQ(second, "[41,300,200]");
}

}  // namespace
