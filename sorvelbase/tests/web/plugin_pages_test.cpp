// The page bridge over real views and our own pages: payloads of both
// script forms arrive unchanged, names and texts stay text, the pages'
// policy stops inline script, a message ID of 2^53 comes back unchanged,
// and a callback counts only from the page its host loaded.
#include <gtest/gtest.h>

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include "manager/kivo_qcef_manager.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "support/recording_page_view.h"
#include "testing/qt_wait.h"

using kivo_testing::waitUntil;
using sorvel::inroom::mgr::TPluginPageHost;
using sorvel_test::RecordingPageView;

namespace {

// Stands where a manager would: each callback, and whether its host took it.
class BridgeRecorder : public QObject {
    Q_OBJECT

  public slots:
    // Records the raw text first-hand, so a test can look at calls the host turned down as well.
    // The decoded envelope is thrown away and just the verdict of readCallback is kept; with no
    // host set, a call is still recorded, as not taken.
    void onWebViewCallback(const QString& webJson) {
        QVariantMap envelope;
        const bool taken = host && host->readCallback(webJson, &envelope);
        calls.append({webJson, taken});
    }

  public:
    struct Call {
        QString text;
        bool taken;
    };
    // Not owned: open() points it at the fixture's current host before that host loads its page.
    TPluginPageHost* host = nullptr;
    QVector<Call> calls;
};

// One host at a time with its recording view. A test calls open(), waits for the page, then drives
// it through host->run() or view->runJavaScript() and reads the results from bridge.calls or
// view->ask().
class PluginPagesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        KivoQCefManager::instance()->initCef(KivoQCefManager::InitSettings());
        // From here on a host's createView() yields a RecordingPageView, which is what makes the
        // static_cast in open() valid.
        TPluginPageHost::setViewFactory([] { return new RecordingPageView; });
    }
    static void TearDownTestSuite() { TPluginPageHost::setViewFactory(nullptr); }

    // A host of `page`, its view shown off screen and loaded.
    RecordingPageView* open(const QString& page, int id) {
        host = std::make_unique<TPluginPageHost>("Test", QUrl(plugin_bridge::chatPageUrl(page, id)),
                                                 nullptr);
        // Set before load(), so that a callback sent while the page starts up already finds the
        // host that judges it.
        bridge.host = host.get();
        auto* view = static_cast<RecordingPageView*>(host->createView(&bridge));
        view->resize(350, 230);
        // The attribute has to be set before show(); set afterwards, the window would already have
        // appeared on the desktop.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        host->load();
        return view;
    }

    // Declared before host and therefore destroyed after it: the host's view was handed this
    // object's address as its bridge.
    BridgeRecorder bridge;
    std::unique_ptr<TPluginPageHost> host;
};

// `text` as a JSON string literal.
QString jsonString(const QString& text) {
    // The text is wrapped in an array, because a QJsonDocument holds an array or an object and not
    // a bare string. The brackets are then cut off: ["a"] becomes "a", quotes included.
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// Name and text go in as escaped JSON strings, while the ID goes in as bare digits, so a test can
// place a number beyond what an int holds without it passing through a conversion here. The three
// values are filled in by one arg() call, which does not look for place markers inside texts it
// has just inserted.
QString messageJson(const QString& name, const QString& text, const QString& id) {
    return QStringLiteral(
               "[{\"role\":2,\"message_type\":1,\"message_id\":%3,\"nick_name\":%1,"
               "\"context\":%2,\"target_text\":\"\",\"text_color\":\"#e6e6e6\","
               "\"nick_name_color\":\"#1084fe\",\"show_translate_box\":false,"
               "\"show_translate_button\":true,\"is_self_message\":false}]")
        .arg(jsonString(name), jsonString(text), id);
}

TEST_F(PluginPagesTest, BothScriptFormsDeliverTheirPayloadUnchanged) {
    RecordingPageView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.load(QUrl(QStringLiteral("qrc:/bridge_test/log_page.html")));
    ASSERT_TRUE(view.waitReady());

    // U+2028 and U+2029 may stand unescaped in a JSON string, but older JavaScript engines end a
    // string literal at them, so a script built by plain quoting could break there.
    const QString separators = QString(QChar(0x2028)) + "|" + QChar(0x2029);
    const QStringList texts = {
        "{\"mask\":\"it's \\\\ here\"}",
        "line one\r\nline two\nend\r",
        "quoted \"push\" 'data' \\\" \\' " + separators,
        "{\"text\":\"a\\u2028b\",\"q\":\"'\"}",
        "",
    };
    // Pairs of script name and payload, in the order the scripts run; the page's log has the same
    // form.
    QJsonArray expected;
    for (const QString& text : texts) {
        ASSERT_TRUE(view.runJavaScript(plugin_bridge::textScript("/pushCallback", text)));
        expected.append(QJsonArray{"/pushCallback", text});
    }
    QVariantMap object;
    object.insert("context", "it's a \\ \r\n" + separators + " </script>");
    // 2^53 as a double. Up to this value a double holds each whole number exactly; 2^53 + 1 would
    // already be rounded.
    object.insert("message_id", 9007199254740992.0);
    const QByteArray json = plugin_bridge::compactJson(object);
    ASSERT_TRUE(view.runJavaScript(plugin_bridge::valueScript("/InsertMessage", json)));
    // This entry serves the size check alone. The loop below stops at texts.size(), and the last
    // log entry is compared as a parsed object, because key order and spacing of the JSON text may
    // differ.
    expected.append(QJsonArray{"/InsertMessage", QString::fromUtf8(json)});

    const QJsonArray log =
        QJsonDocument::fromJson(view.ask("window.__log").toUtf8()).array();
    // Has to be an ASSERT: the loop and log.last() below index into the log on the strength of it.
    ASSERT_EQ(log.size(), expected.size());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(log.at(i), expected.at(i)) << texts.at(i).toStdString();
    // Re-serialised by the page: the same object.
    EXPECT_EQ(QJsonDocument::fromJson(log.last().toArray().at(1).toString().toUtf8())
                  .object()
                  .toVariantMap(),
              object);
}

TEST_F(PluginPagesTest, NamesAndTextsShowAsTextAndRunNothing) {
    RecordingPageView* view = open("messageBox", 2);
    ASSERT_TRUE(view->waitReady());
    // If this were parsed as HTML, the broken image would send 'ran' over the bridge and the b
    // element would appear in the document. The checks below look for both effects.
    const QString markup =
        "<img src=x onerror=\"hallaNative.onWebViewCallback('ran')\"><b>bold</b>";
    ASSERT_TRUE(host->run(plugin_bridge::valueScript(
        "/InsertMessage", messageJson(markup, markup + " text", "5").toUtf8())));
    // ask() returns the value as JSON text, so a string comes back in quotes with its escapes; the
    // expected side goes through jsonString() to match.
    EXPECT_EQ(view->ask("document.querySelector('.nick_name').textContent"),
              jsonString(markup));
    EXPECT_EQ(view->ask("document.querySelector('.context').textContent"),
              jsonString(markup + " text"));
    EXPECT_EQ(view->ask("document.querySelectorAll('img, b').length"), "0");

    // Markup that does reach the document by other means runs no inline
    // script: the page's policy refuses it (the refusal is the end marker).
    ASSERT_TRUE(view->runJavaScript(
        "window.__violations = [];"
        "document.addEventListener('securitypolicyviolation',"
        " function (e) { window.__violations.push(e.violatedDirective); });"
        "var probe = document.createElement('div');"
        "probe.innerHTML = '<img src=\"missing.png\" onerror=\"window.__ran = true\">';"
        "document.body.appendChild(probe);"));
    // The browser reports the violation some time after the element is inserted, so the page is
    // asked again until the list is no longer empty.
    ASSERT_TRUE(waitUntil([&] { return view->ask("window.__violations.length") != "0"; }));
    // A prefix match, starting with the quote of the JSON string: it accepts script-src as well as
    // the narrower script-src-attr.
    EXPECT_TRUE(view->ask("window.__violations[0]").startsWith("\"script-src"));
    EXPECT_EQ(view->ask("window.__ran === undefined"), "true");
    // The page may send calls of its own, so the check is that none of them is 'ran', not that the
    // list is empty.
    for (const BridgeRecorder::Call& call : bridge.calls)
        EXPECT_NE(call.text, "ran");
}

TEST_F(PluginPagesTest, ALinesIdOfTwoToTheFiftyThirdComesBackUnchanged) {
    RecordingPageView* view = open("chatBox", 2);
    ASSERT_TRUE(view->waitReady());
    ASSERT_TRUE(host->run(plugin_bridge::valueScript(
        "/InsertMessage", messageJson("Bo", "hello", "9007199254740992").toUtf8())));
    // The line was inserted with show_translate_button true, so it has a button whose click sends
    // the line back over the bridge, ID included.
    ASSERT_TRUE(view->runJavaScript("document.querySelector('.translate').click()"));
    ASSERT_TRUE(waitUntil([&] { return !bridge.calls.isEmpty(); }));
    ASSERT_TRUE(bridge.calls.first().taken);
    const QJsonObject envelope =
        QJsonDocument::fromJson(bridge.calls.first().text.toUtf8()).object();
    EXPECT_EQ(envelope.value("type").toInt(), 1103);
    const QJsonObject line = envelope.value("data").toObject();
    EXPECT_EQ(static_cast<quint64>(line.value("message_id").toDouble()), 9007199254740992ull);
    EXPECT_EQ(line.value("context").toString(), "hello");
    // The parsed value alone would not show the spelling: 9.007199254740992e15 parses to the same
    // number. The digits are therefore looked for in the raw text too.
    EXPECT_TRUE(bridge.calls.first().text.contains("\"message_id\":9007199254740992"));
}

TEST_F(PluginPagesTest, ACallbackCountsOnlyFromThePageItsHostLoaded) {
    RecordingPageView* view = open("messageBox", 2);
    // Attached after open() has called load() but before waitReady() lets events run, so the first
    // load is still counted; the assertion below relies on that.
    QSignalSpy ended(host.get(), &TPluginPageHost::loadEnd);
    ASSERT_TRUE(view->waitReady());
    ASSERT_EQ(ended.count(), 1);
    // The same view, now showing another manager's page.
    QSignalSpy viewEnded(view, &TeachingToolView::loadEnd);
    // Loads through the view and past the host, so the host still stands for the messageBox page
    // while something else is on screen.
    view->load(QUrl(plugin_bridge::chatPageUrl("sendBox", 1)));
    ASSERT_TRUE(waitUntil([&] { return viewEnded.count() == 1; }));
    ASSERT_EQ(view->ask("!!document.getElementById('arrow')"), "true");
    EXPECT_FALSE(host->isLoaded());
    EXPECT_FALSE(host->run("1"));
    ASSERT_TRUE(view->runJavaScript(
        "document.getElementById('input').value = 'hi';"
        "document.getElementById('send').click();"));
    ASSERT_TRUE(waitUntil([&] { return bridge.calls.size() == 1; }));
    // The callback does reach the bridge; it is readCallback that refuses it, because the page on
    // show is not the host's own.
    EXPECT_FALSE(bridge.calls.at(0).taken);
    EXPECT_EQ(ended.count(), 1) << "another page's load is not the host's";

    // Loading through the host again restores its page, and with it both isLoaded() and the
    // acceptance of callbacks.
    host->load();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    EXPECT_TRUE(host->isLoaded());
    ASSERT_TRUE(view->runJavaScript("hallaPage.send({type: 1103, data: {}})"));
    ASSERT_TRUE(waitUntil([&] { return bridge.calls.size() == 2; }));
    EXPECT_TRUE(bridge.calls.at(1).taken);
}

// Over the video the sender's own line runs down the list's left edge as
// the others do, its name and text from that edge: a short own line on the
// right would stand in the middle of the tile under the list.
TEST_F(PluginPagesTest, TheSendersOwnLineStartsAtTheListsEdgeAsTheOthersDo) {
    RecordingPageView* view = open("messageBox", 2);
    ASSERT_TRUE(view->waitReady());
    // Derived from the common template by swapping the flag. If the template spelled the flag
    // differently, the replace would do nothing; the count of .message.self lines below would then
    // catch it.
    const QString own = messageJson("Me", "hi", "7")
                            .replace("\"is_self_message\":false", "\"is_self_message\":true");
    ASSERT_TRUE(host->run(plugin_bridge::valueScript(
        "/InsertMessage", messageJson("Bo", "a longer line from another member", "6").toUtf8())));
    ASSERT_TRUE(host->run(plugin_bridge::valueScript("/InsertMessage", own.toUtf8())));
    ASSERT_EQ(view->ask("document.querySelectorAll('.message.self').length"), "1");
    // The left edge of each line's row, name and text, as drawn.
    const auto lefts = [&](const char* row) {
        // A Range around the node's contents measures the drawn text and not the element's box. A
        // box as wide as the list has the same left edge even when its text is aligned to the
        // right.
        return view->ask(
            QStringLiteral("(function () {"
                           " var row = document.querySelector('%1');"
                           " var left = function (node) {"
                           "  var range = document.createRange();"
                           "  range.selectNodeContents(node);"
                           "  return Math.round(range.getBoundingClientRect().left); };"
                           " return [Math.round(row.getBoundingClientRect().left),"
                           "  left(row.querySelector('.nick_name')),"
                           "  left(row.querySelector('.context'))].join(' ');"
                           "})()")
                .arg(QString::fromLatin1(row)));
    };
    EXPECT_EQ(lefts(".message.self"), lefts(".message:not(.self)"));
    sorvel_test::keepShot(view->grab().toImage(), QStringLiteral("chat_stream_own_line.png"));
}

TEST_F(PluginPagesTest, EveryChatPageLoadsFromTheLibrarysResources) {
    for (const auto& page : {std::make_pair("sendBox", 1), std::make_pair("messageBox", 2),
                             std::make_pair("chatBox", 3)}) {
        SCOPED_TRACE(page.first);
        // Replaces the fixture's host on each pass and points the bridge at the new one, so the
        // view of the previous pass must not be used any more.
        RecordingPageView* view = open(page.first, page.second);
        ASSERT_TRUE(view->waitReady());
        EXPECT_EQ(view->ask("typeof hallaJS.receiveOperateData"), "\"function\"");
        EXPECT_EQ(view->ask("document.styleSheets.length > 0"), "true");
    }
}

}  // namespace

#include "plugin_pages_test.moc"
