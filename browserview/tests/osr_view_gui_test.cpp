// The embedded (off-screen) view: construction, real rendering of a page,
// context-menu commands and closing.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QSignalSpy>

#include "manager/kivo_qcef_manager_p.h"
#include "modules/handler/kivo_qcef_osr_handler.h"
#include "support/captured_warnings.h"
#include "support/view_fixture.h"
#include "view/kivo_qcef_osr_view.h"

using browserview_testing::browserOf;
using browserview_testing::evaluate;
using browserview_testing::kPageTimeoutMs;
using browserview_testing::waitForScript;
using kivo_testing::waitUntil;

namespace {

// The handler stays owned by the view's private data and the cast is unchecked, so pass only a
// view whose handler is an off-screen one.
KivoQCefOsrHandler* osrHandlerOf(KivoQCefAbstractView* view) {
    return static_cast<KivoQCefOsrHandler*>(KivoQCefAbstractViewPrivate::get(view)->handler.get());
}

class OsrViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { browserview_testing::startRuntime(); }

    // The spy is connected before load() so that no loadEnd is missed. A timeout is a fatal
    // failure, but it returns only from this helper and the calling test goes on.
    void showAndLoad(KivoQCefOsrView* view, const QUrl& url, bool onScreen = false) {
        view->setAttribute(Qt::WA_DontShowOnScreen, !onScreen);
        view->show();
        QSignalSpy ended(view, &KivoQCefAbstractView::loadEnd);
        view->load(url);
        ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    }
};

TEST_F(OsrViewTest, ConstructionPicksTheFlagAndDefaultSizes) {
    KivoQCefOsrView plain;
    KivoQCefOsrView software(KivoQCefOsrView::kSoftwareRender);
    // A value that names no render flag falls back to OpenGL, the same as the default constructor.
    KivoQCefOsrView outOfRange(static_cast<KivoQCefOsrView::ViewRenderFlag>(7));
    EXPECT_EQ(plain.renderFlag(), KivoQCefOsrView::kOpenGLRender);
    EXPECT_EQ(software.renderFlag(), KivoQCefOsrView::kSoftwareRender);
    EXPECT_EQ(outOfRange.renderFlag(), KivoQCefOsrView::kOpenGLRender);
    EXPECT_EQ(plain.size(), QSize(400, 300));
    // Before the view is shown, the page's rectangle is the handler's own default and not the
    // widget's 400x300.
    EXPECT_EQ(osrHandlerOf(&plain)->viewRect(), QRect(0, 0, 1280, 720));
    ASSERT_NE(plain.viewport(), nullptr);
    EXPECT_EQ(plain.viewport()->parentWidget(), &plain);
    plain.enableFullUpdate(true);
    EXPECT_TRUE(plain.fullUpdate());

    // An empty rectangle is raised to 1x1, so the browser is never told of a view without pixels.
    osrHandlerOf(&plain)->setCefViewRect(QRect());
    EXPECT_EQ(osrHandlerOf(&plain)->viewRect(), QRect(0, 0, 1, 1));
}

TEST_F(OsrViewTest, RendersThePageIntoTheWidget) {
    KivoQCefOsrView view(KivoQCefOsrView::kSoftwareRender);
    view.resize(320, 200);
    showAndLoad(&view, QUrl("qrc:///index.html"));
    EXPECT_EQ(osrHandlerOf(&view)->viewRect().size(), QSize(320, 200));
    // The page's background is red; wait until a painted frame shows it.
    EXPECT_TRUE(waitUntil(
        [&] {
            // Frames arrive on their own time after loadEnd, so each poll grabs the widget anew.
            // In a 320x200 grab the sample is at (160, 195), near the bottom edge.
            const QImage image = view.grab().toImage();
            const QColor c = image.pixelColor(image.width() / 2, image.height() - 5);
            return c.red() > 200 && c.green() < 50 && c.blue() < 50;
        },
        kPageTimeoutMs));
}

TEST_F(OsrViewTest, MenuCommandsActOnThePage) {
    KivoQCefOsrView view;
    showAndLoad(&view, QUrl("qrc:///index.html"), true);  // a window that can be active
    KivoQCefOsrHandler* handler = osrHandlerOf(&view);
    KivoQCefBrowser* browser = browserOf(&view);
    ASSERT_NE(browser, nullptr);
    // Editing commands go to the focused frame.
    QApplication::setActiveWindow(&view);
    // Focus reaches the page asynchronously. Without the wait below, the select-all command could
    // run before the document has focus.
    view.viewport()->setFocus();
    EXPECT_TRUE(waitForScript(&view, "document.hasFocus()"));
    // The return value only says that the command was taken; its effect shows later and is polled
    // for by script.
    EXPECT_TRUE(handler->menuEventProcess(browser, MENU_ID_SELECT_ALL));
    EXPECT_TRUE(
        waitForScript(&view, "window.getSelection().toString().indexOf('index page') >= 0", 3000))
        << evaluate(&view, "window.getSelection().toString() + '|' + document.hasFocus()")
               .toString()
               .toStdString();
    {
        // Capturing starts just before the command, so an earlier message can't satisfy the check.
        // Find counts as handled although it only logs.
        browserview_testing::CapturedMessages messages;
        EXPECT_TRUE(handler->menuEventProcess(browser, MENU_ID_FIND));
        EXPECT_TRUE(messages.contains("Not implemented reached in"));
    }
    // An id the handler doesn't know is reported as not handled.
    EXPECT_FALSE(handler->menuEventProcess(browser, 12345));

    // Created after the first load has ended, so the count starts at zero and a loadEnd seen here
    // belongs to the reload.
    QSignalSpy ended(&view, &KivoQCefAbstractView::loadEnd);
    // The changed title marks the old document. It must be in place before the reload, because its
    // return to 'index' is what proves that the page was loaded afresh.
    view.runJavaScript("document.title = 'before reload'");
    EXPECT_TRUE(waitForScript(&view, "document.title === 'before reload'"));
    EXPECT_TRUE(handler->menuEventProcess(browser, MENU_ID_RELOAD));
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(waitForScript(&view, "document.title === 'index'"));
}

TEST_F(OsrViewTest, ClosingTheViewClosesItsBrowser) {
    auto* manager = KivoQCefManager::instance();
    // The manager is shared by the whole process. Browsers left from earlier tests must be gone
    // first, or the check after loading could pass because of them.
    ASSERT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    KivoQCefOsrView view;
    showAndLoad(&view, QUrl("qrc:///index.html"));
    EXPECT_FALSE(manager->canSafeShutdown());
    // The view object lives on until the end of the test, so it is close() and not the destructor
    // that ends the browser.
    view.close();
    EXPECT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    EXPECT_EQ(view.borwserId(), 0);
}

}  // namespace
