// The plug-in web view over real pages offscreen (software scene graph): the
// loaded flag, JavaScript before the browser, a page calling a registered
// object, the addresses a bridged view refuses, the load error passed on,
// the mask and the drag by the grip rectangle within the parent or screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QUrl>

#include "manager/kivo_qcef_manager.h"
#include "platform/desktop/screen_info.h"
#include "testing/qt_wait.h"
#include "ui/in_room/teaching_tool/teaching_tool_view.h"
#include "view/kivo_qcef_abstract_view.h"

using kivo_testing::spinFor;
using kivo_testing::waitUntil;

namespace {

// Milliseconds a wait on the browser may take before its ASSERT_TRUE ends the test.
constexpr int kPageTimeoutMs = 30000;

// Q_OBJECT in a .cpp file needs the .moc include at the end of the file, or the slots have no
// meta-object code to link.
class PageObject : public QObject {
    Q_OBJECT
  public slots:
    // The page calls this by its slot name, so the script in the first test has to change with it.
    void greet(const QString& who) { calls << who; }

  public:
    QStringList calls;
};

// Takes the place of the desktop browser: QDesktopServices calls the slot by the name "open" with
// a QUrl, so an address the view turns away is recorded here and no real browser starts.
class UrlSpy : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl& url) { urls << url; }

  public:
    QList<QUrl> urls;
};

class TeachingToolViewTest : public ::testing::Test {
  protected:
    // Runs anew for each test. The handlers go in before the view exists, so even its first load
    // cannot reach the real desktop.
    TeachingToolViewTest() {
        KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "open");
        parent.resize(800, 600);
        view = new TeachingToolView(&parent);
        view->setGeometry(100, 100, 300, 200);
    }
    // The handler table belongs to the process, not to the fixture. This body runs before the
    // members are destroyed, so no handler is left pointing at a dead spy.
    ~TeachingToolViewTest() override {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // With WA_DontShowOnScreen Qt treats the widgets as visible and sends them show and resize
    // events without putting a window on the screen.
    void showOffScreen() {
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.show();
    }
    // Qt reports the buttons held after the event, so a release carries NoButton there while a
    // press carries its own button.
    void send(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button) {
        QMouseEvent event(type, local, target->mapToGlobal(local), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Presses at `at`, moves the pointer by `by` and releases there.
    void drag(QPoint at, QPoint by, Qt::MouseButton button = Qt::LeftButton) {
        // The view moves under the pointer, so the path is kept in global coordinates. With the
        // view at (100,100), a press at (150,10) and a step of (50,30), the move arrives at local
        // (200,40). The view is then at (150,130), and the same global point maps back to (150,10)
        // for the release.
        const QPoint global = view->mapToGlobal(at);
        send(view, QEvent::MouseButtonPress, at, button);
        const QPoint to = view->mapFromGlobal(global + by);
        // A move is caused by no button, so the pressed one is given only as held.
        QMouseEvent move(QEvent::MouseMove, to, global + by, Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        send(view, QEvent::MouseButtonRelease, view->mapFromGlobal(global + by), button);
    }

    // Declared before the parent and so destroyed after it and the view, its child.
    UrlSpy desktop;
    QWidget parent;
    // Owned by the parent. The screen test points it at its own window so that drag() acts on that
    // one.
    TeachingToolView* view;
};

TEST_F(TeachingToolViewTest, PageCallsARegisteredObjectAfterTheLoadedFlag) {
    PageObject object;
    view->registerObject(QStringLiteral("hostObject"), &object);
    EXPECT_FALSE(view->runJavaScript(QStringLiteral("1")));
    EXPECT_FALSE(view->isLoad());
    EXPECT_EQ(view->id(), 0);
    bool loadedAtSignal = false;
    // Reads the flag inside the emission, which proves it is set before loadEnd goes out and not
    // merely some time later.
    QObject::connect(view, &TeachingToolView::loadEnd, [&] { loadedAtSignal = view->isLoad(); });
    QSignalSpy created(view, &TeachingToolView::browserCreated);
    QSignalSpy started(view, &TeachingToolView::loadStart);
    QSignalSpy ended(view, &TeachingToolView::loadEnd);
    showOffScreen();

    view->load(QUrl(QStringLiteral("qrc:///bridge.html")));
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(loadedAtSignal);
    // Exactly one browser for the load, while loadStart may come more than once.
    EXPECT_EQ(created.count(), 1);
    EXPECT_GE(started.count(), 1);
    EXPECT_NE(view->id(), 0);
    EXPECT_TRUE(desktop.urls.isEmpty());

    // The objects reach the page shortly after the load.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The script may run before the object is there, hence the guard in it and the retry
            // about every 50 ms. A true result only says the script was accepted. Several tries
            // may get through, so the check below looks at the first call alone.
            EXPECT_TRUE(view->runJavaScript(
                QStringLiteral("if (window.hostObject) hostObject.greet('page')")));
            spinFor(50);
            return !object.calls.isEmpty();
        },
        kPageTimeoutMs));
    EXPECT_EQ(object.calls.first(), QStringLiteral("page"));
}

TEST_F(TeachingToolViewTest, BridgedViewSendsOtherAddressesToTheDesktopBrowser) {
    PageObject object;
    view->registerObject(QStringLiteral("hostObject"), &object);
    // Scheme, host and port together; the page loaded further down shares all three.
    view->setTrustedOrigin(QUrl(QStringLiteral("http://127.0.0.1:9")));
    showOffScreen();

    const QUrl remote(QStringLiteral("https://plugins.example.invalid/clicker.html"));
    view->load(remote);
    // Compared without waiting: the view decides inside load() and hands the address on exactly
    // once. No browser has been made for it, so the id is still 0.
    EXPECT_EQ(desktop.urls, QList<QUrl>{remote});
    EXPECT_EQ(view->id(), 0);
    EXPECT_NE(view->url(), remote);

    // The trusted origin itself loads in the view (and fails: nothing listens).
    QSignalSpy failed(view, &TeachingToolView::loadError);
    view->load(QUrl(QStringLiteral("http://127.0.0.1:9/tool.html")));
    // Still the one address from before, so the trusted page was not handed to the desktop as
    // well.
    EXPECT_EQ(desktop.urls.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs));
}

// No object is registered here, so the same kind of http address needs no trusted origin to be
// loaded in the view.
TEST_F(TeachingToolViewTest, UnbridgedViewLoadsAnyAddressAndPassesTheErrorOn) {
    showOffScreen();
    auto* inner = view->findChild<KivoQCefAbstractView*>();
    ASSERT_NE(inner, nullptr);
    QSignalSpy innerFailed(inner, &KivoQCefAbstractView::loadError);
    QSignalSpy failed(view, &TeachingToolView::loadError);
    view->load(QUrl(QStringLiteral("http://127.0.0.1:9/gone.html")));
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(desktop.urls.isEmpty());
    // Equal counts show that each inner error is passed on once, neither dropped nor doubled. The
    // code and text are then compared with the inner signal's own, which keeps the test free of
    // fixed browser error values.
    ASSERT_EQ(innerFailed.count(), failed.count());
    EXPECT_EQ(failed.first().at(0).toInt(), innerFailed.first().at(0).toInt());
    EXPECT_NE(failed.first().at(0).toInt(), 0);
    EXPECT_EQ(failed.first().at(1).toString(), innerFailed.first().at(1).toString());
    EXPECT_FALSE(view->isLoad());
}

TEST_F(TeachingToolViewTest, MaskCoversTheWholeView) {
    showOffScreen();
    auto* mask = view->findChild<QWidget*>(QStringLiteral("teaching_tool_mask"));
    ASSERT_NE(mask, nullptr);
    // The size is compared right after the resize while the mask is still hidden, so it has to
    // follow the view even when not shown.
    view->resize(420, 260);
    EXPECT_EQ(mask->size(), QSize(420, 260));
    EXPECT_TRUE(mask->isHidden());
    // isVisible() is true only if the ancestors are visible too, which is why the parent is shown
    // first.
    view->setMaskVisible(true);
    EXPECT_TRUE(mask->isVisible());
    view->setMaskVisible(false);
    EXPECT_TRUE(mask->isHidden());
}

TEST_F(TeachingToolViewTest, DragsOnlyByALeftPressInTheGripRegion) {
    showOffScreen();
    struct Case {
        QPoint press;
        Qt::MouseButton button;
        bool movable;
        bool drags;
    };
    // The grip covers x 140 to 259 and y 0 to 41, both ends included. The presses take its first
    // and last pixel, then one pixel beyond the left, right and lower edge, then the wrong button
    // and a view that may not move.
    const Case cases[] = {
        {{140, 0}, Qt::LeftButton, true, true},    {{259, 41}, Qt::LeftButton, true, true},
        {{139, 10}, Qt::LeftButton, true, false},  {{260, 10}, Qt::LeftButton, true, false},
        {{150, 42}, Qt::LeftButton, true, false},  {{150, 10}, Qt::RightButton, true, false},
        {{150, 10}, Qt::LeftButton, false, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have moved the view. From (100,100) a step of (50,30) ends at
        // (150,130), well inside the parent, so the clamp plays no part.
        view->move(100, 100);
        view->setMovable(c.movable);
        drag(c.press, QPoint(50, 30), c.button);
        EXPECT_EQ(view->pos(), c.drags ? QPoint(150, 130) : QPoint(100, 100))
            << c.press.x() << "," << c.press.y() << " button " << c.button;
    }

    // A moved grip region takes over.
    view->setMovable(true);
    view->move(100, 100);
    // Covers x 0 to 19 and y 100 to 119: (10,110) lies inside, and the old grip point (150,10) no
    // longer does.
    view->setMovableRegion(QRect(0, 100, 20, 20));
    drag(QPoint(150, 10), QPoint(50, 30));
    EXPECT_EQ(view->pos(), QPoint(100, 100));
    drag(QPoint(10, 110), QPoint(50, 30));
    EXPECT_EQ(view->pos(), QPoint(150, 130));
}

TEST_F(TeachingToolViewTest, DragStopsAtTheParentsEdges) {
    showOffScreen();
    drag(QPoint(150, 10), QPoint(2000, -500));
    // x would be 2100 and stops at 800 - 300 = 500; y would be -400 and stops at 0.
    EXPECT_EQ(view->pos(), QPoint(500, 0));
    drag(QPoint(150, 10), QPoint(-2000, 2000));
    // The second drag starts from (500,0): x stops at 0 and y at 600 - 200 = 400.
    EXPECT_EQ(view->pos(), QPoint(0, 400));
}

TEST_F(TeachingToolViewTest, WithoutParentTheDragStopsAtItsScreen) {
    ScreenDescription screen;
    screen.geometry = QRect(0, 0, 1920, 1080);
    screen.availableGeometry = QRect(0, 0, 1920, 1040);
    screen.primary = true;
    // Set through a static call, so it would outlast this test if the last line did not replace
    // it.
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
    TeachingToolView window;
    view = &window;
    window.setGeometry(100, 100, 300, 200);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    drag(QPoint(150, 10), QPoint(5000, 5000));
    // 1920 - 300 = 1620 and 1080 - 200 = 880. The limit is the full screen geometry; the available
    // one, 1040 high, would give 840.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(1620, 880));
    ScreenInfo::setBackend(nullptr);
}

}  // namespace

#include "teaching_tool_view_gui_test.moc"
