// The cloud-disk manager over the real cloud disk service, the gateway
// manager and the real gateway and data-centre libraries, "/cloud_disk"
// scripted: the listing's entries, models and pages, folder and rename
// models, the upload placeholder, the cache memo, and no service.
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/file_manager_double.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TCloudDiskCppMgr;
using sorvel::services::TCloudDiskService;
using Model = ITCloudDiskCppMgr::Model;

namespace {

// Runs TCloudDiskCppMgr against scripted back-end replies and checks the models, error codes and
// request texts that result. Helpers build listing replies from entries and pages, and the base
// fixture registers the service by name so that the manager can reach it. File uploads and cache
// queries end at a file manager double, whose signals the tests emit by hand to play an outcome.
// The last test registers no service and pins down what callers get then.
const char kListFolder[] = "/cloud_disk/list_folder";

// Status 16 is the one the listing keeps. The last argument is raw JSON for further members and
// goes in after a comma. The arg calls are chained, so an ID holding a percent sign and a digit
// would be filled in by the next call.
std::string entry(const QString& id, int status = 16, const QString& more = QString()) {
    return QStringLiteral("{\"file_id\":\"%1\",\"status\":%2%3}")
        .arg(id)
        .arg(status)
        .arg(more.isEmpty() ? QString() : "," + more)
        .toStdString();
}

// An empty vector gives an empty list, which plays a page past the end of the folder.
std::string listing(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ",") + e;
    return "{\"list\":[" + list + "]}";
}

// IDs "<prefix>0" ... of one page.
std::vector<std::string> page(const QString& prefix, int count, int first = 0) {
    std::vector<std::string> entries;
    // The start shifts the numbering: five entries from 40 are e40 to e44.
    for (int i = first; i < first + count; ++i)
        entries.push_back(entry(prefix + QString::number(i)));
    return entries;
}

// A request without a page number would read as page 0.
int pageOf(const std::string& params) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(params))
        .object()
        .value("page")
        .toInt();
}

// Keeps order and duplicates, so a comparison catches a fault in either.
QStringList idsOf(const QVector<Model>& models) {
    QStringList ids;
    for (const Model& model : models)
        ids << model->id();
    return ids;
}

// Members are destroyed in reverse order: the manager goes before the service it uses, and both
// before the world in which the service is registered.
class CloudDiskMgrTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // Comes back as list_option in the requests, where the tests look for the 6.
        world.entrance->config.cloudDiskParam = 6;
        world.addService("Sorvel.ITCloudDiskService", &service);
    }

    // The listing of folder "d1", waited for.
    QVector<Model> list(int* code) {
        // The callback writes to these locals by reference, so the wait has to finish before they
        // go out of scope.
        bool answered = false;
        QVector<Model> models;
        manager.listFiles("d1", kCloudDiskZoomTypeRoom, [&](const QVector<Model>& got, int err) {
            EXPECT_FALSE(answered) << "answered twice";
            answered = true;
            models = got;
            *code = err;
        });
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
        return models;
    }
    std::vector<int> pagesAsked() {
        std::vector<int> pages;
        for (const std::string& params : modules().calls(kListFolder))
            pages.push_back(pageOf(params));
        return pages;
    }

    sorvel_test::InRoomFixture world;
    TCloudDiskService service;
    TCloudDiskCppMgr manager;
};

TEST_F(CloudDiskMgrTest, AListingKeepsTheShownEntriesAsModels) {
    // Status 0 and status 1 are both left out, so the three entries with status 16 remain, in the
    // order of the reply. The size 5000000000 does not fit in 32 bits.
    modules().script(
        kListFolder,
        reply(0,
              listing({entry("pdf", 16,
                             "\"file_name\":\"A.pdf\",\"kivodocs_file_id\":\"k1\",\"file_type\":8,"
                             "\"file_size\":5000000000,\"create_timestamp\":1700000000999"),
                       entry("deleted", 0, "\"file_type\":8"),
                       entry("deck", 16, "\"file_type\":1,\"is_ppt_animation\":true"),
                       entry("folder", 16, "\"file_type\":268435456"), entry("no-status", 1)})));
    int code = -1;
    const QVector<Model> models = list(&code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(idsOf(models), (QStringList{"pdf", "deck", "folder"}));
    // Compared as a whole string, which pins the exact set of fields as well as the first page
    // number and the page size of 20.
    EXPECT_EQ(modules().calls(kListFolder).front(),
              "{\"file_id\":\"d1\",\"list_option\":6,\"page\":0,\"page_size\":20,"
              "\"sort_category\":0,\"sort_order\":0,\"zoom_type\":1}");

    const Model& pdf = models[0];
    EXPECT_EQ(pdf->title(), "A.pdf");
    EXPECT_EQ(pdf->docsId(), "k1");
    EXPECT_EQ(pdf->sharedFileType(), 8);
    // The model keeps the back-end's own number in sharedFileType and its translation into a
    // document type here.
    EXPECT_EQ(pdf->originalFileType(), kDocumentTypePdf);
    EXPECT_EQ(pdf->fileSize(), 5000000000ULL);
    EXPECT_EQ(pdf->uploadTimestamp(), 1700000000999ULL);
    EXPECT_TRUE(pdf->uploaded());
    EXPECT_FALSE(pdf->cached());
    EXPECT_FALSE(pdf->isDynamicPpt());
    // An animated presentation is a dynamic one, whatever its file type.
    EXPECT_EQ(models[1]->sharedFileType(), 64);
    EXPECT_EQ(models[1]->originalFileType(), kDocumentTypeDynamicPresentation);
    EXPECT_TRUE(models[1]->isDynamicPpt());
    EXPECT_FALSE(models[1]->cached());
    // Folders hold no pages to cache.
    EXPECT_TRUE(models[2]->cached());
}

TEST_F(CloudDiskMgrTest, AFolderOfManyPagesArrivesWholeAndInOrder) {
    // The pages field lists the page numbers that must be asked for, in order. It is empty for the
    // endless back-end, where only the number of requests is checked.
    struct Case {
        const char* name;
        std::function<std::string(int page)> answer;
        std::vector<int> pages;
        int count;
        QString first, last;
    };
    // A page of fewer than 20 entries ends the listing, and so does one that brings no new ID.
    // With 45 entries page 2 holds 5 and is the last. With exactly 40 both pages are full, so an
    // empty page 2 has to be read to find the end.
    const Case cases[] = {
        {"45 entries",
         [](int p) { return reply(0, listing(page("e", p < 2 ? 20 : 5, p * 20))); },
         {0, 1, 2},
         45,
         "e0",
         "e44"},
        {"exactly two pages",
         [](int p) { return reply(0, listing(page("e", p < 2 ? 20 : 0, p * 20))); },
         {0, 1, 2},
         40,
         "e0",
         "e39"},
        // A back-end that ignores paging repeats its one page.
        {"paging ignored",
         [](int) { return reply(0, listing(page("e", 20))); },
         {0, 1},
         20,
         "e0",
         "e19"},
        // Half of page 1 repeats page 0.
        {"overlapping pages",
         [](int p) {
             // Page 1 starts at 10 and gives e10 to e29, ten of them new. Page 2 starts at 30 and
             // gives e30 to e32. That makes 20 + 10 + 3 = 33 entries.
             return reply(0, listing(p == 0 ? page("e", 20)
                                            : page("e", p == 1 ? 20 : 3, 10 + 20 * (p - 1))));
         },
         {0, 1, 2},
         33,
         "e0",
         "e32"},
        {"a page for ever",
         [](int p) { return reply(0, listing(page("e", 20, p * 20))); },
         {},
         2000,
         "e0",
         "e1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modules().reset();
        // The handler captures its own copy of the function, so it does not depend on the loop
        // variable.
        const auto answer = c.answer;
        modules().scriptWith(
            kListFolder, [answer](const std::string& params) { return answer(pageOf(params)); });
        int code = -1;
        const QVector<Model> models = list(&code);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(models.size(), c.count);
        EXPECT_EQ(models.front()->id(), c.first);
        EXPECT_EQ(models.back()->id(), c.last);
        // removeDuplicates returns how many strings it removed, so 0 means that no ID came twice.
        EXPECT_EQ(idsOf(models).removeDuplicates(), 0);
        if (!c.pages.empty()) {
            EXPECT_EQ(pagesAsked(), c.pages);
        } else {
            // The listing is cut off after 100 pages of 20, which gives the 2000 entries, and
            // still ends with code 0.
            EXPECT_EQ(pagesAsked().size(), 100u);
        }
    }
}

TEST_F(CloudDiskMgrTest, AFailedOrUnreadablePageFailsTheListing) {
    // The back-end's own code reaches the caller as it is. A success code whose list is not an
    // array becomes kErrorInvalidResponse.
    const struct {
        const char* name;
        std::string secondPage;
        int code;
    } cases[] = {
        {"failure", reply(20075), 20075},
        {"not an array", reply(0, "{\"list\":{\"file_id\":\"x\"}}"),
         KivoGateway::kErrorInvalidResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modules().reset();
        // The first page is full, so a second one is asked for. When that fails, the 20 entries
        // already read must be dropped, or the caller would take them for the whole folder.
        modules().scriptSequence(kListFolder, {reply(0, listing(page("e", 20))), c.secondPage});
        // Starts as success, so the expected code can only come from the callback.
        int code = 0;
        EXPECT_TRUE(list(&code).isEmpty());
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(CloudDiskMgrTest, EntriesWithoutAFileIdAreLeftOut) {
    // An entry without an ID, one with a number as its ID, a bare number and null are each
    // skipped. They neither fail the listing nor keep the good entry after them from being read.
    modules().script(kListFolder, reply(0,
                                        "{\"list\":[{\"status\":16},{\"file_id\":7,\"status\":16},"
                                        "3,null," +
                                            entry("ok") + "]}"));
    int code = -1;
    EXPECT_EQ(idsOf(list(&code)), QStringList{"ok"});
    EXPECT_EQ(code, 0);
}

TEST_F(CloudDiskMgrTest, FoldersAndRenamedEntriesBecomeModels) {
    // One record answers both requests, so differences between the two models come from the
    // manager. The parent in the record is not used: a new folder takes it from the argument of
    // createFolder, and a renamed entry has none.
    const std::string record =
        "{\"parent_file_id\":\"ignored\",\"file_id\":\"f1\",\"file_name\":\"Plans\","
        "\"kivodocs_file_id\":\"k2\",\"file_type\":268435456,\"file_size\":0,"
        "\"create_timestamp\":1700000000000}";
    modules().script("/cloud_disk/create_folder", reply(0, record));
    modules().script("/cloud_disk/rename", reply(0, record));
    Model folder, renamed;
    manager.createFolder("p1", "Plans", kCloudDiskZoomTypeRoom, [&](const Model& model, int err) {
        EXPECT_EQ(err, 0);
        folder = model;
    });
    manager.renameFileOrFolder("f1", "Plans", kCloudDiskZoomTypeRoom,
                               [&](const Model& model, int err) {
                                   EXPECT_EQ(err, 0);
                                   renamed = model;
                               });
    // Both requests are under way at once, so the wait needs both models, whichever comes first.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return folder && renamed; }));
    EXPECT_EQ(folder->id(), "f1");
    EXPECT_EQ(folder->parentId(), "p1");
    EXPECT_EQ(folder->title(), "Plans");
    EXPECT_TRUE(folder->isFolder());
    EXPECT_TRUE(folder->uploaded());
    EXPECT_TRUE(folder->cached());
    EXPECT_EQ(folder->uploadTimestamp(), 1700000000000ULL);
    // A new folder counts as uploaded without having the status of a finished upload. The renamed
    // entry, made from the same record, does get that status.
    EXPECT_NE(folder->docsStatus(), kDocsStatusUploadSucceeded);
    EXPECT_EQ(
        modules().calls("/cloud_disk/create_folder").front(),
        "{\"file_name\":\"Plans\",\"list_option\":6,\"parent_file_id\":\"p1\",\"zoom_type\":1}");

    EXPECT_EQ(renamed->docsId(), "k2");
    EXPECT_EQ(renamed->parentId(), "");
    EXPECT_EQ(renamed->docsStatus(), kDocsStatusUploadSucceeded);
    EXPECT_TRUE(renamed->uploaded());

    modules().script("/cloud_disk/rename", reply(20075));
    bool failed = false;
    // A refusal gives a null model and the back-end's code, so callers must look at one of them
    // before using the model.
    manager.renameFileOrFolder("f1", "x", kCloudDiskZoomTypeRoom, [&](const Model& model, int err) {
        EXPECT_TRUE(model.isNull());
        EXPECT_EQ(err, 20075);
        failed = true;
    });
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return failed; }));
}

// Adds a real file to upload and puts the file manager double in place. The double is declared
// before the object that installs it, which takes its address, and so also outlives it.
class CloudDiskMgrTransfersTest : public CloudDiskMgrTest {
  protected:
    void SetUp() override {
        CloudDiskMgrTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        deck = dir.filePath("Deck.pptx");
        QFile file(deck);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4 + 96 = 100 bytes, the size the placeholder must report. The file object closes when
        // SetUp ends, so the content is on disk before a test uses it.
        file.write(QByteArray("PK\x03\x04", 4) + QByteArray(96, 'z'));
    }
    QTemporaryDir dir;
    QString deck;
    sorvel_test::FileManagerDouble files;
    sorvel_test::FileManagerInstall install{&files};
};

TEST_F(CloudDiskMgrTransfersTest, AnUploadReturnsAPlaceholderThatAFailureMarks) {
    QStringList progress;
    QObject::connect(&manager, &TCloudDiskCppMgr::uploadProgressChanged,
                     [&](const QString& path, CloudDiskUploadStage stage, float percent) {
                         progress << QStringLiteral("%1 %2 %3").arg(path).arg(stage).arg(percent);
                     });
    for (bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic);
        // The double keeps its uploads over both rounds; emptied, its entry 0 is the upload of
        // this round.
        files.uploads.clear();
        Model answered;
        int code = 0;
        // Returned before an outcome is played, so what the checks below find comes from the call
        // itself and not from a reply.
        const Model placeholder = manager.uploadFile(deck, "p1", dynamic, kCloudDiskZoomTypeRoom,
                                                     [&](Model model, int err) {
                                                         answered = model;
                                                         code = err;
                                                     });
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->title(), "Deck.pptx");
        EXPECT_EQ(placeholder->parentId(), "p1");
        EXPECT_EQ(placeholder->localPath(), deck);
        EXPECT_EQ(placeholder->docsStatus(), kDocsStatusUploadQueued);
        EXPECT_EQ(placeholder->sharedFileType(), dynamic ? 64 : 1);
        EXPECT_EQ(placeholder->fileSize(), 100u);
        EXPECT_FALSE(placeholder->uploaded());
        EXPECT_EQ(placeholder->isDynamicPpt(), dynamic);
        // The time is in milliseconds; this lower bound rules out both zero and a value in
        // seconds.
        EXPECT_GT(placeholder->uploadTimestamp(), 1600000000000ULL);

        ASSERT_EQ(files.uploads.size(), 1);
        // The fraction 0.5 is passed on as 50 percent.
        emit files.uploads[0]->progressChanged(
            KIVOWHITEBOARDVIEW::KivoFileUploadReply::kUploadStatusConvering, {0.5f, 1});
        emit files.uploads[0]->finished(sorvel_test::wbError(30001), QString());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answered.isNull(); }));
        // On failure the callback gets the placeholder itself, now marked as failed, so a caller
        // that already shows it needs no replacement.
        EXPECT_EQ(answered, placeholder);
        EXPECT_EQ(code, 30001);
        EXPECT_EQ(placeholder->docsStatus(), kDocsStatusUploadFailed);
    }
    // Relayed once each, though the connection was asked for twice.
    EXPECT_EQ(progress, (QStringList{deck + " 1 50", deck + " 1 50"}));
}

TEST_F(CloudDiskMgrTransfersTest, AnUploadedFileGetsANewModel) {
    // Once the upload has finished, the document is bound to the folder by this request, and the
    // reply supplies the entry for the new model.
    modules().script(
        "/cloud_disk/bind_file",
        reply(0,
              "{\"parent_file_id\":\"p1\",\"file_id\":\"f5\",\"file_name\":\"Deck.pptx\","
              "\"kivodocs_file_id\":\"k5\",\"file_type\":1,\"file_size\":100,"
              "\"create_timestamp\":1700000000001,\"is_ppt_animation\":true}"));
    Model answered;
    const Model placeholder =
        manager.uploadFile(deck, "p1", true, kCloudDiskZoomTypeRoom, [&](Model model, int err) {
            EXPECT_EQ(err, 0);
            answered = model;
        });
    // Needs no wait before it, since uploadFile has already handed the upload to the double. "k5"
    // is the document ID the finished upload reports.
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "k5");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answered.isNull(); }));
    // Success yields a separate model and leaves the placeholder as queued, so a caller that shows
    // the placeholder has to swap it for the new one.
    EXPECT_NE(answered, placeholder);
    EXPECT_EQ(answered->id(), "f5");
    EXPECT_EQ(answered->docsId(), "k5");
    EXPECT_EQ(answered->parentId(), "p1");
    EXPECT_EQ(answered->docsStatus(), kDocsStatusUploadSucceeded);
    EXPECT_TRUE(answered->uploaded());
    EXPECT_TRUE(answered->isDynamicPpt());
    EXPECT_EQ(answered->sharedFileType(), 64);
    // The reply holds no local path; it is carried over from the upload.
    EXPECT_EQ(answered->localPath(), deck);
    EXPECT_EQ(answered->uploadTimestamp(), 1700000000001ULL);
    EXPECT_EQ(placeholder->docsStatus(), kDocsStatusUploadQueued);
    EXPECT_NE(modules().calls("/cloud_disk/bind_file").front().find("\"list_option\":6"),
              std::string::npos);
}

TEST_F(CloudDiskMgrTransfersTest, ADocumentFoundCachedIsNotAskedForAgain) {
    QStringList answers;
    const auto record = [&](bool exists, int err) {
        answers << QStringLiteral("%1 %2").arg(exists).arg(err);
    };
    manager.queryCacheIsExist("f1", record);
    // The answer carries the sequence number of the latest query, which ties it to that query. A
    // negative answer is not remembered, so the next query for "f1" asks the file manager again.
    emit files.queryCacheIsExistFinished(files.lastSeq, sorvel_test::wbError(0), false);
    manager.queryCacheIsExist("f1", record);
    emit files.queryCacheIsExistFinished(files.lastSeq, sorvel_test::wbError(0), true);
    // This query and the next are answered from the memo inside the call: no signal is emitted for
    // them, and the file manager's calls stay at two.
    manager.queryCacheIsExist("f1", record);
    manager.queryCacheIsExist("f1", record);
    EXPECT_EQ(answers, (QStringList{"0 0", "1 0", "1 0", "1 0"}));
    EXPECT_EQ(files.calls, (QStringList{"query f1", "query f1"}));
    EXPECT_EQ(manager.cachedIds(), QStringList{"f1"});

    // An answer after the manager is gone still reaches its caller.
    auto shortLived = std::make_unique<TCloudDiskCppMgr>();
    shortLived->queryCacheIsExist("f2", record);
    shortLived.reset();
    emit files.queryCacheIsExistFinished(files.lastSeq, sorvel_test::wbError(0), true);
    EXPECT_EQ(answers.last(), "1 0");
}

TEST(CloudDiskMgrAloneTest, WithoutTheServiceEveryCallbackGetsTheNotSentCode) {
    // No service is registered here, unlike in the fixture above.
    sorvel_test::InRoomFixture world;
    TCloudDiskCppMgr manager;
    QStringList answers;
    const auto error = [&](int err) { answers << QString::number(err); };
    const auto model = [&](const Model& m, int err) {
        answers << QStringLiteral("%1 %2").arg(m.isNull() ? "null" : "model").arg(err);
    };
    // Uploading is the exception: it reports the missing service by returning a null model, and
    // its callback does not run. Callers therefore have to check the returned model.
    bool uploadAnswered = false;
    EXPECT_TRUE(manager
                    .uploadFile("/tmp/a.pdf", "p", false, kCloudDiskZoomTypeRoom,
                                [&](Model, int) { uploadAnswered = true; })
                    .isNull());
    manager.cancelUploadFile("/tmp/a.pdf", error);
    manager.createFolder("p", "n", kCloudDiskZoomTypeRoom, model);
    manager.listFiles("d", kCloudDiskZoomTypeRoom, [&](const QVector<Model>& models, int err) {
        answers << QStringLiteral("%1 %2").arg(models.size()).arg(err);
    });
    manager.listFilesRecursively("d", kCloudDiskZoomTypeRoom, [&](const QJsonArray& list, int err) {
        answers << QStringLiteral("%1 %2").arg(list.size()).arg(err);
    });
    manager.renameFileOrFolder("f", "n", kCloudDiskZoomTypeRoom, model);
    manager.moveFileOrFolder("d", {"f"}, kCloudDiskZoomTypeRoom, error);
    manager.deleteFileOrFolder({"f"}, kCloudDiskZoomTypeRoom, error);
    manager.saveAs("f", "/tmp/x", error, {});
    manager.cacheFile("f", error, {});
    manager.cancelCacheFile("f", error);
    manager.queryCacheIsExist("f", [&](bool exists, int err) {
        answers << QStringLiteral("%1 %2").arg(exists).arg(err);
    });
    const QString no = QString::number(kCloudDiskNotSent);
    // The answers stand in the order of the calls. No event loop has run by now, so each callback
    // must have come before its call returned, and exactly once.
    EXPECT_EQ(answers, (QStringList{no, "null " + no, "0 " + no, "0 " + no, "null " + no, no, no,
                                    no, no, no, "0 " + no}));
    EXPECT_FALSE(uploadAnswered);
}

}  // namespace
