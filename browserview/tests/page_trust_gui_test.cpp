// Which pages may reach the host: a page of a loopback server gets neither the
// published objects nor the microphone, and its own calls are refused, until
// its view's owner names its origin.
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QSignalSpy>

#include "runtime/kivo_qcef_page_bridge.h"
#include "support/captured_warnings.h"
#include "support/view_fixture.h"
#include "testing/fake_service.h"
#include "view/kivo_qcef_std_view.h"

using browserview_testing::browserOf;
using browserview_testing::evaluate;
using browserview_testing::kPageTimeoutMs;
using browserview_testing::waitForScript;
using kivo_testing::waitUntil;

namespace {

class Recorder : public QObject {
    Q_OBJECT
  public:
    QStringList calls;
  public slots:
    void greet(const QString& who, int times) { calls << QString("%1x%2").arg(who).arg(times); }
};

// What a hostile page can do without our page script: talk to the bridge
// itself, record what the host sends and call the host's objects by name.
QString hostileClientScript() {
    QFile library(":/qtwebchannel/qwebchannel.js");
    if (!library.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(library.readAll()) +
           "\nwindow.__seen = [];"
           "new QWebChannel(qt.webChannelTransport, function (channel) {"
           "  var bridge = channel.objects.kivoQCefBridge;"
           "  bridge.messageToPage.connect(function (name) { window.__seen.push(name); });"
           "  bridge.postMessage('V8JsCall', ['hostObject', 'greet', ['hostile', 1]]);"
           "});";
}

class PageTrustTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Devices for getUserMedia to ask for; granting stays the view's decision.
        static char program[] = "page_trust_gui_test";
        static char fakeDevices[] = "--use-fake-device-for-media-stream";
        static char* argv[] = {program, fakeDevices, nullptr};
        KivoQCefManager::InitSettings settings;
        settings.argc = 2;
        settings.argv = argv;
        KivoQCefManager::instance()->initCef(settings);
    }

    void SetUp() override {
        ASSERT_TRUE(http.running()) << http.error();
        ASSERT_NE(http.Call(R"({"cmd": "route", "path": "/page.html", "behaviour": {"status": 200,)"
                            R"( "headers": {"Content-Type": "text/html"}, "body":)"
                            R"( "<html><body>served</body></html>"}})"),
                  "");
        view = std::make_unique<KivoQCefStdView>();
        view->registerObject("hostObject", &object);
        view->show();
    }

    QString origin(const char* host) const {
        return QString("http://%1:%2").arg(host).arg(http.port());
    }

    bool loadAndWait(const QUrl& url) { return browserview_testing::loadAndWait(view.get(), url); }

    // The settlement of a promise-valued script: "resolved", "resolved:" and
    // the promise's text value, or the name of the error it failed with.
    QString settle(const QString& promise) {
        evaluate(view.get(), "window.__settled = 'pending'; (" + promise +
                                 ").then(function (v) { window.__settled = 'resolved' +"
                                 " (typeof v === 'string' ? ':' + v : ''); },"
                                 " function (e) { window.__settled = e.name; }); 1");
        if (!waitForScript(view.get(), "window.__settled !== 'pending'"))
            return QString();
        return evaluate(view.get(), "window.__settled").toString();
    }
    QString askForMicrophone() {
        return settle("navigator.mediaDevices.getUserMedia({audio: true})");
    }

    // Runs the hostile client on the page shown and waits until the host has
    // refused its call. Then publishes one more object and sends a marker
    // through the bridge: the page sees only what reached it before the marker.
    QStringList hostileClientSees(const QString& pageOrigin) {
        browserview_testing::CapturedMessages warnings;
        evaluate(view.get(), hostileClientScript());
        const QString refusal =
            QString("page message refused from untrusted origin \"%1\" \"V8JsCall\"")
                .arg(pageOrigin);
        if (!waitUntil([&] { return warnings.contains(refusal); }, kPageTimeoutMs))
            return {"no refusal"};
        Recorder late;
        view->registerObject("lateObject", &late);
        auto* bridge = browserOf(view.get())->findChild<KivoQCefPageBridge*>();
        emit bridge->messageToPage("marker", {});
        if (!waitForScript(view.get(), "window.__seen.indexOf('marker') >= 0"))
            return {"no marker"};
        return evaluate(view.get(), "window.__seen").toStringList();
    }

    kivo::testing::FakeService http{"http_fake"};
    Recorder object;
    std::unique_ptr<KivoQCefStdView> view;
};

TEST_F(PageTrustTest, PageOfAnotherOriginGetsNoObjectNoCallAndNoMicrophone) {
    ASSERT_TRUE(loadAndWait(QUrl(origin("127.0.0.1") + "/page.html")));
    EXPECT_EQ(hostileClientSees(origin("127.0.0.1")), QStringList{"marker"});
    EXPECT_TRUE(evaluate(view.get(), "typeof hostObject === 'undefined'").toBool());
    EXPECT_TRUE(object.calls.isEmpty());

    browserview_testing::CapturedMessages warnings;
    EXPECT_EQ(askForMicrophone(), "NotAllowedError");
    EXPECT_TRUE(warnings.contains("page permission refused:"));
}

TEST_F(PageTrustTest, TheOriginTheOwnerNamesIsServedAndNoOther) {
    view->setTrustedOrigin(QUrl(origin("127.0.0.1") + "/any/path"));
    QSignalSpy finished(view.get(), &KivoQCefAbstractView::registerObjectFinished);
    ASSERT_TRUE(loadAndWait(QUrl(origin("127.0.0.1") + "/page.html")));
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, kPageTimeoutMs));
    EXPECT_EQ(finished.first().at(0).toString(), "hostObject");
    view->runJavaScript("hostObject.greet('page', 2)");
    ASSERT_TRUE(waitUntil([&] { return !object.calls.isEmpty(); }, kPageTimeoutMs));
    EXPECT_EQ(object.calls, QStringList{"pagex2"});
    EXPECT_EQ(askForMicrophone(), "resolved");

    // The same server under another host name is another origin.
    object.calls.clear();
    ASSERT_TRUE(loadAndWait(QUrl(origin("localhost") + "/page.html")));
    EXPECT_EQ(hostileClientSees(origin("localhost")), QStringList{"marker"});
    EXPECT_TRUE(object.calls.isEmpty());
    EXPECT_EQ(askForMicrophone(), "NotAllowedError");

    // The program's own resources are always served: camera and microphone,
    // nothing else a page may ask for.
    ASSERT_TRUE(loadAndWait(QUrl("qrc:///index.html")));
    EXPECT_EQ(askForMicrophone(), "resolved");
    EXPECT_EQ(settle("navigator.mediaDevices.getUserMedia({video: true})"), "resolved");
    EXPECT_EQ(settle("navigator.mediaDevices.getUserMedia({audio: true, video: true})"),
              "resolved");
    EXPECT_EQ(settle("Notification.requestPermission()"), "resolved:denied");
}

}  // namespace

#include "page_trust_gui_test.moc"
