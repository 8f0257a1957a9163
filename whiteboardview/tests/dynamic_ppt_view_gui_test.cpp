// The dynamic slide view against a converted slide show served on loopback
// (support/pages/slide_show.html: it logs every call to the console and
// reports pages and steps from 0 with the calling flag): nothing but
// stopPlay reaches the page before it is ready; local page and step actions
// are published through the whiteboard; other members' pages, steps and
// clicks are replayed; texts reach the page whole; the page can call
// nothing but the three reports, and gets no key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <memory>

#include "manager/kivo_qcef_manager.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "settings/kivo_whiteboard_settings.h"
#include "support/courseware_models.h"
#include "support/view_fixture.h"
#include "support/whiteboard_room.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_view.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/kivo_fixed_ratio_layout.h"
#include "view/kivo_qcef_osr_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;
using browserview_testing::evaluate;
using browserview_testing::kPageTimeoutMs;
using courseware_testing::DocumentSpec;
using courseware_testing::Sheet;
using kivo_testing::waitUntil;

namespace {

// Drives the view with a real page in the embedded browser, while one fake serves that page and
// another records the engine calls. The page's console lines are collected in `lines`, which shows
// which scripts reached it and in what order. Other members' moves are played by calling the
// whiteboard's notification directly. Results are read from the view, from the board's vertical
// and step, and from scripts evaluated in the page. The page answers asynchronously, so tests wait
// for a line, signal or state, and call settle() before they assert that something did not happen.
constexpr int kPages = 10;

// Gives an empty string when the page cannot be opened, which SetUp() turns into a failure.
QString slideShowPage() {
    QFile page(QStringLiteral(KIVO_WHITEBOARD_TESTS_DIR "/support/pages/slide_show.html"));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

class DynamicSlides : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tests share one browser runtime.
    static void SetUpTestSuite() { browserview_testing::startRuntime(); }

    void SetUp() override {
        ASSERT_TRUE(http.running()) << http.error();
        const QString page = slideShowPage();
        ASSERT_FALSE(page.isEmpty());
        QJsonObject behaviour{{"status", 200},
                              {"headers", QJsonObject{{"Content-Type", "text/html"}}},
                              {"body", page}};
        QJsonObject route{
            {"cmd", "route"}, {"path", "/slides/show.html"}, {"behaviour", behaviour}};
        // The route has to be in place before open() loads the address; an empty answer from the
        // fake counts as failure.
        ASSERT_NE(http.Call(QJsonDocument(route).toJson(QJsonDocument::Compact).toStdString()), "");
    }

    // Shows the view with a ten-page show bound; `hold` keeps the page from
    // reporting that it is ready until release().
    void open(bool hold = false, quint64 whiteboardId = 900) {
        DocumentSpec spec;
        spec.docsType = 512;
        spec.sheets = {Sheet{QString(), kPages}};
        // The query a=1&b=2 is there to be replaced: the first test expects the server to see q=5
        // and no a=1. The second placeholder becomes "#hold" or nothing.
        spec.url = QStringLiteral("http://127.0.0.1:%1/slides/show.html?a=1&b=2%2")
                       .arg(http.port())
                       .arg(hold ? "#hold" : "");
        model = courseware_testing::documentModel(whiteboardId, spec);
        board = courseware_testing::whiteboardOf(model.get());
        view = std::make_unique<KivoDynamicPPTView>(false);
        // The widget is shown and laid out as usual but does not appear on the screen.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(800, 600);
        // Connected before setModel() below, so the page's first lines are not missed.
        QObject::connect(view->browserView(), &KivoQCefAbstractView::consoleMessageGenerated,
                         [this](const QString& message) {
                             if (message.startsWith("slide: ")) {
                                 // Drops the seven characters of "slide: ", which leaves for
                                 // example "gotoPage(2, true)".
                                 lines << message.mid(7);
                             }
                         });
        view->show();
        view->setModel(model.get());
    }

    // Counts whole lines since the start of the test, so waiting for a repeat needs a higher count
    // than the one already reached.
    bool waitForLine(const QString& line, int count = 1) {
        return waitUntil([&] { return lines.count(line) >= count; }, kPageTimeoutMs);
    }

    // Layout changes re-apply the whiteboard's page, so a page may be
    // reported more than once.
    static bool waitForPage(QSignalSpy& pages, int page) {
        // Searches every report the spy holds, not just the last. A caller waiting for a page that
        // was reported before has to clear the spy first.
        return waitUntil(
            [&] {
                for (const QList<QVariant>& reported : pages) {
                    if (reported.at(0).toInt() == page) {
                        return true;
                    }
                }
                return false;
            },
            kPageTimeoutMs);
    }

    // Every script the view ran before this one has run in the page.
    bool settle() {
        // Counted before the call because earlier stopPlay() lines stay in the list: with one
        // logged already, this waits for the second. The method relies on scripts reaching the
        // page in the order they were sent.
        const int before = lines.count("stopPlay()");
        view->stopPlay();
        return waitForLine("stopPlay()", before + 1);
    }

    // Ready, and the page has followed the whiteboard to its first page.
    bool openReady(quint64 whiteboardId = 900) {
        open(false, whiteboardId);
        // The spy needs the view, which open() has just created.
        QSignalSpy pages(view.get(), &KivoCoursewareView::currentPageChanged);
        // Three stages in order: the view is ready, the page was told to go to index 0 without the
        // calling flag, and the view reported that index as page 1.
        const bool ready = waitUntil([&] { return view->isReady(); }, kPageTimeoutMs) &&
                           waitForLine("gotoPage(0, false)") && waitForPage(pages, 1);
        EXPECT_TRUE(ready) << "page lines: " << lines.join(" | ").toStdString();
        return ready;
    }

    // A step or position another member published.
    void remoteScroll(float vertical, unsigned step) {
        // The page travels as a fraction of the show: 0.3 of ten pages is 0.3 × 10 + 1 = page 4,
        // which the page is given as index 3.
        board->onScrolledNotify(board->id, 0.0f, vertical, step, true);
    }

    kivo::testing::FakeService http{"http_fake"};
    // Declared before the view, so the view is destroyed first, while the model it is bound to
    // still exists.
    std::unique_ptr<KivoWhiteboardModel> model;
    // Looked up in the model by open(); null until then.
    KivoWhiteboard* board = nullptr;
    std::unique_ptr<KivoDynamicPPTView> view;
    // What the page logged, prefix removed, oldest first. No test here empties it, so counts run
    // over the whole test.
    QStringList lines;
};

// Asks for three local moves and one remote move while the page is held. The stopPlay() from
// settle() is sent after them, so its arrival shows that the others were held back and not merely
// late.
TEST_F(DynamicSlides, BeforeThePageIsReadyOnlyStopPlayReachesIt) {
    open(true);
    ASSERT_TRUE(waitForLine("initPlatform(5)"));
    // The page is loaded and has already been given its platform, so readiness is all that is
    // lacking.
    ASSERT_FALSE(view->isReady());
    view->nextPage();
    view->flipPage(3);
    view->nextStep();
    remoteScroll(0.5f, 4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(lines, (QStringList{"initPlatform(5)", "stopPlay()"}));

    // Asks the server what was really requested, since the view's own url, checked last, could
    // differ from it.
    const QString requests = QString::fromStdString(http.Call(R"({"cmd": "requests"})"));
    EXPECT_TRUE(requests.contains(R"("query": "q=5")")) << requests.toStdString();
    EXPECT_FALSE(requests.contains("a=1"));
    EXPECT_EQ(view->browserView()->url().query(), "q=5");
}

TEST_F(DynamicSlides, TheSlidesKeepThePagesAspectAndTheEngineKnowsTheCanvasSize) {
    ASSERT_TRUE(openReady());
    // The ratio arrives some time after the view is ready; resizing earlier would mix that layout
    // change with the one measured below.
    EXPECT_TRUE(
        waitUntil([&] { return view->uiData()->aspectLayout->aspectRatio() == QSize(1600, 900); },
                  kPageTimeoutMs));
    // Cleared once the first layout is done, so the single call counted below belongs to the
    // resize.
    kivo_strata_fake_clear_call_log();
    view->resize(900, 700);
    KivoWhiteboardCanvasView* canvasView = view->uiData()->canvasView;
    ASSERT_TRUE(waitUntil(
        [&] { return kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size") > 0; },
        kPageTimeoutMs));
    // Lets any further size report come in before the calls are counted.
    kivo_testing::drainEvents();
    char args[64] = {};
    // Index 0 is the latest call.
    kivo_strata_fake_call_args("kivo_whiteboard_set_viewport_size", 0, args, sizeof args);
    // The leading 900 is the whiteboard id that open() uses by default, not the new width of the
    // view, which happens to be the same number. The size is that of the canvas view, which keeps
    // the slides' ratio.
    EXPECT_EQ(QString::fromLatin1(args),
              QString("[900,%1,%2]").arg(canvasView->width()).arg(canvasView->height()));
    // The canvas is measured on its resize alone: a repaint tells the engine nothing.
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size"), 1);
    canvasView->repaint();
    // Without this, a report queued by the repaint would come after the count and go unseen.
    kivo_testing::drainEvents();
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_set_viewport_size"), 1);
}

TEST_F(DynamicSlides, LocalPagesAndStepsArePublishedThroughTheWhiteboard) {
    ASSERT_TRUE(openReady());
    QSignalSpy pages(view.get(), &KivoCoursewareView::currentPageChanged);
    view->flipPage(3);
    ASSERT_TRUE(waitForPage(pages, 3));
    // Page 3 is index 2 in the page's own count, and the flag is true because the move is local.
    EXPECT_TRUE(lines.contains("gotoPage(2, true)"));
    // (3 − 1) / 10 = 0.2, the fraction that other members turn back into page 3.
    EXPECT_FLOAT_EQ(board->vertical, 0.2f);
    EXPECT_EQ(view->currentPage(), 3);

    view->nextStep();
    // Steps count from 1, so a single step forward gives 2.
    ASSERT_TRUE(waitUntil([&] { return board->step == 2; }, kPageTimeoutMs));
    EXPECT_TRUE(lines.contains("nextStep(true)"));

    // Forgets the reports so far, so that the next wait can only be met by a new one.
    pages.clear();
    view->flipPage(1);
    ASSERT_TRUE(waitForPage(pages, 1));
    EXPECT_FLOAT_EQ(board->vertical, 0.0f);
    EXPECT_EQ(board->step, 1u) << "a new page starts at its first step";

    pages.clear();
    view->flipPage(0);
    view->flipPage(kPages + 1);
    ASSERT_TRUE(settle());
    // Page 11 is still handed to the page, as index 10, one beyond the last index 9; the page
    // stays where it is.
    EXPECT_TRUE(lines.contains(QString("gotoPage(%1, true)").arg(kPages)));
    // Checks each report instead of expecting none, because page 1 may be reported again.
    for (const QList<QVariant>& reported : pages) {
        EXPECT_EQ(reported.at(0).toInt(), 1) << "page 0 and a page past the end change nothing";
    }
    EXPECT_EQ(view->currentPage(), 1);
    // 4294967295 is what 0 − 1 becomes in 32 unsigned bits; page 0 has to be stopped before that
    // subtraction reaches the page.
    EXPECT_EQ(lines.filter("gotoPage(4294967295").size(), 0);

    // Another member's page without a step to reach: the page only follows.
    remoteScroll(0.3f, board->step);
    ASSERT_TRUE(waitForPage(pages, 4));
    // A step script sent along with the page change would have been logged by now, so the two
    // absences below mean something.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(lines.contains("gotoPage(3, false)"));
    EXPECT_FALSE(lines.contains("previousStep(false)"));
    EXPECT_FALSE(lines.contains("nextStep(false)"));
}

TEST_F(DynamicSlides, AnotherMembersStepIsWalkedToOneStepAtATime) {
    ASSERT_TRUE(openReady());
    view->nextStep();
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == 2; }, kPageTimeoutMs));
    // From step 2 to step 4 on the same page, which has to give exactly two single steps with the
    // flag false.
    remoteScroll(0.0f, 4);
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == 4; }, kPageTimeoutMs));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lines.count("nextStep(false)"), 2) << lines.join(" | ").toStdString();
    // The board stays on the step the other member published; the walk towards it does not leave
    // it at another value.
    EXPECT_EQ(board->step, 4u);

    // Changes page and step together, with a step lower than the current 4, so the page has to
    // move before any step is counted.
    remoteScroll(0.5f, 2);
    ASSERT_TRUE(waitForLine("gotoPage(5, false)"))
        << "another page first: qRound(0.5 × 10 + 1) − 1";
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == 2; }, kPageTimeoutMs));
    EXPECT_EQ(view->currentPage(), 6);
}

TEST_F(DynamicSlides, AnotherMembersClickReachesThePageWhole) {
    ASSERT_TRUE(openReady());
    // Both kinds of quote, a backslash followed by n, a real newline, U+2028 and a closing
    // backslash: characters that could end or alter a script string if the text were pasted in
    // unescaped.
    const QString text = QString::fromUtf8("{\"e\":\"it's\\n\"}\nline") + QChar(0x2028) + "end\\";
    emit board->h5ExtraChanged(QString());
    emit board->h5ExtraChanged(text);
    ASSERT_TRUE(waitForLine("triggerElementsClick(1)"));
    // The page keeps each replayed text in an array, so its length tells whether the empty extra
    // was passed on as well.
    EXPECT_EQ(evaluate(view->browserView(), "window.clicksReplayed.length").toInt(), 1)
        << "an empty extra is no click";
    EXPECT_EQ(evaluate(view->browserView(), "window.clicksReplayed[0]").toString(), text);
}

TEST_F(DynamicSlides, ALateJoinerReplaysTheClickOfThePageAndStepItJoinsAtOnce) {
    kivo_whiteboard_testing::WhiteboardRoom room;
    ASSERT_TRUE(room.start());
    const char* roomId = kivo_whiteboard_testing::WhiteboardRoom::kRoomId;
    const KivoWhiteboardId id =
        kivo_strata_fake_whiteboard_remote_create(roomId, "show", 16, 9, "{}");
    ASSERT_NE(id, 0u);
    // p and s name the page and step the click belongs to, here page 2 and step 3. The replay
    // depends on the view standing on both.
    const QString clicked = R"({"H5_target":{"p":2,"s":3},"element":"e7"})";
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_h5_extra(roomId, id, clicked.toUtf8().constData()),
              0);
    // The click has to be stored in the service before the view is opened: the view then finds it
    // as kept state and not as a fresh signal.
    ASSERT_TRUE(waitUntil([&] { return KivoWhiteboardService::instance()->h5Extra(id) == clicked; },
                          kPageTimeoutMs));
    // Opened with the id of the room's whiteboard, since the stored click is looked up by that id.
    ASSERT_TRUE(openReady(id));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(lines.contains("triggerElementsClick(1)")) << "page 1 is not the clicked one";

    // The room stands on page 2, step 3: the page walks there and replays once.
    remoteScroll(0.1f, 3);
    // 0.1 × 10 + 1 = page 2, and the walk ends on step 3, which matches the stored click.
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == 3; }, kPageTimeoutMs));
    ASSERT_TRUE(waitForLine("triggerElementsClick(1)"));
    EXPECT_EQ(evaluate(view->browserView(), "window.clicksReplayed[0]").toString(), clicked);

    // Leaves for page 1 and comes back to the clicked page and step, which would set off a second
    // replay if the first were not remembered.
    remoteScroll(0.0f, 1);
    ASSERT_TRUE(waitUntil([&] { return view->currentPage() == 1; }, kPageTimeoutMs));
    remoteScroll(0.1f, 3);
    // Waits for both values, because the page changes first and the steps follow one at a time.
    ASSERT_TRUE(waitUntil([&] { return view->currentStep() == 3 && view->currentPage() == 2; },
                          kPageTimeoutMs));
    ASSERT_TRUE(settle());
    EXPECT_EQ(evaluate(view->browserView(), "window.clicksReplayed.length").toInt(), 1)
        << "at most once per view";
    // Destroys the view while the room is still running; left to the fixture, it would outlive the
    // room.
    view.reset();
    room.stop();
}

TEST_F(DynamicSlides, ThePageCanCallOnlyItsReportsAndGetsNoKeys) {
    ASSERT_TRUE(openReady());
    // The page sees an object named QWhiteboardView, but methods of the C++ view must not be found
    // on it.
    EXPECT_EQ(evaluate(view->browserView(), "typeof QWhiteboardView.nextPage").toString(),
              "undefined");
    EXPECT_EQ(evaluate(view->browserView(), "typeof QWhiteboardView.setScaleFactor").toString(),
              "undefined");
    // Three calls that must have no effect: deleting the bridge object, a known report with one
    // argument too few, and a report with an unknown name. The closing true gives the script a
    // plain result.
    evaluate(view->browserView(),
             "QWhiteboardView.deleteLater();"
             "QWhiteboardView.onJSCallback('syncCurrentPage', 4);"
             "QWhiteboardView.onJSCallback('goSomewhere', 4, true);"
             "true");
    kivo_testing::drainEvents();
    EXPECT_EQ(view->currentPage(), 1) << "the wrong-count report changed nothing";
    QSignalSpy beyond(view.get(), &KivoCoursewareView::currentPageChanged);
    // Index 10 becomes page 11 of ten. The view takes over the number, but neither the whiteboard
    // nor the page signal may pass it on.
    evaluate(view->browserView(),
             "QWhiteboardView.onJSCallback('syncCurrentPage', 10, true); true");
    ASSERT_TRUE(waitUntil([&] { return view->currentPage() == 11; }, kPageTimeoutMs));
    EXPECT_FLOAT_EQ(board->vertical, 0.0f) << "a page past the end is not published";
    EXPECT_EQ(beyond.count(), 0);
    // A new spy, so the report awaited below can only come from this flip.
    QSignalSpy pages(view.get(), &KivoCoursewareView::currentPageChanged);
    view->flipPage(2);
    ASSERT_TRUE(waitForPage(pages, 2)) << "the bridge outlives the page's deleteLater";
}

TEST_F(DynamicSlides, InClickModeTheClickReachesThePageAndItsElementIsPublished) {
    ASSERT_TRUE(openReady());
    KivoWhiteboardCanvasView* canvasView = view->uiData()->canvasView;
    ASSERT_NE(canvasView, nullptr);
    // childAt() returns the innermost child at a point, so the centre shows which widget would
    // receive the pointer.
    const QPoint centre = view->rect().center();
    QWidget* hit = view->childAt(centre);
    EXPECT_TRUE(hit == canvasView || canvasView->isAncestorOf(hit))
        << "outside click mode the canvas takes the pointer";

    KivoWhiteboardSettings* settings = KivoWhiteboardSettings::global();
    // The settings are global to the process, so the tool is remembered here and put back at the
    // end.
    const KivoWhiteboardSettings::ToolType tool = settings->toolType();
    settings->setToolType(KivoWhiteboardSettings::kToolClick);
    // Switched off and on again after the tool change; the canvas has to come back in clicked
    // mode.
    view->setCanvasEnabled(false);
    view->setCanvasEnabled(true);
    ASSERT_TRUE(courseware_testing::canvasOf(model.get())->isClickedMode());
    hit = view->childAt(centre);
    QWidget* pageSurface = view->browserView()->viewport();
    ASSERT_TRUE(hit == pageSurface || pageSurface->isAncestorOf(hit))
        << "in click mode the pointer passes through the canvas";
    EXPECT_FALSE(view->uiData()->scaleArea->dragEnabled()) << "clicking does not pan";

    // Taken before the click, so the wait below needs one call more than were already logged.
    const int appended = kivo_strata_fake_call_count("kivo_whiteboard_append_h5_extra");
    // Sent before the click on purpose: once the page has logged the click, a key that got through
    // would already be in the list.
    QTest::keyClick(pageSurface, Qt::Key_A);
    // The centre is given in the view's coordinates and has to be converted to those of the widget
    // that is hit.
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(view.get(), centre));
    ASSERT_TRUE(waitForLine("clicked"));
    ASSERT_TRUE(kivo_strata_fake_wait_call_count("kivo_whiteboard_append_h5_extra", appended + 1,
                                                 kPageTimeoutMs));
    char args[512] = {};
    kivo_strata_fake_call_args("kivo_whiteboard_append_h5_extra", 0, args, sizeof args);
    EXPECT_TRUE(QString::fromUtf8(args).contains("H5_target")) << args;
    EXPECT_FALSE(lines.join("|").contains("key")) << "the key before the click never arrived";

    settings->setToolType(tool);
    view->setCanvasEnabled(false);
}

}  // namespace
