// The cloud-disk messages without a gateway: what each request carries to
// which API, and how the file records and listings of the replies read.
#include <gtest/gtest.h>

#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_requests.h"
#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_responses.h"
#include "platform/sdk_engine/tests/built_in_rows.h"

namespace {

using namespace KivoGateway;

using sdk_engine_test::replyOf;
using sdk_engine_test::wireOf;

TEST(CloudDiskMessagesTest, EachRequestCarriesItsFieldsToItsApi) {
    // The first argument is the token and the second the room. Neither shows up in the texts
    // below: an empty token is left out altogether, and "r1" is not a parameter of these calls.
    const CreateFolderRequest folder("", "r1", "p1", "New \"f\"", 2, 5);
    const ListFilesRequest list("", "r1", "d1", 3, 20, 5, kCloudDiskSortByName,
                                kCloudDiskSortAscending, 2);
    const ListFilesRecursivelyRequest tree("", "r1", "d2", kCloudDiskSortBySize,
                                           kCloudDiskSortDescending, 4);
    const RenameFileOrFolderRequest rename("", "r1", "f1", "b", 2);
    const MoveFileOrFolderRequest move("", "r1", "d3", {"f1", "f2"}, 2);
    const DeleteFileOrFolderRequest remove("", "r1", {"f3"}, 2);
    // The size is above 32 bits, so it has to stay a 64-bit number all the way and be written as
    // 5000000000, without an exponent.
    const CreateFileRequest bind("", "r1", "p2", "a.pptx", "docs-9",
                                 static_cast<CloudDiskFileType>(1), 2, 5000000000ULL, true, 5);
    struct Case {
        const IKivoGatewayRequest* request;
        int key;
        const char* api;
        const char* params;
    };
    // The parameter names are listed alphabetically, the order they are written in; the texts are
    // compared byte for byte.
    const Case cases[] = {
        {&folder, 701, "/cloud_disk/create_folder",
         "{\"file_name\":\"New \\\"f\\\"\",\"list_option\":5,\"parent_file_id\":\"p1\","
         "\"zoom_type\":2}"},
        {&list, 702, "/cloud_disk/list_folder",
         "{\"file_id\":\"d1\",\"list_option\":5,\"page\":3,\"page_size\":20,\"sort_category\":1,"
         "\"sort_order\":1,\"zoom_type\":2}"},
        {&tree, 703, "/cloud_disk/get_folder_content",
         "{\"file_id\":\"d2\",\"sort_category\":2,\"sort_order\":0,\"zoom_type\":4}"},
        {&rename, 704, "/cloud_disk/rename",
         "{\"file_id\":\"f1\",\"file_name\":\"b\",\"zoom_type\":2}"},
        {&move, 705, "/cloud_disk/move",
         "{\"file_ids\":[\"f1\",\"f2\"],\"target_file_id\":\"d3\",\"zoom_type\":2}"},
        {&remove, 706, "/cloud_disk/delete", "{\"file_ids\":[\"f3\"],\"zoom_type\":2}"},
        {&bind, 707, "/cloud_disk/bind_file",
         "{\"file_name\":\"a.pptx\",\"file_size\":5000000000,\"file_type\":1,"
         "\"is_ppt_animation\":true,\"kivodocs_file_id\":\"docs-9\",\"list_option\":5,"
         "\"parent_file_id\":\"p2\",\"zoom_type\":2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        EXPECT_EQ(static_cast<int>(c.request->commandKey()), c.key);
        const auto wire = wireOf(*c.request);
        EXPECT_EQ(wire.first, QString(c.api));
        EXPECT_EQ(wire.second, QByteArray(c.params));
    }
    // A token set by a caller travels; the room is the session's.
    EXPECT_EQ(wireOf(DeleteFileOrFolderRequest("tok-1", "r1", {}, 0)).second,
              QByteArray("{\"file_ids\":[],\"sdk_token\":\"tok-1\",\"zoom_type\":0}"));
}

TEST(CloudDiskMessagesTest, FileRecordsReadTheirMembersAndNeedAFileId) {
    // The size and the creation time both exceed 32 bits, so a reader that narrows either of them
    // fails the checks below.
    const QString record =
        "{\"ret\":{\"code\":0},\"data\":{\"parent_file_id\":\"p\",\"file_id\":\"f\","
        "\"file_name\":\"n\",\"kivodocs_file_id\":\"d\",\"file_type\":8,"
        "\"file_size\":6000000000,\"create_timestamp\":1700000000123,\"status\":16,"
        "\"is_ppt_animation\":true}}";
    // The same record is read through three keys, because their reply types share the file part
    // and differ only in whether they know the document ID.
    for (RequestCommandKey key :
         {kRequestCloudDiskCreateFolder, kRequestCloudDiskRename, kRequestCloudDiskCreateFile}) {
        SCOPED_TRACE(key);
        // The shared pointer owns the reply. The pointers and the reference taken from it below
        // are valid only while it lives.
        QSharedPointer<IKivoGatewayResponse> reply = replyOf(key, record);
        ASSERT_TRUE(reply->isValid());
        const auto* file = reply->convert<CloudDiskFileResponse>();
        ASSERT_NE(file, nullptr);
        const CloudDiskFileRecord& info = file->fileInfo();
        EXPECT_EQ(info.parentFileId, "p");
        EXPECT_EQ(info.fileId, "f");
        EXPECT_EQ(info.fileName, "n");
        EXPECT_EQ(info.fileType, 8);
        EXPECT_EQ(info.fileSize, 6000000000LL);
        EXPECT_EQ(info.createTime, 1700000000123LL);
        EXPECT_EQ(info.status, 16);
        EXPECT_TRUE(info.isDynamicPpt);
        const auto* document = reply->convert<CloudDiskDocumentResponse>();
        // The folder reply is not a document reply, even though this record carries
        // "kivodocs_file_id": the key picks the type, not the content. convert() then gives null,
        // so the ID is read only behind the check.
        EXPECT_EQ(document != nullptr, key != kRequestCloudDiskCreateFolder);
        if (document) {
            EXPECT_EQ(document->kivoDocsFileID(), "d");
        }
    }
    // A number where the ID should be a text makes the reply invalid, yet its error code stays 0.
    // Code that looks at errorCode() alone would take it for a success.
    const QSharedPointer<IKivoGatewayResponse> noId =
        replyOf(kRequestCloudDiskRename, "{\"ret\":{\"code\":0},\"data\":{\"file_id\":7}}");
    EXPECT_FALSE(noId->isValid());
    EXPECT_EQ(noId->errorCode(), 0);
}

TEST(CloudDiskMessagesTest, ListingsMustHoldAnArray) {
    for (RequestCommandKey key :
         {kRequestCloudDiskListFiles, kRequestCloudDiskListFilesRecursively}) {
        SCOPED_TRACE(key);
        QSharedPointer<IKivoGatewayResponse> reply = replyOf(
            key, "{\"ret\":{\"code\":0},\"data\":{\"list\":[{\"file_id\":\"a\"},3],\"count\":2}}");
        ASSERT_TRUE(reply->isValid());
        // The list is handed on as raw JSON. Entries are not checked or filtered, so the stray 3
        // is still there as the second one and users of the list must check each entry themselves.
        const QJsonArray list = reply->convert<CloudDiskListingResponse>()->fileListJson();
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].toObject().value("file_id").toString(), "a");
        EXPECT_EQ(list[1].toInt(), 3);
        // An object, a text and a missing member all make the reply invalid. An absent list is
        // therefore not the same as an empty one.
        for (const char* data : {"{\"list\":{}}", "{\"list\":\"x\"}", "{}"})
            EXPECT_FALSE(
                replyOf(key, QString("{\"ret\":{\"code\":0},\"data\":%1}").arg(data))->isValid())
                << data;
    }
}

}  // namespace
