// The whiteboard library connected: the real document library over the
// document fake, the engine stand-in's in-process room, the gateway and
// data-centre libraries over the room fake. The library's engine comes up,
// a PDF uploaded through its file manager converts, a document whiteboard
// is made of it and its view paints the page, and the cloud-disk service's
// transfers go the same way:
// upload (then the bind at the room service), cache, cache query, save-as,
// and a courseware list's upload.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "docsview/tests/shared/one_page_document.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "engine/kivo_whiteboard_view_engine_p.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/kivo_file_model.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/docs/kivo_file_manager.h"
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "support/program_world.h"
#include "support/room_services_world.h"
#include "testing/doc_service.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"
#include "view/kivo_whiteboard_view.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;
using sorvel::services::TCloudDiskService;

constexpr uint32_t kAppId = 20261229;
const std::string kSign = "fedcba9876543210fedcba9876543210";
constexpr char kFileId[] = "f-wb";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hex(const std::string& bytes, unsigned count) {
    return KIVO::UTILS::KivoBinToHexString(bytes.data(), count).c_str();
}

struct World : sorvel_test::RoomServicesWorld {
    bool start() { return RoomServicesWorld::start("sorvel_whiteboard_integration"); }
};

World& world() {
    return sorvel_test::programWorld<World>();
}

// The document fake as the document library meets it: HTTPS under a
// throw-away authority, the preference naming it, a conversion that ends
// converted, and the converted document's one page.
class DocumentService {
  public:
    DocumentService() : tls_("wb_it_tls") {
        const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
        kivo::testing::DocService::Options options;
        options.key = docs.body_key_head + docs.body_key_tail;
        options.iv = docs.body_iv_head + docs.body_iv_tail;
        options.tls_folder = tls_.path();
        fake_ = std::make_unique<kivo::testing::DocService>(options);
        if (!fake_->running())
            return;
        kivo::testing::DocService& fake = *fake_;
        docs_testing::RoutePreference(fake, kAppId, hex(kSign, 32));
        fake.Call("{\"cmd\":\"docs_sign\",\"sign_hex\":\"" + hex(kSign, 16) + "\"}");
        const std::string key(docs.file_key.begin(), docs.file_key.end());
        const std::string iv(docs.file_iv.begin(), docs.file_iv.end());
        fake.Call("{\"cmd\":\"file_key\",\"key_hex\":\"" + hex(key, 16) + "\",\"iv_hex\":\"" +
                  hex(iv, 16) + "\"}");
        fake.Sfs("/sfs/upload", 200);
        fake.Call("{\"cmd\":\"conversion\",\"hash_status\":1,\"upload\":\"sfs\",\"sfs_api\":\"" +
                  fake.Url("/sfs/upload") + "\",\"cvt_status\":16,\"file_id\":\"" + kFileId +
                  "\"}");
        pdf_ = docs_testing::FilledPagesPdf({{0, 0.6, 0}});
        docs_testing::ServeOnePageDocument(fake, kFileId, "one.pdf", pdf_, "/files/doc_1.pdf",
                                           "/files/original.pdf");
        // What save-as fetches: the document as it was uploaded.
        fake.Call("{\"cmd\":\"static\",\"path\":\"/files/original.pdf\",\"b64\":\"" +
                  KIVO::UTILS::KivoBase64Encode(pdf_.data(), static_cast<unsigned>(pdf_.size())) +
                  "\",\"content_size\":0,\"behaviours\":[]}");
    }

    bool running() const { return fake_ && fake_->running(); }
    kivo::testing::DocService& fake() { return *fake_; }
    const std::string& pdf() const { return pdf_; }
    std::string rootCertificate() const { return readAll(tls_.path() + "/ca.pem"); }
    int requestsTo(const std::string& prefix) {
        KIVO::UTILS::KivoJsonParser requests(fake_->Requests().c_str());
        int count = 0;
        for (unsigned i = 0; i < requests["requests"].GetSize(); ++i)
            count += std::string(requests["requests"][i]["target"]).find(prefix) == 0 ? 1 : 0;
        return count;
    }

  private:
    kivo::testing::TempDirectory tls_;
    std::unique_ptr<kivo::testing::DocService> fake_;
    std::string pdf_;
};

class WhiteboardIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_FALSE(world().initResults.isEmpty()); }
    void SetUp() override {
        ASSERT_TRUE(world().room->Reset());
        installed_neighbours::install(&neighbours);
    }
    void TearDown() override {
        installed_neighbours::uninstall(&neighbours);
        KivoWhiteboardViewEngine::instance()->unInit();
    }

    // The engine initialised against `docs`, the stand-in joined to a room.
    void initialise(DocumentService& docs) {
        ASSERT_TRUE(kivo_docs_set_custom_config("preference_url", docs.fake().Url("/pref").c_str()));
        ASSERT_TRUE(kivo_docs_set_custom_config("root_certificate", docs.rootCertificate().c_str()));
        kivo_docs_set_device_id("device-wb");
        kivo_strata_engine_init(kAppId, "test-signature", true, KIVO_SCENARIO_COMMUNICATION);
        kivo_user user{};
        snprintf(user.user_id, sizeof(user.user_id), "%s", "host");
        snprintf(user.user_name, sizeof(user.user_name), "%s", "Host");
        // Whiteboard requests made before the room is joined wait for it.
        ASSERT_EQ(kivo_strata_login_room("wb-it-room", user, nullptr), 0);

        neighbours.setWhiteboardLogFolder(QString::fromStdString(logs.path()));
        KivoWhiteboardViewEngine* engine = KivoWhiteboardViewEngine::instance();
        QVector<int> results;
        QObject receiver;
        QObject::connect(engine, &KivoWhiteboardViewEngine::initFinished, &receiver,
                         [&](KivoWhiteboardError error) { results.append(error); });
        KivoWhiteboardViewEngine::InitConfig config;
        config.appID = kAppId;
        config.appSign = QString::fromStdString(hex(kSign, 32));
        config.dataFolder = QString::fromStdString(data.path());
        config.cacheFolder = QString::fromStdString(cache.path());
        engine->init(config, qobject_cast<QApplication*>(QCoreApplication::instance()));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !results.isEmpty(); },
                                            kivo_testing::kPhaseDeadlineMs));
        ASSERT_EQ(results, QVector<int>{0});
    }
    QString writeDocument(const DocumentService& docs, const char* name) {
        const std::string path = cache.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << docs.pdf();
        return QString::fromStdString(path);
    }

    // The courseware list's upload through the same file manager: its
    // pending row converts, the room service binds it, and the listed row
    // replaces it.
    void uploadThroughACoursewareList(const DocumentService& docs) {
        ASSERT_TRUE(world().room->Script("/cloud_disk/list_folder",
                                         {"{\"code\":0,\"data\":{\"list\":[],\"has_more\":false}}"}));
        ASSERT_TRUE(world().room->Script(
            "/cloud_disk/bind_file",
            {"{\"code\":0,\"data\":{\"parent_file_id\":\"\",\"file_id\":\"c1\","
             "\"file_name\":\"lesson.pdf\",\"kivodocs_file_id\":\"" +
             std::string(kFileId) + "\",\"file_type\":8,\"file_size\":10}}"}));
        TCloudDiskService cloud;
        world().services->addInterface("Sorvel.ITCloudDiskService", &cloud);
        auto* global = new TApplicationContext();
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, global);
        sorvel::global::mgr::TCloudDiskCppMgr manager;
        global->addInterface("Sorvel.ITCloudDiskCppMgr", &manager);
        {
            sorvel::inroom::mgr::TCoursewareListUIMgr lists;
            const CloudDiskZoomType personal = CloudDiskZoomType(1);
            lists.createView(personal);
            sorvel::inroom::mgr::TCoursewareListUIMgrPrivate* list = lists.controller(personal);
            lists.refreshCurrentFolder(personal);
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->page()->isEnabled(); }));

            QList<int> statuses;
            const QString path = writeDocument(docs, "lesson.pdf");
            // Watched from before the request: on a quick service the whole
            // upload's progress may be told before the pending row is seen.
            QObject::connect(&manager, &sorvel::global::mgr::TCloudDiskCppMgr::uploadProgressChanged, [&] {
                if (const DocumentModel pending = list->pendingUploads().value(path))
                    statuses << int(pending->docsStatus());
            });
            emit list->page()->uploadRequest(path, "", false);
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->pendingUploads().contains(path); }));
            EXPECT_EQ(list->model()->rowCount(), 1);
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->pendingUploads().isEmpty(); },
                                                kivo_testing::kPhaseDeadlineMs));
            ASSERT_EQ(list->model()->rowCount(), 1);
            const DocumentModel listed = list->model()->query(list->model()->index(0, 0));
            EXPECT_EQ(listed->id(), "c1");
            EXPECT_EQ(listed->docsId(), kFileId);
            EXPECT_EQ(int(listed->docsStatus()), 2);
            const std::vector<room_test::ReceivedRequest> binds =
                world().room->SentTo("/cloud_disk/bind_file");
            ASSERT_FALSE(binds.empty());
            EXPECT_EQ(binds.back().Text("file_name"), "lesson.pdf");
            EXPECT_FALSE(statuses.isEmpty());
        }
        global->removeInterface("Sorvel.ITCloudDiskCppMgr");
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
        delete global;
        world().services->removeInterface("Sorvel.ITCloudDiskService");
    }

    KivoLibraryNeighbours neighbours;
    kivo::testing::TempDirectory logs{"wb_it_logs"};
    kivo::testing::TempDirectory data{"wb_it_data"};
    kivo::testing::TempDirectory cache{"wb_it_cache"};
};

TEST_F(WhiteboardIntegrationTest, TheLibraryNeighboursAnswerFromTheEngine) {
    KivoWhiteboardViewEngine* engine = KivoWhiteboardViewEngine::instance();
    EXPECT_NE(neighbours.whiteboardFileManager(), nullptr);
    EXPECT_EQ(neighbours.whiteboardFileManager(), engine->fileManager());
    neighbours.setWhiteboardLogFolder(QString::fromStdString(logs.path()));
    EXPECT_FALSE(KivoWhiteboardViewEnginePrivate::get(engine)->m_logFolder.isEmpty());
}

TEST_F(WhiteboardIntegrationTest, AnUploadedPdfBecomesADocumentWhiteboardAndTheCloudDiskTransfers) {
    DocumentService docs;
    ASSERT_TRUE(docs.running()) << docs.fake().error();
    initialise(docs);
    KivoWhiteboardViewEngine* engine = KivoWhiteboardViewEngine::instance();

    // Through the file manager: converted, and answered with the file's ID.
    KivoFileUploadReply* upload =
        engine->fileManager()->upload(writeDocument(docs, "slides.pdf"), kDocsRenderTypeStatic,
                                      QString());
    ASSERT_NE(upload, nullptr);
    int uploadError = -1;
    QString fileId;
    QObject::connect(upload, &KivoFileUploadReply::finished,
                     [&](KivoWhiteboardError error, const QString& id) {
                         uploadError = error;
                         fileId = id;
                     });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploadError != -1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(uploadError, 0);
    EXPECT_EQ(fileId, kFileId);

    // A document whiteboard of it: loaded, then one engine whiteboard.
    KivoWhiteboardManager* manager = engine->whiteboardMananger();
    KivoWhiteboardCreateConfig config(WhiteboardModeFile);
    config.setFileId(fileId);
    int createError = -1;
    quint64 whiteboardId = 0;
    QObject receiver;
    QObject::connect(manager, &KivoWhiteboardManager::createWhiteboardFinished, &receiver,
                     [&](KivoSeq, KivoWhiteboardError error, qulonglong id) {
                         createError = error;
                         whiteboardId = id;
                     });
    manager->createWhiteboard(config);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return createError != -1; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_EQ(createError, 0);
    KivoWhiteboardModel* model = manager->whiteboardModel(whiteboardId);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->mode(), WhiteboardModeFile);
    ASSERT_NE(model->fileModel(), nullptr);
    EXPECT_EQ(model->fileModel()->fileId(), kFileId);
    EXPECT_EQ(model->fileModel()->pageCount(), 1);
    EXPECT_EQ(model->aspectWidth(), 200u);
    EXPECT_EQ(model->aspectHeight(), 100u);

    // Its view, by the whiteboard's ID, paints the page (filled green).
    QWidget host;
    auto* view = new KivoWhiteboardView(whiteboardId, &host);
    view->resize(400, 300);
    host.resize(400, 300);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    const auto greens = [&] {
        const QImage picture = view->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) {
                const QColor c = picture.pixelColor(x, y);
                count += c.green() > 110 && c.red() < 60 && c.blue() < 60 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return greens() > 200; },
                                        kivo_testing::kPhaseDeadlineMs))
        << greens() << " green pixels";

    // The cloud disk's transfers through the same file manager.
    world().room->Script("/cloud_disk/bind_file",
                         {"{\"code\":0,\"data\":{\"parent_file_id\":\"d1\",\"file_id\":\"c1\","
                          "\"file_name\":\"deck.pdf\",\"kivodocs_file_id\":\"" +
                          std::string(kFileId) + "\",\"file_type\":8,\"file_size\":10}}"});
    TCloudDiskService cloud;
    int uploaded = -1;
    CloudDiskFileInfo entry;
    cloud.uploadFile(writeDocument(docs, "deck.pdf"), "d1", false, kCloudDiskZoomTypeRoom, 0,
                     [&](const CloudDiskFileInfo& info, int error) {
                         entry = info;
                         uploaded = error;
                     });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return uploaded != -1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(uploaded, 0);
    EXPECT_EQ(entry.fileId, "c1");
    const std::vector<room_test::ReceivedRequest> binds =
        world().room->SentTo("/cloud_disk/bind_file");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].Text("kivodocs_file_id"), kFileId);
    EXPECT_EQ(binds[0].Text("file_name"), "deck.pdf");
    EXPECT_EQ(docs.requestsTo("/sfs/upload"), 2) << docs.fake().Requests();

    int cached = -1;
    cloud.cacheFile(kFileId, [&](int error) { cached = error; }, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return cached != -1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(cached, 0);
    EXPECT_GE(docs.requestsTo("/files/doc_1.pdf"), 1) << docs.fake().Requests();

    int queried = -1;
    bool exists = false;
    cloud.queryCacheIsExist(kFileId, [&](bool found, int error) {
        exists = found;
        queried = error;
    });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return queried != -1; }));
    EXPECT_EQ(queried, 0);
    EXPECT_TRUE(exists);

    int saved = -1;
    const QString target = QString::fromStdString(cache.path()) + "/saved.pdf";
    cloud.saveAs(kFileId, target, [&](int error) { saved = error; }, {});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return saved != -1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(QFileInfo(target).isFile());

    uploadThroughACoursewareList(docs);
}

}  // namespace
