// The windowed view showing real pages: qrc resources, page signals, the
// JavaScript bridge, popups and the runtime's browser count.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>

#include "manager/kivo_qcef_manager_p.h"
#include "support/captured_warnings.h"
#include "support/view_fixture.h"
#include "scheme/kivo_qcef_scheme.h"
#include "testing/fake_service.h"
#include "view/kivo_qcef_std_view.h"

using browserview_testing::browserOf;
using browserview_testing::evaluate;
using browserview_testing::kPageTimeoutMs;
using browserview_testing::waitForScript;
using kivo_testing::waitUntil;

namespace {

// Stands in for a host object that pages call. Its public slots are the callable part, and each
// call is recorded as text in order of arrival. As the class is defined in a .cpp file, the moc
// output is included at the end of that file.
class PageObject : public QObject {
    Q_OBJECT
  public:
    QStringList calls;
  public slots:
    // greet("page", 3) is recorded as "pagex3".
    void greet(const QString& who, int times) { calls << QString("%1x%2").arg(who).arg(times); }
    // The bool is formatted as a number, so true gives "flag:1".
    void flag(bool on) { calls << QString("flag:%1").arg(on); }
};

// The runtime starts once for the suite, since it can start only once per process, while each test
// gets a new view. Browsers may finish closing after their view is gone, so tests that depend on
// the count wait for earlier ones.
class StdViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { browserview_testing::startRuntime(); }

    void SetUp() override {
        view = std::make_unique<KivoQCefStdView>();
        view->show();
    }

    bool loadAndWait(const QUrl& url) { return browserview_testing::loadAndWait(view.get(), url); }

    std::unique_ptr<KivoQCefStdView> view;
};

TEST_F(StdViewTest, NothingExistsBeforeTheFirstLoad) {
    EXPECT_EQ(view->borwserId(), 0);
    // Without a browser the level reads 1.0; once a page is loaded an untouched view reads 0.0, as
    // the zoom test shows.
    EXPECT_DOUBLE_EQ(view->zoomLevel(), 1.0);
    view->setZoomLevel(2.0);  // lost: no browser
    EXPECT_FALSE(view->runJavaScript("1"));
    QSignalSpy created(view.get(), &KivoQCefAbstractView::browserCreated);
    view->load(QUrl());
    // Lets queued work run before the count is read, so a browser created late would still be
    // noticed.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(created.count(), 0);
    EXPECT_TRUE(view->url().isEmpty());
}

TEST_F(StdViewTest, LoadsAQrcPageRequestedBeforeTheBrowserExists) {
    QSignalSpy created(view.get(), &KivoQCefAbstractView::browserCreated);
    const QUrl url("qrc:///index.html?x=1#top");
    view->load(url);
    view->load(url);  // while the browser is on its way: no second browser
    EXPECT_EQ(view->url(), url);
    // Attaching this spy after load() relies on loadEnd coming through the event loop, which first
    // runs in the wait below.
    QSignalSpy ended(view.get(), &KivoQCefAbstractView::loadEnd);
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(created.count(), 1);
    EXPECT_GT(view->borwserId(), 0);
    EXPECT_EQ(evaluate(view.get(), "document.getElementById('t').textContent").toString(),
              "index page");
    // The count covers the whole process, not just this view, so a second browser made by the
    // repeated load would show here.
    EXPECT_EQ(KivoQCefManagerPrivate::get()->browserCount(), 1);
}

TEST_F(StdViewTest, QrcPathsAreDecodedAndMissingResourcesFail) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///my%20page.html")));
    EXPECT_EQ(evaluate(view.get(), "document.title").toString(), "my page");

    QSignalSpy failed(view.get(), &KivoQCefAbstractView::loadError);
    for (const char* missing : {"qrc:///absent.html", "qrc:///empty.html"}) {
        // Emptied for each URL, otherwise the second round would end at once on the first round's
        // error.
        failed.clear();
        view->load(QUrl(missing));
        ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs)) << missing;
        EXPECT_EQ(failed.first().at(1).toString(), QString(missing));
    }
}

TEST_F(StdViewTest, OurResourceHandlersServePagesWhereTheRuntimeLetsThem) {
    // The web engine keeps "qrc" for its own handler.
    EXPECT_FALSE(KivoQCefScheme::registerSchemeHandlers());
    // The same factory is registered under a scheme of its own, so that real page loads go through
    // our handler and not the engine's.
    ASSERT_TRUE(KivoQCefRegisterSchemeHandlerFactory(
        "kivoqrc", QString(),
        KivoQCefRefPtr<KivoQCefSchemeHandlerFactory>(new KivoQCefScheme::SchemeHandlerFactory())));
    ASSERT_TRUE(loadAndWait(QUrl("kivoqrc:///my%20page.html?x=1")));
    EXPECT_EQ(evaluate(view.get(), "document.title").toString(), "my page");
    QSignalSpy failed(view.get(), &KivoQCefAbstractView::loadError);
    view->load(QUrl("kivoqrc:///absent.html"));
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(failed.first().at(1).toString(), "kivoqrc:///absent.html");
}

TEST_F(StdViewTest, JavaScriptConsoleAndZoomReachThePage) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    QSignalSpy console(view.get(), &KivoQCefAbstractView::consoleMessageGenerated);
    // Switching the automatic output off must silence only the log; the signal still has to
    // arrive.
    view->setAutoOutputConsoleMessage(false);
    {
        // The scope ends this capture before the next begins, because all captures share one list
        // and creating one empties it.
        browserview_testing::CapturedMessages messages;
        ASSERT_TRUE(view->runJavaScript("console.log('from test'); document.title = 'changed';"));
        ASSERT_TRUE(waitUntil([&] { return console.count() > 0; }, kPageTimeoutMs));
        // Checked only after the console signal has come, since before that a missing log line
        // would prove nothing.
        EXPECT_FALSE(messages.contains("[网页控制台输出]"));
    }
    EXPECT_EQ(console.first().at(0).toString(), "from test");
    EXPECT_TRUE(waitForScript(view.get(), "document.title === 'changed'"));

    view->setAutoOutputConsoleMessage(true);
    browserview_testing::CapturedMessages messages;
    console.clear();
    view->runJavaScript("console.log('logged')");
    ASSERT_TRUE(waitUntil([&] { return console.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(messages.contains("[网页控制台输出]消息内容:"));

    // Levels are exponents of 1.2, not factors: level 0 is the normal size and level 1 gives a
    // factor of 1.2.
    EXPECT_NEAR(view->zoomLevel(), 0.0, 1e-9);
    view->setZoomLevel(1.0);
    EXPECT_NEAR(view->zoomLevel(), 1.0, 1e-6);
    EXPECT_NEAR(browserOf(view.get())->page()->zoomFactor(), 1.2, 1e-6);
}

TEST_F(StdViewTest, PageCallsReachRegisteredObjects) {
    PageObject object;
    // The view has to remember the object until there is a page to install it in.
    view->registerObject("hostObject", &object);  // before the browser exists
    QSignalSpy finished(view.get(), &KivoQCefAbstractView::registerObjectFinished);
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///bridge.html")));
    ASSERT_TRUE(waitUntil(
        [&] {
            // The signal is emitted per name and may come for others too, so the whole list is
            // searched for this object.
            for (const auto& args : finished) {
                if (args.at(0).toString() == "hostObject")
                    return true;
            }
            return false;
        },
        kPageTimeoutMs));
    view->runJavaScript("hostObject.greet('page', 3); hostObject.flag(true, {dropped: 1});");
    // A call behind them on the same channel: once it is in, they are too.
    view->runJavaScript("hostObject.greet('end', 1);");
    ASSERT_TRUE(waitUntil([&] { return object.calls.contains("endx1"); }, kPageTimeoutMs));
    // flag(true, {object}) arrives as flag(true): the object argument is dropped.
    EXPECT_EQ(object.calls, QStringList({"pagex3", "flag:1", "endx1"}));

    // A reload gets a new document; the objects are installed again.
    finished.clear();
    view->reload();
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, kPageTimeoutMs));
    view->runJavaScript("hostObject.greet('again', 1)");
    ASSERT_TRUE(waitUntil([&] { return object.calls.size() == 3; }, kPageTimeoutMs));
}

TEST_F(StdViewTest, ChannelLibraryStaysPrivateToTheBridgeScript) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///bridge.html")));
    // The bridge needs the library to work, but page scripts must not find it as a global, where
    // it could clash with a page's own copy.
    EXPECT_TRUE(waitForScript(view.get(), "typeof QWebChannel === 'undefined'"));
}

TEST_F(StdViewTest, LoadsAPageFromALoopbackServerWithTheLanguageList) {
    // Held by pointer so that the server can be taken down in the middle of the test.
    auto fake = std::make_unique<kivo::testing::FakeService>("http_fake");
    kivo::testing::FakeService& http = *fake;
    ASSERT_TRUE(http.running()) << http.error();
    const std::string route =
        R"({"cmd": "route", "path": "/page.html", "behaviour": {"status": 200, "headers":)"
        R"( {"Content-Type": "text/html; charset=utf-8"}, "body":)"
        R"( "<html><head><title>served</title></head><body>ok</body></html>"}})";
    // An empty reply means that the command failed; without the route the page load below could
    // not succeed.
    ASSERT_NE(http.Call(route), "");
    ASSERT_TRUE(loadAndWait(QUrl(QString("http://127.0.0.1:%1/page.html").arg(http.port()))));
    EXPECT_EQ(evaluate(view.get(), "document.title").toString(), "served");
    // Asks the server which requests it received, so the header is checked as it was sent and not
    // as it was configured.
    const QString requests = QString::fromStdString(http.Call(R"({"cmd": "requests"})"));
    EXPECT_TRUE(requests.contains(R"(["Accept-Language", "zh-CN"])")) << requests.toStdString();

    // A server that goes away fails the load.
    const int port = http.port();
    QSignalSpy failed(view.get(), &KivoQCefAbstractView::loadError);
    // The http reference is dead from here on, which is why the port was copied before.
    fake.reset();
    view->load(QUrl(QString("http://127.0.0.1:%1/gone.html").arg(port)));
    EXPECT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs));
}

TEST_F(StdViewTest, PopupsNavigateTheirOwnPage) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///popup.html")));
    // Created after the first page has loaded, so it counts only the navigation that the popup
    // causes.
    QSignalSpy ended(view.get(), &KivoQCefAbstractView::loadEnd);
    view->runJavaScript("openIt()");
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(waitForScript(view.get(), "document.title === 'index'"));
    // The popup's page replaced the opener's in the same view, so no second browser was counted.
    EXPECT_EQ(KivoQCefManagerPrivate::get()->browserCount(), 1);
}

TEST_F(StdViewTest, CommandKeyShortcutsRunInTheMainFrame) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    QApplication::setActiveWindow(view.get());
    browserOf(view.get())->widget()->setFocus();
    // The page must hold the focus before any key is tried, or a missing selection could simply
    // mean an inactive page.
    ASSERT_TRUE(waitForScript(view.get(), "document.hasFocus()"));
    // The keys go straight to the handler, so the test does not depend on how the platform maps
    // its modifiers.
    auto* handler = KivoQCefAbstractViewPrivate::get(view.get())->handler.get();
    KivoQCefKeyEvent key;
    key.type = KEYEVENT_RAWKEYDOWN;
    key.character = u'a';
    const QString selected = "window.getSelection().toString().indexOf('index page') >= 0";
    // Neither Command with Shift nor Control alone may select the page; the shortcut needs Command
    // by itself.
    for (int modifiers :
         {EVENTFLAG_COMMAND_DOWN | EVENTFLAG_SHIFT_DOWN, int(EVENTFLAG_CONTROL_DOWN)}) {
        key.modifiers = modifiers;
        EXPECT_FALSE(handler->OnKeyEvent(browserOf(view.get()), key));
    }
    // Refused keys go nowhere; the script's answer comes after anything queued.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(evaluate(view.get(), selected).toBool());
    key.modifiers = EVENTFLAG_COMMAND_DOWN;
    EXPECT_FALSE(handler->OnKeyEvent(browserOf(view.get()), key));  // never consumed
    // The selection is made by the page some time after the call returns, so it is polled for.
    EXPECT_TRUE(waitForScript(view.get(), selected));
}

TEST_F(StdViewTest, ContextMenuFollowsTheSwitch) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    QWidget* page = browserOf(view.get())->widget();
    // The engine's page widget may hand its input to a child set as focus proxy; the clicks must
    // go to that child when there is one.
    QWidget* input = page->focusProxy() ? page->focusProxy() : page;
    auto rightClick = [&] {
        QTest::mousePress(input, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(input, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    };
    view->enableMenu(false);
    rightClick();
    // No signal tells that a menu did not open, so the test can only allow some time for it.
    kivo_testing::spinFor(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    view->enableMenu(true);
    rightClick();
    EXPECT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    // A page focus change closes open Qt popups (the view takes the focus).
    emit KivoQCefAbstractViewPrivate::get(view.get())->handler->focusObtained();
    // Checked without running the event loop, so the popup has to be closed while the signal is
    // being emitted.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(StdViewTest, ViewDestroyedBeforeItsBrowserArrivesLeavesNoBrowser) {
    auto* manager = KivoQCefManager::instance();
    // A browser left over from an earlier test would keep this false and spoil the check after the
    // view is gone.
    ASSERT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    view->load(QUrl("qrc:///index.html"));
    // Destroyed before the event loop has run, so the requested browser is still pending.
    view.reset();
    // Gives the pending creation time to run and find its view gone.
    kivo_testing::spinFor(500);
    EXPECT_TRUE(manager->canSafeShutdown());
    EXPECT_TRUE(waitUntil([] { return KivoQCefManagerPrivate::get()->openBrowsers() == 0; },
                          kPageTimeoutMs));
}

TEST_F(StdViewTest, KilledRenderProcessIsReported) {
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    QList<int> terminated;
    QObject::connect(view.get(), &KivoQCefAbstractView::renderProcessTerminated, view.get(),
                     [&](KivoQCefAbstractView::cefTerminationStatus s) { terminated << s; });
    const qint64 pid = browserOf(view.get())->page()->renderProcessPid();
    // A pid of 0 would make kill() signal the test's whole process group, so this has to stop the
    // test.
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return terminated.count() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(terminated.first(), KivoQCefAbstractView::TS_PROCESS_WAS_KILLED);
    // A reload brings a new render process and the page back.
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    EXPECT_EQ(evaluate(view.get(), "document.title").toString(), "index");
}

TEST_F(StdViewTest, BrowserCountFollowsOpenViews) {
    auto* manager = KivoQCefManager::instance();
    // Browsers of earlier tests finish closing first.
    ASSERT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    // The change to true is queued, so one from an earlier test may still be waiting; delivered
    // later, it would be counted by the spy below.
    kivo_testing::drainEvents();
    QSignalSpy state(manager, &KivoQCefManager::cefCanSafeShutdownStateChanged);
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    auto second = std::make_unique<KivoQCefStdView>();
    QSignalSpy created(second.get(), &KivoQCefAbstractView::browserCreated);
    second->load(QUrl("qrc:///index.html"));
    ASSERT_TRUE(waitUntil([&] { return created.count() > 0; }, kPageTimeoutMs));
    EXPECT_FALSE(manager->canSafeShutdown());
    // The second browser raised the count from 1 to 2, which changes no state, so there is still
    // just one signal.
    ASSERT_EQ(state.count(), 1);
    EXPECT_FALSE(state.first().at(0).toBool());

    second.reset();
    view.reset();
    ASSERT_TRUE(waitUntil([&] { return manager->canSafeShutdown(); }, kPageTimeoutMs));
    // Waited for separately, because the getter turns true before the queued signal is delivered.
    ASSERT_TRUE(waitUntil([&] { return state.count() == 2; }, kPageTimeoutMs));
    EXPECT_TRUE(state.at(1).at(0).toBool());
}

}  // namespace

#include "std_view_gui_test.moc"
