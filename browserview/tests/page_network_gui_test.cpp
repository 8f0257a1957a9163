// Loads over the network on the off-screen view: failed loads with the
// runtime's network error code and their URL, server error pages that count
// as finished loads, refused certificates, replaced and stopped loads; and
// the browsers' accepted-language list as the server and the page see it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QTcpServer>

#include "support/osr_fixture.h"
#include "testing/fake_service.h"
#include "testing/temp_directory.h"
#include "view/kivo_qcef_std_view.h"

using namespace browserview_testing;
using kivo::testing::FakeService;
using kivo_testing::waitUntil;

namespace {

// The behaviour goes in as raw JSON, the path as a quoted string without escaping. Both are filled
// in one pass, so a %1 inside the behaviour text would stay as it is.
QString route(const QString& path, const QString& behaviour) {
    return QString(R"({"cmd": "route", "path": "%1", "behaviour": %2})").arg(path, behaviour);
}

// Port 0 lets the system choose a free port. Once the server is closed nothing listens there, so a
// connection to it is refused.
int closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

// Each test gets its own fake server and off-screen view, with spies on the view's load signals.
// Tests that wait for signals themselves must clear the spies first.
class PageNetworkTest : public OsrViewFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(http.running()) << http.error();
        // Chained arg() calls fill the lowest marker left: arg(200) replaces %1 with the status,
        // then arg("served") replaces %2 with the body text.
        const QString page = R"({"status": %1, "headers": {"Content-Type": "text/html"},)"
                             R"( "body": "<html><body>%2</body></html>"})";
        for (const QString& command :
             {route("/ok.html", page.arg(200).arg("served")),
              route("/missing-with-page.html", page.arg(404).arg("own 404 page")),
              route("/broken-with-page.html", page.arg(500).arg("own 500 page")),
              route("/missing.html", R"({"status": 404})"),
              route("/download.bin", R"({"status": 200, "headers": {"Content-Type":)"
                                     R"( "application/octet-stream", "Content-Disposition":)"
                                     R"( "attachment; filename=x.bin"}, "body": "bytes"})"),
              route("/dropped.html", R"({"drop": true})"),
              route("/garbage.html", QString(R"({"raw_b64": "%1"})")
                                         .arg(QString(QByteArray("\x01\x02garbage\r\n\r\n")
                                                          .toBase64()))),
              route("/slow.html", QString(R"({"delay_ms": 4000, "status": 200, "body": "late"})"))}) {
            // An empty answer means that the server did not take the route, and loads would then
            // fail for the wrong reason.
            ASSERT_NE(http.Call(command.toStdString()), "") << command.toStdString();
        }
        makeView(QSize(400, 300));
        failed = std::make_unique<QSignalSpy>(view.get(), &KivoQCefAbstractView::loadError);
        ended = std::make_unique<QSignalSpy>(view.get(), &KivoQCefAbstractView::loadEnd);
        started = std::make_unique<QSignalSpy>(view.get(), &KivoQCefAbstractView::loadStart);
    }

    QString url(const QString& path) const {
        return QString("http://127.0.0.1:%1%2").arg(http.port()).arg(path);
    }

    // Loads and waits for the load's end or error, then for a script's
    // answer from the page, which comes after what the engine told before.
    void loadAndSettle(const QString& target) {
        // Counts from an earlier load would end the wait below at once. The started spy is left
        // alone here.
        failed->clear();
        ended->clear();
        view->load(QUrl(target));
        // The result is not checked: after a timeout both counts are zero, and the callers' checks
        // for exactly one signal fail.
        waitUntil([&] { return failed->count() + ended->count() > 0; }, kPageTimeoutMs);
        evaluate(view.get(), "1");
        // Delivers signals still queued, so a second error or a stray loadEnd is counted too.
        ASSERT_TRUE(kivo_testing::drainQueued());
    }

    FakeService http{"http_fake"};
    // Each recorded loadError holds the error code at index 0 and the URL at index 1.
    std::unique_ptr<QSignalSpy> failed;
    std::unique_ptr<QSignalSpy> ended;
    std::unique_ptr<QSignalSpy> started;
};

TEST_F(PageNetworkTest, FailedLoadsCarryTheRuntimeErrorCodeAndTheirUrl) {
    struct Case {
        QString url;
        int code;  // 0: the load ends
    };
    // A bare 404 is a failed load, while a 404 or 500 with its own page counts as finished. The
    // cases share one view and run in this order.
    const std::vector<Case> cases = {
        {QString("http://127.0.0.1:%1/closed.html").arg(closedPort()),
         KivoQCef::ERR_CONNECTION_REFUSED},
        {url("/dropped.html"), KivoQCef::ERR_EMPTY_RESPONSE},
        // A reply that is no HTTP at all: the runtime names it an invalid HTTP response.
        {url("/garbage.html"), KivoQCef::ERR_INVALID_HTTP_RESPONSE},
        {url("/missing.html"), KivoQCef::ERR_HTTP_RESPONSE_CODE_FAILURE},
        // A download: nothing is shown, the page stays as it was.
        {url("/download.bin"), KivoQCef::ERR_ABORTED},
        {url("/missing-with-page.html"), 0},
        {url("/broken-with-page.html"), 0},
        {url("/ok.html"), 0},
    };
    for (const Case& c : cases) {
        loadAndSettle(c.url);
        if (c.code == 0) {
            EXPECT_EQ(failed->count(), 0) << c.url.toStdString();
            EXPECT_EQ(ended->count(), 1) << c.url.toStdString();
        } else {
            // Must be fatal, since first() below needs a recorded signal.
            ASSERT_EQ(failed->count(), 1) << c.url.toStdString();
            EXPECT_EQ(failed->first().at(0).value<KivoQCef::CefErrorCode>(), c.code)
                << c.url.toStdString();
            EXPECT_EQ(failed->first().at(1).toString(), c.url);
            // A load reports either an error or an end, not both.
            EXPECT_EQ(ended->count(), 0) << c.url.toStdString();
        }
    }
}

TEST_F(PageNetworkTest, UntrustedCertificateIsRefusedAndThePageNeverShows) {
    const std::string folder = kivo::testing::MakeTempDirectory("osr_tls");
    FakeService https("http_fake", {"--tls", folder, "--untrusted"});
    ASSERT_TRUE(https.running()) << https.error();
    ASSERT_NE(https.Call(route("/page.html", R"({"status": 200, "body": "secret page"})")
                             .toStdString()),
              "");
    const QString target = QString("https://127.0.0.1:%1/page.html").arg(https.port());
    loadAndSettle(target);
    ASSERT_EQ(failed->count(), 1);
    EXPECT_EQ(failed->first().at(0).value<KivoQCef::CefErrorCode>(),
              KivoQCef::ERR_CERT_AUTHORITY_INVALID);
    EXPECT_EQ(failed->first().at(1).toString(), target);
    // The refused page may leave no body at all, so the script answers with empty text instead of
    // raising an error.
    EXPECT_FALSE(evaluate(view.get(), "document.body ? document.body.innerText : ''")
                     .toString()
                     .contains("secret page"));
}

// The runtime refuses a throw-away authority (it keeps its own trust store);
// the view takes the certificate only when it verifies up to an authority the
// owner configured, for the host the page was asked from.
TEST_F(PageNetworkTest, ACertificateIsTakenOnlyWhenItChainsToAConfiguredAuthority) {
    // The host is the name put into the URL; what the certificate covers is set by the fake's
    // arguments.
    struct Case {
        const char* what;
        std::vector<std::string> fakeArgs;
        bool trustTheFakesAuthority;
        const char* host;
        bool loads;
    };
    // Three things must hold together: an authority is configured, it signed the certificate, and
    // the certificate names the host. Each refused row breaks one of them. In the fourth, the
    // certificate is for kivo.test but the page is asked from localhost.
    const Case cases[] = {
        {"no authority configured", {}, false, "127.0.0.1", false},
        {"another authority signed", {"--untrusted"}, true, "127.0.0.1", false},
        {"a stranger under the authority's name signed", {"--impostor"}, true, "127.0.0.1", false},
        {"the certificate does not name the host", {"--tls-host", "kivo.test"}, true, "localhost",
         false},
        {"the configured authority signed", {}, true, "127.0.0.1", true},
    };
    for (const Case& c : cases) {
        // Declared before the server, so the folder outlives the process that uses it. A new
        // folder per case also keeps one case's authority from being read by the next.
        const kivo::testing::TempDirectory folder("osr_tls");
        std::vector<std::string> args = {"--tls", folder.path()};
        args.insert(args.end(), c.fakeArgs.begin(), c.fakeArgs.end());
        FakeService https("http_fake", args);
        ASSERT_TRUE(https.running()) << c.what << ": " << https.error();
        ASSERT_NE(https.Call(route("/page.html", R"({"status": 200, "headers": {"Content-Type":)"
                                                 R"( "text/html"}, "body": "served page"})")
                                 .toStdString()),
                  "");
        const QList<QSslCertificate> authority =
            QSslCertificate::fromPath(QString::fromStdString(folder.path() + "/ca.pem"));
        // An unreadable file gives an empty list, which would quietly turn the cases with a
        // trusted authority into cases without one.
        ASSERT_EQ(authority.size(), 1) << c.what;
        KivoQCefManager::instance()->setTrustedAuthorities(
            c.trustTheFakesAuthority ? authority : QList<QSslCertificate>());
        const QString target = QString("https://%1:%2/page.html").arg(c.host).arg(https.port());
        loadAndSettle(target);
        // The manager is a singleton, so the authority would carry over to later tests. It is
        // reset before the checks because a failed ASSERT leaves the test at once.
        KivoQCefManager::instance()->setTrustedAuthorities({});
        if (c.loads) {
            EXPECT_EQ(failed->count(), 0) << c.what;
            ASSERT_EQ(ended->count(), 1) << c.what;
            EXPECT_TRUE(
                evaluate(view.get(), "document.body.innerText").toString().contains("served page"))
                << c.what;
        } else {
            ASSERT_EQ(failed->count(), 1) << c.what;
            EXPECT_EQ(failed->first().at(0).value<KivoQCef::CefErrorCode>(),
                      KivoQCef::ERR_CERT_AUTHORITY_INVALID)
                << c.what;
            EXPECT_EQ(ended->count(), 0) << c.what;
        }
    }
}

TEST_F(PageNetworkTest, ReplacedAndStoppedLoadsAreAborted) {
    // Replaced: the first load ends as aborted, the second starts and ends.
    started->clear();
    failed->clear();
    ended->clear();
    view->load(QUrl(url("/slow.html")));
    // The slow reply is held back for 4000 ms. Waiting for loadStart makes sure that there is a
    // running load to replace.
    ASSERT_TRUE(waitUntil([&] { return started->count() == 1; }, kPageTimeoutMs));
    view->load(QUrl(url("/ok.html")));
    // This single end is that of /ok.html; the replaced load reports an abort under its own URL
    // instead.
    ASSERT_TRUE(waitUntil([&] { return ended->count() == 1; }, kPageTimeoutMs));
    ASSERT_EQ(failed->count(), 1);
    EXPECT_EQ(failed->first().at(0).value<KivoQCef::CefErrorCode>(), KivoQCef::ERR_ABORTED);
    EXPECT_EQ(failed->first().at(1).toString(), url("/slow.html"));
    // One start for each of the two loads.
    EXPECT_EQ(started->count(), 2);

    // Stopped through the menu command.
    failed->clear();
    // The first half left one end and two starts in the spies, so the waits for a count of 1 need
    // them empty.
    ended->clear();
    started->clear();
    view->load(QUrl(url("/slow.html")));
    ASSERT_TRUE(waitUntil([&] { return started->count() == 1; }, kPageTimeoutMs));
    // True means that the command was taken. The abort itself is reported later, hence the wait
    // that follows.
    ASSERT_TRUE(osrHandlerOf(view.get())->menuEventProcess(browserOf(view.get()), MENU_ID_STOPLOAD));
    ASSERT_TRUE(waitUntil([&] { return failed->count() == 1; }, kPageTimeoutMs));
    EXPECT_EQ(failed->first().at(0).value<KivoQCef::CefErrorCode>(), KivoQCef::ERR_ABORTED);
    EXPECT_EQ(failed->first().at(1).toString(), url("/slow.html"));
    EXPECT_EQ(ended->count(), 0);
}

TEST_F(PageNetworkTest, BothViewsAskForTheirLanguageListAndThePageReadsIt) {
    KivoQCefStdView windowed;
    windowed.show();
    // Empties the server's request log, so that it holds what the two loads below ask for.
    ASSERT_TRUE(http.Call(R"({"cmd": "clear"})") != "");
    ASSERT_TRUE(load(QUrl(url("/ok.html"))));
    // The query makes this a different URL from the first view's, yet the server logs both under
    // the path /ok.html, which the filter below relies on.
    ASSERT_TRUE(loadAndWait(&windowed, QUrl(url("/ok.html?windowed"))));
    const QJsonArray requests =
        QJsonDocument::fromJson(QByteArray::fromStdString(http.Call(R"({"cmd": "requests"})")))
            .object()
            .value("requests")
            .toArray();
    QStringList languages;
    for (const QJsonValue& request : requests) {
        if (request["path"].toString() != "/ok.html")
            continue;
        // A header is logged as a pair of name and value. HTTP header names are case-insensitive,
        // so the name is compared that way.
        for (const QJsonValue& header : request["headers"].toArray()) {
            if (header[0].toString().compare("Accept-Language", Qt::CaseInsensitive) == 0)
                languages << header[1].toString();
        }
    }
    // One entry per view: a view that sent no header would shorten the list, and a repeated
    // request would lengthen it.
    EXPECT_EQ(languages, QStringList({"zh-CN", "zh-CN"}));
    // The casts give both elements the same pointer type, which the braced list needs for its own
    // type to be deduced.
    for (KivoQCefAbstractView* v : {static_cast<KivoQCefAbstractView*>(view.get()),
                                    static_cast<KivoQCefAbstractView*>(&windowed)}) {
        EXPECT_EQ(evaluate(v, "navigator.language").toString(), "zh-CN");
        // Joined with commas, a longer list would read like "zh-CN,en", so this also proves that
        // the list has a single entry.
        EXPECT_EQ(evaluate(v, "navigator.languages.join(',')").toString(), "zh-CN");
    }
}

}  // namespace
