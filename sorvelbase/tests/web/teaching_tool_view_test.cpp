// The plug-in web view over the real browser view (software rendering,
// offscreen): load state, JavaScript before the browser, a page calling a
// published object, the drag grip and its clamp, the mask, and a bridged
// view refusing a remote page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "manager/kivo_qcef_manager.h"
#include "platform/desktop/screen_info.h"
#include "testing/qt_wait.h"
#include "ui/in_room/plugin/teaching_tool_view.h"
#include "view/kivo_qcef_abstract_view.h"

using kivo_testing::waitUntil;

namespace {

constexpr int kPageTimeoutMs = 30000;

// One receiver for two callers: the page calls ping, and QDesktopServices calls open by name for
// an address the view hands on. Both must therefore stay slots.
class PageTarget : public QObject {
    Q_OBJECT
  public slots:
    void ping(const QString& text) { calls << text; }
    void open(const QUrl& url) { opened << url; }

  public:
    QStringList calls;
    QList<QUrl> opened;
};

// The global point is worked out from where the widget is at the time of the call. After a drag
// has moved the view, the same local point stands for another place on the screen.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButton button) {
    QMouseEvent event(type, local, target->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Tells `seen` each widget a press reaches, the one under the pointer first.
class PressWatch : public QObject {
  public:
    // A filter on the application sees an event before the widget it is meant for, whichever
    // widget that is.
    explicit PressWatch(std::function<void(QWidget*)> seen) : m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    // Ends the watch with the scope, so m_seen is not called once the caller's locals are gone.
    ~PressWatch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window object gets the press as well but is no widget; the type check keeps it out
        // and makes the cast valid.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            m_seen(static_cast<QWidget*>(watched));
        // False lets the event go on, so watching does not change who takes the press. A press
        // that a widget ignores passes to its parent, and the filter then sees that one too.
        return false;
    }

  private:
    std::function<void(QWidget*)> m_seen;
};

class TeachingToolViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        KivoQCefManager::InitSettings settings;
        settings.pluginHosts = QStringList{QStringLiteral("127.0.0.1")};
        KivoQCefManager::instance()->initCef(settings);
    }
};

TEST_F(TeachingToolViewTest, LoadsAPageThatCallsAPublishedObject) {
    TeachingToolView view;
    // Nothing is loaded yet, so there is no browser to run the script and the id is 0.
    EXPECT_FALSE(view.runJavaScript(QStringLiteral("1")));
    EXPECT_EQ(view.id(), 0);
    PageTarget target;
    view.registerObject(QStringLiteral("tool"), &target);
    view.resize(300, 200);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    // Keeps what isLoad() said during each loadEnd. The first entry must be "loaded", so a
    // receiver of the signal can rely on the flag.
    QVector<QString> order;
    QObject::connect(&view, &TeachingToolView::loadEnd,
                     [&] { order << (view.isLoad() ? "loaded" : "not yet"); });
    EXPECT_FALSE(view.isLoad());
    view.load(QUrl(QStringLiteral("qrc:/teaching_tool/plugin.html")));
    ASSERT_TRUE(waitUntil([&] { return view.isLoad(); }, kPageTimeoutMs));
    EXPECT_EQ(order.first(), "loaded");
    EXPECT_NE(view.id(), 0);
    EXPECT_TRUE(view.runJavaScript(QStringLiteral("1 + 1")));
    // The only script run from here is "1 + 1", so the call to the object comes from the page
    // itself.
    ASSERT_TRUE(waitUntil([&] { return !target.calls.isEmpty(); }, kPageTimeoutMs));
    EXPECT_EQ(target.calls.first(), "from the page");
}

TEST_F(TeachingToolViewTest, BridgedViewSendsRemotePagesToTheDesktopBrowser) {
    TeachingToolView view;
    PageTarget target;
    view.registerObject(QStringLiteral("tool"), &target);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &target, "open");
    // The registered object makes the view bridged, and no trusted origin is set, so this host is
    // refused. The handler can be taken out on the next line because the address is handed over
    // within load().
    view.load(QUrl(QStringLiteral("https://plugins.example.test/timer.html")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The refused address leaves no trace in the view; it shows up only at the desktop handler.
    EXPECT_TRUE(view.url().isEmpty());
    ASSERT_EQ(target.opened.size(), 1);
    EXPECT_EQ(target.opened.first().host(), "plugins.example.test");
}

TEST_F(TeachingToolViewTest, BridgedViewLoadsThePagesTheBridgeServes) {
    TeachingToolView view;
    PageTarget target;
    view.registerObject(QStringLiteral("tool"), &target);
    // Allows plain http for this host and port. The https page below is let in by the plug-in host
    // list instead.
    view.setTrustedOrigin(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &target, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &target, "open");
    QSignalSpy failed(&view, &TeachingToolView::loadError);
    // An https page of a plug-in host and a page of the trusted origin load
    // in the view; nothing listens, so both fail.
    view.load(QUrl(QStringLiteral("https://127.0.0.1:9/clicker.html")));
    // Waits for the first failure before the second load, so that each count belongs to one page.
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }, kPageTimeoutMs));
    view.load(QUrl(QStringLiteral("http://127.0.0.1:9/timer.html")));
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 2; }, kPageTimeoutMs));
    // Checked after both failures, so neither page went to the desktop instead of, or as well as,
    // into the view.
    EXPECT_TRUE(target.opened.isEmpty());
    // Plain http of a plug-in host is not served by the bridge.
    view.load(QUrl(QStringLiteral("http://127.0.0.1:8/timer.html")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(target.opened.size(), 1);
    EXPECT_EQ(target.opened.first().port(), 8);
}

// Focus given to the view (as a hand-over from a native stand-in gives it)
// lands where the keys go on to the page: a widget that takes text, so the
// room's letter shortcuts stand aside too.
TEST_F(TeachingToolViewTest, TheFocusGivenToTheViewGoesWhereTheKeysReachThePage) {
    QWidget window;
    auto* view = new TeachingToolView(&window);
    view->resize(300, 200);
    // Shown as a real window, since focusWidget() is set only in an active window; setFocus() in
    // an inactive one merely notes the wish.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    view->setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The view passes the focus on to one of its descendants. WA_InputMethodEnabled is the mark by
    // which that widget is known to take text.
    EXPECT_NE(focused, view);
    EXPECT_TRUE(view->isAncestorOf(focused));
    EXPECT_TRUE(focused->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(TeachingToolViewTest, GripRegionStartsDrags) {
    QWidget parent;
    parent.resize(800, 600);
    auto* view = new TeachingToolView(&parent);
    view->setGeometry(100, 100, 300, 200);
    parent.show();
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        bool movable;
        bool drags;
    } cases[] = {
        {{140, 0}, Qt::LeftButton, true, true},    {{259, 41}, Qt::LeftButton, true, true},
        {{139, 10}, Qt::LeftButton, true, false},  {{150, 10}, Qt::RightButton, true, false},
        {{150, 10}, Qt::LeftButton, false, false}, {{260, 10}, Qt::LeftButton, true, false},
        {{150, 42}, Qt::LeftButton, true, false},
    };
    for (const Case& c : cases) {
        view->setMovable(c.movable);
        sendMouse(view, QEvent::MouseButtonPress, c.at, c.button);
        EXPECT_EQ(view->isDragging(), c.drags) << c.at.x() << "," << c.at.y();
        // Sent in every case, so a drag begun in one cannot carry over into the next.
        sendMouse(view, QEvent::MouseButtonRelease, c.at, c.button);
        EXPECT_FALSE(view->isDragging());
    }
}

// A press the window gets where a transparent view lies reaches the widget
// under it; turned back, the view takes it again.
TEST_F(TeachingToolViewTest, ATransparentViewLetsEveryPressThroughToWhatLiesUnderIt) {
    QWidget window;
    window.resize(400, 300);
    auto* under = new QWidget(&window);
    under->setGeometry(window.rect());
    auto* view = new TeachingToolView(&window);
    view->setGeometry(0, 100, 350, 200);
    window.show();
    // The presses go through the native window, so it has to be exposed first. Sent straight to a
    // widget, they would skip the hit test that transparency changes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* native = window.windowHandle();
    // Gives the widget a press reaches first, or null if it reaches none. Later calls of the
    // watcher come from the press passing up to parents and are ignored. The release ends the
    // mouse grab of the press, which would otherwise send the next press to the same widget.
    const auto taker = [&](const QPoint& at) {
        QWidget* took = nullptr;
        PressWatch watch([&](QWidget* widget) {
            if (took == nullptr)
                took = widget;
        });
        QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, at);
        return took;
    };
    // The view covers x 0 to 349 and y 100 to 299: one pixel in from its upper left corner, the
    // middle, and its very last pixel. Each point is tried in both states, so the switch is also
    // shown to work repeatedly.
    for (const QPoint& at : {QPoint(1, 101), QPoint(175, 200), QPoint(349, 299)}) {
        view->setmouseTransparent(true);
        EXPECT_EQ(taker(at), under) << at.x() << "," << at.y();
        view->setmouseTransparent(false);
        QWidget* took = taker(at);
        // An inner widget of the view may take the press as well as the view itself.
        EXPECT_TRUE(took == view || view->isAncestorOf(took)) << at.x() << "," << at.y();
    }
}

TEST_F(TeachingToolViewTest, DragStopsAtTheParentsEdges) {
    QWidget parent;
    parent.resize(800, 600);
    auto* view = new TeachingToolView(&parent);
    view->setGeometry(100, 100, 300, 200);
    parent.show();
    sendMouse(view, QEvent::MouseButtonPress, QPoint(150, 10), Qt::LeftButton);
    // Aims at (2100, -1900) for the upper left corner. x stops at 800 - 300 = 500 and y at 0.
    sendMouse(view, QEvent::MouseMove, QPoint(150 + 2000, 10 - 2000), Qt::LeftButton);
    EXPECT_EQ(view->pos(), QPoint(500, 0));
    sendMouse(view, QEvent::MouseButtonRelease, QPoint(150, 10), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonPress, QPoint(150, 10), Qt::LeftButton);
    // Starts from (500,0) after the first drag and aims at (-1500, 2000), which stops at 0 and at
    // 600 - 200 = 400.
    sendMouse(view, QEvent::MouseMove, QPoint(150 - 2000, 10 + 2000), Qt::LeftButton);
    EXPECT_EQ(view->pos(), QPoint(0, 400));
    sendMouse(view, QEvent::MouseButtonRelease, QPoint(150, 10), Qt::LeftButton);

    view->resize(320, 240);
    view->setMaskVisible(true);
    // Resized while hidden and shown afterwards, the mask has to have the new size already.
    EXPECT_EQ(view->mask()->size(), QSize(320, 240));
    EXPECT_TRUE(view->mask()->isVisible());
}

TEST_F(TeachingToolViewTest, WithoutParentTheDragStopsAtItsScreen) {
    ScreenDescription screen;
    screen.geometry = QRect(0, 0, 1920, 1080);
    screen.availableGeometry = QRect(0, 0, 1920, 1040);
    screen.primary = true;
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
    TeachingToolView view;
    view.setGeometry(100, 100, 300, 200);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    sendMouse(&view, QEvent::MouseButtonPress, QPoint(150, 10), Qt::LeftButton);
    // Far beyond both edges, so the result shows the limit alone: 1920 - 300 = 1620 and 1080 - 200
    // = 880. With the available height of 1040 the second would be 840.
    sendMouse(&view, QEvent::MouseMove, QPoint(150 + 5000, 10 + 5000), Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPoint(150, 10), Qt::LeftButton);
    EXPECT_EQ(view.frameGeometry().topLeft(), QPoint(1620, 880));
    // The backend was set for the whole process, so the next test would still see this screen.
    ScreenInfo::setBackend(nullptr);
}

TEST_F(TeachingToolViewTest, LoadErrorCarriesTheBrowsersCodeAndText) {
    TeachingToolView view;
    auto* inner = view.findChild<KivoQCefAbstractView*>();
    ASSERT_NE(inner, nullptr);
    // Listens at the source, so the expected code and text come from the browser view itself and
    // not from fixed values.
    QSignalSpy innerFailed(inner, &KivoQCefAbstractView::loadError);
    QSignalSpy failed(&view, &TeachingToolView::loadError);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.load(QUrl(QStringLiteral("http://127.0.0.1:9/gone.html")));
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }, kPageTimeoutMs));
    // One outer signal for each inner one. Both spies then hold the same error at the same index.
    ASSERT_EQ(innerFailed.count(), failed.count());
    EXPECT_NE(failed.first().at(0).toInt(), 0);
    EXPECT_EQ(failed.first().at(0).toInt(), innerFailed.first().at(0).toInt());
    EXPECT_EQ(failed.first().at(1).toString(), innerFailed.first().at(1).toString());
    EXPECT_FALSE(view.isLoad());
}

}  // namespace

#include "teaching_tool_view_test.moc"
