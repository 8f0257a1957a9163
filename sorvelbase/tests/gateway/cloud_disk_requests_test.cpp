// The cloud disk service's requests through the gateway manager and the
// real gateway and data-centre libraries, "/cloud_disk" scripted: what each
// operation sends, how it answers a reply, a failure and an unreadable
// reply, and the file entry of a converted upload.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/file_manager_double.h"
#include "support/gateway_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

using sorvel::services::TCloudDiskService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// The tests call the service's operations, script the gateway's reply for the request path of
// each, and compare both the request body and the callback's answer as plain text. Results are
// flattened to strings here, so one string comparison covers a whole record. The operations()
// table is walked by index in two tests, whose own tables must keep its order, and run() waits for
// the answer, which may come after the call has returned. The upload test stands apart, because a
// file manager double has to finish the upload before the service asks for an entry.
QString textOf(const CloudDiskFileInfo& info) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(info.fileId, info.parentFileId, info.docsFileId, info.fileName)
        .arg(info.fileType)
        .arg(info.fileSize)
        .arg(info.createTime)
        .arg(info.isDynamicPpt ? 1 : 0);
}

// The size, 6000000000, does not fit in 32 bits, so a narrowing anywhere on the way would show in
// the expected text. The status is in the reply but textOf does not print it.
const char kRecord[] =
    "{\"parent_file_id\":\"p1\",\"file_id\":\"f9\",\"file_name\":\"Deck\","
    "\"kivodocs_file_id\":\"docs-9\",\"file_type\":1,\"file_size\":6000000000,"
    "\"create_timestamp\":1700000000123,\"status\":16,\"is_ppt_animation\":true}";
// The entries differ in their fields, which shows that they are handed on as they came. The count
// beside the list does not reach the callback.
const char kListing[] = "{\"list\":[{\"file_id\":\"a\",\"n\":1},{\"file_id\":\"b\"}],\"count\":2}";

class CloudDiskRequestsTest : public sorvel_test::GatewayTest {
  protected:
    // One operation: what it calls, and its answer as text.
    struct Operation {
        // This path keys the scripted reply and the recorded calls, so it must be the one the
        // operation really requests.
        const char* api;
        std::function<void(TCloudDiskService&, std::function<void(QString)>)> call;
    };
    // The order matters: expected, labels and empty in the tests below are matched to these
    // entries by index.
    static std::vector<Operation> operations() {
        // These adapters turn one text callback into the callback type an operation wants. They
        // capture done by value, because the answer may arrive after the adapter's caller has
        // returned.
        const auto record = [](std::function<void(QString)> done) {
            return [done](const CloudDiskFileInfo& info, int code) {
                done(QString::number(code) + " " + textOf(info));
            };
        };
        const auto list = [](std::function<void(QString)> done) {
            return [done](const QJsonArray& entries, int code) {
                done(QString::number(code) + " " +
                     QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
            };
        };
        // Move and delete answer with a code alone, so their text is just the number, such as "0".
        const auto error = [](std::function<void(QString)> done) {
            return [done](int code) { done(QString::number(code)); };
        };
        // The lambdas copy record, list and error. These are locals of this function, and
        // references to them would dangle once the table is returned.
        return {
            {"/cloud_disk/create_folder",
             [=](TCloudDiskService& s, auto done) {
                 s.createFolder("p1", "New", kCloudDiskZoomTypeRoom, 4, record(done));
             }},
            {"/cloud_disk/list_folder",
             [=](TCloudDiskService& s, auto done) {
                 ITCloudDiskService::ListFilesParam param;
                 param.folderId = "d1";
                 param.page = 2;
                 param.listOption = 4;
                 param.zoomType = kCloudDiskZoomTypeRoom;
                 s.listFiles(param, list(done));
             }},
            {"/cloud_disk/get_folder_content",
             [=](TCloudDiskService& s, auto done) {
                 // The zoom type is left at its default here, which the expected request shows as
                 // 0.
                 ITCloudDiskService::ListFilesRecursivelyParam param;
                 param.folderId = "d2";
                 s.listFilesRecursively(param, list(done));
             }},
            {"/cloud_disk/rename",
             [=](TCloudDiskService& s, auto done) {
                 s.renameFileOrFolder("f9", "Deck", kCloudDiskZoomTypeRoom, record(done));
             }},
            {"/cloud_disk/move",
             [=](TCloudDiskService& s, auto done) {
                 s.moveFileOrFolder("d3", {"f1", "f2"}, kCloudDiskZoomTypeRoom, error(done));
             }},
            {"/cloud_disk/delete",
             [=](TCloudDiskService& s, auto done) {
                 s.deleteFileOrFolder({"f1"}, kCloudDiskZoomTypePersonal, error(done));
             }},
        };
    }

    // The flag ends the wait, not the text. A timeout is a non-fatal failure that names the path,
    // and the caller then compares an empty answer.
    QString run(const Operation& operation) {
        QString answer;
        bool answered = false;
        operation.call(service, [&](QString text) {
            answer = text;
            answered = true;
        });
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return answered; })) << operation.api;
        return answer;
    }

    TCloudDiskService service;
};

TEST_F(CloudDiskRequestsTest, EachOperationSendsItsFieldsAndAnswersWithTheReply) {
    // Each row holds the scripted data, the exact request body with its keys in alphabetical
    // order, and the answer. Create and rename get the same record, so the missing "docs-9" in the
    // first answer is the operation's doing.
    const struct {
        const char* data;
        const char* params;
        QString answer;
    } expected[] = {
        {kRecord,
         "{\"file_name\":\"New\",\"list_option\":4,\"parent_file_id\":\"p1\",\"zoom_type\":1}",
         // A new folder's record has no converted document.
         "0 f9|p1||Deck|1|6000000000|1700000000123|1"},
        {kListing,
         "{\"file_id\":\"d1\",\"list_option\":4,\"page\":2,\"page_size\":20,\"sort_category\":0,"
         "\"sort_order\":0,\"zoom_type\":1}",
         "0 [{\"file_id\":\"a\",\"n\":1},{\"file_id\":\"b\"}]"},
        {kListing, "{\"file_id\":\"d2\",\"sort_category\":0,\"sort_order\":0,\"zoom_type\":0}",
         "0 [{\"file_id\":\"a\",\"n\":1},{\"file_id\":\"b\"}]"},
        {kRecord, "{\"file_id\":\"f9\",\"file_name\":\"Deck\",\"zoom_type\":1}",
         "0 f9|p1|docs-9|Deck|1|6000000000|1700000000123|1"},
        {"{}", "{\"file_ids\":[\"f1\",\"f2\"],\"target_file_id\":\"d3\",\"zoom_type\":1}", "0"},
        {"{}", "{\"file_ids\":[\"f1\"],\"zoom_type\":0}", "0"},
    };
    const std::vector<Operation> all = operations();
    // A fatal check, since the loop indexes expected by the size of the other table.
    ASSERT_EQ(all.size(), std::size(expected));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].api);
        modules().script(all[i].api, reply(0, expected[i].data));
        EXPECT_EQ(run(all[i]), expected[i].answer);
        // Comparing with a vector of one body also proves that the request went out once.
        EXPECT_EQ(modules().calls(all[i].api), std::vector<std::string>{expected[i].params});
    }
}

TEST_F(CloudDiskRequestsTest, FailuresAndUnreadableRepliesAnswerEmptyWithTheirCode) {
    LogCapture log;
    // These texts are looked up in the log, so they must match the service's wording letter for
    // letter. The ids d1 and d2 come from operations().
    const char* labels[] = {"Create folder filed: ",
                            "List files in [d1] filed: ",
                            "List files recursively in [d2] filed: ",
                            "Rename file or folder filed: ",
                            "Move files or folders filed: ",
                            "Delete files or folders filed: "};
    // A default record prints as four empty strings and four zeros. Move and delete have no
    // payload and therefore no text.
    const char* empty[] = {"||||0|0|0|0", "[]", "[]", "||||0|0|0|0", "", ""};
    const std::vector<Operation> all = operations();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].api);
        // The space belongs to the payload: a failed listing reads "20075 []", a failed move just
        // "20075".
        const QString none = QString(empty[i]).isEmpty() ? QString() : " " + QString(empty[i]);
        modules().script(all[i].api, reply(20075));
        EXPECT_EQ(run(all[i]), "20075" + none);
        EXPECT_EQ(log.count(LogChannel::kWarn, std::string(labels[i]) + "20075"), 1);
        // A record without a file ID, a listing that is not an array.
        if (!none.isEmpty()) {
            // One body serves both kinds: the record finds a number as its file_id, the listing an
            // object as its list. The gateway's code is 0, yet the answer must be -1002.
            modules().script(all[i].api, reply(0, "{\"file_id\":5,\"list\":{\"file_id\":\"a\"}}"));
            EXPECT_EQ(run(all[i]), "-1002" + none);
        }
    }
}

TEST_F(CloudDiskRequestsTest, AConvertedUploadCreatesTheEntryOfTheLocalFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Quarter results.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header line is 9 bytes, so the file has 9 + 1234 = 1243 bytes, the file_size expected
    // below.
    file.write(QByteArray("%PDF-1.4\n") + QByteArray(1234, 'x'));
    file.close();
    // Declared before the install that points to it, so it is destroyed after it.
    sorvel_test::FileManagerDouble files;
    sorvel_test::FileManagerInstall install(&files);
    modules().script("/cloud_disk/bind_file", reply(0, kRecord));

    QString answer;
    service.uploadFile(path, "p7", false, kCloudDiskZoomTypeRoom, 4,
                       [&](const CloudDiskFileInfo& info, int code) {
                           answer = QString::number(code) + " " + textOf(info);
                       });
    ASSERT_EQ(files.uploads.size(), 1);
    // The upload finishes by hand. "docs-new" must go into the bind request, while the answer
    // carries "docs-9" from the scripted record: the entry is built from the reply and not from
    // the upload.
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "docs-new");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answer.isEmpty(); }));
    EXPECT_EQ(answer, "0 f9|p1|docs-9|Deck|1|6000000000|1700000000123|1");
    EXPECT_EQ(modules().calls("/cloud_disk/bind_file"),
              std::vector<std::string>{
                  "{\"file_name\":\"Quarter results.pdf\",\"file_size\":1243,\"file_type\":8,"
                  "\"is_ppt_animation\":false,\"kivodocs_file_id\":\"docs-new\","
                  "\"list_option\":4,\"parent_file_id\":\"p7\",\"zoom_type\":1}"});
}

}  // namespace
