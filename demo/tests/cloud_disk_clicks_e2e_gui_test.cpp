// Clicks in the host's cloud-disk window, end to end on one demo client: the
// local services keep a clip inside a folder of every disk. A double click
// on the folder opens the folder and nothing more (its second click lands on
// the clip that took the folder's place); a right click on the clip opens the
// menu at the pointer; one click on the clip then shares it. The window
// opened again while the member list shows takes that list's place, where a
// click on its header sorts it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr char kFolder[] = "Lessons";
constexpr char kClip[] = "clip.mp4";

TEST(CloudDiskClicksEndToEnd, ADoubleClickOpensTheFolderOnlyAndTheMenuOpensAtThePointer) {
    QTemporaryDir media;
    ASSERT_TRUE(media.isValid());
    const std::string clip = media.filePath(kClip).toStdString();
    ASSERT_TRUE(kivo::testing::WriteMp4(clip, kivo::testing::Mp4Fixture()));
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN", {"--media", clip, "--media-folder", kFolder}));
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    demo_test::ScriptedUser& host = *lone.host;
    const auto shares = [&] {
        return local_services::roomRequests(*lone.services, "/meeting_room/create_share").size();
    };
    // The times the document service was asked for the clip's address (its
    // steady clock, which is this one's).
    const auto addressQueries = [&] {
        std::vector<double> times;
        const QJsonArray all =
            local_services::call(*lone.services, QJsonObject{{"cmd", "docs.doc_requests"}})
                .value("requests")
                .toArray();
        for (const QJsonValue& request : all) {
            if (request.toObject().value("path").toString() == "/doc/access")
                times.push_back(request.toObject().value("time").toDouble());
        }
        return times;
    };

    host.process->WriteLine(std::string("disk_double_click ") + kFolder);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.has(QStringLiteral("disk_double_clicked ") + kFolder); }, kDeadlineMs))
        << lone.report();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return host.lastValue("disk_rows") == kClip; }, kDeadlineMs))
        << lone.report();

    host.process->WriteLine(std::string("disk_menu ") + kClip);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.value("disk_menu").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(host.value("disk_menu"), QString("0,0"))
        << "the menu's corner, from the pointer\n" << lone.report();

    const double clickAsked =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    host.process->WriteLine(std::string("disk_click ") + kClip);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.has("share_mode 2"); }, kDeadlineMs))
        << lone.report();
    // The one share is the click's: nothing of the clip showed before it.
    const QStringList lines = host.lines();
    const int clicked = lines.indexOf(QStringLiteral("disk_clicked ") + kClip);
    ASSERT_GE(clicked, 0) << lone.report();
    EXPECT_LT(clicked, lines.indexOf("share_mode 2")) << lone.report();
    EXPECT_EQ(shares(), 1) << lone.report();
    // Before the click only the folder's listing asked, whether the clip
    // is kept in the cache; after it, the opening.
    const std::vector<double> asked = addressQueries();
    const auto beforeClick = std::count_if(asked.begin(), asked.end(),
                                           [&](double time) { return time < clickAsked; });
    EXPECT_EQ(beforeClick, 1) << "the clip was opened before its click";
    EXPECT_GT(asked.size(), 1u);
    lone.stop();
    EXPECT_EQ(shares(), 1);
}

TEST(CloudDiskClicksEndToEnd, TheWindowOpenedOverTheMemberListTakesTheClicksOnItsHeader) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    demo_test::ScriptedUser& host = *lone.host;
    const auto diskWindowIs = [&](const char* shown) {
        return kivo_testing::waitUntil([&] { return host.lastValue("disk_window") == shown; },
                                       kDeadlineMs);
    };
    // Opened and closed once first, as the cloud disk is in a class.
    host.process->WriteLine("disk_open");
    ASSERT_TRUE(diskWindowIs("1")) << lone.report();
    host.process->WriteLine("disk_close");
    ASSERT_TRUE(diskWindowIs("0")) << lone.report();
    host.process->WriteLine("members");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.lastValue("member_panel") == "1"; },
                                        kDeadlineMs))
        << lone.report();
    host.process->WriteLine("disk_open");
    ASSERT_TRUE(diskWindowIs("1")) << lone.report();
    QJsonObject places;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const int before = host.values("disk_places").size();
            host.process->WriteLine("disk_places");
            if (!kivo_testing::waitUntil(
                    [&] { return host.values("disk_places").size() > before; }, kDeadlineMs))
                return false;
            places = QJsonDocument::fromJson(host.lastValue("disk_places").toUtf8()).object();
            return places.value("header").toArray().size() == 3;
        },
        kDeadlineMs))
        << lone.report();
    EXPECT_EQ(places.value("covered").toArray(), QJsonArray())
        << "the member list lies over the header\n" << lone.report();
    EXPECT_EQ(host.lastValue("member_panel"), QString("0"))
        << "the window takes the member list's place\n" << lone.report();
    lone.stop();
}

}  // namespace
