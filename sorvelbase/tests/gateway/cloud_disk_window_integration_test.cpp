// The in-room cloud-disk window driven as a user drives it, over the real
// libraries below it: the list manager and window manager, the cloud-disk
// manager and service, the share service and courseware share, the gateway
// and data-centre libraries against the room fake keeping a cloud disk, and
// the whiteboard library's file manager against the document fake with its
// object store. Rows, buttons, menus, the file chooser and the dialogs are
// clicked; each step is checked in the window's list and in the fake's
// disk. KIVO_SHOT_DIR keeps pictures of the steps in English and Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include "common/wordings/kivo_wordings.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "docsview/tests/shared/one_page_document.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "managers/in_room/ui/normal_sharing/t_share_media_ui_mgr.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/share/t_share_service.h"
#include "services/stream/t_stream_service.h"
#include "support/cloud_disk_window_parts.h"
#include "support/file_dialog_answer.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/mouse_clicks.h"
#include "support/qt_print.h"
#include "support/scoped_wordings.h"
#include "support/share_service_start.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltip_recorder.h"
#include "support/whiteboard_engine_world.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

using sorvel::global::mgr::TCloudDiskCppMgr;
using sorvel::inroom::mgr::TCoursewareListUIMgrPrivate;
using sorvel::inroom::ui::TCoursewareListPage;
using sorvel::services::TShareService;

namespace {

// The fixtures start the fakes and the services in dependency order, show the window and drive it
// with clicks, and the tests then wait until the table and the fake disk agree with what was done.
// Almost every step finishes asynchronously, so conditions are polled with waitUntil before values
// are compared. The scripted create_share reply gives just an id; a share becomes open when the
// test sends the room's broadcast itself. The media fixture builds on the window fixture and adds
// the stream service, the share managers and a recorder of captured frames. Teardown runs against
// the order of setup, because later parts use earlier ones. The suites run once per language.
constexpr auto kPersonal = CloudDiskZoomType(TCoursewareListPage::kAreaPersonal);
constexpr int kFolderType = 0x10000000;
constexpr int kConverted = 16;
// The document fake gives this id to the converted upload, and the test expects it both in the
// table's row and on the room service's disk.
constexpr char kUploadedDocsId[] = "k-up";
constexpr char kNotesDocsId[] = "k-notes";
constexpr char kMediaDocsId[] = "k-media";
constexpr int kMediaFileType = 2048;

// A listing row of the room service.
QJsonObject row(const QString& id, const QString& name, int type, const QString& docsId = {}) {
    // The time is written as a double because it exceeds a 32-bit int. Size and status are the
    // same for all seeded rows, so tests should not tell rows apart by them.
    QJsonObject entry{{"file_id", id},  {"file_name", name},         {"file_type", type},
                      {"status", kConverted}, {"file_size", 2048}, {"create_timestamp", 1700000000000.0}};
    // Without a document id the key is left out altogether instead of being sent empty, as for the
    // folder row.
    if (!docsId.isEmpty())
        entry.insert("kivodocs_file_id", docsId);
    return entry;
}

// Meant for arrays and objects. Any other value goes through toObject() and comes out as "{}".
QString compact(const QJsonValue& value) {
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

std::string statusText(const QList<int>& statuses) {
    std::string text;
    for (int status : statuses)
        text += std::to_string(status) + " ";
    return text;
}

// The room's share broadcasts count on for the whole program, as the data
// centre's share module, which lives as long, expects them to.
int nextShareSeq() {
    // The increment comes first, so the first number handed out is 2, just above the seq 1 of the
    // scripted share lists. Resetting it per test would send numbers the share module has already
    // seen.
    static int seq = 1;
    return ++seq;
}

// The test parameter. Its name selects the wordings and also ends up in picture names and test
// names, so it has to be valid in all three.
struct Language {
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Language. Without it the parameter would be printed as raw bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class CloudDiskWindowIntegrationTest : public sorvel_test::GatewayTest,
                                       public ::testing::WithParamInterface<Language> {
  protected:
    // The order is the contract here: the disk and share replies are scripted first, then the
    // document fake and engine come up, then the share service, and last the window parts that are
    // built on all of them.
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        ASSERT_TRUE(wordings.loaded());
        ASSERT_TRUE(local.isValid());
        // The room service's disk: a folder and a converted document.
        const QJsonArray seed{row("lessons", "Lessons", kFolderType),
                              row("notes", "notes.pdf", 8, kNotesDocsId)};
        // An empty reply means the fake did not take the seed, and the test would then wait for
        // rows that never come.
        ASSERT_NE(env().fake().service().Call("{\"cmd\":\"cloud_disks\",\"seed\":" +
                                              compact(seed).toStdString() + "}"),
                  "");
        // The room starts without open shares, at seq 1. The broadcasts sent later count on from
        // there.
        ASSERT_TRUE(env().fake().Script("/share/get_share_list",
                                        {R"({"code":0,"data":{"seq":1,"share_list":[]}})"}));
        ASSERT_TRUE(env().fake().Script("/share/get_current_share",
                                        {R"({"code":0,"data":{"seq":1,"id":""}})"}));
        // The id given here must be the one the test later broadcasts and queries, "1001-s1".
        ASSERT_TRUE(env().fake().Script("/share/create_share",
                                        {R"({"code":0,"data":{"id":"1001-s1"}})"}));

        world.entrance->config.maxFileShareCount = 5;
        world.entrance->config.maxWhiteboardCount = 5;
        world.entrance->inRoom = true;
        world.setRoom(1, "1001");
        me = world.members->addMember("4321", false, false, true);
        me->setShareEnabled(true);

        // A fatal assertion inside a helper only leaves that helper, so the wrapper is needed to
        // stop the setup too.
        ASSERT_NO_FATAL_FAILURE(serveDocuments());
        installed_neighbours::install(&neighbours);
        ASSERT_NO_FATAL_FAILURE(startShares());

        // Built last, when the share service is already registered with the world.
        parts = std::make_unique<sorvel_test::CloudDiskWindowParts>(world);
        sorvel_test::InRoomFixture::postRoomEvent(&parts->courseware, TInRoomEvent::kEnterRoomResult);
    }
    void TearDown() override {
        // The window parts go first, while the services and the world they were built over still
        // exist.
        parts.reset();
        // TearDown also runs after a SetUp that stopped early, when there may be no share service
        // yet.
        if (shares)
            sorvel_test::InRoomFixture::postRoomEvent(shares.get(), TInRoomEvent::kLeaveRoom);
        shares.reset();
        // Events still queued are handled now, before the neighbours and the engine are taken
        // down.
        kivo_testing::drainEvents();
        installed_neighbours::uninstall(&neighbours);
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->unInit();
        sorvel_test::destroyCurrentEngine();
        // The gateway is one instance for the whole program, so the setting would otherwise carry
        // over to the next test and name a file of a fake that is gone.
        gateway_test::RunOnMain([] { KIVO::SVGatewayImpl::Get()->setting().mediaCaFile.clear(); });
        // The document fake is released after the engine that was given its authorities file.
        documents.reset();
    }
    static TApplicationContext* meeting() { return sorvel_test::CloudDiskWindowParts::meeting(); }

    // The document fake: uploads go to its file store and convert after a
    // few polls; the seeded document opens as one green page.
    void serveDocuments() {
        documents = std::make_unique<sorvel_test::WhiteboardEngineWorld>(nullptr);
        kivo::testing::DocService& fake = *documents->fake;
        ASSERT_TRUE(fake.running());
        // The engine needs the fake's authorities file, so the fake must already be running at
        // this point.
        ASSERT_NO_FATAL_FAILURE(startEngine(documents->caFile()));
        fake.Sfs("/sfs/upload", 200);
        // The upload address is the fake's own, so the bytes go to the file store route set just
        // above. The conversion ends in 16, the same value as kConverted.
        fake.Call("{\"cmd\":\"conversion\",\"hash_status\":1,\"upload\":\"sfs\",\"sfs_api\":\"" +
                  fake.Url("/sfs/upload") +
                  "\",\"cvt_status\":4,\"polls\":3,\"query_interval\":1,\"final\":16,"
                  "\"file_id\":\"" + kUploadedDocsId + "\"}");
        // The same bytes serve as the seeded document and, in the upload test, as the local file,
        // whose size is compared with the disk's entry.
        pdf = docs_testing::FilledPagesPdf({{0, 0.6, 0}});
        docs_testing::ServeOnePageDocument(fake, kNotesDocsId, "notes.pdf", pdf, "/files/notes_1.pdf");
    }
    // The engine as an attend brings it up: the gateway initialises it with
    // the deployment's authorities for media URLs (the client's init
    // setting), the room's engine wrapper takes it over with the entrance's
    // handlers and logs into the room.
    void startEngine(const std::string& mediaAuthorities) {
        // The authorities are set before Init, in the same call on the gateway's main thread, so
        // the engine is never initialised without them.
        gateway_test::RunOnMain([&] {
            KIVO::SVGatewayImpl::Get()->setting().mediaCaFile = mediaAuthorities;
            KIVO::SVGatewayImpl::Get()->roomImpl().Init(sorvel_test::WhiteboardEngineWorld::kAppId,
                                                        "test-signature", -1);
        });
        KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::createEngine(
            sorvel_test::WhiteboardEngineWorld::kAppId, "test-signature", false,
            KIVO::STRATA::KivoScenarioGeneral, world.entrance->eventHandler);
        ASSERT_NE(engine, nullptr);
        engine->setCustomVideoRenderHandler(world.entrance->renderHandler);
        engine->setCustomVideoCaptureHandler(world.entrance->captureHandler);
        // Tells the listeners that an engine is there to use. The media fixture repeats it for the
        // services it adds later.
        emit world.entrance->strataEngineEnableChanged(true);
        // The user is 4321 again, the id of the own member and of the operator and creator in the
        // broadcasts.
        engine->loginRoom("cloud-disk-window", KIVO::STRATA::KivoUser("4321", "Me"));
    }
    // The share service told of the attend (its whiteboard token) and the
    // enter, as the room tells its services: the whiteboard library comes
    // up and the room's shares are read.
    void startShares() {
        shares = std::make_unique<TShareService>();
        ASSERT_NO_FATAL_FAILURE(sorvel_test::startShareService(shares.get()));
        // Registered once it has started, so the window parts built afterwards meet a running
        // service.
        world.addService("Sorvel.ITShareService", shares.get());
    }

    // What the room service's disk holds now: every file by its name.
    QMap<QString, QJsonObject> diskFiles() {
        // The state is asked for anew on every call, so a result is a snapshot: call again after a
        // step that changes the disk.
        const QJsonObject state =
            QJsonDocument::fromJson(QByteArray::fromStdString(
                                        env().fake().service().Call("{\"cmd\":\"cloud_disk_state\"}")))
                .object();
        QMap<QString, QJsonObject> files;
        for (const QJsonValue& area : state.value("disks").toArray()) {
            // Other areas are passed over, so a file that landed in the room's area would be
            // missing here.
            if (area.toObject().value("zoom_type").toInt() != kPersonal)
                continue;
            // The list is flat: files inside folders are in it too, with the folder's id as
            // "parent", or an empty one at the top level. Of two files with the same name the
            // later one replaces the earlier.
            for (const QJsonValue& file : area.toObject().value("files").toArray())
                files.insert(file.toObject().value("file_name").toString(), file.toObject());
        }
        return files;
    }

    // The room service's broadcasts of its open shares: one opened and
    // made current, one closed.
    static void roomOpensShare(const QJsonObject& share) {
        // Braced lists are evaluated from left to right, so the change takes the lower number and
        // the current share the next one, 2 and 3 for the first broadcast of the program.
        broadcastShares(QJsonObject{
            {"seq", nextShareSeq()},
            {"delta", 1},
            {"reason", 1},
            {"operator_uid", 4321},
            {"change_list", QJsonArray{share}},
            {"cur_share", QJsonObject{{"seq", nextShareSeq()}, {"id", share.value("id")}}}});
    }
    // A closed share is named by its id alone, and no current share follows.
    static void roomClosesShare(const QString& id) {
        broadcastShares(QJsonObject{{"seq", nextShareSeq()},
                                    {"delta", -1},
                                    {"operator_uid", 4321},
                                    {"change_list", QJsonArray{QJsonObject{{"id", id}}}}});
    }
    static void broadcastShares(const QJsonObject& change) {
        // The message goes straight to the data centre's router, as if it had been received, so
        // the test decides when the room's broadcast arrives.
        KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteExecute("/share/set_share_list",
                                                                    compact(change).toStdString());
    }

    KivoWindow* window() { return parts->window(); }
    TCoursewareListUIMgrPrivate* list() { return parts->list(); }
    // Follows list() without a check, so the first wait after show() tests list() before it looks
    // at the rows.
    QTableView* table() { return list()->page()->tableView(); }
    // The titles the table shows, in its order.
    QStringList titles() {
        QStringList shown;
        QAbstractItemModel* model = table()->model();
        // A table without a model counts as empty, which lets callers poll before the page is
        // filled.
        for (int r = 0; model != nullptr && r < model->rowCount(); ++r)
            shown << model->index(r, TCoursewareListModel::kTitleColumn)
                         .data(Qt::DisplayRole)
                         .value<TCoursewareListModel::TitleInfo>()
                         .title;
        return shown;
    }
    // The index belongs to the table's own model, the sorted one, and is invalid when the title is
    // not shown. With equal titles the first row wins.
    QModelIndex cell(const QString& title, int column = TCoursewareListModel::kTitleColumn) {
        const int r = titles().indexOf(title);
        return r < 0 ? QModelIndex() : table()->model()->index(r, column);
    }
    // The list model knows its own rows and not the sorted ones, so the index is mapped back
    // before the query. A title that is not listed gives a null document.
    DocumentModel document(const QString& title) {
        const QModelIndex at = cell(title);
        return at.isValid() ? list()->model()->query(list()->proxy()->mapToSource(at))
                            : DocumentModel();
    }
    // Both lists are sorted, so the order does not matter but duplicates do. The page must also be
    // enabled, so a list that shows the right rows while still busy does not pass.
    bool listed(const QStringList& expected) {
        QStringList now = titles();
        now.sort();
        QStringList wanted = expected;
        wanted.sort();
        return now == wanted && list()->page()->isEnabled();
    }
    // A click left of the title cell's middle (its right end cancels
    // transfers); one on the row's check box.
    void clickTitle(const QString& title) { sorvel_test::clickCell(table(), cell(title), 1.0 / 3); }
    void clickCheck(const QString& title) {
        sorvel_test::clickCell(table(), cell(title, TCoursewareListModel::kCheckColumn));
    }
    // The row's context menu, opened with the right button, and the click
    // on its entry of that text.
    ::testing::AssertionResult chooseFromMenu(const QString& title, const QString& entry) {
        // The event is built by hand with the position in the viewport and on the screen, since
        // the table looks up the row from the first and the menu opens at the second.
        const QPoint at = table()->visualRect(cell(title)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table()->viewport(), &event);
        QMenu* menu = list()->page()->lastContextMenu();
        if (menu == nullptr || !kivo_testing::waitUntil([&] { return menu->isVisible(); }))
            return ::testing::AssertionFailure() << "no menu on " << qPrintable(title);
        // Entries are found by their text, so callers pass the wording of the current language.
        // The click goes to the entry's place in the menu, as a user's would.
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                sorvel_test::clickAt(menu, menu->actionGeometry(action).center());
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no entry " << qPrintable(entry);
    }
    // Null when no button has that object name.
    QAbstractButton* button(const char* name) {
        return list()->page()->findChild<QAbstractButton*>(name);
    }
    void keep(const char* step) {
        // For the step "listed" in English the name is cloud_disk_window_listed_en.png, so the two
        // runs do not overwrite each other's pictures.
        sorvel_test::keepShot(window()->grab().toImage(),
                              QStringLiteral("cloud_disk_window_%1_%2.png").arg(step, GetParam().name));
    }

    // The first member here, so the language is in place before any of the widgets is created and
    // stays until they are gone.
    sorvel_test::ScopedWordings wordings{GetParam().name};
    QTemporaryDir local;
    sorvel_test::InRoomFixture world;
    TMemberModelSharedPointer me;
    std::unique_ptr<sorvel_test::WhiteboardEngineWorld> documents;
    std::string pdf;
    // Installed by address, which is why TearDown uninstalls it before the member is destroyed.
    KivoLibraryNeighbours neighbours;
    std::unique_ptr<TShareService> shares;
    sorvel_test::TooltipRecorder tooltips;
    std::unique_ptr<sorvel_test::CloudDiskWindowParts> parts;
};

TEST_P(CloudDiskWindowIntegrationTest, AFileIsUploadedConvertedRenamedMovedAndDeleted) {
    window()->show();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return list() != nullptr && listed({"Lessons", "notes.pdf"}); }))
        << qPrintable(titles().join(", "));
    keep("listed");

    // Upload: the button's menu, its file entry, the chooser.
    const QString path = local.filePath("lesson.pdf");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the chooser hands out its path.
    std::ofstream(path.toStdString(), std::ios::binary) << pdf;
    // The answer has to be prepared first, because the chooser opens from within the menu click
    // below.
    sorvel_test::answerNextFileDialog(path);
    sorvel_test::leftClick(button("list_upload_button"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the upload menu";
    ASSERT_EQ(menu->actions().first(), list()->uploadFilesAction());
    sorvel_test::clickAt(menu, menu->actionGeometry(list()->uploadFilesAction()).center());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return titles().contains("lesson.pdf"); },
                                        kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", "));
    // Keeping the pending document allows its status to be read later, and lets the wait below
    // recognise the row that replaces it.
    const DocumentModel pending = document("lesson.pdf");
    ASSERT_FALSE(pending.isNull());
    // Starts with the status of this moment, since changes before the connection is made send
    // nothing to the watcher.
    QList<int> statuses{int(pending->docsStatus())};
    // The connection ends with this object. It is declared after the list it helps to fill and so
    // is destroyed first, and no signal can reach a list that is gone.
    QObject watcher;
    QObject::connect(&parts->disk, &TCloudDiskCppMgr::uploadProgressChanged, &watcher, [&] {
        // Progress is reported repeatedly within one status, so an entry is added only when the
        // status differs from the last.
        if (statuses.last() != int(pending->docsStatus()))
            statuses << int(pending->docsStatus());
    });
    keep("uploading");
    // Converted: the room service's row replaces the pending one.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            // The title is the same before and after the conversion, so the wait compares the
            // documents themselves.
            const DocumentModel shown = document("lesson.pdf");
            return shown && shown != pending && listed({"Lessons", "notes.pdf", "lesson.pdf"});
        },
        kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", ")) << " statuses " << statusText(statuses);
    EXPECT_TRUE(statuses.contains(kDocsStatusUploadQueued)) << statusText(statuses);
    EXPECT_TRUE(document("lesson.pdf")->uploaded());
    EXPECT_EQ(document("lesson.pdf")->docsId(), kUploadedDocsId);
    QMap<QString, QJsonObject> files = diskFiles();
    ASSERT_TRUE(files.contains("lesson.pdf")) << qPrintable(QStringList(files.keys()).join(", "));
    EXPECT_EQ(files["lesson.pdf"].value("kivodocs_file_id").toString(), kUploadedDocsId);
    EXPECT_EQ(files["lesson.pdf"].value("parent").toString(), "");
    EXPECT_EQ(files["lesson.pdf"].value("file_size").toInt(), int(pdf.size()));
    keep("uploaded");

    // Rename through the row's menu: the editor opens on the title.
    ASSERT_TRUE(chooseFromMenu("lesson.pdf", KivoWordings::m_file_rename));
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        // An item view creates its editor as a child of the viewport when editing starts, so it is
        // searched for again on each poll.
        editor = table()->viewport()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    }));
    EXPECT_EQ(editor->text(), "lesson") << "the name without its extension";
    EXPECT_EQ(editor->selectedText(), "lesson");
    // Only the stem is typed. The extension is put back by the code under test, which gives "week
    // one.pdf".
    editor->setText("week one");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed({"Lessons", "notes.pdf", "week one.pdf"}); },
                                        kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", "));
    // The earlier map is a snapshot from before the renaming and has to be read again.
    files = diskFiles();
    EXPECT_FALSE(files.contains("lesson.pdf"));
    ASSERT_TRUE(files.contains("week one.pdf")) << qPrintable(QStringList(files.keys()).join(", "));
    // The id outlives renaming and moving, and later shows that the row in the folder is this same
    // file.
    const QString movedId = files["week one.pdf"].value("file_id").toString();

    // Move into the folder: its check box, the button, the folder in the
    // move-to page's tree, confirm.
    clickCheck("week one.pdf");
    ASSERT_TRUE(button("list_move_to_dir_button")->isEnabled());
    sorvel_test::leftClick(button("list_move_to_dir_button"));
    QWidget* moveTo = nullptr;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        // The page may not exist right after the click, so each poll looks for it by name before
        // asking whether it is visible.
        moveTo = window()->findChild<QWidget*>("courseware_move_to");
        return moveTo != nullptr && moveTo->isVisible();
    }));
    auto* tree = moveTo->findChild<QTreeView*>("target_folder_tree");
    ASSERT_NE(tree, nullptr);
    QModelIndex lessons;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        // Searches depth first through whatever rows the tree has so far. The whole search is
        // repeated on each poll, because the folders arrive later than the tree.
        std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
            for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
                const QModelIndex at = tree->model()->index(r, 0, parent);
                if (at.data().toString() == "Lessons")
                    return at;
                const QModelIndex below = find(at);
                if (below.isValid())
                    return below;
            }
            return QModelIndex();
        };
        lessons = find(QModelIndex());
        return lessons.isValid();
    }));
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), KivoWordings::m_file_my_cloud_disk)
        << "the top level in this run's language";
    // Scrolling also expands closed parents, without which the folder's row would have no place to
    // click.
    tree->scrollTo(lessons);
    sorvel_test::clickCell(tree, lessons);
    keep("move_to");
    sorvel_test::leftClick(moveTo->findChild<QAbstractButton*>("move_to_folder_confirm_btn"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed({"Lessons", "notes.pdf"}); },
                                        kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", "));
    // The parent is the folder's id, "lessons", and not its title, "Lessons".
    EXPECT_EQ(diskFiles()["week one.pdf"].value("parent").toString(), "lessons");

    // In the folder it is listed; delete it there, confirmed in the dialog.
    clickTitle("Lessons");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed({"week one.pdf"}); },
                                        kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", "));
    EXPECT_EQ(list()->currentFolderId(), "lessons");
    // The id is unchanged, so the file was moved and not copied under a new entry.
    EXPECT_EQ(document("week one.pdf")->id(), movedId);
    clickCheck("week one.pdf");
    sorvel_test::leftClick(button("list_delete_button"));
    // The real dialog manager asks over the window's mask.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return parts->shown.get() != nullptr; }));
    EXPECT_TRUE(window()->isAncestorOf(parts->shown.get()));
    EXPECT_EQ(parts->shown.message(), KivoWordings::m_file_delete_my_file_alert_msg);
    keep("delete");
    MessageButton* confirm = nullptr;
    // The dialog's buttons are told apart by their text in the current language. The null check
    // below catches a dialog without a confirm button.
    for (MessageButton* choice : parts->shown.get()->findChildren<MessageButton*>())
        if (choice->text() == KivoWordings::m_confirm)
            confirm = choice;
    ASSERT_NE(confirm, nullptr);
    sorvel_test::leftClick(confirm);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed({}); }, kivo_testing::kPhaseDeadlineMs))
        << qPrintable(titles().join(", "));
    EXPECT_FALSE(diskFiles().contains("week one.pdf")) << qPrintable(QStringList(diskFiles().keys()).join(", "));
    // Deleting the folder's content must leave the folder itself.
    EXPECT_TRUE(diskFiles().contains("Lessons"));
    keep("deleted");
}

// The row's click hands the document to the courseware share: its file
// whiteboard is made from the document service's record and the share
// reaches the room service; the room's list of open shares then holds it,
// which closes the window.
TEST_P(CloudDiskWindowIntegrationTest, ADocumentRowOpensACoursewareShare) {
    window()->show();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return list() != nullptr && listed({"Lessons", "notes.pdf"}); }))
        << qPrintable(titles().join(", "));
    keep("listed");
    clickTitle("notes.pdf");
    // The click returns before the whiteboard is made and the share requested, so the test waits
    // until the request has reached the fake.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !env().fake().SentTo("/share/create_share").empty(); },
        kivo_testing::kPhaseDeadlineMs));
    const room_test::ReceivedRequest sent = env().fake().LastTo("/share/create_share");
    EXPECT_EQ(sent.Raw("type"), "2");
    EXPECT_EQ(sent.Text("title"), "notes.pdf");
    // The meta data is JSON kept as a string inside the request, so it is parsed separately. The
    // same string goes back unchanged in the broadcast below.
    TFileMetaData meta;
    ASSERT_TRUE(meta.fromJson(QString::fromStdString(sent.Text("meta_data"))));
    EXPECT_EQ(meta.docsFileId, kNotesDocsId);
    EXPECT_EQ(meta.fileId, "notes");
    EXPECT_EQ(meta.fileType, 8);
    EXPECT_EQ(meta.whiteboardIdList.size(), 1);
    // The reply to create_share alone does not finish the opening: the document stays pending and
    // the window stays open until the broadcast arrives.
    EXPECT_EQ(list()->pendingShareDocsIds(), QStringList{kNotesDocsId});
    EXPECT_TRUE(window()->isVisible());

    // The room service's broadcast of its open shares, as it follows.
    roomOpensShare(QJsonObject{{"id", "1001-s1"},
                               {"title", "notes.pdf"},
                               {"type", 2},
                               {"meta_data", QString::fromStdString(sent.Text("meta_data"))},
                               {"creator_id", 4321},
                               {"creator_name", "Me"}});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares->queryShareModel("1001-s1") != nullptr; }));
    // This id comes out of the meta data in the broadcast, so it shows that the string survived
    // the round trip.
    EXPECT_EQ(shares->queryShareModel("1001-s1")->getFileMetaData().docsFileId, kNotesDocsId);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window()->isHidden(); }));
    EXPECT_TRUE(list()->pendingShareDocsIds().isEmpty());

    // Closed by the room: the list no longer holds it (nor the next test's
    // room, which the data centre's share module would otherwise carry).
    roomClosesShare("1001-s1");
    // Waiting here makes sure the broadcast has been handled before the teardown takes the service
    // away.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares->queryShareModel("1001-s1") == nullptr; }));
}

// The media file's row: its URL from the document service, played by the
// engine from the fake's HTTPS under the authorities the gateway gave it,
// shared in the room and sent as the auxiliary stream, whose frames the
// engine's own capture report shows red, then blue, while the media page's
// time moves on.
class CloudDiskMediaTest : public CloudDiskWindowIntegrationTest {
  protected:
    // Anything that is not clearly red or blue is kOther, so a blank or blended frame counts for
    // neither side of the order check.
    enum class Colour { kRed, kBlue, kOther };
    // The colours of the auxiliary channel's frames, from the engine's thread.
    struct Sent {
        // Frames are added on the engine's thread while the test polls, so both sides take the
        // mutex. seen() returns a copy, which the test can search without holding the lock.
        std::mutex mutex;
        std::vector<Colour> colours;
        std::vector<Colour> seen() {
            std::lock_guard<std::mutex> lock(mutex);
            return colours;
        }
    };

    void SetUp() override {
        CloudDiskWindowIntegrationTest::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, and going on would
        // use a document fake that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(kivo::testing::WriteMp4(local.filePath("red_blue.mp4").toStdString(),
                                            kivo::testing::Mp4Fixture()));
        QFile file(local.filePath("red_blue.mp4"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray mp4 = file.readAll();
        kivo::testing::DocService& fake = *documents->fake;
        // The file's bytes travel inside a JSON command, hence the Base64.
        fake.Call("{\"cmd\":\"route\",\"path\":\"/media/red_blue.mp4\",\"behaviour\":{\"body_b64\":\"" +
                  mp4.toBase64().toStdString() + "\"}}");
        // The hash is computed over the very bytes served above, so the description and the
        // download agree. The type 2048 repeats kMediaFileType.
        fake.Call("{\"cmd\":\"access\",\"file_id\":\"" + std::string(kMediaDocsId) +
                  "\",\"reply\":{\"file_type\":2048,\"expect_file_type\":2048,\"file_hash\":\"" +
                  QCryptographicHash::hash(mp4, QCryptographicHash::Md5).toHex().toStdString() +
                  "\",\"file_name\":\"red_blue.mp4\",\"file_urls\":[\"{base}/media/red_blue.mp4\"]}}");
        // This seed replaces the one of the base fixture: the test expects the movie as the only
        // row. The window is not shown yet, so it has not been seen with the old rows.
        const QJsonArray seed{row("movie", "red_blue.mp4", kMediaFileType, kMediaDocsId)};
        ASSERT_NE(env().fake().service().Call("{\"cmd\":\"cloud_disks\",\"seed\":" +
                                              compact(seed).toStdString() + "}"),
                  "");
        // Media shares get an id of their own, which the test broadcasts, queries and closes.
        ASSERT_TRUE(env().fake().Script("/share/create_share",
                                        {R"({"code":0,"data":{"id":"1001-m1"}})"}));

        world.entrance->config.maxMediaShareCount = 1;
        world.entrance->config.mediaShareResolution = QSize(640, 360);
        // The stream service joins after the base setup, so the services are finished and the
        // engine is announced a second time for it.
        world.addService("Sorvel.ITStreamService", &streams);
        world.finishServices();
        // The engine the room's services already share.
        emit world.entrance->strataEngineEnableChanged(true);
        // All three are registered before any of them gets the enter event, so they can find one
        // another by name while handling it.
        meeting()->addInterface("Sorvel.ITShareMgr", &shareMgr);
        meeting()->addInterface("Sorvel.ITShareMediaMgr", &media);
        meeting()->addInterface("Sorvel.ITShareMediaUIMgr", &mediaPages);
        // The service is told first, then the managers, then the pages that sit on them.
        for (QObject* component : {static_cast<QObject*>(&streams), static_cast<QObject*>(&shareMgr),
                                   static_cast<QObject*>(&media), static_cast<QObject*>(&mediaPages)})
            sorvel_test::InRoomFixture::postRoomEvent(component, TInRoomEvent::kEnterRoomResult);

        // The engine's report of what the auxiliary channel captures, to
        // this test's own registration.
        kivo_strata_fake_register_as(&sent);
        // A C callback cannot capture, so the lambda gets the recorder through the context
        // pointer. It must be unregistered before the recorder is destroyed.
        kivo_register_custom_video_render_captured_frame_data_callback(
            [](unsigned char** data, unsigned int*, kivo_video_frame_param param,
               kivo_video_flip_mode, kivo_publish_channel channel, void* context) {
                // Frames of the other channels are dropped, so what is counted is what the room
                // receives as the shared media.
                if (channel != KIVO_PUBLISH_CHANNEL_AUX)
                    return;
                // Takes the middle pixel at four bytes each. In a 640 by 360 frame with a stride
                // of 2560 that is 180 * 2560 + 320 * 4 = byte 462080. The stride is used for the
                // rows because it may be wider than the picture.
                const unsigned char* pixel =
                    data[0] + (param.height / 2) * param.strides[0] + (param.width / 2) * 4;
                // Byte 2 is red and byte 0 is blue. The limits leave room for the shift that video
                // coding causes, so 230 and 20 still count as a pure colour.
                const Colour colour = pixel[2] > 200 && pixel[0] < 60   ? Colour::kRed
                                      : pixel[0] > 200 && pixel[2] < 60 ? Colour::kBlue
                                                                        : Colour::kOther;
                auto* into = static_cast<Sent*>(context);
                std::lock_guard<std::mutex> lock(into->mutex);
                into->colours.push_back(colour);
            },
            &sent);
        // Registrations made after this are no longer filed under the recorder.
        kivo_strata_fake_register_as(nullptr);
    }
    void TearDown() override {
        // The callback is removed under the same registrant it was made with, and before anything
        // else, so no frame is written to the recorder during the rest of the teardown.
        kivo_strata_fake_register_as(&sent);
        kivo_register_custom_video_render_captured_frame_data_callback(nullptr, nullptr);
        kivo_strata_fake_register_as(nullptr);
        // The page is deleted while its manager still lives, and deleting a null view is harmless
        // if none was created.
        delete mediaPages.getView();
        // The managers are members and die after this function, so their names are taken out of
        // the meeting first, in the reverse of the order they were added.
        for (const char* id : {"Sorvel.ITShareMediaUIMgr", "Sorvel.ITShareMediaMgr", "Sorvel.ITShareMgr"})
            meeting()->removeInterface(id);
        CloudDiskWindowIntegrationTest::TearDown();
    }
    // The media page's time of the file played so far ("00:01").
    QString playedTime() {
        // No page or no label gives an empty string, so polling before the page exists is allowed.
        auto* page = mediaPages.getView();
        const QList<QLabel*> times =
            page != nullptr ? page->findChildren<QLabel*>("time_label") : QList<QLabel*>();
        return times.isEmpty() ? QString() : times.first()->text();
    }

    // Declared ahead of the service and the managers, so it is destroyed after them.
    Sent sent;
    sorvel::services::TStreamService streams;
    sorvel::inroom::mgr::TShareMgr shareMgr;
    sorvel::inroom::mgr::TShareMediaMgr media;
    sorvel::inroom::mgr::TShareMediaUIMgr mediaPages;
};

TEST_P(CloudDiskMediaTest, AMediaRowPlaysRedThenBlueIntoTheRoomWhileItsPageShowsTheTime) {
    window()->show();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return list() != nullptr && listed({"red_blue.mp4"}); }))
        << qPrintable(titles().join(", "));
    clickTitle("red_blue.mp4");

    // Loaded from the HTTPS URL, then shared: the room service's record.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !env().fake().SentTo("/share/create_share").empty(); },
        kivo_testing::kPhaseDeadlineMs));
    const room_test::ReceivedRequest sent = env().fake().LastTo("/share/create_share");
    EXPECT_EQ(sent.Raw("type"), "3");
    EXPECT_EQ(sent.Text("title"), "red_blue.mp4");
    TVideoMetaData meta;
    ASSERT_TRUE(meta.fromJson(QString::fromStdString(sent.Text("meta_data"))));
    // Neither the disk's row nor the document service's reply states a duration, so this value
    // shows that the file itself was loaded.
    EXPECT_EQ(meta.duration, 2);
    roomOpensShare(QJsonObject{{"id", "1001-m1"},
                               {"title", "red_blue.mp4"},
                               {"type", 3},
                               {"meta_data", QString::fromStdString(sent.Text("meta_data"))},
                               {"creator_id", 4321},
                               {"creator_name", "Me"},
                               {"video_play_state", 3}});
    // The media manager takes the share from the room's broadcast, and the page below needs it.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return media.getShareModel() != nullptr; },
                                        kivo_testing::kPhaseDeadlineMs));
    // The share that came of the row closes the window, which would cover
    // the share's own controls.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return window()->isHidden(); }));
    // The test sets the room's mode itself, since nothing here runs the part of the room that
    // would change it.
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);

    // The sharer's page, shown as the sharing area shows it; its play.
    QWidget* page = mediaPages.createView();
    // The page counts as shown, with layout and visibility, without a window appearing on the
    // screen.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(960, 540);
    page->show();
    mediaPages.update();
    // Read before playing starts, as the mark that the final check compares the running time with.
    const QString before = playedTime();
    auto* play = page->findChild<QAbstractButton*>("center_play_btn");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return play->isVisible(); }));
    sorvel_test::leftClick(play);

    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            // The local request is also called sent and hides the member, hence this->. Waiting
            // for blue as the latest frame means that the red part has already been recorded.
            const std::vector<Colour> now = this->sent.seen();
            return !now.empty() && now.back() == Colour::kBlue;
        },
        kivo_testing::kPhaseDeadlineMs))
        << this->sent.seen().size() << " auxiliary frames of "
        << sorvel_test::engineCalls("kivo_strata_send_custom_video_capture_raw_data") << " sent, render "
        << sorvel_test::engineArgs("kivo_strata_enable_custom_video_render") << " capture "
        << sorvel_test::engineArgs("kivo_strata_enable_custom_video_capture") << " registered "
        << kivo_strata_fake_registrant_count("custom_video_render_captured_frame_data");
    // A fresh copy, taken once, so that the iterators below belong to the same vector while the
    // engine goes on recording.
    const std::vector<Colour> seen = this->sent.seen();
    const auto firstRed = std::find(seen.begin(), seen.end(), Colour::kRed);
    const auto firstBlue = std::find(seen.begin(), seen.end(), Colour::kBlue);
    // If red never appeared, firstRed is the end of the list and lies behind firstBlue, so this
    // check covers a missing red as well.
    EXPECT_LT(firstRed, firstBlue) << "red first";
    // Searches from the first blue frame on. Red, red, other, blue, blue passes, while red, blue,
    // red does not.
    EXPECT_EQ(std::find(firstBlue, seen.end(), Colour::kRed), seen.end()) << "red after blue";
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return playedTime() != before; }))
        << qPrintable(playedTime());
    keep("media");
    sorvel_test::keepShot(page->grab().toImage(),
                          QStringLiteral("cloud_disk_media_page_%1.png").arg(GetParam().name));

    roomClosesShare("1001-m1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares->queryShareModel("1001-m1") == nullptr; }));
}

// The derived fixture is a suite of its own and needs its own instantiation. It runs the media
// test alone, as tests written for the base fixture are not inherited.
INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskMediaTest,
                         ::testing::Values(Language{"en"}, Language{"zh_CN"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Languages,
                         CloudDiskWindowIntegrationTest,
                         ::testing::Values(Language{"en"}, Language{"zh_CN"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // The name becomes the end of the test's name, as in /zh_CN, where
                             // GoogleTest accepts letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
