// The courseware list manager over the real cloud-disk manager and service,
// the gateway manager and the real gateway and data-centre libraries, the
// "/cloud_disk" answers scripted (error codes included); uploads through
// the file-manager double. Lists on real widgets, offscreen.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "common/wordings/kivo_wordings.h"
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/file_manager_double.h"
#include "support/gateway_fixture.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

using sorvel::global::mgr::TCloudDiskCppMgr;
using sorvel::inroom::mgr::TCoursewareListUIMgr;
using sorvel::inroom::mgr::TCoursewareListUIMgrPrivate;
using sorvel::inroom::ui::TCoursewareListPage;
using sorvel::services::TCloudDiskService;

namespace {

// These paths are used both to script answers and to look up the recorded calls, so the scripted
// disk and the tests' call counts always speak of the same request.
const char kListFolder[] = "/cloud_disk/list_folder";
const char kCreateFolder[] = "/cloud_disk/create_folder";
const char kRename[] = "/cloud_disk/rename";
const char kBindFile[] = "/cloud_disk/bind_file";

// Cast from the page's own constants, so the facade gets the same values as the page and no second
// set of numbers has to be kept in step.
constexpr CloudDiskZoomType kPersonal = CloudDiskZoomType(TCoursewareListPage::kAreaPersonal);
constexpr CloudDiskZoomType kEnterprise = CloudDiskZoomType(TCoursewareListPage::kAreaEnterprise);
constexpr CloudDiskZoomType kGuest = CloudDiskZoomType(TCoursewareListPage::kAreaGuest);

// Text that does not parse gives an empty object, and a missing key then reads as an empty string.
// An expectation of "" therefore also holds when the key was not sent at all.
QJsonObject paramsOf(const std::string& params) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(params)).object();
}

std::string answer(int code, const QJsonObject& data = QJsonObject()) {
    return sdk_engine_test::ScriptedModules::reply(
        code, QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString());
}

// The document ID is derived from the file ID: "f1" gets "kf1". The cache test relies on this when
// it looks for "query kf1". Leaving out the parent puts the entry at the top level, whose ID is
// "".
QJsonObject fileEntry(const QString& id, const QString& name, int type, const QString& parent = {}) {
    return QJsonObject{{"file_id", id},        {"file_name", name},     {"file_type", type},
                       {"parent_file_id", parent}, {"kivodocs_file_id", "k" + id}, {"status", 16},
                       {"file_size", 1000}};
}

// The file_type that makes an entry a folder. Listings written by the tests and the answers to
// folder creations both use it.
constexpr int kFolder = 0x10000000;

// An item view makes its editors children of the viewport, so an open title editor is found there
// as a line edit.
bool editorOpen(QTableView* table) {
    return !table->viewport()->findChildren<QLineEdit*>().isEmpty();
}

// A cloud disk of folders held by the test: listings by folder ID, new
// folders numbered in the order asked, names refused on request. Answers
// run on the data centre's task.
class ScriptedDisk {
  public:
    // Replaces the whole listing of one folder, with "" for the top level. A list already on
    // screen does not see the change until its next listing request, so tests set the folder first
    // and then refresh or open.
    void setFolder(const QString& id, const QJsonArray& entries) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folders[id] = entries;
    }
    // The name stays refused for the rest of the test. The request is still recorded among the
    // module's calls, so a refused folder counts when the tests count creations.
    void refuseFolderName(const QString& name, int code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refused[name] = code;
    }
    // The handlers keep a pointer to this disk, so it must exist as long as requests can arrive.
    // Calling this again puts the handlers back after a test has scripted a fixed answer for one
    // of the paths.
    void install(sdk_engine_test::ScriptedModules& modules) {
        modules.scriptWith(kListFolder, [this](const std::string& params) {
            std::lock_guard<std::mutex> lock(m_mutex);
            const QString id = paramsOf(params).value("file_id").toString();
            // An unknown folder is an error and not an empty listing. Asking count() first also
            // matters because operator[] would create the entry, and the next request for the same
            // ID would then succeed with nothing in it.
            if (m_folders.count(id) == 0)
                return answer(60001);
            return answer(0, QJsonObject{{"list", m_folders[id]}, {"has_more", false}});
        });
        modules.scriptWith(kCreateFolder, [this](const std::string& params) {
            std::lock_guard<std::mutex> lock(m_mutex);
            const QJsonObject asked = paramsOf(params);
            const QString name = asked.value("file_name").toString();
            // A refused name uses up no number: with "A" refused between "Tree" and "D", these two
            // get "new1" and "new2".
            if (m_refused.count(name))
                return answer(m_refused[name]);
            // The new folder is not entered in m_folders. A later listing of its parent does not
            // show it, and a listing of the folder itself answers 60001, unless the test calls
            // setFolder for it.
            const QString id = QStringLiteral("new%1").arg(++m_created);
            return answer(0, fileEntry(id, name, kFolder, asked.value("parent_file_id").toString()));
        });
    }

  private:
    // Held by each method while it touches the maps or the counter, because the tests change them
    // on their own thread while answers read them on the data centre's task.
    std::mutex m_mutex;
    std::map<QString, QJsonArray> m_folders;
    std::map<QString, int> m_refused;
    int m_created = 0;
};

class CoursewareListTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        world.entrance->config.cloudDiskParam = 6;
        // 100 MiB, given in bytes: 100 << 20 is 104857600.
        world.entrance->config.maxUploadFileSize = quint64(100) << 20;
        // Small on purpose of the share limit test: three checked folders exceed it and two just
        // fit.
        world.entrance->config.maxFileShareCount = 2;
        world.addService("Sorvel.ITCloudDiskService", &service);
        // The context is given plain pointers to members of this fixture, so TearDown has to take
        // them out again before the members are destroyed.
        global()->addInterface("Sorvel.ITCloudDiskCppMgr", &manager);
        global()->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        // The default top level, one folder and one file. A test that needs other rows calls
        // setFolder("") again before openList, since openList does the first listing.
        disk.setFolder("", QJsonArray{fileEntry("d1", "Docs", kFolder), fileEntry("f1", "a.pdf", 8)});
        disk.install(modules());
    }
    void TearDown() override {
        global()->removeInterface("Sorvel.ITTooltipUIMgr");
        global()->removeInterface("Sorvel.ITCloudDiskCppMgr");
        sorvel_test::GatewayTest::TearDown();
    }
    static TApplicationContext* global() {
        return TContextEngine::context(TContextEngine::kContextTypeGlobal);
    }

    // The area's list, its top level listed.
    TCoursewareListUIMgrPrivate* openList(CloudDiskZoomType area = kPersonal) {
        lists.createView(area);
        TCoursewareListUIMgrPrivate* list = lists.controller(area);
        // Counted before the refresh, because a test may open several lists one after the other
        // and the recorded calls add up.
        const size_t before = modules().calls(kListFolder).size();
        lists.refreshCurrentFolder(area);
        EXPECT_TRUE(waitForCalls(kListFolder, before + 1));
        // The recorded call only shows that the request went out. The page is enabled again when
        // the listing has been dealt with, and only then can a test rely on the rows.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));
        return list;
    }
    // The texts shown since the last call.
    QStringList shown() {
        QStringList texts;
        for (const ITTooltipUIMgr::TooltipParam& param : tooltips.shown)
            texts << param.text;
        // Reading empties the record, so a bare shown() before a step throws away earlier tips.
        // For the same reason, waits look at tooltips.shown directly: polling with shown() would
        // lose the text to be compared afterwards.
        tooltips.shown.clear();
        return texts;
    }
    // Reads the source model and not the proxy, so the order is that of the model's rows, whatever
    // order the table displays.
    QStringList titles(TCoursewareListUIMgrPrivate* list) {
        QStringList out;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            out << list->model()->query(list->model()->index(row, 0))->title();
        return out;
    }
    // Toggles, so a second call with the same title unchecks the row. The title is found in the
    // source model, while onToggleSelection takes an index of the proxy, hence the mapping.
    void check(TCoursewareListUIMgrPrivate* list, const QString& title) {
        list->onToggleSelection(list->proxy()->mapFromSource(
            list->model()->getIndexByTitle(title, TCoursewareListModel::kTitleColumn)));
    }

    sorvel_test::EnglishWordings english;
    sorvel_test::InRoomFixture world;
    TCloudDiskService service;
    TCloudDiskCppMgr manager;
    sorvel_test::TooltipsDouble tooltips;
    ScriptedDisk disk;
    // Declared last and so destroyed first, while the manager, the service, the tooltips and the
    // disk above still exist.
    TCoursewareListUIMgr lists;
};

TEST_F(CoursewareListTest, AViewTakesItsControllerWithIt) {
    KivoWindow* window = lists.createView(kPersonal);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(lists.createView(kPersonal), window);
    EXPECT_EQ(lists.getView(kPersonal), window);
    EXPECT_EQ(lists.getView(kEnterprise), nullptr);
    // Covered by the opening tip until the first listing.
    EXPECT_FALSE(lists.controller(kPersonal)->page()->isEnabled());
    QPointer<TCoursewareListUIMgrPrivate> first = lists.controller(kPersonal);

    // Deleting the window is what ends a list. The facade has to forget the view at once, whereas
    // the controller goes a little later through the event loop, which is why it is watched with a
    // QPointer.
    delete window;
    EXPECT_EQ(lists.getView(kPersonal), nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.isNull(); }));
    KivoWindow* again = lists.createView(kPersonal);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(lists.controller(kPersonal), nullptr);
    EXPECT_NE(lists.controller(kPersonal)->page(), nullptr);
}

// One call on the facade reaches both open lists. Another button type reads as not visible, and
// setting it must leave the upload button alone.
TEST_F(CoursewareListTest, OnlyTheUploadButtonIsSetThroughTheFacade) {
    EXPECT_FALSE(lists.buttonVisible(ITCoursewareListUIMgr::kUploadButton));  // no list
    lists.createView(kPersonal);
    lists.createView(kEnterprise);
    lists.setButtonVisible(ITCoursewareListUIMgr::kUploadButton, true);
    EXPECT_TRUE(lists.buttonVisible(ITCoursewareListUIMgr::kUploadButton));
    EXPECT_FALSE(lists.buttonVisible(ITCoursewareListUIMgr::BtnType(1)));
    lists.setButtonVisible(ITCoursewareListUIMgr::BtnType(1), false);
    EXPECT_TRUE(lists.controller(kEnterprise)->uploadButtonVisible());
    lists.setButtonVisible(ITCoursewareListUIMgr::kUploadButton, false);
    EXPECT_FALSE(lists.controller(kPersonal)->uploadButtonVisible());
    EXPECT_FALSE(lists.controller(kEnterprise)->uploadButtonVisible());
}

// The areas differ in four ways: the personal and guest pages are admin pages, the guest disk
// cannot create folders, it offers two upload entries instead of three, and checking a folder
// there does not enable Move-to.
TEST_F(CoursewareListTest, EachAreaOffersWhatItAllows) {
    struct Case {
        CloudDiskZoomType area;
        bool admin;
        bool createFolder;
        int uploadEntries;
        bool moveAfterCheckingAFolder;
    } cases[] = {
        {kPersonal, true, true, 3, true},
        {kEnterprise, false, true, 3, true},
        {kGuest, true, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        TCoursewareListUIMgrPrivate* list = openList(c.area);
        EXPECT_EQ(list->page()->isAdmin(), c.admin);
        EXPECT_EQ(list->createFolderAction()->isEnabled(), c.createFolder);
        EXPECT_EQ(list->page()->uploadMenu()->actions().size(), c.uploadEntries);
        // Guards one thing: a personal or guest list must not name its root with the enterprise
        // wording. If one did, the expected value would become an empty string. In the other cases
        // the name is compared with itself.
        EXPECT_EQ(list->rootFolderName(), KivoWordings::m_file_enterprise_cloud_disk ==
                                                  list->rootFolderName() && c.area != kEnterprise
                                              ? QString()
                                              : list->rootFolderName());
        // Nothing is checked in a newly opened list, so both actions start disabled and what
        // follows comes from checking "Docs" alone.
        EXPECT_FALSE(list->moveToAction()->isEnabled());
        EXPECT_FALSE(list->deleteAction()->isEnabled());
        check(list, "Docs");
        EXPECT_EQ(list->moveToAction()->isEnabled(), c.moveAfterCheckingAFolder);
        EXPECT_TRUE(list->deleteAction()->isEnabled());
    }
}

// Move-to waits for files being uploaded, failed or cached; folders never
// block it, and delete takes anything checked.
TEST_F(CoursewareListTest, MoveToStaysOffWhileACheckedFileIsBusy) {
    TCoursewareListUIMgrPrivate* list = openList();
    const DocumentModel file = list->model()->query(QStringLiteral("f1"));
    const DocumentModel folder = list->model()->query(QStringLiteral("d1"));
    // The folder gets status 1, the same value that blocks a file in the first case. Move-to must
    // still be enabled once the folder is checked.
    folder->setDocsStatus(static_cast<DocsStatus>(1));
    const struct {
        int status;
        bool movable;
    } cases[] = {{1, false}, {3, false}, {5, false}, {8, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Set before the rows are checked, so the state seen afterwards belongs to this round.
        // With status 1, checking "Docs" enables Move-to and checking "a.pdf" disables it again;
        // with status 8 it stays enabled.
        file->setDocsStatus(static_cast<DocsStatus>(c.status));
        check(list, "Docs");
        EXPECT_TRUE(list->moveToAction()->isEnabled());
        check(list, "a.pdf");
        EXPECT_EQ(list->moveToAction()->isEnabled(), c.movable);
        EXPECT_TRUE(list->deleteAction()->isEnabled());
        // Clears both checks. Without this the toggles of the next round would uncheck the rows
        // instead of checking them.
        list->onAllCheckStateChanged(false);
        EXPECT_FALSE(list->deleteAction()->isEnabled());
    }
}

// A room without an upload limit keeps the page's 20 MiB: passing 0 on
// would refuse every file.
TEST_F(CoursewareListTest, TheUploadLimitComesInWholeMebibytes) {
    // The remainder is dropped: 104857600 + 1000 bytes is still 100. A limit of 1000 bytes comes
    // to 0 whole mebibytes and is treated like no limit, so the page keeps its 20.
    const struct {
        quint64 bytes;
        int megabytes;
    } cases[] = {{quint64(100) << 20, 100}, {(quint64(100) << 20) + 1000, 100}, {0, 20}, {1000, 20}};
    for (const auto& c : cases) {
        world.entrance->config.maxUploadFileSize = c.bytes;
        // A facade of its own for each case: createView on the same facade would return the window
        // it already has, with the limit set earlier.
        TCoursewareListUIMgr facade;
        facade.createView(kPersonal);
        EXPECT_EQ(facade.controller(kPersonal)->page()->maxFileSize(), c.megabytes) << c.bytes;
    }
}

TEST_F(CoursewareListTest, ARefreshListsTheShownFolderUnderItsTip) {
    TCoursewareListUIMgrPrivate* list = openList();
    EXPECT_EQ(titles(list), (QStringList{"Docs", "a.pdf"}));
    EXPECT_EQ(paramsOf(modules().calls(kListFolder).back()).value("file_id").toString(), "");

    // The folder shown stays when its listing fails.
    list->openFolderByID("gone", "Gone");
    // The second call overall, after the one made by openList. The round trip and the queue must
    // then run out before the folder ID is read, or the check would pass merely because the
    // refusal had not arrived yet.
    ASSERT_TRUE(waitForCalls(kListFolder, 2));
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(list->currentFolderId(), "");
    disk.setFolder("d1", QJsonArray{fileEntry("f2", "b.pdf", 8, "d1")});
    list->openFolderByID("d1", "Docs");
    // Opening a folder takes effect when its listing arrives and not when it is asked for, so the
    // folder ID is waited for.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->currentFolderId() == "d1"; }));
    EXPECT_EQ(titles(list), (QStringList{"b.pdf"}));

    disk.setFolder("d1", QJsonArray{});
    lists.refreshCurrentFolder(kPersonal);
    // The page is disabled within the refresh call itself, with no waiting. This is what makes
    // waiting for an enabled page a valid sign that the listing is over.
    EXPECT_FALSE(list->page()->isEnabled());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));
    EXPECT_TRUE(titles(list).isEmpty());
    EXPECT_EQ(list->currentFolderName(), "Docs");

    // A refresh whose listing fails keeps the folder and says so.
    modules().script(kListFolder, answer(60001));
    // Drops the tips of the earlier steps, so the comparison below sees the failed refresh alone.
    shown();
    lists.refreshCurrentFolder(kPersonal);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_tips_refresh_failed});
    EXPECT_EQ(list->currentFolderId(), "d1");
    // Puts the disk's own handlers back in place of the fixed 60001 answer. The top level could
    // not be listed otherwise.
    disk.install(modules());

    lists.openRootFolder(kPersonal);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->currentFolderId().isEmpty(); }));
    EXPECT_EQ(list->currentFolderName(), list->rootFolderName());
}

TEST_F(CoursewareListTest, ANewFolderIsNamedInPlace) {
    TCoursewareListUIMgrPrivate* list = openList();
    // Read before the action is triggered, because the proposal depends on the model and the new
    // folder is about to become one of its rows.
    const QString proposed = list->model()->nameForCreateDir();
    list->createFolderAction()->trigger();
    ASSERT_TRUE(waitForCalls(kCreateFolder));
    const QJsonObject asked = paramsOf(modules().calls(kCreateFolder).back());
    const QString name = asked.value("file_name").toString();
    EXPECT_EQ(name, proposed);
    EXPECT_EQ(asked.value("parent_file_id").toString(), "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return titles(list).contains(name); }));
    // The row and its editor are waited for separately, since the editor need not be open yet when
    // the title first appears.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return editorOpen(list->page()->tableView()); }));
    EXPECT_EQ(list->page()->tableView()->viewport()->findChild<QLineEdit*>()->text(), name);
    EXPECT_TRUE(list->renamingNewFolder());

    // Keeping the proposed name asks nothing and tells of the creation.
    shown();
    const QModelIndex row = list->model()->getIndexByTitle(name, TCoursewareListModel::kTitleColumn);
    // onRenameRequest takes an index of the source model, unlike onToggleSelection,
    // onReUploadRequest and onCancelUploadRequest, which take one of the proxy.
    list->onRenameRequest(row, name);
    // Gives a rename request the time to be recorded, so that finding none below means that none
    // was sent.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kRename).empty());
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_tips_folder_create_success});

    // A refused creation is told too.
    disk.refuseFolderName(list->model()->nameForCreateDir(), 60005);
    list->createFolderAction()->trigger();
    ASSERT_TRUE(waitForCalls(kCreateFolder, 2));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_tips_folder_create_failed});
}

// The renamed row is "a.pdf" in all rounds. What selects the text is whether the list is naming a
// new folder, so the same reply code is told as a rename or as a folder creation.
TEST_F(CoursewareListTest, RenameRepliesAreToldAndTheListReRead) {
    const struct {
        bool newFolder;
        int code;
        QString text;
    } cases[] = {
        {false, 0, KivoWordings::m_file_tips_rename_success},
        {true, 0, KivoWordings::m_file_tips_folder_create_success},
        {false, 20075, KivoWordings::m_file_tips_rename_failed},
        {true, 20075, KivoWordings::m_file_tips_folder_create_failed},
    };
    TCoursewareListUIMgrPrivate* list = openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        if (c.newFolder) {
            list->createFolderAction()->trigger();
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->renamingNewFolder(); }));
        } else {
            // Starts a rename of an existing row. The third round follows one with a new folder,
            // so the new-folder state must be off after this call or the wrong text would be
            // shown.
            list->onPreRenameRequest();
            EXPECT_FALSE(list->renamingNewFolder());
        }
        modules().script(kRename, answer(c.code, fileEntry("f1", "b.pdf", 8)));
        const size_t listings = modules().calls(kListFolder).size();
        shown();
        // The disk goes on listing "a.pdf" whatever the rename answered. The re-read at the end of
        // each round brings the row back under that name, and the next round can find it.
        list->onRenameRequest(list->model()->getIndexByTitle("a.pdf", TCoursewareListModel::kTitleColumn),
                              "b.pdf");
        ASSERT_TRUE(waitForCalls(kListFolder, listings + 1));
        EXPECT_EQ(paramsOf(modules().calls(kRename).back()).value("file_name").toString(), "b.pdf");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));
        // Only the first text is compared. value(0) gives an empty string when nothing was shown,
        // so a missing tip fails the check instead of stopping on a bad index.
        EXPECT_EQ(shown().value(0), c.text);
    }
}

// A name the disk would refuse is refused with its reason before any
// request; one the service itself finds taken is told the same way.
TEST_F(CoursewareListTest, ARefusedNameIsToldAndAsksNothing) {
    TCoursewareListUIMgrPrivate* list = openList();
    const QString refusedCharacters = KivoWordings::m_file_rename_name_refused_characters_p.arg(
        QStringLiteral("\\ / : * ? \" < > |"));
    // A file's name is judged without its extension, so ".pdf" and "  .pdf" both count as empty. A
    // tab is refused like the listed characters, although the text does not name it. Files and
    // folders share one set of names: "a.pdf" cannot become "Docs", nor the other way round.
    const struct {
        const char* row;
        QString name;
        QString text;
    } cases[] = {
        {"a.pdf", ".pdf", KivoWordings::m_file_rename_name_empty},
        {"a.pdf", "  .pdf", KivoWordings::m_file_rename_name_empty},
        {"Docs", "", KivoWordings::m_file_rename_name_empty},
        {"a.pdf", "a/b.pdf", refusedCharacters},
        {"a.pdf", "a\\b.pdf", refusedCharacters},
        {"a.pdf", "a\tb.pdf", refusedCharacters},
        {"Docs", "x:y", refusedCharacters},
        {"a.pdf", "Docs", KivoWordings::m_file_rename_name_taken},
        {"Docs", "a.pdf", KivoWordings::m_file_rename_name_taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        shown();
        list->onRenameRequest(
            list->model()->getIndexByTitle(c.row, TCoursewareListModel::kTitleColumn), c.name);
        ASSERT_TRUE(roundTrip());
        // The recorded calls are never cleared, so this holds for the current case and for all
        // those before it.
        EXPECT_TRUE(modules().calls(kRename).empty());
        EXPECT_EQ(shown(), QStringList{c.text});
    }
    // A name the service finds taken.
    modules().script(kRename, answer(60022));
    // "A.pdf" differs from the row's own title by case only. It passes the list's own checks and
    // reaches the service, whose 60022 has to give the same text as a clash found locally. The
    // list is read again even though the rename failed.
    const size_t listings = modules().calls(kListFolder).size();
    list->onRenameRequest(list->model()->getIndexByTitle("a.pdf", TCoursewareListModel::kTitleColumn),
                          "A.pdf");
    ASSERT_TRUE(waitForCalls(kListFolder, listings + 1));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_rename_name_taken});
}

TEST_F(CoursewareListTest, ARenameOpensOnTheOneCheckedRow) {
    disk.setFolder("", QJsonArray{fileEntry("d1", "Docs", kFolder), fileEntry("f1", "a.pdf", 8),
                                  fileEntry("f2", "b.pdf", 8)});
    TCoursewareListUIMgrPrivate* list = openList();
    QTableView* table = list->page()->tableView();
    // Follows the found editor without a check, so it may be called only once editorOpen has been
    // asserted.
    const auto editedTitle = [&] { return table->viewport()->findChild<QLineEdit*>()->text(); };
    // No menu row and nothing checked: no editor.
    list->onPreRenameRequest();
    EXPECT_FALSE(editorOpen(table));

    check(list, "a.pdf");
    list->onPreRenameRequest();
    ASSERT_TRUE(editorOpen(table));
    EXPECT_EQ(editedTitle(), "a") << "the name without its extension";
}

// Folders opened together stay within the room's limit of open file
// shares, the current ones counted.
TEST_F(CoursewareListTest, OpeningCheckedRowsKeepsToTheShareLimit) {
    disk.setFolder("", QJsonArray{fileEntry("d1", "Docs", kFolder), fileEntry("d2", "More", kFolder),
                                  fileEntry("d3", "Old", kFolder)});
    // Opening a folder lists it, so the two that will be opened need a listing. "d3" has none
    // because it is unchecked before anything is opened.
    disk.setFolder("d1", QJsonArray{});
    disk.setFolder("d2", QJsonArray{});
    TCoursewareListUIMgrPrivate* list = openList();
    check(list, "Docs");
    check(list, "More");
    check(list, "Old");
    shown();
    const size_t listings = modules().calls(kListFolder).size();
    list->onItemOpenRequest(false);
    ASSERT_TRUE(roundTrip());
    // Three folders against a limit of 2 open nothing at all: the list does not open the first two
    // and leave out the third.
    EXPECT_EQ(modules().calls(kListFolder).size(), listings);
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_opened_count_limit_warning_p.arg(2)});

    // The second toggle unchecks "Old". The two folders left are within the limit, and each brings
    // one listing request.
    check(list, "Old");
    list->onItemOpenRequest(false);
    ASSERT_TRUE(waitForCalls(kListFolder, listings + 2));
    EXPECT_TRUE(shown().isEmpty());
}

class CoursewareUploadTest : public CoursewareListTest {
  protected:
    void SetUp() override {
        CoursewareListTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Makes the folders on the way as well, so file("Tree/A/B/b.txt") is enough to build that
    // tree. The returned full path is also the key under which the list keeps a pending upload.
    QString file(const QString& relative, const QByteArray& bytes = QByteArray(100, 'x')) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Uploads asked of the file manager, by path.
    QStringList uploaded() {
        QStringList paths;
        // A call is recorded as words parted by blanks, with the path second. Paths containing a
        // blank would be cut short, so the tests use none.
        for (const QString& call : files.calls) {
            if (call.startsWith("upload "))
                paths << call.section(' ', 1, 1);
        }
        return paths;
    }
    // Parent IDs of the created folders, by folder name.
    QMap<QString, QString> createdFolders() {
        // Built from the requests, so refused creations are in it too. There is one entry per
        // folder name, which means names must differ within a test, and keys() comes back sorted
        // and not in the order of creation.
        QMap<QString, QString> parents;
        for (const std::string& params : modules().calls(kCreateFolder)) {
            const QJsonObject asked = paramsOf(params);
            parents.insert(asked.value("file_name").toString(),
                           asked.value("parent_file_id").toString());
        }
        return parents;
    }

    QTemporaryDir dir;
    sorvel_test::FileManagerDouble files;
    // Declared after the double it points to, so it is destroyed before it.
    sorvel_test::FileManagerInstall install{&files};
};

TEST_F(CoursewareUploadTest, AnUploadShowsItsRowUntilItIsListed) {
    TCoursewareListUIMgrPrivate* list = openList();
    const QString report = file("Report.pdf");
    emit list->page()->uploadRequest(report, "", false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 1; }));
    // The pending row goes after the listed ones. It is there as soon as the upload has started,
    // long before any listing contains the file.
    EXPECT_EQ(titles(list), (QStringList{"Docs", "a.pdf", "Report.pdf"}));
    // Into a folder not shown: no row.
    emit list->page()->uploadRequest(file("Other.pdf"), "d1", false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 2; }));
    EXPECT_EQ(list->model()->rowCount(), 3);

    // Progress repaints the rows and keeps a name being typed (fix).
    check(list, "a.pdf");
    list->onPreRenameRequest();
    QTableView* table = list->page()->tableView();
    ASSERT_TRUE(editorOpen(table));
    QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
    // With everything selected, the typed key replaces the whole text, and sendEvent delivers it
    // before returning. The editor then holds a text that can only have come from typing.
    editor->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(editor, &typed);
    ASSERT_EQ(editor->text(), "b");  // the extension stays apart
    int repaints = 0;
    QObject::connect(list->model(), &QAbstractItemModel::dataChanged, [&] { ++repaints; });
    emit files.uploads[0]->progressChanged(KIVOWHITEBOARDVIEW::KivoFileUploadReply::kUploadStatusUploading,
                                           {0.5f, 1});
    // Pending uploads are kept by local path, not by title or file ID, since no file ID exists
    // before the upload has been bound.
    const DocumentModel pending = list->pendingUploads().value(report);
    ASSERT_FALSE(pending.isNull());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return repaints > 0; }));
    EXPECT_FLOAT_EQ(pending->progress(), 0.5f) << "the share the row's bar draws";
    EXPECT_EQ(int(pending->docsStatus()), 1);
    // The progress has to reach the row as a change of data. A reset of the model would close the
    // editor and lose the typed "b".
    ASSERT_TRUE(editorOpen(table));
    EXPECT_EQ(table->viewport()->findChild<QLineEdit*>()->text(), "b");

    // Listed under its title: the pending row goes, the other folder's stays.
    disk.setFolder("", QJsonArray{fileEntry("d1", "Docs", kFolder), fileEntry("f1", "a.pdf", 8),
                                  fileEntry("f9", "Report.pdf", 8)});
    lists.refreshCurrentFolder(kPersonal);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !list->pendingUploads().contains(report); }));
    // Still three rows: the listed "Report.pdf" has taken the place of the pending one instead of
    // joining it. The upload left over is "Other.pdf", which belongs to "d1".
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->pendingUploads().size(), 1);
}

TEST_F(CoursewareUploadTest, AFailedUploadTellsWhyAndKeepsItsRow) {
    TCoursewareListUIMgrPrivate* list = openList();
    // Begins with the signature of a zip archive, which is what an .xlsx file is, and is filled up
    // to 100 bytes.
    const QString sheet = file("Big.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(96, 'z'));
    // An upload has two steps: the transfer by the file manager, then the binding to the cloud
    // disk. Here the transfer ends without error and the binding is refused, so the reason shown
    // comes from the second step.
    modules().script(kBindFile, answer(2020002));
    emit list->page()->uploadRequest(sheet, "", false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 1; }));
    shown();
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "k5");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tooltips.shown.isEmpty(); }));
    const DocumentModel failed = list->pendingUploads().value(sheet);
    ASSERT_FALSE(failed.isNull());
    EXPECT_EQ(int(failed->docsStatus()), 3);
    EXPECT_TRUE(titles(list).contains("Big.xlsx"));
    EXPECT_EQ(shown(), QStringList{KivoWordings::m_file_excel_size_limit_d});
    EXPECT_EQ(int(failed->getErrorMsg()), 8);
    KivoWindow* window = list->getView();
    window->resize(540, 460);
    sorvel_test::keepShot(window->grab().toImage(), "courseware_list_failed_upload_en.png");
    {
        // The second language needs a second facade, because the first would hand back its
        // existing window. The wordings are held for this block only. The local variable named
        // shown hides the fixture's method until the block ends.
        sorvel_test::LanguageWordings chinese("zh_CN");
        TCoursewareListUIMgr other;
        other.createView(kPersonal)->resize(540, 460);
        TCoursewareListUIMgrPrivate* shown = other.controller(kPersonal);
        shown->refreshCurrentFolder();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return shown->page()->isEnabled(); }));
        sorvel_test::keepShot(shown->getView()->grab().toImage(), "courseware_list_zh_CN.png");
    }

    // A re-upload of the failed row replaces it; success makes it a listed row.
    modules().script(kBindFile, answer(0, fileEntry("f7", "Big.xlsx", 4)));
    list->onReUploadRequest(list->proxy()->mapFromSource(
        list->model()->getIndexByTitle("Big.xlsx", TCoursewareListModel::kTitleColumn)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 2; }));
    // The re-upload has a reply of its own at index 1; the one at index 0 has already finished.
    emit files.uploads[1]->finished(sorvel_test::wbError(0), "k7");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->pendingUploads().isEmpty(); }));
    EXPECT_EQ(titles(list).count("Big.xlsx"), 1);
    // The document carries the file ID from the binding's answer, and this without another
    // listing: the pending row has turned into a listed one.
    EXPECT_EQ(list->folderDocuments().last()->id(), "f7");
}

TEST_F(CoursewareUploadTest, FailureTipsFollowTheTable) {
    TCoursewareListUIMgrPrivate* list = openList();
    // The code alone does not decide the text. For 2020002 the file type does: 32, 4 and 1 each
    // have their own sentence and their own error value. An error value of 0 means that the tip is
    // shown and the document is left without an error.
    const struct {
        int code;
        int type;
        QString text;
        int lastError;
    } cases[] = {
        {60022, 8, KivoWordings::m_file_existed, 0},
        {60028, 8, KivoWordings::m_cloud_disk_size_full, 0},
        {2020001, 8, KivoWordings::m_file_password_protection, 3},
        {2020002, 32, KivoWordings::m_file_txt_size_limit, 4},
        {2020002, 4, KivoWordings::m_file_excel_size_limit_d, 8},
        {2020002, 1, KivoWordings::m_file_excel_size_limit, 5},
        {2020003, 4, KivoWordings::m_file_excel_sheet_limit, 6},
        {2030008, 2, KivoWordings::m_file_upload_failed_file_content_empty, 7},
        {2030009, 0, KivoWordings::m_upload_file_format_unsupported, 0},
        {60026, 0, KivoWordings::m_upload_file_format_unsupported, 0},
        {2010001, 8, KivoWordings::m_upload_file_failed_no_access, 0},
        {2020004, 8, KivoWordings::m_file_upload_failed_convert, 0},
        {2020005, 8, KivoWordings::m_file_upload_failed_convert, 0},
        {3000003, 8, KivoWordings::m_file_upload_failed_network, 0},
        {3000005, 8, KivoWordings::m_file_upload_failed_network, 0},
        // A code no sentence names: a sentence still, with the code in it.
        {12345, 8, KivoWordings::m_file_upload_failed_code_p.arg(12345), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new document for each case, so an error value set by the case before cannot be taken
        // for this one's.
        DocumentModel document(new KivoDocumentModelQt);
        document->setOriginalFileType(static_cast<KivoHallaDCDocumentType>(c.type));
        shown();
        list->uploadFailedTip(document, c.code);
        EXPECT_EQ(shown(), QStringList{c.text});
        EXPECT_EQ(int(document->getErrorMsg()), c.lastError);
    }
}

TEST_F(CoursewareUploadTest, ACancelRemovesTheRowAtOnceAndAFailedOneBringsItBack) {
    TCoursewareListUIMgrPrivate* list = openList();
    const QString report = file("Report.pdf");
    emit list->page()->uploadRequest(report, "", false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 1; }));
    const auto rowOf = [&] {
        return list->proxy()->mapFromSource(
            list->model()->getIndexByTitle("Report.pdf", TCoursewareListModel::kTitleColumn));
    };
    list->onCancelUploadRequest(rowOf());
    // Checked without waiting: the row goes before the file manager has answered the cancel.
    EXPECT_FALSE(titles(list).contains("Report.pdf"));
    EXPECT_EQ(files.uploads[0]->cancels, 1);
    // The file manager reports that the cancel itself failed. The upload is then still pending, so
    // the row has to return along with its entry.
    emit files.uploads[0]->canceled(sorvel_test::wbError(30005));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return titles(list).contains("Report.pdf"); }));
    EXPECT_TRUE(list->pendingUploads().contains(report));
}

// A listing asks the cache state of its files, not of its folders; only an
// answer without error changes the row.
TEST_F(CoursewareUploadTest, AListingAsksWhetherItsFilesAreCached) {
    TCoursewareListUIMgrPrivate* list = openList();
    // The query uses the document ID, "kf1", and not the file ID "f1".
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.calls.contains("query kf1"); }));
    EXPECT_FALSE(files.calls.contains("query kd1"));
    const DocumentModel file = list->model()->query(QStringLiteral("f1"));
    // The answer carries the sequence number of the query it belongs to. lastSeq is that of the
    // latest query, so the query must have been recorded before this signal is sent.
    emit files.queryCacheIsExistFinished(files.lastSeq, sorvel_test::wbError(0), true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return file->cached(); }));

    DocumentModel other(new KivoDocumentModelQt);
    other->setDocsId(QStringLiteral("k9"));
    list->queryCacheState({other});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.calls.contains("query k9"); }));
    // The answer says that the file exists but also carries an error, so its flag must not be
    // used.
    emit files.queryCacheIsExistFinished(files.lastSeq, sorvel_test::wbError(30001), true);
    // The second pass also delivers what handlers queued during the first. Without this waiting
    // the check below would pass before the answer had any chance to change the document.
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(other->cached());
}

// Replies that come after the list went do nothing.
TEST_F(CoursewareUploadTest, RepliesAfterTheListIsGoneDoNothing) {
    TCoursewareListUIMgrPrivate* list = openList();
    QPointer<TCoursewareListUIMgrPrivate> guard(list);
    modules().script(kBindFile, answer(0, fileEntry("f5", "Report.pdf", 8)));
    emit list->page()->uploadRequest(file("Report.pdf"), "", false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return files.uploads.size() == 1; }));
    // Leaves a folder creation and a listing under way besides the upload, so that the window is
    // deleted with three kinds of replies still to come.
    list->createFolderAction()->trigger();
    lists.refreshCurrentFolder(kPersonal);
    delete lists.getView(kPersonal);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
    shown();
    // Sent when the controller is already gone. The binding is still asked for after that, so its
    // answer too arrives with no list to show it and must raise no tip.
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "k5");
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(waitForCalls(kBindFile));
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(lists.getView(kPersonal), nullptr);
}

// Folder trees: one creation per folder, each inside its parent's new
// folder, then the files with accepted suffixes go into their folders.
TEST_F(CoursewareUploadTest, AFolderTreeIsCreatedThenFilled) {
    // Four of these six files are accepted: "Report.PPTX" shows that the case of a suffix does not
    // matter, while "notes.md" is left out for its suffix and ".hidden.pdf" for being hidden.
    file("Tree/Report.PPTX");
    file("Tree/notes.md");
    file("Tree/.hidden.pdf");
    file("Tree/A/a.pdf");
    file("Tree/A/B/b.txt");
    file("Tree/C/c.docx");
    TCoursewareListUIMgrPrivate* list = openList();
    // Counts the folders below the chosen one: A, B and C. The chosen folder is created as well,
    // which makes the four creations expected further down.
    EXPECT_EQ(sorvel::inroom::mgr::getDirCount(dir.filePath("Tree")), 3);
    emit list->page()->uploadFolderRequest(dir.filePath("Tree"), "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploaded().size() == 4; }));
    const QMap<QString, QString> parents = createdFolders();
    ASSERT_EQ(parents.size(), 4);
    EXPECT_EQ(parents.value("Tree"), "");
    // The parent of "A" is the ID given to "Tree". "C" must have the same parent, while "B" lies
    // inside "A" and so must have another.
    const QString treeId = parents.value("A");
    EXPECT_EQ(parents.value("C"), treeId);
    EXPECT_NE(parents.value("B"), treeId);
    const QStringList sent = uploaded();
    // Compared as sets, because the order in which the files are sent is not part of what is
    // tested.
    EXPECT_EQ(QSet<QString>(sent.begin(), sent.end()),
              (QSet<QString>{dir.filePath("Tree/Report.PPTX"), dir.filePath("Tree/A/a.pdf"),
                             dir.filePath("Tree/A/B/b.txt"), dir.filePath("Tree/C/c.docx")}));
    EXPECT_EQ(list->pendingFolderUploads(), 0);
    // Each file's pending row belongs to its own new folder.
    EXPECT_EQ(list->pendingUploads().value(dir.filePath("Tree/Report.PPTX"))->parentId(), treeId);
}

// Two trees chosen together keep apart (fix: one key each).
TEST_F(CoursewareUploadTest, TwoFoldersChosenTogetherBothUpload) {
    file("One/one.pdf");
    file("Two/two.pdf");
    TCoursewareListUIMgrPrivate* list = openList();
    emit list->page()->uploadFolderRequest(dir.filePath("One"), "");
    emit list->page()->uploadFolderRequest(dir.filePath("Two"), "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploaded().size() == 2; }));
    EXPECT_EQ(createdFolders().keys(), (QStringList{"One", "Two"}));
    // Back at zero only when both trees are done. An upload that never ended would stay in this
    // count.
    EXPECT_EQ(list->pendingFolderUploads(), 0);
}

// A folder whose creation failed leaves its sub-folders out of the count:
// the upload still ends, as a failure, and sends no file.
TEST_F(CoursewareUploadTest, AFailedSubFolderEndsTheUploadAsAFailure) {
    file("Tree/A/B/b.pdf");
    file("Tree/A/B/C/c.pdf");
    file("Tree/D/d.pdf");
    disk.refuseFolderName("A", 60005);
    TCoursewareListUIMgrPrivate* list = openList();
    shown();
    emit list->page()->uploadFolderRequest(dir.filePath("Tree"), "");
    // Three requests and not five: "Tree", "A" and "D". With "A" refused there is no parent for
    // "B", and so none for "C", and neither is asked for.
    ASSERT_TRUE(waitForCalls(kCreateFolder, 3));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->pendingFolderUploads() == 0; }));
    EXPECT_EQ(createdFolders().keys(), (QStringList{"A", "D", "Tree"}));
    // Not even "d.pdf" is sent, although its folder "D" was created: one failed folder stops the
    // files of the whole tree.
    EXPECT_TRUE(uploaded().isEmpty());
    EXPECT_EQ(shown(), (QStringList{KivoWordings::m_file_tips_folder_create_failed,
                                    KivoWordings::m_file_tips_folder_create_failed}));
}

// A symbolic link back up the tree is not followed (fix: no endless walk).
TEST_F(CoursewareUploadTest, ASymbolicLinkLoopIsNotFollowed) {
    file("Tree/A/a.pdf");
    // Following this link would lead from "Tree/A/loop" back to "Tree" and so on without end. It
    // must not be counted as a folder either, which leaves "A" as the only one.
    ASSERT_TRUE(QFile::link(dir.filePath("Tree"), dir.filePath("Tree/A/loop")));
    // A link to a file is passed over too. Otherwise the file would be sent a second time, as
    // "link.pdf".
    ASSERT_TRUE(QFile::link(dir.filePath("Tree/A/a.pdf"), dir.filePath("Tree/link.pdf")));
    EXPECT_EQ(sorvel::inroom::mgr::getDirCount(dir.filePath("Tree")), 1);
    EXPECT_EQ(sorvel::inroom::mgr::getFileList(dir.filePath("Tree")),
              QStringList{dir.filePath("Tree/A/a.pdf")});
    TCoursewareListUIMgrPrivate* list = openList();
    emit list->page()->uploadFolderRequest(dir.filePath("Tree"), "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploaded().size() == 1; }));
    EXPECT_EQ(createdFolders().keys(), (QStringList{"A", "Tree"}));
}

// A tree deeper than the walk's limit is cut there, and still ends.
TEST_F(CoursewareUploadTest, ADeepTreeIsWalkedSixtyFourLevelsDown) {
    QString path = "Deep";
    // Adds 69 folders below "Deep". The walk counts "Deep" as the first of its 64 levels, so it
    // finds 63 folders below it, and "x.pdf" in the last one lies out of reach.
    for (int level = 1; level < 70; ++level)
        path += "/d";
    file(path + "/x.pdf");
    EXPECT_EQ(sorvel::inroom::mgr::getDirCount(dir.filePath("Deep")), 63);
    EXPECT_TRUE(sorvel::inroom::mgr::getFileList(dir.filePath("Deep")).isEmpty());
}

TEST_F(CoursewareUploadTest, AGuestDiskTakesNoFolder) {
    file("Tree/a.pdf");
    TCoursewareListUIMgrPrivate* list = openList(kGuest);
    // Calls the handler directly, so the refusal has to come from the list itself and not from a
    // menu that lacks the entry.
    list->onUploadFolderRequest(dir.filePath("Tree"), "");
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kCreateFolder).empty());
}

}  // namespace
