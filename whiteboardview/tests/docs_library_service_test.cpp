// The document bridge, the file manager and the file model over the real
// document library against the document fake (HTTPS): a PDF uploaded
// through the file manager converts, loads into a file model and its page 1
// arrives as a pixmap of the page's colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include <ctime>
#include <fstream>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "service/docs/kivo_docs_service.h"
#include "service/docs/kivo_file_manager.h"
#include "testing/doc_service.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"

namespace {

using KIVOWHITEBOARDVIEW::InitParam;
using KIVOWHITEBOARDVIEW::KivoDocsService;
using KIVOWHITEBOARDVIEW::KivoFileManager;
using KIVOWHITEBOARDVIEW::KivoFileModel;
using KIVOWHITEBOARDVIEW::KivoFileModelPrivate;
using KIVOWHITEBOARDVIEW::KivoFileUploadReply;
using KIVOWHITEBOARDVIEW::KivoWhiteboardError;

// A file that cannot be opened yields an empty string, because the iterator over its buffer is at
// the end at once. Binary mode keeps the bytes as they are on disk.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Encodes the first length bytes of the string. Nothing here checks length, so it must not exceed
// bytes.size().
std::string hex(const std::string& bytes, unsigned length) {
    return KIVO::UTILS::KivoBinToHexString(bytes.data(), length).c_str();
}

// Each step feeds the next: the upload gives a file id, the id loads the model, and the model's
// virtual page number fetches the picture. An ASSERT ends the test where the next step would have
// nothing to work on.
TEST(DocsLibraryIntegration, AnUploadedPdfConvertsLoadsAndItsFirstPageArrivesInItsColour) {
    kivo::testing::TempDirectory tls("wb_docs_tls");
    kivo::testing::TempDirectory data("wb_docs_data");
    kivo::testing::TempDirectory cache("wb_docs_cache");
    kivo::testing::TempDirectory logs("wb_docs_logs");
    // The folders are declared before the fake and so outlive it. ca.pem is read from the same TLS
    // folder further down, once the fake is known to run.
    kivo::testing::DocService fake(docs_testing::HttpsFakeOptions(tls.path()));
    ASSERT_TRUE(fake.running()) << fake.error();

    const uint32_t appId = 20261230;
    const std::string sign = "0123456789abcdef0123456789abcdef";
    docs_testing::RouteApplication(fake, appId, sign);
    fake.Sfs("/sfs/upload", 200);
    // The file_id in this reply is the one the upload has to report, and the access reply below is
    // registered under it.
    fake.Call("{\"cmd\":\"conversion\",\"hash_status\":1,\"upload\":\"sfs\",\"sfs_api\":\"" +
              fake.Url("/sfs/upload") + "\",\"cvt_status\":16,\"file_id\":\"f-wb\"}");
    // One page filled with rgb(0, 153, 0).
    const std::string pdf = docs_testing::FilledPagesPdf({{0, 0.6, 0}});
    // Base64 lets a JSON string carry the binary PDF. The path has to match the one in file_urls
    // of the access reply.
    fake.Call("{\"cmd\":\"static\",\"path\":\"/files/wb_1.pdf\",\"b64\":\"" +
              KIVO::UTILS::KivoBase64Encode(pdf.data(), static_cast<unsigned>(pdf.size())) +
              "\",\"content_size\":16,\"behaviours\":[]}");
    fake.Call("{\"cmd\":\"access\",\"file_id\":\"f-wb\",\"reply\":{\"file_type\":8,"
              "\"expect_file_type\":8,\"file_hash\":\"00112233445566778899aabbccddeef0\","
              "\"file_name\":\"green.pdf\",\"split_file_list\":[{\"file_name\":\"green.pdf\","
              "\"file_size\":" + std::to_string(pdf.size()) +
              ",\"page_count\":1,\"split_data\":[{\"page_data\":[[200,100,0,1]],"
              "\"encrypt_data\":{\"content_size\":16,\"method\":1},"
              "\"file_urls\":[\"{base}/files/wb_1.pdf?auth_key=" +
              std::to_string(std::time(nullptr)) + "-0-0-md5\"]}]}]}}");
    ASSERT_TRUE(kivo_docs_set_custom_config("preference_url", fake.Url("/pref").c_str()));
    // The certificate is handed over as the text of the file, not as its path.
    ASSERT_TRUE(kivo_docs_set_custom_config("root_certificate",
                                            readAll(tls.path() + "/ca.pem").c_str()));
    kivo_docs_set_device_id("device-wb");

    KivoDocsService* service = KivoDocsService::instance();
    // Context object of the connections below. The lambdas capture locals by reference, and
    // destroying the receiver at the end of the test cuts them off from a service that lives on.
    QObject receiver;
    // Starts away from the expected 0, so a signal that never came cannot pass for success.
    int initCode = 1;
    bool initDone = false;
    QObject::connect(service, &KivoDocsService::initFinished, &receiver, [&](int code) {
        initCode = code;
        initDone = true;
    });
    InitParam param;
    param.appID = appId;
    // The 32 characters are encoded as raw bytes, although they look like hex digits already. The
    // fake was given them unencoded.
    param.appSign = QString::fromStdString(hex(sign, 32));
    param.dataFolder = QString::fromStdString(data.path());
    param.cacheFolder = QString::fromStdString(cache.path());
    param.logFolder = QString::fromStdString(logs.path());
    ASSERT_TRUE(service->initialize(param));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return initDone; }, kivo_testing::kPhaseDeadlineMs));
    ASSERT_EQ(initCode, 0);

    // Upload and conversion through the file manager's reply.
    const std::string document = cache.path() + "/green.pdf";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the upload reads it.
    std::ofstream(document, std::ios::binary) << pdf;
    KivoFileManager manager;
    // QPointer turns null when the reply is destroyed, which lets the test see below that the
    // reply goes away without being deleted here.
    QPointer<KivoFileUploadReply> reply = manager.upload(
        QString::fromStdString(document), KIVOWHITEBOARDVIEW::kDocsRenderTypeStatic, QString());
    bool finished = false;
    int uploadError = -1;
    QString fileId;
    QObject::connect(reply.data(), &KivoFileUploadReply::finished, &receiver,
                     [&](KivoWhiteboardError error, const QString& id) {
                         finished = true;
                         uploadError = error;
                         fileId = id;
                     });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished; }, kivo_testing::kPhaseDeadlineMs))
        << fake.Requests();
    EXPECT_EQ(uploadError, 0);
    EXPECT_EQ(fileId, "f-wb");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return reply.isNull(); }));

    // The file model loads its pages and asks for page 1.
    KivoFileModel model;
    KivoFileModelPrivate* d = model.d_func();
    d->setDocsId(fileId);
    int loadCode = 1;
    bool loaded = false;
    QObject::connect(d, &KivoFileModelPrivate::loadFinished, &receiver, [&](int code) {
        loadCode = code;
        loaded = true;
    });
    d->load();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded; }, kivo_testing::kPhaseDeadlineMs));
    ASSERT_EQ(loadCode, 0);
    EXPECT_EQ(d->status(), KivoFileModelPrivate::Ready);
    EXPECT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.fileName(), "green.pdf");
    ASSERT_EQ(d->virtualPageCount(), 1);
    // value(0) gives 0 for an empty list instead of reading past its end.
    const int virtualPage = d->getVirtualPagenums(1).value(0);

    QImage page;
    QObject::connect(d, &KivoFileModelPrivate::getPageImageFinsh, &receiver,
                     [&](const QString&, uint, const QPixmap& pixmap) { page = pixmap.toImage(); });
    d->getPageImage(virtualPage, 1.0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !page.isNull(); },
                                        kivo_testing::kPhaseDeadlineMs));
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    // The page's green of 0.6 is 0.6 * 255 = 153. The tolerance of 5 leaves room for rounding in
    // rendering.
    EXPECT_LE(middle.red(), 5);
    EXPECT_NEAR(middle.green(), 153, 5);
    EXPECT_LE(middle.blue(), 5);

    service->uninitialize();
}

}  // namespace
