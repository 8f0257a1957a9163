// The file manager and its replies over the document service bridge, with
// the document library's notifications fired by a recording C interface from
// its own thread: how each conversion state, code and cancel ends a reply.
#include <gtest/gtest.h>

#include <QPointer>

#include <cstring>

#include "service/docs/kivo_convert_doc_error.h"
#include "service/docs/kivo_docs_service.h"
#include "service/docs/kivo_file_manager.h"
#include "service/docs/kivo_file_manager_extend.h"
#include "service/docs/kivo_file_manager_p.h"
#include "support/recorded_docs_test.h"
#include "testing/qt_wait.h"

namespace {

using KIVOWHITEBOARDVIEW::ConvertDocError;
using KIVOWHITEBOARDVIEW::KivoDocsService;
using KIVOWHITEBOARDVIEW::KivoFileCacheReply;
using KIVOWHITEBOARDVIEW::KivoFileManager;
using KIVOWHITEBOARDVIEW::KivoFileManagerExtend;
using KIVOWHITEBOARDVIEW::KivoFileManagerPrivate;
using KIVOWHITEBOARDVIEW::KivoFileProgress;
using KIVOWHITEBOARDVIEW::KivoFileSaveAsReply;
using KIVOWHITEBOARDVIEW::KivoFileUploadReply;
using KIVOWHITEBOARDVIEW::KivoSeq;
using KIVOWHITEBOARDVIEW::KivoWhiteboardError;

// Every signal of a reply as one line.
template <typename Reply>
QStringList* watch(Reply* reply, QStringList* lines);

// Uploads need their own version because their finished signal also carries the file id, shown in
// brackets. Status and error are printed as numbers, as in "finished 2020004 [f-1]". The
// connections last until the reply is deleted, so `lines` has to live at least that long.
template <>
QStringList* watch(KivoFileUploadReply* reply, QStringList* lines) {
    QObject::connect(reply, &KivoFileUploadReply::progressChanged,
                     [lines](KivoFileUploadReply::UploadStatus status, KivoFileProgress p) {
                         *lines << QStringLiteral("progress %1 %2 %3")
                                       .arg(status)
                                       .arg(p.rate)
                                       .arg(p.reserved);
                     });
    QObject::connect(reply, &KivoFileUploadReply::finished,
                     [lines](KivoWhiteboardError error, const QString& id) {
                         *lines << QStringLiteral("finished %1 [%2]").arg(error).arg(id);
                     });
    QObject::connect(reply, &KivoFileUploadReply::canceled, [lines](KivoWhiteboardError error) {
        *lines << QStringLiteral("canceled %1").arg(error);
    });
    return lines;
}

// For cache and save-as replies, whose end carries nothing but an error. Their progress is left
// out, and tests that need it connect to it themselves.
template <typename Reply>
void watchEnds(Reply* reply, QStringList* lines) {
    QObject::connect(reply, &Reply::finished, [lines](KivoWhiteboardError error) {
        *lines << QStringLiteral("finished %1").arg(error);
    });
    QObject::connect(reply, &Reply::canceled, [lines](KivoWhiteboardError error) {
        *lines << QStringLiteral("canceled %1").arg(error);
    });
}

// Each test makes a request through `manager`, reads the number it was given from api.lastSeq(),
// and fires the library's notices under that number. The notices come from another thread, so
// drainQueued() has to run before the lines are compared. A guarded pointer that has turned null
// shows that the reply was deleted.
class FileManagerTest : public kivo_whiteboard_testing::RecordedDocsTest {
  protected:
    // A static upload whose reply's signals land in `lines`.
    QPointer<KivoFileUploadReply> watchedUpload(QStringList* lines) {
        KivoFileUploadReply* reply =
            manager.upload("/a", KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic, "");
        // Watched straight after the request, before any notice is fired, so no signal is missed.
        watch(reply, lines);
        return reply;
    }

    // Sets the state and file id only; the expected progress lines show 0 for the other numbers.
    const KivoDocsConvertInfo* convertInfo(uint32_t state, const char* fileId) {
        auto* info = api.record<KivoDocsConvertInfo>();
        info->status = state;
        std::strcpy(info->file_id, fileId);
        return info;
    }

    // Made anew for each test, and destroyed before the base class and its recorder.
    KivoFileManager manager;
};

TEST_F(FileManagerTest, ConversionStatesAndCodesEndAnUploadAsTheTableSays) {
    // One notice of the library: the conversion state it reports and the code that comes with it.
    struct Step {
        int state;  // -1: no record
        int code;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList lines;
    };
    // In the first case five notices give three lines: two of the four states before 16 appear as
    // progress, and 16 finishes with 0. For 64 the state decides, since code -1 alone would map to
    // 1. A failing 4 or an unknown state takes its error from the code: -108 gives 2030009 and
    // -117 gives 2020002. Without a record there is no file id to report.
    const Case cases[] = {
        {"converting, then ready",
         {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}},
         {"progress 1 0 0", "progress 1 0 0", "finished 0 [f-1]"}},
        {"32", {{32, 0}}, {"finished 2020004 [f-1]"}},
        {"64 failing keeps its own code", {{64, -1}}, {"finished 2020005 [f-1]"}},
        {"128", {{128, 0}}, {"finished 2020001 [f-1]"}},
        {"256", {{256, 0}}, {"finished 2020002 [f-1]"}},
        {"512", {{512, 0}}, {"finished 2020003 [f-1]"}},
        {"1024", {{1024, 0}}, {"finished 2030008 [f-1]"}},
        {"converting fails", {{4, -108}}, {"finished 2030009 [f-1]"}},
        {"unknown state failing", {{3, -117}}, {"finished 2020002 [f-1]"}},
        {"no record", {{-1, -102}}, {"finished 3000003 []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        QPointer<KivoFileUploadReply> reply = manager.upload("/tmp/a.pdf",
                                                             KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic,
                                                             "pw");
        ASSERT_TRUE(reply);
        watch(reply.data(), &lines);
        // Read at once, because the next request would replace it.
        const uint32_t seq = api.lastSeq();
        EXPECT_EQ(api.calls().last(), "upload /tmp/a.pdf 3");
        for (const Step& step : c.steps)
            api.fireConvertStatus(seq, step.code,
                                  step.state < 0 ? nullptr : convertInfo(step.state, "f-1"));
        // Delivers the queued notices in order and lets the ended reply be deleted, which the null
        // check below relies on.
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(lines, c.lines);
        // Gone after its end, and a later notice for it finds nothing.
        EXPECT_TRUE(reply.isNull());
        api.fireConvertStatus(seq, 0, convertInfo(16, "f-1"));
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(FileManagerTest, UploadProgressIsRelayedAndAFailedTransferEndsWithoutCancel) {
    QStringList lines;
    QPointer<KivoFileUploadReply> reply =
        manager.upload("/tmp/a.pptx", KIVOWHITEBOARDVIEW::kDocsRenderTypeDynamic, QString());
    watch(reply.data(), &lines);
    const uint32_t seq = api.lastSeq();
    // Records are the library's only during a call: each fire has its own.
    const auto progress = [this] {
        auto* record = api.record<KivoProgress>();
        record->fraction = 0.25f;
        return record;
    };
    // Status 0 in the expected line marks the transfer, where conversion notices give 1; 0.25 is
    // exact in binary and prints as it is.
    api.fireUploading(seq, 0, api.text("hash"), progress());
    // No reply is filed under this number, so the notice has to be dropped.
    api.fireUploading(seq + 50, 0, api.text("hash"), progress());  // not ours
    // A failed transfer comes without hash or record, and neither may be read. Code -110 maps to
    // 2030002, and the id stays empty.
    api.fireUploading(seq, -110, nullptr, nullptr);
    // Arrives before the ended reply is deleted: it is no longer filed.
    api.fireConvertStatus(seq, 0, convertInfo(16, "f-1"));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, (QStringList{"progress 0 0.25 0", "finished 2030002 []"}));
    EXPECT_TRUE(reply.isNull());
}

TEST_F(FileManagerTest, ARequestWhoseNumberIsFiledGetsTheFiledReply) {
    // Winding the recorder's counter back makes the next two uploads receive the same number.
    api.setLastSeq(299);
    KivoFileUploadReply* first = manager.upload("/a", KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic, "");
    api.setLastSeq(299);
    // The caller gets the reply that is already filed, not a second one competing for the same
    // notices.
    EXPECT_EQ(manager.upload("/a", KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic, ""), first);
    api.setLastSeq(399);
    KivoFileCacheReply* cache = manager.cacheFile("f1", "");
    api.setLastSeq(399);
    EXPECT_EQ(manager.cacheFile("f1", ""), cache);
    EXPECT_EQ(cache->fileId(), "f1");
}

TEST_F(FileManagerTest, CancelsAnswerUnderTheCancelsOwnNumber) {
    QStringList lines;
    QPointer<KivoFileUploadReply> upload = watchedUpload(&lines);
    // Kept before cancelling, because the cancel is a request with a number of its own and changes
    // lastSeq().
    const uint32_t uploadSeq = api.lastSeq();
    upload->cancel();
    const uint32_t cancelSeq = api.lastSeq();
    EXPECT_EQ(api.calls().last(), QStringLiteral("cancel_upload %1").arg(uploadSeq));
    // The transfer's own number is not the cancel's answer.
    api.firePlain(KIVO_DOCS_CB_CANCEL_UPLOAD, uploadSeq, 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(lines.isEmpty());
    // Even a failed cancel ends the reply: code -1 maps to error 1, reported as canceled and not
    // as finished.
    api.firePlain(KIVO_DOCS_CB_CANCEL_UPLOAD, cancelSeq, -1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, QStringList{"canceled 1"});
    EXPECT_TRUE(upload.isNull());

    lines.clear();
    QPointer<KivoFileCacheReply> cache = manager.cacheFile("f1", "");
    watchEnds(cache.data(), &lines);
    const uint32_t cacheSeq = api.lastSeq();
    cache->cancel();
    EXPECT_EQ(api.calls().last(), QStringLiteral("cancel_cache %1").arg(cacheSeq));
    // lastSeq() is now the number of the cancel; the download's own is in cacheSeq.
    api.firePlain(KIVO_DOCS_CB_CANCEL_CACHE, api.lastSeq(), 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, QStringList{"canceled 0"});
    EXPECT_TRUE(cache.isNull());

    // A save-as cannot be cancelled: the library answers 0 and never calls
    // back, so the reply waits for its end.
    lines.clear();
    QPointer<KivoFileSaveAsReply> save = manager.saveAsFile("f1", "/tmp/out.pdf", "");
    watchEnds(save.data(), &lines);
    const uint32_t saveSeq = api.lastSeq();
    save->cancel();
    EXPECT_EQ(api.calls().last(), QStringLiteral("cancel_save_as %1").arg(saveSeq));
    // The end arrives under the save's number, not the cancel's, and -105 maps to 2010001. It is
    // reported as finished because the cancel had no effect.
    api.firePlain(KIVO_DOCS_CB_SAVEAS, saveSeq, -105);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, QStringList{"finished 2010001"});
    EXPECT_TRUE(save.isNull());
}

TEST_F(FileManagerTest, CacheProgressIsForwardedWhateverItsCodeAndTheEndMapsTheCode) {
    QStringList lines;
    QPointer<KivoFileCacheReply> cache = manager.cacheFile("f1", "");
    watchEnds(cache.data(), &lines);
    QObject::connect(cache.data(), &KivoFileCacheReply::progressChanged,
                     [&](KivoFileProgress p) { lines << QStringLiteral("progress %1").arg(p.rate); });
    const uint32_t seq = api.lastSeq();
    auto* progress = api.record<KivoProgress>();
    progress->fraction = 0.5f;
    // A failing code on a progress notice does not end the reply; the fraction is passed on all
    // the same.
    api.fireDownloading(seq, -100, progress);
    // Ends the reply, with -101 mapped to 3000005. The success fired next finds it ended and adds
    // no line.
    api.firePlain(KIVO_DOCS_CB_DOWNLOAD_CACHE, seq, -101);
    api.firePlain(KIVO_DOCS_CB_DOWNLOAD_CACHE, seq, 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, (QStringList{"progress 0.5", "finished 3000005"}));
    EXPECT_TRUE(cache.isNull());
}

// A save-as hears the progress of its own number, until it ends; a cache
// running beside it hears none of it.
TEST_F(FileManagerTest, SaveAsProgressReachesItsOwnReplyUntilItEnds) {
    QStringList lines;
    QPointer<KivoFileCacheReply> cache = manager.cacheFile("f1", "");
    QObject::connect(cache.data(), &KivoFileCacheReply::progressChanged,
                     [&](KivoFileProgress p) { lines << QStringLiteral("cache %1").arg(p.rate); });
    QPointer<KivoFileSaveAsReply> save = manager.saveAsFile("f2", "/tmp/out.pdf", "");
    const uint32_t saveSeq = api.lastSeq();
    watchEnds(save.data(), &lines);
    QObject::connect(save.data(), &KivoFileSaveAsReply::progressChanged,
                     [&](KivoFileProgress p) { lines << QStringLiteral("save %1").arg(p.rate); });
    auto* progress = api.record<KivoProgress>();
    progress->fraction = 0.25f;
    api.fireDownloading(saveSeq, 0, progress);
    api.firePlain(KIVO_DOCS_CB_SAVEAS, saveSeq, 0);
    // Fired after the end of the save and before the queue is drained, so it may arrive while the
    // ended reply still exists; it must add no line.
    api.fireDownloading(saveSeq, 0, progress);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, (QStringList{"save 0.25", "finished 0"}));
    EXPECT_TRUE(save.isNull());
    // The cache reply got no notice of its own, so it has to be still pending.
    EXPECT_FALSE(cache.isNull());
}

TEST_F(FileManagerTest, ACacheQueryAnswersWithTheNumberItReturned) {
    QStringList lines;
    // The answer comes from the manager itself, since a query has no reply object.
    QObject::connect(&manager, &KivoFileManager::queryCacheIsExistFinished,
                     [&](KivoSeq seq, KivoWhiteboardError error, bool exists) {
                         lines << QStringLiteral("%1 %2 %3").arg(seq).arg(error).arg(exists);
                     });
    const KivoSeq seq = manager.queryCacheIsExist("f1", "");
    EXPECT_EQ(api.calls().last(), "cache_exist f1");
    api.fireCacheExist(seq, 0, true);
    // Nobody asked under this number, yet the answer is relayed, so a receiver has to compare the
    // number with the one it was given. Code -115 becomes 2030005.
    api.fireCacheExist(seq + 1, -115, false);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("%1 0 1").arg(seq),
                                  QStringLiteral("%1 2030005 0").arg(seq + 1)}));
}

TEST_F(FileManagerTest, UninitialiseDeletesPendingRepliesWithoutASignal) {
    QStringList lines;
    QPointer<KivoFileUploadReply> upload = watchedUpload(&lines);
    const uint32_t uploadSeq = api.lastSeq();
    QPointer<KivoFileCacheReply> cache = manager.cacheFile("f1", "");
    watchEnds(cache.data(), &lines);
    QPointer<KivoFileSaveAsReply> save = manager.saveAsFile("f1", "/tmp/x", "");
    watchEnds(save.data(), &lines);
    // The pointers are checked without running the event loop, so the replies have to be deleted
    // during this call and not later.
    KivoFileManagerPrivate::get(&manager)->uninitialize();
    EXPECT_TRUE(upload.isNull());
    EXPECT_TRUE(cache.isNull());
    EXPECT_TRUE(save.isNull());
    // A notice for a deleted reply may still come from the library; its number has to lead
    // nowhere.
    api.fireConvertStatus(uploadSeq, 0, convertInfo(16, "f-1"));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(lines.isEmpty());
}

TEST(ConvertDocErrorTest, MapsTheListedCodesAndAnyOtherTo3000001) {
    // Several codes share one error: -100, -101 and -109 all give 3000005. The last three rows are
    // not among the listed codes, and the positive 1 shows that the fallback also covers values
    // that are not negative.
    const std::pair<int, int> table[] = {
        {0, 0},          {-1, 1},         {-100, 3000005}, {-101, 3000005}, {-102, 3000003},
        {-105, 2010001}, {-108, 2030009}, {-109, 3000005}, {-110, 2030002}, {-115, 2030005},
        {-116, 2030003}, {-117, 2020002}, {-118, 2030006}, {-107, 3000001}, {-2, 3000001},
        {1, 3000001},
    };
    for (const auto& row : table)
        EXPECT_EQ(ConvertDocError(row.first), row.second) << row.first;
}

TEST_F(FileManagerTest, TheExtensionAnswersTheFirstSubFilesAddressUnderItsOwnNumbers) {
    // One instance for the whole process, so its connections would outlast the test if nothing
    // ended them.
    KivoFileManagerExtend* extend = KivoFileManagerExtend::global();
    ASSERT_EQ(extend, KivoFileManagerExtend::global());
    QStringList lines;
    // Ends the connection when the test returns: the extension lives on, while `lines`, which the
    // handler writes to, does not.
    QObject receiver;
    QObject::connect(extend, &KivoFileManagerExtend::queryFileIdUrlFinished, &receiver,
                     [&](KivoSeq seq, KivoWhiteboardError error, const QString& url) {
                         lines << QStringLiteral("%1 %2 [%3]").arg(seq).arg(error).arg(url);
                     });
    const KivoSeq first = extend->queryFileIdUrl("f1");
    // The extension's number and the number of the load beneath it are separate: callers are
    // answered under the first, while the library's notice carries the second.
    const uint32_t firstLoad = api.lastSeq();
    const KivoSeq second = extend->queryFileIdUrl("f2");
    const uint32_t secondLoad = api.lastSeq();
    const KivoSeq third = extend->queryFileIdUrl("f3");
    const uint32_t thirdLoad = api.lastSeq();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(api.calls(), (QStringList{"load f1", "load f2", "load f3"}));
    api.fireLoad(firstLoad + 100, 0, 512, nullptr, nullptr, 0);  // someone else's load
    // Answered before the first query, to show that each answer finds its own request. A load
    // without sub files is no error and gives an empty address.
    api.fireLoad(secondLoad, 0, 512, api.text("d"), nullptr, 0);
    // Of the two sub files only the first one's address is passed on.
    api.fireLoad(firstLoad, 0, 512, api.text("d"),
                 api.subFiles({{"a", {}, "https://slides/1"}, {"b", {}, "https://slides/2"}}),
                 2);
    // A failed load is answered too, with -102 mapped to 3000003 and an empty address, so the
    // caller is not left waiting.
    api.fireLoad(thirdLoad, -102, 0, nullptr, nullptr, 0);
    api.fireLoad(thirdLoad, 0, 0, nullptr, nullptr, 0);  // answered already
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Listed in the order the loads were answered: second, first, third.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("%1 0 []").arg(second),
                                  QStringLiteral("%1 0 [https://slides/1]").arg(first),
                                  QStringLiteral("%1 3000003 []").arg(third)}));
}

}  // namespace
