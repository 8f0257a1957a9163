// What lies under the views and needs no page: runtime switches, helper path,
// page-message checks and the decoding of page calls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include "app/kivo_qcef_app.h"
#include "kivo_qcef_global.h"
#include "manager/kivo_qcef_manager.h"
#include "manager/kivo_qcef_manager_p.h"
#include "modules/handler/kivo_qcef_handler.h"
#include "runtime/kivo_qcef_origin.h"
#include "runtime/kivo_qcef_page_bridge.h"

namespace {

// The three fixed switches are added whatever the flags say; switches that depend on a flag go in
// front of them. The lists are compared whole, so a changed order fails as well as a missing
// switch.
TEST(KivoQCefAppTest, SwitchesFollowTheFlagsInFixedOrder) {
    KivoQCefRefPtr<KivoQCefApp> app(new KivoQCefApp());
    QStringList plain;
    app->OnBeforeCommandLineProcessing(&plain);
    EXPECT_EQ(plain,
              QStringList({"process-per-site", "enable-media-stream",
                           "autoplay-policy=no-user-gesture-required"}));

    KivoQCefManager::InitSettings defaults;
    EXPECT_TRUE(defaults.disableGpu);
    EXPECT_FALSE(defaults.disableSoftwareRasterizer);
    EXPECT_EQ(defaults.argc, 0);
    EXPECT_TRUE(defaults.cachePath.isEmpty());
    // This one flag yields two switches, disable-gpu and disable-gpu-compositing.
    app->setDisableGpu(defaults.disableGpu);
    app->setDisableSoftwareRasterizer(true);
    QStringList all;
    app->OnBeforeCommandLineProcessing(&all);
    EXPECT_EQ(all,
              QStringList({"disable-gpu", "disable-gpu-compositing", "disable-software-rasterizer",
                           "process-per-site", "enable-media-stream",
                           "autoplay-policy=no-user-gesture-required"}));
}

TEST(KivoQCefManagerTest, HelperPathAndShutdownBeforeInit) {
    EXPECT_EQ(KivoQCefManagerPrivate::helperPath("/opt/kivo/helper"),
              "/opt/kivo/helper/KivoQCefHelper");
    // An empty directory falls back to the directory of the running program.
    EXPECT_EQ(KivoQCefManagerPrivate::helperPath(""),
              QCoreApplication::applicationDirPath() + "/KivoQCefHelper");

    auto* manager = KivoQCefManager::instance();
    EXPECT_EQ(manager, KivoQCefManager::instance());
    QSignalSpy begin(manager, &KivoQCefManager::cefBeginShutdown);
    QSignalSpy message(manager, &KivoQCefManager::sendMessage);
    manager->shutdownCef();  // never started: nothing happens, and it may start later
    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(message.count(), 0);
    EXPECT_FALSE(KivoQCefManagerPrivate::get()->shutDown());
    EXPECT_TRUE(manager->canSafeShutdown());
}

// The count must stop at zero. If the first removal took it to -1, the two additions would reach
// only 1 and the two removals would end at -1 again.
TEST(KivoQCefManagerTest, RemovingWithNoBrowserOpenIsIgnored) {
    auto* d = KivoQCefManagerPrivate::get();
    QSignalSpy state(KivoQCefManager::instance(), &KivoQCefManager::cefCanSafeShutdownStateChanged);
    d->removeBrowser();
    EXPECT_EQ(d->browserCount(), 0);
    // The count runs 0, 1, 2, 1, 0. Only leaving zero and returning to it change the state, so the
    // second addition emits nothing.
    d->addBrowser();
    d->addBrowser();
    EXPECT_EQ(state.count(), 1);  // false, at once, on the first
    d->removeBrowser();
    d->removeBrowser();
    // The getter already answers true here, while the signal that says so is still queued. Code
    // that needs the state at once must ask for it and not wait for the signal.
    EXPECT_TRUE(KivoQCefManager::instance()->canSafeShutdown());
    EXPECT_EQ(state.count(), 1);  // true comes through the event queue
    QCoreApplication::processEvents();
    ASSERT_EQ(state.count(), 2);
    EXPECT_TRUE(state.at(1).at(0).toBool());
}

// Unsupported arguments are removed, not replaced by null, so whatever follows them moves forward.
// Of the seven arguments here the null, the object and the nested array go, and four remain in
// their order.
TEST(KivoQCefHandlerTest, JsCallKeepsOnlyBooleansNumbersAndStrings) {
    QJsonObject call;
    const QJsonArray args{
        "obj", "fn",
        QJsonArray{true, 2, 1.5, "s", QJsonValue(), QJsonObject{{"a", 1}}, QJsonArray{1}}};
    ASSERT_TRUE(KivoQCefHandler::decodeJsCall(args, &call));
    EXPECT_EQ(call.value(KivoQCef::kJsonKeyId).toString(), "obj");
    EXPECT_EQ(call.value(KivoQCef::kJsonKeyFunc).toString(), "fn");
    EXPECT_EQ(call.value(KivoQCef::kJsonKeyArgs).toArray(), (QJsonArray{true, 2, 1.5, "s"}));
    // The call needs all three parts, and the third must be an array: a list of two is refused,
    // and so is a string in the third place.
    EXPECT_FALSE(KivoQCefHandler::decodeJsCall(QJsonArray{"obj", "fn"}, &call));
    EXPECT_FALSE(KivoQCefHandler::decodeJsCall(QJsonArray{"obj", "fn", "notalist"}, &call));
}

// The handler has no browser here. The close and the two-part call must emit nothing, and so must
// the unknown name; the finished message is still passed on with its object id.
TEST(KivoQCefHandlerTest, MessagesForOtherBrowsersOrNamesChangeNothing) {
    KivoQCefRefPtr<KivoQCefHandler> handler(new KivoQCefHandler());
    QSignalSpy closed(handler.get(), &KivoQCefHandler::browserClose);
    QSignalSpy called(handler.get(), &KivoQCefHandler::JsCalled);
    QSignalSpy finished(handler.get(), &KivoQCefHandler::registerObjectFinished);
    handler->OnBeforeClose(nullptr);
    handler->OnProcessMessageReceived(nullptr, "V8JsCall", QJsonArray{"o", "f"});
    handler->OnProcessMessageReceived(nullptr, "Other", QJsonArray{"o"});
    handler->OnProcessMessageReceived(nullptr, "MetaObjectsAddedFinished", QJsonArray{"o"});
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(called.count(), 0);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toString(), "o");
    EXPECT_FALSE(handler->runJavaScriptSource("1"));
    // A true result means that the handler took care of the menu itself, so none is shown. It is
    // therefore the opposite of menuEnabled().
    EXPECT_TRUE(handler->RunContextMenu(nullptr, {}, {}) == !handler->menuEnabled());
    handler->setMenuEnabled(false);
    EXPECT_TRUE(handler->RunContextMenu(nullptr, {}, {}));
}

TEST(KivoQCefPageBridgeTest, OnlyKnownBoundedMessagesPass) {
    QJsonArray tooMany;
    // The loop runs up to and including the limit, so the array holds one argument too many.
    for (int i = 0; i <= KivoQCefPageBridge::kMaxArguments; ++i)
        tooMany.append(i);
    // This text alone has as many characters as the limit has bytes; the names sent with it come
    // on top.
    const QString huge(KivoQCefPageBridge::kMaxMessageBytes, QChar('x'));
    struct Case {
        const char* name;
        QJsonArray args;
        bool accepted;
    } cases[] = {
        {"V8JsCall", {"o", "f", QJsonArray{1, "a"}}, true},
        {"V8JsCall", {"o", "f"}, false},
        {"V8JsCall", {"o", 3, QJsonArray{}}, false},
        {"V8JsCall", {"o", "f", tooMany}, false},
        {"V8JsCall", {"o", "f", QJsonArray{huge}}, false},
        {"MetaObjectsAddedFinished", {"o"}, true},
        {"MetaObjectsAddedFinished", {}, false},
        {"RenderViewReady", {}, true},
        {"MetaObjectAdded", {"o", QJsonArray{}}, false},  // only the host sends this
        {"Anything", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KivoQCefPageBridge::acceptFromPage(c.name, c.args), c.accepted) << c.name;
    }
    KivoQCefPageBridge bridge;
    // No events are processed between the posts and the count, so an accepted message has to be
    // emitted inside postMessage itself. Of the two posts only the known name gets through.
    QSignalSpy passed(&bridge, &KivoQCefPageBridge::messageFromPage);
    bridge.postMessage("Anything", {});
    bridge.postMessage("RenderViewReady", {});
    EXPECT_EQ(passed.count(), 1);
}

TEST(KivoQCefOriginTest, OnlyOwnResourcesPluginHostsAndTheOwnersOriginAreTrusted) {
    const QStringList hosts{"plugins.example.com"};
    struct Case {
        const char* page;
        const char* owner;  // "": none named
        bool trusted;
    } cases[] = {
        {"qrc:///index.html", "", true},
        {"https://plugins.example.com/timer.html?id=1", "", true},
        {"https://PLUGINS.Example.com:8443/timer.html", "", true},
        {"http://plugins.example.com/timer.html", "", false},  // plain http: anyone may answer
        {"https://plugins.example.com.evil.test/", "", false},
        {"https://evil.test/plugins.example.com", "", false},
        {"https://plugins.example.com@evil.test/", "", false},
        {"http://127.0.0.1:8123/page.html", "http://127.0.0.1:8123/other", true},
        {"https://feedback.example.com:443/form", "https://feedback.example.com/", true},
        {"http://127.0.0.1/page.html", "http://127.0.0.1:80/", true},
        {"http://127.0.0.1:81/page.html", "http://127.0.0.1/", false},
        {"http://127.0.0.1:8124/page.html", "http://127.0.0.1:8123/", false},
        {"https://127.0.0.1:8123/page.html", "http://127.0.0.1:8123/", false},
        {"http://localhost:8123/page.html", "http://127.0.0.1:8123/", false},
        {"http://127.0.0.1:8123/page.html", "", false},
        {"file:///etc/passwd", "file:///tmp/page.html", false},
        {"data:text/html,<p>x</p>", "", false},
        {"about:blank", "about:blank", false},
        {"javascript:alert(1)", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        // The owner text becomes a QUrl, so "" turns into an empty URL and leaves only the qrc and
        // host list rules to decide.
        EXPECT_EQ(KivoQCefOrigin::isTrusted(QUrl(c.page), hosts, QUrl(c.owner)), c.trusted)
            << c.page << " owner " << c.owner;
    }
    // With an empty host list and no owner even an https page is refused.
    EXPECT_FALSE(KivoQCefOrigin::isTrusted(QUrl("https://plugins.example.com/"), {}, QUrl()));
    // The log form keeps scheme, host and port and drops path and query, so a token in the URL
    // does not reach the log. A file URL is cut down to its scheme, which hides the user's paths.
    EXPECT_EQ(KivoQCefOrigin::forLog(QUrl("http://127.0.0.1:8123/secret?token=t")),
              "http://127.0.0.1:8123");
    EXPECT_EQ(KivoQCefOrigin::forLog(QUrl("file:///home/user/secret.html")), "file:");
}

}  // namespace
