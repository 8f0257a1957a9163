// The document service bridge against a recording C interface that answers
// from its own thread and poisons its records once each call returns: the
// requests it makes, the records it copies, the page images it passes on.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QThread>

#include <cstring>
#include <vector>

#include "service/docs/kivo_docs_service.h"
#include "support/recorded_docs_test.h"
#include "testing/qt_wait.h"

namespace {

using KIVOWHITEBOARDVIEW::InitParam;
using KIVOWHITEBOARDVIEW::KivoDocsService;
using KIVOWHITEBOARDVIEW::KivoDocumentFileDetailInfo;
using KIVOWHITEBOARDVIEW::KivoFileProgress;
using KIVOWHITEBOARDVIEW::KivoSeq;

// Sets no app number or sign: isUseToken selects the start with a token. The folders match those
// of the other start, so the recorded calls can be compared.
InitParam tokenParam() {
    InitParam param;
    param.token = "secret-token";
    param.isUseToken = true;
    param.dataFolder = "/data";
    param.cacheFolder = "/cache";
    param.logFolder = "/logs";
    return param;
}

class DocsBridgeTest : public kivo_whiteboard_testing::RecordedDocsTest {
  protected:
    // Hands the base fixture the parameters to initialise the service with, so that the tests here
    // run with a token unless they start it again themselves.
    InitParam initParam() const override { return tokenParam(); }

    KivoDocsService* service = KivoDocsService::instance();
    // Context of the test's connections: they end with the test.
    QObject receiver;
};

TEST_F(DocsBridgeTest, InitialisingRegistersEverySlotButErrorsThenSetsUpAndStarts) {
    // Stops the service and empties the record, so that the list below begins with the first call
    // of the new start.
    service->uninitialize();
    api.clearCalls();
    InitParam param;
    // 0x100000007 keeps only 7 in its low 32 bits, which is the number in the expected init line.
    param.appID = 0x100000007ULL;  // the library takes the low 32 bits
    param.appSign = "0a0bff";
    param.dataFolder = "/data";
    param.cacheFolder = "/cache";
    param.logFolder = "/logs";
    param.testEnv = true;
    ASSERT_TRUE(service->initialize(param));
    for (int slot = 0; slot < KIVO_DOCS_CB_ERROR; ++slot) {
        EXPECT_TRUE(api.registered(slot)) << slot;
        // The service is registered as the context of each callback, which is how a plain C
        // function finds the object to report to.
        EXPECT_EQ(api.context(slot), service) << slot;
    }
    EXPECT_FALSE(api.registered(KIVO_DOCS_CB_ERROR));
    // The whole list is compared, so the order counts as well: pixel format, environment, log
    // folder and cache directory are settled before the init call.
    EXPECT_EQ(api.calls(), (QStringList{"rgba 0", "test_env 1", "log_folder /logs 4",
                                        "cache_directory /cache", "init 7 0a0bff /data"}));

    // With a token; the token itself is not what the library is asked for
    // by name here, only the data folder.
    service->uninitialize();
    api.clearCalls();
    ASSERT_TRUE(service->initialize(tokenParam()));
    EXPECT_EQ(api.calls().last(), "init_with_token /data");
    // tokenParam leaves testEnv at its default, and that has to be passed on explicitly as 0.
    EXPECT_EQ(api.calls().at(1), "test_env 0");

    // A refused log folder stops before the cache and the init.
    service->uninitialize();
    api.clearCalls();
    InitParam noLog = tokenParam();
    noLog.logFolder.clear();
    EXPECT_FALSE(service->initialize(noLog));
    // Neither a cache nor an init line may follow the refused folder, and initialize has to answer
    // false.
    EXPECT_EQ(api.calls(), (QStringList{"rgba 0", "test_env 0", "log_folder  4"}));
}

TEST_F(DocsBridgeTest, AfterUninitialiseNoHandlerIsLeft) {
    int inits = 0;
    // Connected before the service stops, so a late answer would be counted if anything still
    // forwarded it.
    QObject::connect(service, &KivoDocsService::initFinished, &receiver, [&] { ++inits; });
    service->uninitialize();
    EXPECT_EQ(api.calls(), QStringList{"uninit"});
    for (int slot = 0; slot < KIVO_DOCS_CB_COUNT; ++slot)
        EXPECT_FALSE(api.registered(slot)) << slot;
    api.fireInit(1, 0);
    // A forwarded answer could be waiting in the event queue. It is emptied first, so that a count
    // of 0 means nothing was sent and not merely that nothing has arrived yet.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(inits, 0);
    // The service is one shared instance that outlives the test, so it is started again before
    // leaving.
    ASSERT_TRUE(service->initialize(tokenParam()));
}

TEST_F(DocsBridgeTest, RequestsPassTheirArgumentsAndReturnTheLibrarysNumbers) {
    // The library numbers its requests upwards from here, so the first one gets 200. Each answer
    // must be that number unchanged.
    api.setLastSeq(199);
    EXPECT_EQ(service->upload("/tmp/deck.pptx", KIVOWHITEBOARDVIEW::kDocsRenderTypeDynamic, "pw"),
              200u);
    EXPECT_EQ(service->cancelUpload(200), 201u);
    // The id holds a character outside ASCII, written as UTF-8 bytes. It must come back the same
    // from the recorded call, so a conversion that loses characters would show.
    EXPECT_EQ(service->load(QString::fromUtf8("f-\xe6\x96\x87"), "key"), 202u);
    EXPECT_EQ(service->getPageImage("f1", 3, 1.5f), 203u);
    EXPECT_EQ(service->saveAs("f1", "/tmp/out.pdf", "key"), 204u);
    // This request answers 0 and uses up no number, which is why the next one gets 205 and not
    // 206.
    EXPECT_EQ(service->cancelSaveAs(204), 0u);
    EXPECT_EQ(service->downloadCache("f1", "key"), 205u);
    EXPECT_EQ(service->cancelCache(205), 206u);
    EXPECT_EQ(service->queryCacheExist("f1", "key"), 207u);
    EXPECT_EQ(api.calls(),
              (QStringList{"upload /tmp/deck.pptx 6", "cancel_upload 200",
                           QString::fromUtf8("load f-\xe6\x96\x87"), "page f1 3 1.5 0",
                           "save_as f1 /tmp/out.pdf", "cancel_save_as 204", "cache f1",
                           "cancel_cache 205", "cache_exist f1"}));
}

// The record of a load, read on the main thread after the library's memory
// was overwritten and poisoned.
struct LoadSeen {
    // Counts the deliveries, so that a load reported twice is noticed and not just overwritten by
    // the later one.
    int count = 0;
    KivoSeq seq = 0;
    int code = 0;
    QSharedPointer<KivoDocumentFileDetailInfo> doc;
    bool offMainThread = false;
};

// The slot is connected directly and runs on the thread that emits, which is what offMainThread
// records. The record is written through a plain pointer and must live as long as loads can be
// fired.
void listenForLoads(KivoDocsService* service, QObject* receiver, LoadSeen* seen) {
    // Taken while connecting, on the test's own thread; inside the slot the current thread may
    // already be the library's.
    QThread* main = QThread::currentThread();
    QObject::connect(service, &KivoDocsService::loadNotify, receiver,
                     [seen, main](KivoSeq seq, int code,
                                  QSharedPointer<KivoDocumentFileDetailInfo> doc) {
                         ++seen->count;
                         seen->seq = seq;
                         seen->code = code;
                         seen->doc = doc;
                         seen->offMainThread = QThread::currentThread() != main;
                     },
                     Qt::DirectConnection);
}

TEST_F(DocsBridgeTest, ALoadIsCopiedWholeBeforeTheLibrarysMemoryGoes) {
    LoadSeen seen;
    listenForLoads(service, &receiver, &seen);
    // The first page has two virtual pages and a split orientation of 1. The second announces
    // three virtual pages but gets a null array for them, and the second sheet has no pages at
    // all.
    const KivoDocsSubFile* subs = api.subFiles({
        {"Sheet A",
         {{1000, 600, {{1, 1000, 300}, {2, 1000, 300}}, false, 1},
          {800, 2000, {{3, 800, 1000}, {4, 800, 1000}, {5, 0, 0}}, /*nullVirtual=*/true}},
         "https://docs/a"},
        {"Sheet B", {}, "https://docs/b"},
    });
    api.fireLoad(7, 0, 4, api.text("book.xlsx"), subs, 2);
    // No event loop has run since the call, so the load must have been delivered before fireLoad
    // returned.
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.offMainThread);
    // From here everything is read after the library's records were poisoned. A pointer kept in
    // place of a copy would show up as wrong texts or sizes.
    ASSERT_TRUE(seen.doc);
    const KivoDocumentFileDetailInfo& doc = *seen.doc;
    EXPECT_EQ(seen.seq, 7u);
    EXPECT_EQ(doc.fileName, "book.xlsx");
    EXPECT_EQ(doc.docsType, 4);
    ASSERT_EQ(doc.subFiles.size(), 2);
    EXPECT_EQ(doc.subFiles[0].name, "Sheet A");
    EXPECT_EQ(doc.subFiles[0].url, "https://docs/a");
    // Both pages are kept, including the one whose virtual pages cannot be read: a missing inner
    // array costs only that array.
    ASSERT_EQ(doc.subFiles[0].pages.size(), 2);
    const auto& first = doc.subFiles[0].pages[0];
    EXPECT_EQ(first.pageNumber, 1);
    EXPECT_EQ(first.width, 1000);
    EXPECT_EQ(first.height, 600);
    EXPECT_EQ(first.splitOrientation, 1);
    EXPECT_EQ(first.url, "page-1");
    EXPECT_EQ(first.thumbnailUrl, "thumb-1");
    ASSERT_EQ(first.virtualPages.size(), 2);
    EXPECT_EQ(first.virtualPages[1].virtualPageNumber, 2);
    EXPECT_EQ(first.virtualPages[1].width, 1000);
    EXPECT_EQ(first.virtualPages[1].height, 300);
    // A count without entries: none.
    EXPECT_TRUE(doc.subFiles[0].pages[1].virtualPages.isEmpty());
    EXPECT_EQ(doc.subFiles[0].pages[1].pageNumber, 2);
    // A sub-file without pages keeps its texts.
    EXPECT_TRUE(doc.subFiles[1].pages.isEmpty());
    EXPECT_EQ(doc.subFiles[1].name, "Sheet B");
}

TEST_F(DocsBridgeTest, UnterminatedTextsStopAtTheirFieldWidth) {
    LoadSeen seen;
    listenForLoads(service, &receiver, &seen);
    // The builder returns a const record, but the test has to write into its text fields; the
    // memory itself belongs to the recording interface.
    auto* sub = const_cast<KivoDocsSubFile*>(api.subFiles({{"", {{100, 100, {}}}}}));
    // Fills the field to its last byte and leaves no terminator. A copy that looked for the end of
    // the text would run on into whatever follows, so the field's size has to be the limit.
    std::memset(sub->name, 'n', sizeof(sub->name));
    std::memset(sub->url, 'u', sizeof(sub->url));
    std::memset(sub->pages[0].thumbnail_url, 't', sizeof(sub->pages[0].thumbnail_url));
    api.fireLoad(8, 0, 8, api.text("doc.pdf"), sub, 1);
    ASSERT_TRUE(seen.doc);
    ASSERT_EQ(seen.doc->subFiles.size(), 1);
    EXPECT_EQ(seen.doc->subFiles[0].name, QString(1024, 'n'));
    EXPECT_EQ(seen.doc->subFiles[0].url, QString(1024, 'u'));
    // The expected lengths are the full widths of the fields: 1024 for name and address, 20480 for
    // the thumbnail address.
    EXPECT_EQ(seen.doc->subFiles[0].pages[0].thumbnailUrl, QString(20480, 't'));
    // This field was not filled, so its text still ends at its own terminator and not at the
    // field's width.
    EXPECT_EQ(seen.doc->subFiles[0].pages[0].url, "page-1");
}

TEST_F(DocsBridgeTest, AFailedOrEmptyLoadCarriesNoPartialRecord) {
    LoadSeen seen;
    listenForLoads(service, &receiver, &seen);
    // The sub-file passed along is complete, but the code is a failure: the listener gets the code
    // and a null record, not the data that came with it.
    api.fireLoad(9, -102, 8, api.text("doc.pdf"), api.subFiles({{"x", {{1, 1, {}}}}}), 1);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.code, -102);
    EXPECT_FALSE(seen.doc);

    // Success with nothing in it is told apart from failure: the record exists and its fields are
    // empty.
    api.fireLoad(10, 0, 8, nullptr, nullptr, 0);
    ASSERT_TRUE(seen.doc);
    EXPECT_TRUE(seen.doc->fileName.isEmpty());
    EXPECT_TRUE(seen.doc->subFiles.isEmpty());

    // A length the array does not back: nothing read.
    api.fireLoad(11, 0, 8, nullptr, nullptr, 3);
    ASSERT_TRUE(seen.doc);
    EXPECT_TRUE(seen.doc->subFiles.isEmpty());
}

TEST_F(DocsBridgeTest, PageImagesBecomePixmapsOnTheMainThreadOrPathsOrNothing) {
    struct Seen {
        QString what;
        bool onMainThread;
    };
    // Filled from two threads: paths arrive on the library's thread during the call, pixmaps on
    // the main thread. It is read only after the call has returned and the queue is empty.
    std::vector<Seen> seen;
    QImage lastImage;
    QThread* main = QThread::currentThread();
    QObject::connect(service, &KivoDocsService::docsFilePageImageAvailable, &receiver,
                     [&](const QString& id, uint page, const QPixmap& pixmap) {
                         // Keeps the picture as an image, so that single pixels can be compared
                         // after the slot has returned.
                         lastImage = pixmap.toImage();
                         seen.push_back({QStringLiteral("pixmap %1 %2 %3x%4")
                                             .arg(id)
                                             .arg(page)
                                             .arg(pixmap.width())
                                             .arg(pixmap.height()),
                                         QThread::currentThread() == main});
                     },
                     Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsFilePageImaegPathAvailable, &receiver,
                     [&](const QString& id, uint page, uint w, uint h, const QString& path,
                         bool small) {
                         seen.push_back({QStringLiteral("path %1 %2 %3x%4 %5 %6")
                                             .arg(id)
                                             .arg(page)
                                             .arg(w)
                                             .arg(h)
                                             .arg(path)
                                             .arg(small),
                                         QThread::currentThread() == main});
                     },
                     Qt::DirectConnection);

    struct Case {
        const char* name;
        int code, status, source;
        uint32_t width, height;
        bool pixels;
        uint32_t buffer;  // bytes of the buffer the reply claims
        const char* expected;  // "" for nothing
        bool onMainThread;
    };
    // Four bytes a pixel: 3 × 2 × 4 = 24 is just enough and 20 is too short. 0x10000 × 0x10000 is
    // 2 to the power of 32, which wraps to 0 in 32 bits and would then seem to fit into 24 bytes,
    // so the size needs wider arithmetic.
    const Case cases[] = {
        {"pixels", 0, 1, 0, 3, 2, true, 24, "pixmap f1 4 3x2", true},
        {"not ready", 0, 0, 0, 3, 2, true, 24, "", false},
        {"failed", -111, 1, 0, 3, 2, true, 24, "", false},
        {"null pixels", 0, 1, 0, 3, 2, false, 24, "", false},
        {"zero width", 0, 1, 0, 0, 2, true, 24, "", false},
        {"zero height", 0, 1, 0, 3, 0, true, 24, "", false},
        {"short buffer", 0, 1, 0, 3, 2, true, 20, "", false},
        {"overflowing size", 0, 1, 0, 0x10000, 0x10000, true, 24, "", false},
        {"page file", 0, 1, 1, 640, 480, false, 0, "path f1 4 640x480 /c/p4.png 0", false},
        {"small file", 0, 1, 2, 64, 48, false, 0, "path f1 4 64x48 /c/p4.png 1", false},
        {"unknown source", 0, 1, 3, 64, 48, false, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Each case gets its own record, since the interface poisons the one it has handed over
        // once the call returns.
        auto* reply = api.record<KivoDocsPageReply>();
        reply->page_number = 4;
        reply->width = c.width;
        reply->height = c.height;
        reply->buffer_size = c.buffer;
        std::strcpy(reply->file_id, "f1");
        std::strcpy(reply->image_path, "/c/p4.png");
        if (c.pixels) {
            // Six values counting upwards, one for each pixel of a 3 × 2 picture, so that a
            // mixed-up row or column would give a different colour.
            auto* pixels = api.record<uint32_t>(6);
            for (int i = 0; i < 6; ++i)
                pixels[i] = 0xff102030u + i;
            reply->pixels = reinterpret_cast<unsigned char*>(pixels);
        }
        api.firePageImage(1, c.code, c.status, c.source, reply);
        // A pixmap has to be made on the main thread and so comes through the event queue. For the
        // cases that expect nothing, this also gives a stray delivery the chance to arrive.
        ASSERT_TRUE(kivo_testing::drainQueued());
        if (!*c.expected) {
            // The text after the check is built only when the check fails, that is when the list
            // has an entry, so front() is not called on an empty one.
            EXPECT_TRUE(seen.empty()) << qPrintable(seen.front().what);
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].what, c.expected);
        EXPECT_EQ(seen[0].onMainThread, c.onMainThread);
        if (c.source == 0) {
            EXPECT_EQ(lastImage.pixel(0, 0), 0xff102030u);
            // Pixel (2, 1) is number 1 × 3 + 2 = 5 in the buffer: 0xff102030 + 5.
            EXPECT_EQ(lastImage.pixel(2, 1), 0xff102035u);
        }
    }
}

TEST_F(DocsBridgeTest, TransferNotificationsCarryCopiesAndTheirNumbers) {
    QStringList seen;
    // All slots write into one list, so the order between different signals can be checked and not
    // just their contents.
    const auto record = [&](const QString& line) { seen << line; };
    QObject::connect(service, &KivoDocsService::uploadProgressNotify, &receiver,
                     [&](KivoSeq seq, int code, const QString& hash,
                         QSharedPointer<KivoProgress> progress) {
                         // A missing progress is written as the word null, which tells it apart
                         // from a fraction of 0.
                         record(QStringLiteral("uploading %1 %2 [%3] %4")
                                    .arg(seq)
                                    .arg(code)
                                    .arg(hash)
                                    .arg(progress ? QString::number(progress->fraction)
                                                  : QStringLiteral("null")));
                     },
                     Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::convertStatusNotify, &receiver,
                     [&](KivoSeq seq, int code, QSharedPointer<KivoDocsConvertInfo> info) {
                         record(QStringLiteral("convert %1 %2 %3")
                                    .arg(seq)
                                    .arg(code)
                                    .arg(info ? QStringLiteral("%1 %2").arg(info->status).arg(
                                                    QString::fromUtf8(info->file_id))
                                              : QStringLiteral("null")));
                     },
                     Qt::DirectConnection);
    // Makes a slot for the signals that carry only a number and a code. The inner function copies
    // name, because the parameter is gone once the outer one has returned; the list and the
    // recorder live in the test and are taken by reference.
    const auto plain = [&](const char* name) {
        return [&, name](KivoSeq seq, int code) {
            record(QStringLiteral("%1 %2 %3").arg(name).arg(seq).arg(code));
        };
    };
    QObject::connect(service, &KivoDocsService::uploadCanceled, &receiver, plain("upload_canceled"),
                     Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsFileSaveAsFinished, &receiver,
                     plain("saved"), Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsFileSaveAsCanceled, &receiver,
                     plain("save_canceled"), Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsDownloadCacheFinished, &receiver,
                     plain("cached"), Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsDownloadCacheCanceled, &receiver,
                     plain("cache_canceled"), Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::queryCacheExistFinished, &receiver,
                     [&](KivoSeq seq, int code, bool exists) {
                         record(QStringLiteral("exists %1 %2 %3").arg(seq).arg(code).arg(exists));
                     },
                     Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::docsDownloadProgressChanged, &receiver,
                     [&](KivoSeq seq, int code, KivoFileProgress progress) {
                         record(QStringLiteral("downloading %1 %2 %3 %4")
                                    .arg(seq)
                                    .arg(code)
                                    .arg(progress.rate)
                                    .arg(progress.reserved));
                     },
                     Qt::DirectConnection);
    QObject::connect(service, &KivoDocsService::initFinished, &receiver,
                     [&](int code) { record(QStringLiteral("init %1").arg(code)); },
                     Qt::DirectConnection);

    // The answers are fired in the order of the expected list, each with its own sequence number,
    // so a missing line is easy to place.
    auto* progress = api.record<KivoProgress>();
    progress->fraction = 0.5f;
    api.fireUploading(1, 0, api.text("hash-1"), progress);
    // A null progress with code 0 is still a report: the hash is kept and only the progress is
    // null.
    api.fireUploading(2, 0, api.text("hash-2"), nullptr);
    // After a failure neither part is passed on: the hash arrives empty and the progress null,
    // although the library gave both.
    api.fireUploading(3, -110, api.text("hash-3"), api.record<KivoProgress>());
    auto* info = api.record<KivoDocsConvertInfo>();
    info->status = 64;
    std::strcpy(info->file_id, "f-64");
    // Here a code other than 0 does not drop the record: status and file id still reach the
    // listener. Only a null record, as in the next call, gives null.
    api.fireConvertStatus(4, -1, info);
    api.fireConvertStatus(5, -102, nullptr);
    api.firePlain(KIVO_DOCS_CB_CANCEL_UPLOAD, 6, -2);
    api.firePlain(KIVO_DOCS_CB_SAVEAS, 7, 0);
    api.firePlain(KIVO_DOCS_CB_CANCEL_SAVEAS, 8, 0);
    api.firePlain(KIVO_DOCS_CB_DOWNLOAD_CACHE, 9, -6);
    api.firePlain(KIVO_DOCS_CB_CANCEL_CACHE, 10, 0);
    api.fireCacheExist(11, 0, true);
    auto* download = api.record<KivoProgress>();
    download->fraction = 0.25f;
    // The code is −100, and the fraction is passed on as the rate all the same.
    api.fireDownloading(12, -100, download);
    // Adds no line to the list: none of the connected signals may fire for a file info.
    api.fireFileInfo(13, 0, api.record<KivoDocsFileInfo>());
    api.fireInit(14, -122);
    // Compared without running the event loop, so each report has to arrive within the call that
    // fired it, in order and with no extra ones.
    EXPECT_EQ(seen, (QStringList{"uploading 1 0 [hash-1] 0.5", "uploading 2 0 [hash-2] null",
                                 "uploading 3 -110 [] null", "convert 4 -1 64 f-64",
                                 "convert 5 -102 null", "upload_canceled 6 -2", "saved 7 0",
                                 "save_canceled 8 0", "cached 9 -6", "cache_canceled 10 0",
                                 "exists 11 0 1", "downloading 12 -100 0.25 0", "init -122"}));
}

}  // namespace
