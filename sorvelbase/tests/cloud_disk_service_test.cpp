// The cloud disk service without a room service: the file type table, the
// answers of requests the gateway manager does not send, and the document
// transfers over a file manager whose replies the test drives.
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/file_manager_double.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TCloudDiskService;
using sorvel_test::FileManagerDouble;
using sorvel_test::FileManagerInstall;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// A sample of each kind, with the first bytes such files have.
QString writeSample(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    // The local QFile closes when the function returns, so the content is on disk before the
    // caller uses the path. The path is good only as long as the directory object lives.
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

TEST(CloudDiskFileTypeTest, EachKindGivesItsBits) {
    QTemporaryDir dir;
    // The length is passed because the bytes contain zeros; without it the array would end at the
    // first zero. The same header serves several rows, which shows that the name takes part too:
    // .pptx gives 1, .docx 2, .xlsx 4 and .zip 0.
    const QByteArray zip("PK\x03\x04\x14\x00\x06\x00", 8);
    const struct {
        const char* name;
        QByteArray content;
        int bits;
    } cases[] = {
        {"a.pptx", zip, 1},
        {"a.ppt", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 1},
        {"a.docx", zip, 2},
        {"a.xlsx", zip, 4},
        {"a.pdf", "%PDF-1.4\n%\xE2\xE3\n", 8},
        {"a.png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 16},
        {"a.txt", "plain words\n", 32},
        // HTML inherits plain text, so the earlier row wins.
        {"a.html", "<!DOCTYPE html><html><body>x</body></html>\n", 32},
        {"a.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10), 1024},
        {"a.mp4",
         QByteArray("\0\0\0\x18"
                    "ftypmp42\0\0\0\0mp42isom",
                    24),
         2048},
        {"a.bin", QByteArray("\x01\x02\x03\xFF\xFE\0\x07", 7), 0},
        {"a.zip", zip, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ITCloudDiskService::detectFileType(writeSample(dir, c.name, c.content)), c.bits);
    }
}

// Every answer of a callback, as text.
struct Answers {
    // Lines stand in order of arrival. The callbacks made below hold this object's address, so it
    // has to stay in place while a request can still answer.
    QStringList lines;
    ITCloudDiskService::ErrorCB error() {
        return [this](int code) { lines << QString::number(code); };
    }
    // The file id and name are joined inside the brackets, so an answer without file information
    // reads like "30007 []".
    ITCloudDiskService::UploadFileCB record() {
        return [this](const CloudDiskFileInfo& info, int code) {
            lines << QStringLiteral("%1 [%2]").arg(code).arg(info.fileId + info.fileName);
        };
    }
    // Only the number of entries is kept: "[0]" is an empty list.
    ITCloudDiskService::ListFilesCB list() {
        return [this](const QJsonArray& entries, int code) {
            lines << QStringLiteral("%1 [%2]").arg(code).arg(entries.size());
        };
    }
    ITCloudDiskService::QueryCacheCB exists() {
        return [this](bool exists, int code) {
            lines << QStringLiteral("%1 %2").arg(exists ? "true" : "false").arg(code);
        };
    }
};

// With no room service each request gets sequence number 0, and the callback must then run inside
// the call itself. The comparison follows the call directly, with no event loop in between.
TEST(CloudDiskServiceTest, RequestsThatAreNotSentAnswerAtOnceWithTheirLogLine) {
    LogCapture log;
    TCloudDiskService service;
    Answers answers;
    const struct {
        std::function<void()> call;
        const char* answer;
        const char* line;
    } cases[] = {
        {[&] { service.createFolder("p", "n", kCloudDiskZoomTypeRoom, 0, answers.record()); },
         "-1000000000 []", "Create folder filed with 0 seq"},
        {[&] {
             ITCloudDiskService::ListFilesParam param;
             param.folderId = "d1";
             service.listFiles(param, answers.list());
         },
         "-1000000000 [0]", "List files in [d1] filed with 0 seq"},
        {[&] {
             ITCloudDiskService::ListFilesRecursivelyParam param;
             param.folderId = "d2";
             service.listFilesRecursively(param, answers.list());
         },
         "-1000000000 [0]", "List files recursively in [d2] filed with 0 seq"},
        {[&] { service.renameFileOrFolder("f", "n", kCloudDiskZoomTypeRoom, answers.record()); },
         "-1000000000 []", "Rename file or folder filed with 0 seq"},
        {[&] { service.moveFileOrFolder("d", {"f"}, kCloudDiskZoomTypeRoom, answers.error()); },
         "-1000000000", "Move files or folders filed with 0 seq"},
        {[&] { service.deleteFileOrFolder({"f"}, kCloudDiskZoomTypeRoom, answers.error()); },
         "-1000000000", "Delete files or folders filed with 0 seq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each row, so the exact comparison also catches a second answer to the same
        // request.
        answers.lines.clear();
        c.call();
        EXPECT_EQ(answers.lines, QStringList{c.answer});
        EXPECT_EQ(log.count(LogChannel::kWarn, c.line), 1);
    }
    // Empty callbacks are skipped.
    service.moveFileOrFolder("d", {"f"}, kCloudDiskZoomTypeRoom, {});
    service.createFolder("p", "n", kCloudDiskZoomTypeRoom, 0, {});
}

TEST(CloudDiskServiceTest, TheRoomIdIsTheAttendedRoomsUntilTheRoomIsLeft) {
    // The pointer is typed as the interface because QVariant::fromValue records the static type,
    // and the value is read back by that type.
    QSharedPointer<KivoGateway::IKivoGatewayResponse> attend(new KivoGateway::RoomAttendResponse);
    attend->fromResponse(
        "{\"ret\":{\"code\":0},\"data\":{\"room\":{\"room_id\":\"r-77\",\"room_type\":1},"
        "\"user\":{\"uid\":5}}}");
    ASSERT_TRUE(attend->isValid());
    const QVariant param = QVariant::fromValue(attend);
    TCloudDiskService service;
    // Both attend events carry the same valid response; only the 3 or 0 passed beside it differs.
    // With 3 the room id must stay empty, although the response names a room.
    sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kAttendResult, 3,
                                              TInRoomEvent::kParamAttendResponse, param);
    EXPECT_EQ(service.roomId(), "");
    sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kAttendResult, 0,
                                              TInRoomEvent::kParamAttendResponse, param);
    EXPECT_EQ(service.roomId(), "r-77");
    sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kLeaveRoom);
    EXPECT_EQ(service.roomId(), "");
}

// Each test drives the service by emitting signals on the replies that the file manager double
// collects in its uploads, caches and saves lists. The index in a list is the order in which the
// double accepted the requests.
class CloudDiskTransfersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with a null service.
        ASSERT_TRUE(dir.isValid());
        pptx = writeSample(dir, "deck.pptx", QByteArray("PK\x03\x04", 4));
        service = std::make_unique<TCloudDiskService>();
    }
    void upload(const QString& path, bool dynamic = false) {
        service->uploadFile(path, "parent-1", dynamic, kCloudDiskZoomTypeRoom, 3, answers.record());
    }
    // Runs the event loop until at least this many answers are in. More would pass too, so the
    // tests compare the exact list or its last line afterwards.
    bool waitForAnswers(int count) {
        return kivo_testing::waitUntil([&] { return answers.lines.size() >= count; });
    }

    QTemporaryDir dir;
    QString pptx;
    // Declared before the service, so the double outlives it: the service still cancels running
    // replies while it is being destroyed.
    FileManagerDouble files;
    FileManagerInstall install{&files};
    std::unique_ptr<TCloudDiskService> service;
    Answers answers;
};

TEST_F(CloudDiskTransfersTest, AnUploadRelaysProgressAndAFailedConversionEndsIt) {
    QList<QPair<int, float>> progress;
    QObject::connect(service.get(), &TCloudDiskService::uploadProgressChanged,
                     [&](const QString& path, CloudDiskUploadStage stage, float percent) {
                         EXPECT_EQ(path, pptx);
                         progress << qMakePair(static_cast<int>(stage), percent);
                     });
    upload(pptx, true);
    // Stops the test before uploads[0] is read if no upload was recorded. The call ends in 6 for
    // this dynamic upload and in 3 for the static one below.
    ASSERT_EQ(files.calls, QStringList{"upload " + pptx + " 6"});
    // The file manager reports fractions; the room hears percentages.
    using Reply = KIVOWHITEBOARDVIEW::KivoFileUploadReply;
    emit files.uploads[0]->progressChanged(Reply::kUploadStatusUploading, {0.375f, 9});
    emit files.uploads[0]->progressChanged(Reply::kUploadStatusConvering, {1.0f, 9});
    // A non-zero code ends the upload with that code; no file entry is attempted.
    emit files.uploads[0]->finished(sorvel_test::wbError(30007), QString());
    ASSERT_TRUE(waitForAnswers(1));
    // 0.375 times 100 is exactly 37.5 in binary floating point, so plain equality is enough. The
    // first number of each pair is the stage, 0 while uploading and 1 while converting.
    EXPECT_EQ(progress, (QList<QPair<int, float>>{{0, 37.5f}, {1, 100.0f}}));
    EXPECT_EQ(answers.lines, QStringList{"30007 []"});

    // The path is free again: the next upload starts (static this time).
    upload(pptx);
    EXPECT_EQ(files.calls.last(), "upload " + pptx + " 3");
    EXPECT_EQ(files.uploads.size(), 2);
}

TEST_F(CloudDiskTransfersTest, AConvertedUploadCreatesItsFileEntry) {
    // Without a room service the entry's request is not sent.
    LogCapture log;
    upload(pptx);
    // Code 0 with a document id finishes only the transfer. The service then goes on to create the
    // file entry, and the caller hears the outcome of that second step, here its failure.
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "docs-1");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers.lines, QStringList{"-1000000000 []"});
    EXPECT_EQ(log.count(LogChannel::kWarn, "Create file after upload filed with 0 seq"), 1);
}

TEST_F(CloudDiskTransfersTest, RefusedUploadsAnswerAtOnce) {
    LogCapture log;
    upload(pptx);
    // The same path again while it runs.
    upload(pptx);
    // One answer, from the second request; the first is still running and stays silent.
    EXPECT_EQ(answers.lines, QStringList{"-1000000000 []"});
    EXPECT_EQ(log.count(LogChannel::kNotice, " is uploading, ignore this upload request..."), 1);
    // A file that is not there, and a folder.
    upload(dir.filePath("gone.pptx"));
    upload(dir.path());
    // The file manager refuses.
    files.refuse = true;
    // This file exists and is not being uploaded, so the only ground for refusal is the double
    // itself.
    upload(writeSample(dir, "b.pdf", "%PDF-1.4\n"));
    // Four refusals in order: the duplicate, the missing file, the folder and the one the file
    // manager turned down. None of them added a reply, so the list still has one upload.
    EXPECT_EQ(answers.lines, (QStringList{"-1000000000 []", "-1000000000 []", "-1000000000 []",
                                          "-1000000000 []"}));
    EXPECT_EQ(files.uploads.size(), 1);
    // The first one still ends normally.
    emit files.uploads[0]->finished(sorvel_test::wbError(5), QString());
    ASSERT_TRUE(waitForAnswers(5));
    EXPECT_EQ(answers.lines.last(), "5 []");

    // A reply the file manager drops unfinished does not block its path.
    files.refuse = false;
    upload(pptx);
    // Index 1, because the refused requests left no entry. The reply dies without a finished or
    // canceled signal; after this only the size of the list may be read.
    delete files.uploads[1];
    upload(pptx);
    EXPECT_EQ(files.uploads.size(), 3);
    // Still five: the dropped upload gave its caller no answer, yet its path was released.
    EXPECT_EQ(answers.lines.size(), 5);
}

TEST_F(CloudDiskTransfersTest, CancellingAnUploadAnswersWithTheCancellation) {
    // With nothing running for the path, the cancel succeeds at once with 0.
    service->cancelUploadFile(pptx, answers.error());
    EXPECT_EQ(answers.lines, QStringList{"0"});
    answers.lines.clear();

    upload(pptx);
    service->cancelUploadFile(pptx, answers.error());
    EXPECT_EQ(files.uploads[0]->cancels, 1);
    // Asking for the cancel is not the end of it; the answer comes when the reply confirms with
    // its own code, here 7.
    emit files.uploads[0]->canceled(sorvel_test::wbError(7));
    ASSERT_TRUE(waitForAnswers(1));
    // A late end of the cancelled upload is not an answer, nor the end of
    // the next upload of the same path.
    upload(pptx);
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "docs-late");
    kivo_testing::drainEvents();
    // The bare "7" has the form of the cancel's callback. The upload's own callback would have
    // written "7 []", so a cancelled upload answers only the one who cancelled it.
    EXPECT_EQ(answers.lines, QStringList{"7"});
    // Refused as a duplicate, which proves that the late signal of uploads[0] did not release the
    // path now held by uploads[1].
    upload(pptx);
    EXPECT_EQ(answers.lines, (QStringList{"7", "-1000000000 []"}));
    emit files.uploads[1]->finished(sorvel_test::wbError(8), QString());
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(answers.lines.last(), "8 []");
}

TEST_F(CloudDiskTransfersTest, ASecondCacheOfAFileIsAnsweredWhenTheRunningOneEnds) {
    QList<float> progress;
    // Only this first caller passes a progress callback; the second joins with an empty one, which
    // must be skipped when progress arrives.
    service->cacheFile("f1", answers.error(), [&](float percent) { progress << percent; });
    service->cacheFile("f1", answers.error(), {});
    // Two requests, one call to the file manager: the second caller waits for the running
    // transfer.
    EXPECT_EQ(files.calls, QStringList{"cache f1"});
    EXPECT_TRUE(answers.lines.isEmpty());

    // While it runs, a query answers at once without asking.
    service->queryCacheIsExist("f1", answers.exists());
    // A file still being cached counts as not there, and that is no error, hence false with code
    // 0.
    EXPECT_EQ(answers.lines, QStringList{"false 0"});
    EXPECT_EQ(files.calls, QStringList{"cache f1"});

    emit files.caches[0]->progressChanged({0.25f, 1});
    emit files.caches[0]->finished(sorvel_test::wbError(0));
    EXPECT_EQ(progress, QList<float>{25});
    // One "0" for each of the two callers. There is no wait before this check, so cache answers
    // have to arrive within the emit.
    EXPECT_EQ(answers.lines, (QStringList{"false 0", "0", "0"}));

    // Ended: the next cache and query ask the file manager again.
    service->cacheFile("f1", answers.error(), {});
    service->cancelCacheFile("f1", answers.error());
    EXPECT_EQ(files.caches[1]->cancels, 1);
    emit files.caches[1]->canceled(sorvel_test::wbError(9));
    EXPECT_EQ(answers.lines.last(), "9");
    service->queryCacheIsExist("f1", answers.exists());
    EXPECT_EQ(files.calls.last(), "query f1");
    // As with uploads, cancelling a file that is not being cached answers 0 directly.
    service->cancelCacheFile("unknown", answers.error());
    EXPECT_EQ(answers.lines.last(), "0");
}

// Every caller of a cancelled cache hears the cancellation once, and the
// cancel's caller too; the file is free for the next cache.
TEST_F(CloudDiskTransfersTest, CancellingACacheAnswersEveryCallerOfItOnce) {
    service->cacheFile("f1", answers.error(), {});
    service->cacheFile("f1", answers.error(), {});
    service->cancelCacheFile("f1", answers.error());
    EXPECT_EQ(files.caches[0]->cancels, 1);
    // Nobody is answered until the file manager confirms the cancel.
    EXPECT_TRUE(answers.lines.isEmpty());
    emit files.caches[0]->canceled(sorvel_test::wbError(9));
    // Lets queued deliveries run first, so that a repeated answer would show in the list.
    kivo_testing::drainEvents();
    EXPECT_EQ(answers.lines, (QStringList{"9", "9", "9"}));

    service->cacheFile("f1", answers.error(), {});
    EXPECT_EQ(files.calls, (QStringList{"cache f1", "cache f1"}));
}

TEST_F(CloudDiskTransfersTest, QueryAnswersFindTheirCallerBySequenceNumber) {
    service->queryCacheIsExist("f1", answers.exists());
    service->queryCacheIsExist("f2", answers.exists());
    // The double numbers its queries from 1, so f1 holds 1 and f2 holds 2; the signals below rely
    // on that.
    ASSERT_EQ(files.lastSeq, 2u);
    // Number 99 belongs to no query and must be ignored. The answers then come in reverse order,
    // and the repeated one for 2 finds its caller already gone. What remains is "true 0" for f2
    // and "false 4" for f1.
    emit files.queryCacheIsExistFinished(99, sorvel_test::wbError(0), true);
    emit files.queryCacheIsExistFinished(2, sorvel_test::wbError(0), true);
    emit files.queryCacheIsExistFinished(2, sorvel_test::wbError(0), false);
    emit files.queryCacheIsExistFinished(1, sorvel_test::wbError(4), false);
    EXPECT_EQ(answers.lines, (QStringList{"true 0", "false 4"}));

    // A refused query gets no number to wait for, so it answers false with the error code straight
    // away.
    files.refuse = true;
    service->queryCacheIsExist("f3", answers.exists());
    EXPECT_EQ(answers.lines.last(), "false -1000000000");
}

TEST_F(CloudDiskTransfersTest, SaveAsTellsItsProgressInPercentThenItsEnd) {
    QList<float> progress;
    service->saveAs("f1", "/tmp/x.pdf", answers.error(), [&](float percent) { progress << percent; });
    EXPECT_EQ(files.calls, QStringList{"saveAs f1 /tmp/x.pdf"});
    // The fraction 0.5 must reach the callback as 50.
    emit files.saves[0]->progressChanged({0.5f, 0});
    emit files.saves[0]->finished(sorvel_test::wbError(3));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers.lines, QStringList{"3"});
    EXPECT_EQ(progress, QList<float>{50.0f});
}

TEST_F(CloudDiskTransfersTest, WithoutAFileManagerEveryTransferAnswersAtOnce) {
    // The service was built while the double was installed, yet none of the requests below reaches
    // the double. The manager is therefore looked up when a request is made, not kept from
    // construction.
    FileManagerInstall none(nullptr);
    LogCapture log;
    upload(pptx);
    service->cacheFile("f1", answers.error(), {});
    service->saveAs("f1", "/tmp/x", answers.error(), {});
    service->queryCacheIsExist("f1", answers.exists());
    // Each callback has its own form for the same failure code: upload with empty file
    // information, cache and save as with the bare code, query with false in front.
    EXPECT_EQ(answers.lines,
              (QStringList{"-1000000000 []", "-1000000000", "-1000000000", "false -1000000000"}));
    EXPECT_TRUE(files.calls.isEmpty());
    for (const std::string& line :
         {"Upload [" + pptx.toStdString() + "]: refused or no file manager",
          std::string("Cache [f1]: refused or no file manager"),
          std::string("Save as [f1]: refused or no file manager"),
          std::string("Query cache of f1 filed with 0 seq")}) {
        EXPECT_EQ(log.count(LogChannel::kWarn, line), 1) << line;
    }
}

TEST_F(CloudDiskTransfersTest, DestroyingTheServiceCancelsRunningTransfers) {
    upload(pptx);
    service->cacheFile("f1", answers.error(), {});
    service->queryCacheIsExist("f2", answers.exists());
    // The upload and the cache are cancelled through their replies. The query has no reply object
    // to cancel, so its caller is simply forgotten.
    service.reset();
    EXPECT_EQ(files.uploads[0]->cancels, 1);
    EXPECT_EQ(files.caches[0]->cancels, 1);
    // Late signals reach no one.
    emit files.uploads[0]->finished(sorvel_test::wbError(0), "docs");
    emit files.caches[0]->finished(sorvel_test::wbError(0));
    emit files.queryCacheIsExistFinished(1, sorvel_test::wbError(0), true);
    kivo_testing::drainEvents();
    EXPECT_TRUE(answers.lines.isEmpty());
}

}  // namespace
