// The courseware page, its manager and the whiteboard view model over the
// whiteboard library's real view, bound to whiteboards of the engine
// stand-in's in-process room (spreadsheets from the recording document
// library): the values answered without a view, the signals tagged with the
// view's whiteboard ID, the connections kept unique, the room's own sheet
// switch not reported back, the page's layers and the watermark.
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "managers/in_room/ui/normal_sharing/t_share_courseware_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model.h"
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model_p.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "service/docs/kivo_docs_service.h"
#include "support/recording_docs_api.h"
#include "support/whiteboard_room.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/t_share_courseware_page.h"
#include "view/kivo_whiteboard_view.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;
using kivo_testing::waitUntil;
using sorvel::inroom::mgr::TShareCoursewareUIMgr;
using sorvel::inroom::mgr::TShareWhiteboardViewModel;
using sorvel::inroom::mgr::TWhiteboardViewModelPrivate;
using sorvel::inroom::ui::TShareCoursewarePage;

// One lambda runs against the model twice, before any view was attached and after its view was
// destroyed, so both states must give the same answers. IDs, pages and counts read 0 and the scale
// 1.0, while page and sheet turns report true although nothing can turn.
TEST(WhiteboardViewModelWithoutView, AnswersFixedValuesAndStillTurnsPages) {
    TShareWhiteboardViewModel model;
    auto check = [&model] {
        EXPECT_EQ(model.whiteboardId(), 0u);
        EXPECT_DOUBLE_EQ(model.scaleFactor(), 1.0);
        EXPECT_EQ(model.getCurrentPage(), 0);
        EXPECT_EQ(model.getPageCount(), 0);
        EXPECT_FALSE(model.isCanvasEnabled());
        // The braced list makes its six calls from left to right before the first check, so one
        // false answer does not keep the later ones from being called.
        for (bool turned : {model.gotoNextPage(), model.gotoPreviousPage(), model.gotoNextStep(),
                            model.gotoPreviousStep(), model.flipPage(2),
                            model.switchExcelSheet(QStringLiteral("S1"))})
            EXPECT_TRUE(turned);
        // These calls have no view to reach and must simply return. The second run also shows that
        // nothing of them is answered back: after setScaleFactor(2.0) in the first run, the scale
        // must still read 1.0 once the view is gone.
        model.setWhiteboardId(5);
        model.setScaleFactor(2.0);
        model.enableCanvas(true);
        model.undoCanvas();
        model.redoCanvas();
        model.clearCanvas();
        model.setScrollBarEnabled(Qt::Vertical, false);
    };
    {
        SCOPED_TRACE("never attached");
        check();
    }
    {
        SCOPED_TRACE("its view destroyed");
        // The view is on the heap so that it can die before the model; the model has to notice
        // this rather than call through the old pointer.
        auto* view = new KivoWhiteboardView;
        TWhiteboardViewModelPrivate::get(&model)->attachWhiteboardView(view);
        delete view;
        check();
    }
}

// Fixture with a running whiteboard room and a courseware manager that has no page yet. Tests
// decide when the page, and with it the view, comes into being, because several of them depend on
// that moment.
class ShareCoursewareUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(whiteboards.start()); }
    // The page has no parent to delete it, so it goes here unless the test deleted it already, in
    // which case getView() answers null. It goes before the whiteboard manager is uninitialized
    // and the room stopped, so no view is left bound to them.
    void TearDown() override {
        if (QWidget* page = mgr.getView())
            delete page;
        KivoWhiteboardManagerPrivate::get(KivoWhiteboardViewEngine::instance()->whiteboardMananger())
            ->uninitialize();
        whiteboards.stop();
    }

    // Makes a whiteboard from raw data, 1280 by 720 with 5 pages, and returns its ID; the 5 is
    // what the tests expect from getPageCount().
    static quint64 createPlain() {
        KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
        config.setWhiteboardRawData({QStringLiteral("board"), 1280, 720, 5});
        return kivo_whiteboard_testing::createWhiteboard(config);
    }

    // Creates the page on the first call and returns the same one afterwards. After a test deletes
    // the page, the next call makes a new page with a new view, and view() does so too because it
    // goes through here.
    TShareCoursewarePage* page() { return static_cast<TShareCoursewarePage*>(mgr.createView()); }
    KivoWhiteboardView* view() { return page()->findChild<KivoWhiteboardView*>(); }
    TShareWhiteboardViewModel* model() {
        return static_cast<TShareWhiteboardViewModel*>(mgr.getWhiteboardViewModel());
    }
    // Binds `id` and waits for its load to be told.
    void bind(quint64 id) {
        // The spy is set up before the ID, so a load told during the call itself is counted as
        // well. A failed ASSERT leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        QSignalSpy loaded(model(), &TWhiteboardViewModel::loadFileFinished);
        model()->setWhiteboardId(id);
        ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
        EXPECT_EQ(loaded.at(0).at(0).toULongLong(), id);
        EXPECT_EQ(loaded.at(0).at(1).toInt(), 0);
    }

    // Declared before the manager, so it is destroyed after it.
    kivo_whiteboard_testing::WhiteboardRoom whiteboards;
    TShareCoursewareUIMgr mgr;
};

TEST_F(ShareCoursewareUIMgrTest, ThePageIsMadeOnceWithOneViewUnderItsWatermark) {
    EXPECT_EQ(mgr.getView(), nullptr);
    mgr.setWatermark(QStringLiteral("dropped"));
    ASSERT_NE(mgr.getWhiteboardViewModel(), nullptr);
    QWidget* first = mgr.createView();
    EXPECT_EQ(mgr.createView(), first);
    EXPECT_EQ(mgr.getView(), first);
    // Without a parent the page belongs to whoever asked for it, until it is placed in a window or
    // deleted.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->findChildren<KivoWhiteboardView*>().size(), 1);
    KivoWhiteboardView* wb = view();
    EXPECT_EQ(wb->parentWidget(), first);
    EXPECT_EQ(page()->whiteboardView(), wb);

    KivoWindowWatermark* mark = page()->watermark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->text().isEmpty()) << "set before the page existed";
    mgr.setWatermark(QStringLiteral("Ann 1234"));
    EXPECT_EQ(mark->text(), "Ann 1234");
    EXPECT_DOUBLE_EQ(mark->rotateAngle(), -10.0);
    EXPECT_EQ(mark->maxRowWidth(), 300);
    EXPECT_EQ(mark->horizontalSpacing(), 320);
    EXPECT_EQ(mark->verticalSpacing(), 280);

    // Both layers fill the page, the watermark above the whiteboard.
    first->setAttribute(Qt::WA_DontShowOnScreen);
    // The geometry is read after show(), when the layout has been applied to the new size.
    first->resize(640, 360);
    first->show();
    EXPECT_EQ(wb->geometry(), QRect(0, 0, 640, 360));
    EXPECT_EQ(mark->geometry(), QRect(0, 0, 640, 360));
    EXPECT_TRUE(wb->isVisible());
    EXPECT_TRUE(mark->isVisible());
    // Qt paints siblings in the order of children(), so the higher index is the layer on top.
    EXPECT_GT(first->children().indexOf(mark), first->children().indexOf(wb));

    // Deleting the page from outside must clear the manager's pointer to it, while the view model
    // lives on without a view.
    delete first;
    EXPECT_EQ(mgr.getView(), nullptr);
    EXPECT_EQ(model()->whiteboardId(), 0u) << "the view went with its page";
}

TEST_F(ShareCoursewareUIMgrTest, TheViewsChangesComeTaggedWithItsWhiteboard) {
    // Called for its effect: with the page comes the view that bind() needs for its load to be
    // reported.
    page();
    const quint64 board = createPlain();
    ASSERT_NO_FATAL_FAILURE(bind(board));
    EXPECT_EQ(model()->whiteboardId(), board);
    EXPECT_EQ(model()->getPageCount(), 5);

    QSignalSpy pages(model(), &TWhiteboardViewModel::currentPageChanged);
    QSignalSpy scales(model(), &TWhiteboardViewModel::scaleChanged);
    QSignalSpy xs(model(), &TWhiteboardViewModel::scaleXOffsetChanged);
    QSignalSpy ys(model(), &TWhiteboardViewModel::scaleYOffsetChanged);
    EXPECT_TRUE(model()->gotoNextPage());
    // The page change is waited for, whereas the scale signal below is checked straight after the
    // setter and so has to come during the call.
    ASSERT_TRUE(waitUntil([&] { return pages.count() > 0; }));
    EXPECT_EQ(pages.last().at(0).toULongLong(), board);
    EXPECT_EQ(pages.last().at(1).toInt(), model()->getCurrentPage());
    // A bound whiteboard counts pages from 1, so a single turn from the first page gives 2; 0 is
    // the answer without a view.
    EXPECT_EQ(model()->getCurrentPage(), 2);

    model()->setScaleFactor(2.0);
    EXPECT_DOUBLE_EQ(model()->scaleFactor(), 2.0);
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_EQ(scales.last().at(0).toULongLong(), board);
    EXPECT_DOUBLE_EQ(scales.last().at(1).toDouble(), 2.0);
    // Emitted by hand, since the point is just the forwarding: the view sends 0.25 alone and the
    // model sends it on as the pair of whiteboard ID and 0.25.
    emit view()->scaleXOffsetChanged(0.25);
    emit view()->scaleYOffsetChanged(0.75);
    ASSERT_FALSE(xs.isEmpty());
    ASSERT_FALSE(ys.isEmpty());
    EXPECT_EQ(xs.last(), (QList<QVariant>{board, 0.25}));
    EXPECT_EQ(ys.last(), (QList<QVariant>{board, 0.75}));

    model()->enableCanvas(true);
    EXPECT_TRUE(view()->canvasEnabled());
    EXPECT_TRUE(model()->isCanvasEnabled());

    // A slot called directly, not through a signal, emits nothing.
    const int before = pages.count();
    QMetaObject::invokeMethod(TWhiteboardViewModelPrivate::get(model()), "onCurrentPageChanged",
                              Qt::DirectConnection, Q_ARG(int, 4));
    EXPECT_EQ(pages.count(), before);

    // The view goes while bound, on page 2 and at scale 2.0, so each value below has to fall back
    // instead of keeping its last state.
    delete mgr.getView();
    EXPECT_EQ(model()->whiteboardId(), 0u);
    EXPECT_DOUBLE_EQ(model()->scaleFactor(), 1.0);
    EXPECT_EQ(model()->getPageCount(), 0);
    EXPECT_EQ(model()->getCurrentPage(), 0);
    EXPECT_FALSE(model()->isCanvasEnabled());
    EXPECT_TRUE(model()->gotoNextPage());
}

// The room binds its whiteboard as the share arrives, which may be before
// the sharing page (and so the view) is made; the view made later shows it.
TEST_F(ShareCoursewareUIMgrTest, AWhiteboardBoundBeforeThePageIsMadeShowsInItsView) {
    const quint64 board = createPlain();
    QSignalSpy loaded(model(), &TWhiteboardViewModel::loadFileFinished);
    // The ID is kept for the view to come, though whiteboardId() answers 0 because it speaks for
    // the view.
    model()->setWhiteboardId(board);
    EXPECT_EQ(model()->whiteboardId(), 0u) << "no view yet";
    page();
    // Creating the page binds the kept ID at once; the load alone finishes later.
    EXPECT_EQ(view()->whiteboardId(), board);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
    EXPECT_EQ(loaded.at(0).at(0).toULongLong(), board);
    EXPECT_EQ(model()->getPageCount(), 5);

    // Unbound by the room before a new view: the new view shows nothing.
    delete mgr.getView();
    // With no view, the 0 has to replace the kept ID, or the next view would bind to the old board
    // again.
    model()->setWhiteboardId(0);
    EXPECT_EQ(view()->whiteboardId(), 0u);
    EXPECT_EQ(model()->getPageCount(), 0);
}

TEST_F(ShareCoursewareUIMgrTest, AttachingKeepsOneConnectionAndDropsTheViewBefore) {
    // A model of its own takes the place of the manager's here. The two views are declared after
    // it and so are destroyed before it.
    TShareWhiteboardViewModel model;
    TWhiteboardViewModelPrivate* d = TWhiteboardViewModelPrivate::get(&model);
    KivoWhiteboardView first;
    KivoWhiteboardView second;
    QSignalSpy pages(&model, &TWhiteboardViewModel::currentPageChanged);
    QSignalSpy sheets(&model, &TWhiteboardViewModel::currentSheetChanged);
    QSignalSpy loads(&model, &TWhiteboardViewModel::loadFileFinished);
    // Attached twice on purpose: a second set of connections would make each count below 2 instead
    // of 1.
    d->attachWhiteboardView(&first);
    d->attachWhiteboardView(&first);
    emit first.currentPageChanged(3);
    emit first.sheetChanged(QStringLiteral("S2"));
    emit first.loadFileFinished(kWhiteboardNoError);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(sheets.count(), 1);
    EXPECT_EQ(loads.count(), 1);
    // The first view is bound to no whiteboard, so its signals carry the ID 0.
    EXPECT_EQ(pages.at(0), (QList<QVariant>{0ull, 3}));
    EXPECT_EQ(sheets.at(0).at(1).toString(), "S2");

    // Moving to another view has to disconnect the one before. Page 4 from the first view leaves
    // the count at 1, and page 5 from the second raises it to 2.
    d->attachWhiteboardView(&second);
    emit first.currentPageChanged(4);
    emit first.scaleChanged(2.0);
    EXPECT_EQ(pages.count(), 1) << "the first view is no longer heard";
    emit second.currentPageChanged(5);
    EXPECT_EQ(pages.count(), 2);
    const quint64 board = createPlain();
    model.setWhiteboardId(board);
    EXPECT_EQ(second.whiteboardId(), board) << "calls reach the second view";
    EXPECT_EQ(first.whiteboardId(), 0u);
}

TEST_F(ShareCoursewareUIMgrTest, TheRoomsSheetSwitchIsNotToldBackButTheUsersIs) {
    kivo_whiteboard_testing::RecordingDocsApi docs;
    InitParam param;
    param.logFolder = QStringLiteral("/tmp");
    ASSERT_TRUE(KivoDocsService::instance()->initialize(param));
    KivoWhiteboardCreateConfig config(WhiteboardModeFile);
    config.setFileId(QStringLiteral("f-xls"));
    // The callback plays the document library's answer to the latest load request: a workbook
    // whose sheet S1 has one page and S2 two.
    const quint64 book = kivo_whiteboard_testing::createWhiteboard(config, [&docs] {
        using Sub = kivo_whiteboard_testing::RecordingDocsApi::SubFile;
        const std::vector<Sub> sheets = {{"S1", {{1600, 900, {}}}},
                                         {"S2", {{1600, 900, {}}, {1600, 900, {}}}}};
        docs.fireLoad(docs.lastSeq(), 0, 4, docs.text("book.xlsx"), docs.subFiles(sheets), 2);
    });
    page();
    ASSERT_NO_FATAL_FAILURE(bind(book));
    QSignalSpy sheets(model(), &TWhiteboardViewModel::currentSheetChanged);

    // The model's call stands for the room and the view's own call for the user. Both really
    // change the sheet, but reporting the first as well would send the room its own choice back.
    EXPECT_TRUE(model()->switchExcelSheet(QStringLiteral("S2")));
    EXPECT_EQ(view()->currentExcelSheet(), "S2");
    view()->switchExcelSheet(QStringLiteral("S1"));
    EXPECT_EQ(view()->currentExcelSheet(), "S1");
    ASSERT_EQ(sheets.count(), 1) << "only the user's choice";
    EXPECT_EQ(sheets.at(0), (QList<QVariant>{book, QStringLiteral("S1")}));
}

}  // namespace
