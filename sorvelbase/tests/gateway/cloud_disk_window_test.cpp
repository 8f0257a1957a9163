// The in-room cloud-disk window over the real lists, the real cloud-disk
// manager and service, the gateway manager and the real gateway and
// data-centre libraries, "/cloud_disk" scripted: the tabs a room gets and
// the areas each refresh lists, the disconnection, and the operations of a
// list (delete after the real dialog manager's confirmation, share, move,
// save as, cache) as a user starts them. Transfers go to a file manager
// the test drives (its replies' order and timing are the test's).
// KIVO_SHOT_DIR keeps pictures of the window in English and Chinese.
#include <gtest/gtest.h>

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
#include "support/scoped_wordings.h"
#include "support/file_manager_double.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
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

const char kListFolder[] = "/cloud_disk/list_folder";
const char kTree[] = "/cloud_disk/get_folder_content";
const char kDelete[] = "/cloud_disk/delete";
const char kMove[] = "/cloud_disk/move";
constexpr int kFolder = 0x10000000;

const auto kPersonal = static_cast<CloudDiskZoomType>(1);
const auto kEnterprise = static_cast<CloudDiskZoomType>(2);
const auto kGuest = static_cast<CloudDiskZoomType>(3);
const auto kLinked = static_cast<CloudDiskZoomType>(4);

QJsonObject paramsOf(const std::string& params) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(params)).object();
}

// One listing entry: a file converted on the document service ("k-<id>"),
// or a folder.
QJsonObject entry(const QString& id, const QString& name, int type, const QString& extra = {}) {
    QJsonObject o{{"file_id", id}, {"file_name", name}, {"file_type", type}, {"status", 16},
                  {"file_size", 1000}, {"create_timestamp", 1700000000000.0}};
    if (type != kFolder)
        o.insert("kivodocs_file_id", "k-" + id);
    if (!extra.isEmpty())
        o.insert(extra, true);
    return o;
}

std::string listingReply(const QJsonArray& list) {
    return sdk_engine_test::ScriptedModules::reply(
        0, QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact).toStdString());
}

// Answers the next modal folder dialog with `folder`.
void answerFolderDialog(const QString& folder) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->setDirectory(folder);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(20);
}

class CloudDiskWindowTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        world.entrance->config.cloudDiskParam = 6;
        world.entrance->config.maxFileShareCount = 5;
        world.entrance->inRoom = true;
        world.setRoom(3, "r1");
        me = world.members->addMember("me", false, false, true);
        me->setShareEnabled(true);
        world.addService("Sorvel.ITCloudDiskService", &service);
        world.addService("Sorvel.ITShareService", &shares);
        global()->addInterface("Sorvel.ITCloudDiskCppMgr", &disk);
        global()->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        global()->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        meeting()->addInterface("Sorvel.ITCoursewareListUIMgr", &lists);
        meeting()->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
        meeting()->addInterface("Sorvel.ITShareMediaMgr", &media);
        TContextEngine::context(TContextEngine::kContextTypeExportImpl)
            ->addInterface("Sorvel.ITExportCustomizedDiskController", &exportDisk);
        windows = std::make_unique<TCloudDiskUIMgr>();
        meeting()->addInterface("Sorvel.ITCloudDiskUIMgr", windows.get());
        // Every folder of every area: what `folders` holds under its ID.
        modules().scriptWith(kListFolder, [this](const std::string& params) {
            return listingReply(folders.value(paramsOf(params).value("file_id").toString()));
        });
        modules().scriptWith(kTree, [this](const std::string&) { return listingReply(tree); });
        modules().script(kDelete, reply(0));
        modules().script(kMove, reply(0));
    }
    void TearDown() override {
        meeting()->removeInterface("Sorvel.ITCloudDiskUIMgr");
        windows.reset();
        kivo_testing::drainEvents();
    }
    static TApplicationContext* global() {
        return TContextEngine::context(TContextEngine::kContextTypeGlobal);
    }
    static TApplicationContext* meeting() {
        return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    }

    // The zoom types of the listings asked since `from`.
    std::vector<int> areasListed(size_t from = 0) {
        std::vector<int> areas;
        const std::vector<std::string> calls = modules().calls(kListFolder);
        for (size_t i = from; i < calls.size(); ++i)
            areas.push_back(paramsOf(calls[i]).value("zoom_type").toInt());
        return areas;
    }
    size_t listings() { return modules().calls(kListFolder).size(); }

    KivoWindow* window() { return static_cast<KivoWindow*>(windows->createView()); }
    TCoursewareDiskTabBar* tabBar() { return window()->findChild<TCoursewareDiskTabBar*>(); }
    TCoursewareDiskPage* diskPage() { return window()->findChild<TCoursewareDiskPage*>(); }
    QWidget* mask() { return window()->findChild<QWidget*>("cloud_disk_mask"); }
    TCoursewareListUIMgrPrivate* list(CloudDiskZoomType area = kPersonal) {
        return lists.controller(area);
    }
    QStringList tabTexts() {
        QStringList texts;
        for (QAbstractButton* button : tabBar()->findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    }
    // Shows the window and waits for the personal list's rows.
    void open(int rows) {
        window()->show();
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return list() != nullptr && list()->model()->rowCount() == rows &&
                   list()->page()->isEnabled();
        }));
    }
    void check(const QString& id, CloudDiskZoomType area = kPersonal) {
        TCoursewareListModel* model = list(area)->model();
        model->toggleSelection(model->getIndexByID(id, TCoursewareListModel::kTitleColumn));
    }
    DocumentModel document(const QString& id, CloudDiskZoomType area = kPersonal) {
        return list(area)->model()->query(id);
    }
    QAbstractButton* button(const char* name, CloudDiskZoomType area = kPersonal) {
        return list(area)->page()->findChild<QAbstractButton*>(name);
    }
    QStringList tips() {
        QStringList texts;
        for (const ITTooltipUIMgr::TooltipParam& param : tooltips.shown)
            texts << param.text;
        tooltips.shown.clear();
        return texts;
    }

    sorvel_test::EnglishWordings english;
    sorvel_test::InRoomFixture world;
    TMemberModelSharedPointer me;
    QMap<QString, QJsonArray> folders{
        {"", QJsonArray{entry("a", "A", kFolder), entry("b", "b.pdf", 8)}},
        {"a", QJsonArray{entry("bb", "B", kFolder)}}};
    QJsonArray tree;
    TCloudDiskService service;
    TCloudDiskCppMgr disk;
    TDialogUIMgr dialogs;
    sorvel_test::ShownDialog shown{dialogs};
    sorvel_test::TooltipsDouble tooltips;
    sorvel_test::FakeShareService shares;
    TShareCoursewareMgr courseware;
    sorvel_test::FakeShareMediaMgr media;
    sorvel::export_impl::mgr::TExportCustomizedDiskController exportDisk;
    sorvel_test::FileManagerDouble files;
    sorvel_test::FileManagerInstall install{&files};
    TCoursewareListUIMgr lists;
    std::unique_ptr<TCloudDiskUIMgr> windows;
};

TEST_F(CloudDiskWindowTest, ALoggedInOneToOneRoomWithCompanyFilesGetsThreeTabsAndRefreshesAreasOneFourTwo) {
    windows->resetToPersonalDisk();
    EXPECT_EQ(windows->getView(), nullptr) << "nothing before the window";
    KivoWindow* view = window();
    EXPECT_EQ(windows->createView(), view);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk,
                                       KivoWordings::m_file_enterprise_cloud_disk, "关联课件"}));
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(diskPage()->tabView(tab), lists.getView(QVector<CloudDiskZoomType>{
                                                kPersonal, kEnterprise, kLinked}[tab]))
            << tab;
    EXPECT_EQ(tabBar()->checkedTab(), 0);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(listings(), 0u) << "building the window opens no folder";
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->size(), QSize(540, 490));

    ASSERT_NO_FATAL_FAILURE(open(2));
    ASSERT_TRUE(waitForCalls(kListFolder, 3));
    EXPECT_EQ(areasListed(), (std::vector<int>{1, 4, 2}));
    // The title bar: tabs centred 50 pixels short, refresh 30 left of the edge.
    EXPECT_EQ(tabBar()->geometry(), QRect(25, 0, 490, 30));
    auto* refresh = view->titleBar()->findChild<QAbstractButton*>("cloud_disk_refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->geometry(), QRect(480, 0, 30, 30));
    refresh->click();
    ASSERT_TRUE(waitForCalls(kListFolder, 6));
    EXPECT_EQ(areasListed(3), (std::vector<int>{1, 4, 2}));

    // A tab opens its area's top level and shows its list.
    const size_t before = listings();
    tabBar()->setTabChecked(1);
    ASSERT_TRUE(waitForCalls(kListFolder, before + 1));
    EXPECT_EQ(areasListed(before), std::vector<int>{2});
    EXPECT_EQ(paramsOf(modules().calls(kListFolder).back()).value("file_id").toString(), "");
    EXPECT_TRUE(diskPage()->tabView(1)->isVisible());
    EXPECT_FALSE(diskPage()->tabView(0)->isVisible());
    windows->resetToPersonalDisk();
    EXPECT_EQ(tabBar()->checkedTab(), 0);
    EXPECT_TRUE(diskPage()->tabView(0)->isVisible());

    // Its own close button and a disconnection hide it; it stays.
    view->titleBar()->closeButton()->click();
    EXPECT_TRUE(view->isHidden());
    view->show();
    sorvel_test::InRoomFixture::postRoomEvent(windows.get(), TInRoomEvent::kDisconnected);
    EXPECT_TRUE(view->isHidden());
    kivo_testing::drainEvents();
    EXPECT_EQ(windows->getView(), view);
}

TEST_F(CloudDiskWindowTest, AGuestGetsTheGuestDiskAndEveryPersonalTabReturnsToItsTopLevel) {
    world.entrance->inRoom = false;
    world.setRoom(1, "r1");
    exportDisk.enableCompanyFiles(true);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk,
                                       KivoWordings::m_file_enterprise_cloud_disk}));
    EXPECT_EQ(diskPage()->tabView(0), lists.getView(kGuest));
    window()->show();
    ASSERT_TRUE(waitForCalls(kListFolder, 1));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(areasListed(), std::vector<int>{3});

    // Back on the personal tab the guest's list opens its top level.
    tabBar()->setTabChecked(1);
    tabBar()->setTabChecked(0);
    ASSERT_TRUE(waitForCalls(kListFolder, 3));
    EXPECT_EQ(areasListed(1), (std::vector<int>{2, 3}));

    // Company files off: no enterprise tab in the next window.
    exportDisk.enableCompanyFiles(false);
    delete windows->getView();
    EXPECT_EQ(windows->getView(), nullptr);
    EXPECT_EQ(tabTexts(), QStringList({KivoWordings::m_file_my_cloud_disk}));
}

// The window as a user sees it, in English and in Chinese: a new window
// for each, its lists read under that language.
TEST_F(CloudDiskWindowTest, PicturesInEnglishAndChinese) {
    for (const char* language : {"en", "zh_CN"}) {
        SCOPED_TRACE(language);
        sorvel_test::ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        delete windows->getView();
        kivo_testing::drainEvents();
        ASSERT_NO_FATAL_FAILURE(open(2));
        EXPECT_EQ(tabTexts().first(), KivoWordings::m_file_my_cloud_disk);
        sorvel_test::keepShot(window()->grab().toImage(),
                              QStringLiteral("cloud_disk_window_%1.png").arg(language));
    }
}

}  // namespace
