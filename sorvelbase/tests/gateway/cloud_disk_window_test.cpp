// The in-room cloud-disk window over the real lists, the real cloud-disk
// manager and service, the gateway manager and the real gateway and
// data-centre libraries, "/cloud_disk" scripted: the tabs a room gets and
// the areas each refresh lists, the disconnection, and the operations of a
// list (delete after the real dialog manager's confirmation, share, move,
// save as, cache) as a user starts them. Transfers go to a file manager
// the test drives (its replies' order and timing are the test's).
// KIVO_SHOT_DIR keeps pictures of the window in English and Chinese.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "common/wordings/kivo_wordings.h"
#include "export_impl/customized_ui_inner/export_customized_disk_controller.h"
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_cloud_disk_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/english_wordings.h"
#include "support/cloud_disk_window_parts.h"
#include "support/file_manager_double.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "support/scoped_wordings.h"
#include "support/service_doubles.h"
#include "support/share_media_double.h"
#include "support/shown_dialog.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_page.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_bar.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"

using sorvel::global::mgr::TCloudDiskCppMgr;
using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TCloudDiskUIMgr;
using sorvel::inroom::mgr::TCoursewareListUIMgr;
using sorvel::inroom::mgr::TCoursewareListUIMgrPrivate;
using sorvel::inroom::mgr::TShareCoursewareMgr;
using sorvel::inroom::ui::TCoursewareDiskPage;
using sorvel::inroom::ui::TCoursewareDiskTabBar;
using sorvel::inroom::ui::TCoursewareListPage;
using sorvel::services::TCloudDiskService;

namespace {

// Endpoints the window's lists and service call. SetUp scripts an answer for all four, and the
// tests read the recorded calls back under the same names.
const char kListFolder[] = "/cloud_disk/list_folder";
const char kTree[] = "/cloud_disk/get_folder_content";
const char kDelete[] = "/cloud_disk/delete";
const char kMove[] = "/cloud_disk/move";
// The file_type that makes an entry a folder here: entry() then leaves out the document ID, and in
// the tree replies such a node carries a nested "list".
constexpr int kFolder = 0x10000000;

// The page's area constants cast to the type the lists manager takes. On the wire the tests meet
// them as zoom_type: personal is 1, enterprise 2, guest 3 and linked 4.
constexpr auto kPersonal = CloudDiskZoomType(TCoursewareListPage::kAreaPersonal);
constexpr auto kEnterprise = CloudDiskZoomType(TCoursewareListPage::kAreaEnterprise);
constexpr auto kGuest = CloudDiskZoomType(TCoursewareListPage::kAreaGuest);
constexpr auto kLinked = CloudDiskZoomType(TCoursewareListPage::kAreaLinked);

// Text that is not a JSON object gives an empty object, so a missing key reads as an empty string
// or 0 instead of failing here; the comparison in the test then shows it.
QJsonObject paramsOf(const std::string& params) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(params)).object();
}

// One listing entry: a file converted on the document service ("k-<id>"),
// or a folder.
QJsonObject entry(const QString& id, const QString& name, int type, const QString& extra = {}) {
    // The same status, size and time serve all entries, so a test varies just what it names. The
    // timestamp is a double because the value does not fit a 32-bit int.
    QJsonObject o{{"file_id", id}, {"file_name", name}, {"file_type", type},
                  {"status", 16},  {"file_size", 1000}, {"create_timestamp", 1700000000000.0}};
    // A folder has no document of its own, so its content has to be asked for through kTree. For a
    // file the fixed "k-" prefix lets a test tell which ID was handed on: row "b" must reach the
    // file manager as "k-b".
    if (type != kFolder)
        o.insert("kivodocs_file_id", "k-" + id);
    // The name of a flag to set to true, such as "is_ppt_animation", which changes the type the
    // model gives a presentation.
    if (!extra.isEmpty())
        o.insert(extra, true);
    return o;
}

// Wraps the entries in a reply with code 0. An empty array still yields a "list" key, so a folder
// without entries reads as a successful, empty listing.
std::string listingReply(const QJsonArray& list) {
    return sdk_engine_test::ScriptedModules::reply(
        0, QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact).toStdString());
}

// Answers the next modal folder dialog with `folder`.
void answerFolderDialog(const QString& folder) {
    // Call this before the request that opens the dialog: the dialog runs its own event loop and
    // the request does not return until it is answered, so the answer must come from a timer
    // firing inside that loop. Pair each call with one dialog, since an unused timer keeps polling
    // and would answer a later one.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder] {
        // Another modal widget gives null here as well, so the timer goes on polling until a file
        // dialog is on top.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped first so that no second tick answers the same dialog. The timer is freed later,
        // not deleted at once, because this lambda belongs to the timer's own connection and is
        // still running.
        timer->stop();
        timer->deleteLater();
        dialog->setDirectory(folder);
        // "fileNameEdit" is the object name inside Qt's widget-based file dialog, and accepting
        // takes the chosen path from that field. A native system dialog has no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        // Called by name because QFileDialog keeps accept() protected, and queued so that the
        // dialog closes after this timer slot has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(20);
}

// Fixture for all the tests: a member with the share right in a room, doubles for sharing, media,
// tooltips and transfers, and scripted listings. The window is built by the first call to
// window(), directly or through a helper such as tabBar(), and its tabs are chosen then. A test
// that needs another room or other company-file settings must set them before that call.
class CloudDiskWindowTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        // The base class comes first: the scripts set below go to the gateway modules it provides.
        sorvel_test::GatewayTest::SetUp();
        world.entrance->config.cloudDiskParam = 6;
        world.entrance->config.maxFileShareCount = 5;
        world.entrance->inRoom = true;
        // The default room. A test may call setRoom() again, before the window exists to change
        // its tabs, or later to change how opening a row is judged.
        world.setRoom(3, "r1");
        me = world.members->addMember("me", false, false, true);
        // Opening a row is refused with a tip when this right is missing; the sharing test takes
        // it away to see that.
        me->setShareEnabled(true);
        world.addService("Sorvel.ITShareService", &shares);
        global()->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        meeting()->addInterface("Sorvel.ITShareMediaMgr", &media);
        // Every folder of every area: what `folders` holds under its ID.
        modules().scriptWith(kListFolder, [this](const std::string& params) {
            // Looked up at each request, so a test can replace `folders` up to the moment it opens
            // the window. The area is ignored, which is why the enterprise list shows the same two
            // rows as the personal one. An ID that is not in the map lists as empty.
            return listingReply(folders.value(paramsOf(params).value("file_id").toString()));
        });
        // Gives the whole tree whatever folder is asked for, so the tests check the requested ID
        // separately.
        modules().scriptWith(kTree, [this](const std::string&) { return listingReply(tree); });
        // Deleting and moving succeed by default. A test scripts the path again with a non-zero
        // code to see the refusal.
        modules().script(kDelete, reply(0));
        modules().script(kMove, reply(0));
    }
    static TApplicationContext* global() { return sorvel_test::CloudDiskWindowParts::global(); }
    static TApplicationContext* meeting() { return sorvel_test::CloudDiskWindowParts::meeting(); }

    // The zoom types of the listings asked since `from`.
    std::vector<int> areasListed(size_t from = 0) {
        // `from` is a count taken earlier with listings(), so the result covers just the calls
        // since then, in the order they were made. A call without a zoom_type would show up as 0.
        std::vector<int> areas;
        const std::vector<std::string> calls = modules().calls(kListFolder);
        for (size_t i = from; i < calls.size(); ++i)
            areas.push_back(paramsOf(calls[i]).value("zoom_type").toInt());
        return areas;
    }
    size_t listings() { return modules().calls(kListFolder).size(); }

    KivoWindow* window() { return parts.window(); }
    // The lookups below go through window() and so build it if needed. Their pointers belong to
    // that window: once a test deletes the view they must be fetched again.
    TCoursewareDiskTabBar* tabBar() { return window()->findChild<TCoursewareDiskTabBar*>(); }
    TCoursewareDiskPage* diskPage() { return window()->findChild<TCoursewareDiskPage*>(); }
    QWidget* mask() { return window()->findChild<QWidget*>("cloud_disk_mask"); }
    // May be null while the area has no list yet, which open() allows for while it waits.
    TCoursewareListUIMgrPrivate* list(CloudDiskZoomType area = kPersonal) { return parts.list(area); }
    QStringList tabTexts() {
        QStringList texts;
        // Direct children come in the order they were created or stacked, which the tests compare
        // with the tabs from left to right.
        for (QAbstractButton* button : tabBar()->findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    }
    // Shows the window and waits for the personal list's rows.
    void open(int rows) {
        // Showing the window starts the listings. The row count alone is not enough, because the
        // page is disabled while an operation runs and a click on its buttons would then do
        // nothing. The ASSERT returns from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        window()->show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return list() != nullptr && list()->model()->rowCount() == rows &&
                   list()->page()->isEnabled();
        }));
    }
    // A toggle, not a set: a second call for the same row unchecks it. Tests that reuse a
    // selection over several requests count on the row staying checked in between.
    void check(const QString& id, CloudDiskZoomType area = kPersonal) {
        TCoursewareListModel* model = list(area)->model();
        model->toggleSelection(model->getIndexByID(id, TCoursewareListModel::kTitleColumn));
    }
    // The handle refers to the model's own document, so a test can change its status through it,
    // or keep it and watch the status and progress move.
    DocumentModel document(const QString& id, CloudDiskZoomType area = kPersonal) {
        return list(area)->model()->query(id);
    }
    QAbstractButton* button(const char* name, CloudDiskZoomType area = kPersonal) {
        // Found by object name, null if the page has no such button; the tests use the result
        // without a check.
        return list(area)->page()->findChild<QAbstractButton*>(name);
    }
    // The file manager's transfers, without the listings' cache queries.
    QStringList transfers() {
        // The double's calls add up over the whole test, so a later step compares the total size
        // or the last entry, not a fresh list.
        QStringList calls;
        for (const QString& call : files.calls)
            if (!call.startsWith("query "))
                calls << call;
        return calls;
    }
    // Reads and empties the tips in one go. Called for its effect alone, it drops earlier tips so
    // that the next check sees just those of the step under test. A test that also needs a tip's
    // duration or position must look at tooltips.shown before calling this.
    QStringList tips() {
        QStringList texts;
        for (const ITTooltipUIMgr::TooltipParam& param : tooltips.shown)
            texts << param.text;
        tooltips.shown.clear();
        return texts;
    }

    // The order of these members matters. Each is built after those above it and destroyed before
    // them: `install` takes the address of `files`, `parts` is built on `world`, and the
    // references at the end bind to members of `parts`. On teardown `parts` goes first, while the
    // doubles it works with still exist.
    sorvel_test::EnglishWordings english;
    sorvel_test::InRoomFixture world;
    TMemberModelSharedPointer me;
    // Listing content by folder ID, shared by all areas: a folder A and a document b.pdf at the
    // start, and a folder B inside A. Tests overwrite the first entry when they need other rows.
    QMap<QString, QJsonArray> folders{
        {"", QJsonArray{entry("a", "A", kFolder), entry("b", "b.pdf", 8)}},
        {"a", QJsonArray{entry("bb", "B", kFolder)}}};
    // Content for the kTree reply, empty unless a test moves folders or saves one.
    QJsonArray tree;
    sorvel_test::TooltipsDouble tooltips;
    sorvel_test::FakeShareService shares;
    sorvel_test::FakeShareMediaMgr media;
    sorvel_test::FileManagerDouble files;
    sorvel_test::FileManagerInstall install{&files};
    sorvel_test::CloudDiskWindowParts parts{world};
    // Short names for the objects inside `parts`. `windows` refers to the owning pointer itself,
    // so the tests reach the manager through it without taking it over.
    TCloudDiskCppMgr& disk = parts.disk;
    const sorvel_test::ShownDialog& shown = parts.shown;
    TShareCoursewareMgr& courseware = parts.courseware;
    sorvel::export_impl::mgr::TExportCustomizedDiskController& exportDisk = parts.exportDisk;
    TCoursewareListUIMgr& lists = parts.lists;
    std::unique_ptr<TCloudDiskUIMgr>& windows = parts.windows;
};

// One pass through the window's life, each step building on the one before. The counts kept on the
// way (before, beforeBack, hidden) separate the listings a step causes from those already made.
TEST_F(CloudDiskWindowTest,
       ALoggedInOneToOneRoomWithCompanyFilesGetsThreeTabsAndRefreshesAreasOneFourTwo) {
    // Going back to the personal disk without a window must do nothing, and above all must not
    // create one.
    windows->resetToPersonalDisk();
    EXPECT_EQ(windows->getView(), nullptr) << "nothing before the window";
    KivoWindow* view = window();
    // A second createView() hands back the existing window.
    EXPECT_EQ(windows->createView(), view);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk,
                                       KivoWordings::m_file_enterprise_cloud_disk,
                                       KivoWordings::m_file_linked_courseware}));
    // The tabs stand in the order personal, enterprise, linked (1, 2, 4), while a refresh asks for
    // the areas in the order 1, 4, 2; the two orders are checked apart.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(diskPage()->tabView(tab),
                  lists.getView(QVector<CloudDiskZoomType>{kPersonal, kEnterprise, kLinked}[tab]))
            << tab;
    EXPECT_EQ(tabBar()->checkedTab(), 0);
    // Gives a listing that was already sent time to be recorded. Without it the zero below could
    // simply be too early.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(listings(), 0u) << "building the window opens no folder";
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->size(), QSize(540, 490));

    ASSERT_NO_FATAL_FAILURE(open(2));
    // open() waits for the personal list alone; the other two areas may still be asking.
    ASSERT_TRUE(waitForCalls(kListFolder, 3));
    EXPECT_EQ(areasListed(), (std::vector<int>{1, 4, 2}));
    // The title bar: tabs centred 50 pixels short, refresh 30 left of the edge.
    EXPECT_EQ(tabBar()->geometry(), QRect(25, 0, 490, 30));
    auto* refresh = view->titleBar()->findChild<QAbstractButton*>("cloud_disk_refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->icon().isNull());
    EXPECT_EQ(refresh->geometry(), QRect(480, 0, 30, 30));
    refresh->click();
    // Three listings from showing the window and three from the click make six; areasListed(3)
    // skips the first three.
    ASSERT_TRUE(waitForCalls(kListFolder, 6));
    EXPECT_EQ(areasListed(3), (std::vector<int>{1, 4, 2}));

    // A tab opens its area's top level and shows its list.
    const size_t before = listings();
    // Unlike a refresh, changing the tab asks for one area, the one now shown.
    tabBar()->setTabChecked(1);
    ASSERT_TRUE(waitForCalls(kListFolder, before + 1));
    EXPECT_EQ(areasListed(before), std::vector<int>{2});
    EXPECT_EQ(paramsOf(modules().calls(kListFolder).back()).value("file_id").toString(), "");
    EXPECT_TRUE(diskPage()->tabView(1)->isVisible());
    EXPECT_FALSE(diskPage()->tabView(0)->isVisible());
    windows->resetToPersonalDisk();
    EXPECT_EQ(tabBar()->checkedTab(), 0);
    EXPECT_TRUE(diskPage()->tabView(0)->isVisible());

    // Its own close button and a lost room hide it; it stays.
    view->titleBar()->closeButton()->click();
    EXPECT_TRUE(view->isHidden());
    view->show();
    // False from close() means that the close event was refused. The window survives as a hidden
    // widget, so `view` stays valid for the rest of the test.
    EXPECT_FALSE(view->close()) << "a close only hides";
    EXPECT_TRUE(view->isHidden());
    view->show();
    // Showing the window reads its lists again. Those requests must be through before beforeBack
    // is taken, or they would be counted as part of the reconnection.
    ASSERT_TRUE(roundTrip());
    // A break the room comes back from leaves it shown; back, its lists are
    // read again.
    sorvel_test::InRoomFixture::postRoomEvent(windows.get(), TInRoomEvent::kDisconnected, 0,
                                              TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_TRUE(view->isVisible());
    const size_t beforeBack = listings();
    // Coming back refreshes a visible window as a click on refresh does: three areas in the order
    // 1, 4, 2.
    sorvel_test::InRoomFixture::postRoomEvent(windows.get(), TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(waitForCalls(kListFolder, beforeBack + 3));
    EXPECT_EQ(areasListed(beforeBack), (std::vector<int>{1, 4, 2}));
    EXPECT_TRUE(view->isVisible());
    // The same event without the temporary flag is a final loss of the room, and hides the window
    // at once.
    sorvel_test::InRoomFixture::postRoomEvent(windows.get(), TInRoomEvent::kDisconnected);
    EXPECT_TRUE(view->isHidden());
    // A deletion put off to the event loop would take place here, so finding the same view
    // afterwards shows that it was kept.
    kivo_testing::drainEvents();
    EXPECT_EQ(windows->getView(), view);
    // Hidden, a room back from a break reads nothing.
    const size_t hidden = listings();
    // The counterpart of the reconnection above: this time the window is hidden, and the number of
    // listings must not move.
    sorvel_test::InRoomFixture::postRoomEvent(windows.get(), TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(listings(), hidden);
}

// The first tab keeps its personal name but holds the guest list, so its listings carry area 3
// instead of 1.
TEST_F(CloudDiskWindowTest, AGuestGetsTheGuestDiskAndEveryPersonalTabReturnsToItsTopLevel) {
    // These settings come before tabTexts(), whose first call builds the window and fixes its
    // tabs.
    world.entrance->inRoom = false;
    world.setRoom(1, "r1");
    exportDisk.enableCompanyFiles(true);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk,
                                       KivoWordings::m_file_enterprise_cloud_disk}));
    EXPECT_EQ(diskPage()->tabView(0), lists.getView(kGuest));
    window()->show();
    ASSERT_TRUE(waitForCalls(kListFolder, 1));
    // waitForCalls() is content with one listing; the round trip gives an unexpected second one
    // time to appear before the areas are compared.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(areasListed(), std::vector<int>{3});

    // Back on the personal tab the guest's list opens its top level.
    tabBar()->setTabChecked(1);
    // Two tab changes add two listings to the first, so three in all: enterprise (2), then guest
    // (3).
    tabBar()->setTabChecked(0);
    ASSERT_TRUE(waitForCalls(kListFolder, 3));
    EXPECT_EQ(areasListed(1), (std::vector<int>{2, 3}));

    // Company files off: no enterprise tab in the next window.
    exportDisk.enableCompanyFiles(false);
    // The manager notices that its view is gone and returns null. The next tabTexts() therefore
    // builds a new window, which picks up the changed setting.
    delete windows->getView();
    EXPECT_EQ(windows->getView(), nullptr);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk}));
}

// Three rounds over the same row: cancelled, confirmed and refused by the service. They show that
// the request depends on the answer, and that the page is usable again after both outcomes.
TEST_F(CloudDiskWindowTest, DeletingAsksOverTheMaskAndOnlyAConfirmationDeletes) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    check("b");
    ASSERT_TRUE(button("list_delete_button")->isEnabled());
    button("list_delete_button")->click();
    // The dialog appears some time after the click, so it is waited for rather than expected at
    // once.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    EXPECT_EQ(shown.message(), KivoWordings::m_file_delete_my_file_alert_msg);
    EXPECT_EQ(shown.buttonTexts(), QStringList({KivoWordings::m_cancel, KivoWordings::m_confirm}));
    EXPECT_EQ(shown.dangerTexts(), QStringList({KivoWordings::m_confirm})) << "the deleting answer";
    EXPECT_TRUE(mask()->isVisible());
    EXPECT_EQ(mask()->size(), window()->size());
    // childAt() returns the topmost child at a point. The point (5, 5) lies in the title bar, so
    // getting the mask there shows that it blocks the title bar's buttons as well.
    EXPECT_EQ(window()->childAt(5, 5), mask()) << "over the title bar too";
    sorvel_test::keepShot(window()->grab().toImage(), "cloud_disk_delete_dialog_en.png");
    ASSERT_TRUE(shown.press(KivoWordings::m_cancel));
    EXPECT_FALSE(mask()->isVisible());
    // A request sent in spite of the cancellation would be recorded by the end of this round trip.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kDelete).empty());

    const size_t before = listings();
    button("list_delete_button")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    // Drops what was shown so far, so that the first tip read below belongs to this deletion.
    tips();
    ASSERT_TRUE(shown.press(KivoWordings::m_confirm));
    EXPECT_FALSE(mask()->isVisible());
    EXPECT_EQ(paramsOf(onlyCall(kDelete)),
              QJsonObject({{"file_ids", QJsonArray{"b"}}, {"zoom_type", 1}}));
    ASSERT_TRUE(waitForCalls(kListFolder, before + 1)) << "the list is read again";
    // The page is disabled from the deletion until the list has been read again; the next round
    // needs its button.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list()->page()->isEnabled(); }));
    EXPECT_EQ(tips().first(), KivoWordings::m_delete_file_succeeded);

    // A refused deletion tells so and leaves the page usable.
    modules().script(kDelete, reply(60022));
    // The scripted listing still holds b after the deletion, so the row is back. check() toggles,
    // so this relies on the earlier selection having gone with the old rows.
    check("b");
    button("list_delete_button")->click();
    // press() gives false as long as there is no dialog to press, so waiting on it both finds the
    // dialog and answers it.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.press(KivoWordings::m_confirm); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_delete_file_failed});
    EXPECT_TRUE(list()->page()->isEnabled());
}

TEST_F(CloudDiskWindowTest, TheEnterpriseDiskAsksWithTheCompanyText) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    tabBar()->setTabChecked(1);
    // open() covers the personal list alone, so the enterprise list needs its own wait for rows
    // and an enabled page.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return list(kEnterprise)->model()->rowCount() == 2 &&
               list(kEnterprise)->page()->isEnabled();
    }));
    // A folder this time: it is deleted by its ID in file_ids, just as a document is, with the
    // area's zoom_type 2.
    check("a", kEnterprise);
    button("list_delete_button", kEnterprise)->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    EXPECT_EQ(shown.message(), KivoWordings::m_file_delete_company_file_alert_msg);
    ASSERT_TRUE(shown.press(KivoWordings::m_confirm));
    EXPECT_EQ(paramsOf(onlyCall(kDelete)),
              QJsonObject({{"file_ids", QJsonArray{"a"}}, {"zoom_type", 2}}));
}

// An upload still under way is cancelled, not only taken off the list:
// otherwise it would come back when it ends.
TEST_F(CloudDiskWindowTest, DeletingOnlyUnfinishedUploadsSendsNothingAndCancelsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath("draft.pdf");
    // The upload is given a real file, written and closed beforehand so that its content is on
    // disk when the upload is asked for.
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    ASSERT_NO_FATAL_FAILURE(open(2));
    list()->onUploadRequest(local, QString(), false);
    // Two listed rows and the one still uploading make three.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list()->model()->rowCount() == 3; }));
    ASSERT_EQ(files.uploads.size(), 1);
    // Everything is unchecked first because the next step toggles: if the new row were already
    // checked, the toggle would uncheck it. The assertion below makes sure that exactly the
    // pending upload is selected.
    list()->onAllCheckStateChanged(false);
    TCoursewareListModel* model = list()->model();
    // Pending uploads are kept under their local path, since there is no listing entry for them to
    // be found by yet.
    const DocumentModel pending = list()->pendingUploads().value(local);
    ASSERT_FALSE(pending.isNull());
    model->toggleSelection(model->getIndexByTitle("draft.pdf", TCoursewareListModel::kTitleColumn));
    ASSERT_EQ(model->checkedModels(), QVector<DocumentModel>{pending});

    tips();
    button("list_delete_button")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.press(KivoWordings::m_confirm); }));
    // The cancellation must reach the upload itself, exactly once; taking the row away would not
    // stop the transfer.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.first()->cancels == 1; }));
    ASSERT_TRUE(roundTrip());
    // The selection held nothing the service knows of, so there is no request, yet the user still
    // gets the success tip.
    EXPECT_TRUE(modules().calls(kDelete).empty());
    EXPECT_TRUE(list()->pendingUploads().isEmpty());
    EXPECT_EQ(tips().first(), KivoWordings::m_delete_file_succeeded);
    // Back to the two listed rows: the cancelled upload does not return.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return model->rowCount() == 2; }));
}

// Without the cloud-disk manager after the confirmation the deleting tip
// would keep the page disabled.
TEST_F(CloudDiskWindowTest, AConfirmationWithoutTheCloudDiskManagerFailsAndFreesThePage) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    check("b");
    button("list_delete_button")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    // Taken away while the dialog is open, so the manager was there for the click and is missing
    // when the answer is handled. Code that uses it after the confirmation has to look it up and
    // check it again.
    global()->removeInterface("Sorvel.ITCloudDiskCppMgr");
    tips();
    ASSERT_TRUE(shown.press(KivoWordings::m_confirm));
    // No wait here: without a manager there is no reply to come, so the failure must be told, and
    // the page freed, while the answer is handled.
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_delete_file_failed});
    EXPECT_TRUE(list()->page()->isEnabled());
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kDelete).empty());
    // Puts back the registration the fixture started with.
    global()->addInterface("Sorvel.ITCloudDiskCppMgr", &disk);
}

// Follows the documents handed over until their shares begin. pendingShareDocsIds() holds the IDs
// still awaited, and the window hides when the last of them is shared. Media files and the
// refusals use the same request but take other paths.
TEST_F(CloudDiskWindowTest, OpeningRowsSharesDocumentsAndMediaAndTheLastOwnShareHidesTheWindow) {
    folders[""] =
        QJsonArray{entry("deck", "Deck.pptx", 1, "is_ppt_animation"), entry("doc", "doc.pdf", 8),
                   entry("movie", "movie.mp4", 2048), entry("pic", "pic.png", 16)};
    ASSERT_NO_FATAL_FAILURE(open(4));
    // The presentation's type changes twice: listed as 1 with the animation flag, it becomes 64 in
    // the model and goes out as 512 when shared. A plain document (8) and a picture (16) keep
    // theirs.
    ASSERT_EQ(document("deck")->originalFileType(), 64);
    check("deck");
    check("doc");
    check("pic");
    list()->onItemOpenRequest(false);
    ASSERT_EQ(shares.sharedFiles.size(), 3);
    EXPECT_EQ(shares.sharedFiles[0].fileType, 512) << "a dynamic presentation shares as 512";
    EXPECT_EQ(shares.sharedFiles[0].docsFileId, "k-deck");
    EXPECT_EQ(shares.sharedFiles[0].fileId, "deck");
    EXPECT_EQ(shares.sharedFiles[0].title, "Deck.pptx");
    EXPECT_EQ(shares.sharedFiles[1].fileType, 8);
    EXPECT_EQ(shares.sharedFiles[2].fileType, 16);
    EXPECT_EQ(list()->pendingShareDocsIds(), QStringList({"k-deck", "k-doc", "k-pic"}));

    // Another document's share leaves it open; its own last one hides it.
    auto shareOf = [](const QString& docsId) {
        auto share = TShareModelSharedPointer::create();
        TFileMetaData meta;
        meta.docsFileId = docsId;
        share->setFileMetaData(meta);
        return share;
    };
    EXPECT_TRUE(window()->isVisible());
    // Three IDs are awaited. "k-other" is none of them and changes nothing; deck and doc leave one
    // to go, so the window stays; pic is the last and hides it.
    shares.setCurrent(shareOf("k-other"));
    shares.setCurrent(shareOf("k-deck"));
    EXPECT_TRUE(window()->isVisible());
    shares.setCurrent(shareOf("k-doc"));
    EXPECT_TRUE(window()->isVisible());
    shares.setCurrent(shareOf("k-pic"));
    EXPECT_TRUE(window()->isHidden());
    // Nothing is awaited any more, so sharing the same document again must not hide a window the
    // user has reopened.
    window()->show();
    shares.setCurrent(shareOf("k-pic"));
    EXPECT_TRUE(window()->isVisible()) << "a later share of it changes nothing";

    // Media: in a large room only once the class has begun.
    list()->onAllCheckStateChanged(false);
    check("movie");
    world.setRoom(5, "r1");
    // The same request is made twice with nothing but the status changed, so the different outcome
    // comes from the status alone.
    world.largeRoomStatus->status = ITRoomStatusService::kRoomStatusNotStarted;
    tips();
    list()->onItemOpenRequest(false);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_large_room_tips_share_failed});
    EXPECT_TRUE(media.calls.isEmpty());
    world.largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    list()->onItemOpenRequest(false);
    EXPECT_EQ(media.calls, QStringList{"openCloudMedia:k-movie|movie.mp4"});
    EXPECT_TRUE(list()->pendingShareDocsIds().isEmpty()) << "media waits for no share";

    // No share right: nothing is handed over.
    me->setShareEnabled(false);
    list()->onItemOpenRequest(false);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_zizizuvAzer_no_permission_tips});
    // Still the one call from before: the missing right stopped the request before it reached the
    // media manager.
    EXPECT_EQ(media.calls.size(), 1);

    // No courseware manager: the user is told, the ID still waits.
    me->setShareEnabled(true);
    // Back to the first room, so that the large-room rule plays no part in the failure below.
    world.setRoom(3, "r1");
    meeting()->removeInterface("Sorvel.ITShareCoursewareMgr");
    list()->onAllCheckStateChanged(false);
    check("doc");
    list()->onItemOpenRequest(false);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_start_share_failed});
    // The ID is noted although the hand-over fails, so a share of this document that begins some
    // other way would still count as the window's own.
    EXPECT_EQ(list()->pendingShareDocsIds(), QStringList{"k-doc"});
    meeting()->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
}

TEST_F(CloudDiskWindowTest, MovingAFolderGreysItAndItsContentAndNeverMovesIntoItsOwnFolder) {
    // Folder A with B inside it, and C beside A. Moving A must rule out A and B as targets and
    // leave C open.
    tree = QJsonArray{
        QJsonObject{{"file_id", "a"},
                    {"file_name", "A"},
                    {"file_type", kFolder},
                    {"list", QJsonArray{QJsonObject{{"file_id", "bb"},
                                                    {"file_name", "B"},
                                                    {"file_type", kFolder},
                                                    {"list", QJsonArray{}}}}}},
        QJsonObject{
            {"file_id", "c"}, {"file_name", "C"}, {"file_type", kFolder}, {"list", QJsonArray{}}}};
    ASSERT_NO_FATAL_FAILURE(open(2));
    check("a");
    ASSERT_TRUE(button("list_move_to_dir_button")->isEnabled());
    button("list_move_to_dir_button")->click();
    // Opening the move page asks for the folder tree once; the page appears when the reply is in.
    EXPECT_EQ(paramsOf(onlyCall(kTree)).value("file_id").toString(), "");
    QWidget* page = list()->moveToPage();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return page->isVisible(); }));
    EXPECT_EQ(page->parentWidget(), mask());
    EXPECT_TRUE(mask()->isVisible());
    EXPECT_EQ(window()->childAt(5, 5), mask()) << "over the title bar too";
    // Greyed: the moved folder and everything below it; not its sibling.
    auto* folderTree = page->findChild<QTreeView*>("target_folder_tree");
    ASSERT_NE(folderTree, nullptr);
    QStringList enabled, disabled;
    // A std::function because a plain lambda cannot call itself by name. It goes through the tree
    // parent first, which is why the disabled names come out as A, then B.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        QAbstractItemModel* m = folderTree->model();
        for (int row = 0; row < m->rowCount(parent); ++row) {
            const QModelIndex index = m->index(row, 0, parent);
            (m->flags(index) & Qt::ItemIsEnabled ? enabled : disabled) << index.data().toString();
            walk(index);
        }
    };
    walk(QModelIndex());
    EXPECT_EQ(disabled, QStringList({"A", "B"}));
    // Looks for C alone, so the check does not depend on which other enabled rows the tree shows.
    EXPECT_TRUE(enabled.contains("C"));
    sorvel_test::keepShot(window()->grab().toImage(), "cloud_disk_move_to_en.png");

    // Confirmed into the sibling.
    const QModelIndexList sibling = folderTree->model()->match(
        folderTree->model()->index(0, 0), Qt::DisplayRole, "C", 1,
        Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(sibling.size(), 1);
    // Selects as a click would, replacing any selection the page made itself, so that C is the one
    // target when the button is pressed.
    folderTree->selectionModel()->select(sibling.first(), QItemSelectionModel::ClearAndSelect);
    const size_t before = listings();
    tips();
    page->findChild<QAbstractButton*>("move_to_folder_confirm_btn")->click();
    EXPECT_EQ(
        paramsOf(onlyCall(kMove)),
        QJsonObject({{"file_ids", QJsonArray{"a"}}, {"target_file_id", "c"}, {"zoom_type", 1}}));
    EXPECT_FALSE(mask()->isVisible());
    ASSERT_TRUE(waitForCalls(kListFolder, before + 1));
    EXPECT_EQ(tips().first(), KivoWordings::m_file_move_to_success);

    modules().script(kMove, reply(60022));
    // The successful move has the list read again, and a row can be checked once the page is
    // enabled.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list()->page()->isEnabled(); }));
    check("a");
    // Calls the handler directly with the target's ID, leaving out the page, since here the
    // service's refusal is what counts.
    list()->onMoveToFolderConfirm("c");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_move_to_failed});
    EXPECT_EQ(paramsOf(modules().calls(kMove).back()).value("target_file_id").toString(), "c");

    // Into the folder it lies in (the top level shown): nothing is asked,
    // and the user is told nothing moved.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list()->page()->isEnabled(); }));
    const size_t moves = modules().calls(kMove).size();
    // The refused move left A as the target. Without this check an empty selection would also send
    // no request, and the test would pass for the wrong reason.
    ASSERT_EQ(list()->targetIds(), QStringList{"a"});
    list()->onMoveToFolderConfirm("");
    // Time for a wrongly sent move to be recorded before the number of calls is compared.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(modules().calls(kMove).size(), moves);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_move_to_same_folder});
}

// A document still uploading, or failed, may not be moved or saved: the
// first such one in row order says why, over the cloud-disk window.
TEST_F(CloudDiskWindowTest, UnfinishedDocumentsAreNeitherMovedNorSaved) {
    folders[""] = QJsonArray{entry("x", "x.pdf", 8), entry("y", "y.pdf", 8)};
    ASSERT_NO_FATAL_FAILURE(open(2));
    check("x");
    check("y");
    // Both rows are unfinished for different reasons, so the message tells which one was used: x
    // comes first and has failed, so the failure text is expected.
    document("x")->setDocsStatus(kDocsStatusUploadFailed);
    document("y")->setDocsStatus(kDocsStatusUploading);
    list()->onMoveToFolderTriggered();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    EXPECT_EQ(shown.message(), KivoWordings::m_file_tips_folder_cannot_modify_uploadFailed);
    ASSERT_TRUE(shown.press(KivoWordings::m_confirm));
    // A queued upload counts as one under way: x is still first in row order, and the text is now
    // that of an uploading document.
    document("x")->setDocsStatus(kDocsStatusUploadQueued);
    // No folder dialog is answered here on purpose. The refusal has to come before the user is
    // asked for a folder; a dialog would hold the test in its modal loop.
    list()->onFileSaveAsRequest();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown.get() != nullptr; }));
    EXPECT_EQ(shown.message(), KivoWordings::m_file_tips_folder_cannot_modify_uploading);
    ASSERT_TRUE(shown.press(KivoWordings::m_confirm));
    ASSERT_TRUE(roundTrip());
    // Neither request got as far as reading a folder tree or starting a transfer.
    EXPECT_TRUE(modules().calls(kTree).empty());
    EXPECT_TRUE(transfers().isEmpty());
}

// Save as: free names beside what the folder holds, a title without
// extension gets its type's, and a server's names stay inside the folder.
TEST_F(CloudDiskWindowTest, SavingAsWritesFreeNamesInsideTheChosenFolder) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    const QString dir = target.path();
    // Takes the name of the folder to be saved, so that its copy must become "Docs(1)".
    ASSERT_TRUE(QDir(dir).mkdir("Docs"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. With "a.txt" taken, the copy must be called "a(1).txt".
    QFile(dir + "/a.txt").open(QIODevice::WriteOnly);
    folders[""] =
        QJsonArray{entry("t", "a.txt", 32), entry("x", "x", 8), entry("evil", "../evil.txt", 32),
                   entry("ab", "a/b.txt", 32), entry("docs", "Docs", kFolder)};
    // Content of the folder Docs. It nests a file one level down and has names with path parts in
    // them: a folder ".." that must be created as "_", and a file "../up.txt" that must become
    // ".._up.txt".
    tree = QJsonArray{
        QJsonObject{{"file_name", "Sub"},
                    {"file_type", kFolder},
                    {"list", QJsonArray{QJsonObject{{"file_name", "in.pdf"},
                                                    {"file_type", 8},
                                                    {"kivodocs_file_id", "k-in"}}}}},
        QJsonObject{{"file_name", ".."}, {"file_type", kFolder}, {"list", QJsonArray{}}},
        QJsonObject{{"file_name", "../up.txt"}, {"file_type", 32}, {"kivodocs_file_id", "k-up"}}};
    ASSERT_NO_FATAL_FAILURE(open(5));
    list()->onAllCheckStateChanged(true);
    // Must come before the request, which stays in the folder dialog until it is answered.
    answerFolderDialog(dir);
    list()->onFileSaveAsRequest();
    EXPECT_EQ(paramsOf(onlyCall(kTree)).value("file_id").toString(), "docs");
    // Four documents from the list and two found in the folder's tree make six transfers; the
    // folder itself is created, not transferred.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return transfers().size() == 6; }));
    QStringList saved = transfers();
    // Sorted because the order of the transfers is not part of what is checked.
    saved.sort();
    const QString d = QDir::cleanPath(dir);
    EXPECT_EQ(
        saved,
        QStringList({"saveAs k-ab " + d + "/a_b.txt", "saveAs k-evil " + d + "/.._evil.txt",
                     "saveAs k-in " + d + "/Docs(1)/Sub/in.pdf", "saveAs k-t " + d + "/a(1).txt",
                     "saveAs k-up " + d + "/Docs(1)/.._up.txt", "saveAs k-x " + d + "/x.pdf"}));
    // Folders are created on disk by the request itself, including those that receive no file.
    EXPECT_TRUE(QDir(d + "/Docs(1)/Sub").exists());
    EXPECT_TRUE(QDir(d + "/Docs(1)/_").exists());
    // The place a "../evil.txt" taken literally would have led to, beside the chosen folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(d).path() + "/evil.txt"));
}

// A copy shows its name and percentage in the top bar while it downloads,
// and its end in a sentence: saved, or why not.
TEST_F(CloudDiskWindowTest, ASavedCopyShowsItsProgressAndTellsHowItEnded) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    QJsonObject unconverted = entry("u", "u.pdf", 8);
    unconverted.insert("kivodocs_file_id", "");
    folders[""] = QJsonArray{entry("b", "b.pdf", 8), unconverted};
    ASSERT_NO_FATAL_FAILURE(open(2));
    auto* line = list()->page()->findChild<QLabel*>("save_progress_label");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());
    // Builds the expected line from the same wording the page uses, the name first and then the
    // percentage.
    const auto progressText = [](const QString& name, int percent) {
        return KivoWordings::m_file_save_as_progress_p.arg(name).arg(percent);
    };

    check("b");
    answerFolderDialog(target.path());
    list()->onFileSaveAsRequest();
    // No wait is needed: the request returns after the folder dialog has closed, and the transfer
    // has been started by then.
    ASSERT_EQ(transfers(), QStringList{"saveAs k-b " + target.path() + "/b.pdf"});
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), progressText("b.pdf", 0));
    // Progress comes as a share between 0 and 1 and is shown in percent: 0.4 reads as 40.
    emit files.saves[0]->progressChanged({0.4f, 0});
    EXPECT_EQ(line->text(), progressText("b.pdf", 40));
    emit files.saves[0]->finished(sorvel_test::wbError(0));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_save_as_succeeded});
    EXPECT_TRUE(line->isHidden());
    emit files.saves[0]->progressChanged({0.9f, 0});
    EXPECT_TRUE(line->isHidden()) << "a copy that ended shows no more progress";

    // The name taken, the next copy is "b(1).pdf"; its download fails.
    QFile(target.filePath("b.pdf")).open(QIODevice::WriteOnly);
    answerFolderDialog(target.path());
    list()->onFileSaveAsRequest();
    ASSERT_EQ(transfers().size(), 2);
    EXPECT_EQ(transfers().last(), "saveAs k-b " + target.path() + "/b(1).pdf");
    emit files.saves[1]->finished(sorvel_test::wbError(3000005));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    // Looked at before tips(), which empties the list.
    ASSERT_EQ(tooltips.shown.size(), 1);
    EXPECT_EQ(tooltips.shown.first().durationMs, TCoursewareListPage::kRefusalTipMs);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_save_as_failed_download});
    EXPECT_TRUE(line->isHidden());

    // A copy that lands under a free name says the name it got.
    answerFolderDialog(target.path());
    list()->onFileSaveAsRequest();
    ASSERT_EQ(transfers().size(), 3);
    // "b(1).pdf" again: the failed download left no file under that name, so it is still free.
    EXPECT_EQ(transfers().last(), "saveAs k-b " + target.path() + "/b(1).pdf");
    emit files.saves[2]->finished(sorvel_test::wbError(0));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    ASSERT_EQ(tooltips.shown.size(), 1);
    EXPECT_EQ(tooltips.shown.first().durationMs, 0) << "a notice stays its usual time";
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_save_as_renamed_p.arg("b(1).pdf")});

    // A folder nobody may write to (even the system's administrator) is
    // refused before any download.
    answerFolderDialog(QStringLiteral("/proc/1"));
    list()->onFileSaveAsRequest();
    // Still the three earlier transfers: the folder was refused before one was started.
    EXPECT_EQ(transfers().size(), 3);
    ASSERT_EQ(tooltips.shown.size(), 1);
    EXPECT_EQ(tooltips.shown.first().windowName, ITTooltipUIMgr::kWindowCloudDisk);
    EXPECT_EQ(tooltips.shown.first().position, 1);
    EXPECT_EQ(tooltips.shown.first().durationMs, TCoursewareListPage::kRefusalTipMs)
        << "a refusal stays long enough to read";
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_save_as_failed_folder});

    // A row the document service holds nothing of asks for no download.
    check("b");
    check("u");
    answerFolderDialog(target.path());
    list()->onFileSaveAsRequest();
    EXPECT_EQ(transfers().size(), 3);
    EXPECT_EQ(tips(), QStringList{KivoWordings::m_file_save_as_failed_unavailable});
}

// A burst of progress repaints the list once, when 20 ms have passed, with
// the latest share, also when nothing more comes (a stalled download).
TEST_F(CloudDiskWindowTest, CachingShowsProgressAtMostEveryTwentyMillisecondsAndAFailureEndsIt) {
    ASSERT_NO_FATAL_FAILURE(open(2));
    check("a");
    list()->onCacheSaveRequest();
    EXPECT_TRUE(transfers().isEmpty()) << "folders hold nothing to cache";

    // Toggles the folder off again, so the second request concerns the document alone.
    check("a");
    check("b");
    list()->onCacheSaveRequest();
    ASSERT_EQ(files.caches.size(), 1);
    // Kept for the whole test: the same document object shows each change of status and progress.
    const DocumentModel b = document("b");
    QVector<float> painted;  // the share of each repaint of the list
    // The connection lasts as long as this object. Being declared after `painted` it is destroyed
    // first, so the list's model, which outlives the test body, cannot write into a vector that is
    // gone.
    QObject listening;
    QObject::connect(list()->model(), &QAbstractItemModel::dataChanged, &listening,
                     [&] { painted.append(b->cacheProgress()); });
    emit files.caches[0]->progressChanged({0.1f, 0});
    EXPECT_EQ(b->docsStatus(), kDocsStatusCaching);
    ASSERT_EQ(painted.size(), 1) << "the first share painted at once";
    EXPECT_FLOAT_EQ(painted[0], 0.1f) << "the share the row's bar draws";
    // Sent without returning to the event loop, so no timed repaint can come in between. The
    // document takes each share at once; just the repaint is held back.
    for (float share : {0.2f, 0.3f, 0.5f})
        emit files.caches[0]->progressChanged({share, 0});
    EXPECT_FLOAT_EQ(b->cacheProgress(), 0.5f) << "each share kept as it comes";
    // Nothing more is sent after 0.5, so the repaint that shows it must come from a timer and not
    // from a further progress signal.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return std::abs(painted.last() - 0.5f) < 1e-6f; }));
    // One repaint for the first share and one for the burst make two; the limit leaves one to
    // spare.
    EXPECT_LE(painted.size(), 3) << "a burst within 20 ms is painted once";
    // A failed download returns to "not cached": left at 5 it would spin.
    emit files.caches[0]->finished(sorvel_test::wbError(1));
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return b->docsStatus() == kDocsStatusCacheEndedUncached; }));
    EXPECT_FALSE(b->cached());

    // The failed document is still checked and can be cached again; this time the end without an
    // error marks it as cached.
    list()->onCacheSaveRequest();
    ASSERT_EQ(files.caches.size(), 2);
    emit files.caches[1]->finished(sorvel_test::wbError(0));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return b->docsStatus() == kDocsStatusCached; }));
    EXPECT_TRUE(b->cached());

    // The row's cancel button stops a download.
    list()->onCacheSaveRequest();
    ASSERT_EQ(files.caches.size(), 3);
    emit files.caches[2]->progressChanged({0.3f, 0});
    // The cancel request takes an index of the sorted list the user sees, so the source model's
    // index is mapped first. An index of the source model would belong to the wrong model.
    const QModelIndex row = list()->proxy()->mapFromSource(
        list()->model()->getIndexByID("b", TCoursewareListModel::kTitleColumn));
    list()->onCancelCacheRequest(row);
    // Cancelling may destroy the transfer at once or just count the call, so either is accepted.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return files.caches[2].isNull() || files.caches[2]->cancels == 1; }));
    // The double does not report the cancellation by itself. If the transfer still exists, the
    // test sends the signal that ends it.
    if (!files.caches[2].isNull())
        emit files.caches[2]->canceled(sorvel_test::wbError(0));
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return b->docsStatus() == kDocsStatusCacheEndedUncached; }));
    // The earlier successful download no longer counts: after the cancelled one the document is
    // not cached.
    EXPECT_FALSE(b->cached());
}

// The window as a user sees it, in English and in Chinese: a new window
// for each, its lists read under that language.
TEST_F(CloudDiskWindowTest, PicturesInEnglishAndChinese) {
    for (const char* language : {"en", "zh_CN"}) {
        SCOPED_TRACE(language);
        // Lives for one pass of the loop, so the next language starts from the fixture's own
        // wordings again.
        sorvel_test::ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        // The tabs take their texts when the window is built, so a new one is needed for each
        // language. In the first pass there is no view yet, and deleting null does nothing.
        delete windows->getView();
        kivo_testing::drainEvents();
        ASSERT_NO_FATAL_FAILURE(open(2));
        EXPECT_EQ(tabTexts().first(), KivoWordings::m_file_my_cloud_disk);
        sorvel_test::keepShot(window()->grab().toImage(),
                              QStringLiteral("cloud_disk_window_%1.png").arg(language));

        // A copy downloading, and the file's name being edited beside its
        // extension.
        QTemporaryDir target;
        ASSERT_TRUE(target.isValid());
        check("b");
        answerFolderDialog(target.path());
        list()->onFileSaveAsRequest();
        ASSERT_FALSE(files.saves.isEmpty());
        // last(), because the transfers of the earlier pass are still in the list.
        emit files.saves.last()->progressChanged({0.42f, 0});
        list()->onPreRenameRequest();
        // The editor opens inside the table's viewport, as Qt's item views place theirs, and is
        // waited for so that the picture does not miss it.
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            auto* editor = list()->page()->tableView()->viewport()->findChild<QLineEdit*>();
            return editor != nullptr && editor->isVisible();
        }));
        sorvel_test::keepShot(window()->grab().toImage(),
                              QStringLiteral("cloud_disk_window_editing_%1.png").arg(language));
        // Ends the copy before the pass does: the target folder is removed at the end of the pass
        // and the window is deleted at the start of the next.
        emit files.saves.last()->finished(sorvel_test::wbError(0));
        kivo_testing::drainEvents();
    }
}

}  // namespace
