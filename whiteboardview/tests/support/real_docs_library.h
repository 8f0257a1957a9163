// The real document library behind the whiteboard library's document
// bridge, against the document fake (HTTPS, a throw-away certificate
// authority): the preference route, the keys and the library's
// configuration, then the bridge initialised. serve() publishes a converted
// document under a file id, so a file model loads it and its pages render
// through the library. Header-only: the tests that include it link the data
// centre and the document builtins (whiteboardview/CMakeLists.txt).
// One per process at a time; main thread.
#pragma once

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QSize>
#include <QString>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "service/docs/kivo_docs_service.h"
#include "testing/doc_service.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"

namespace kivo_whiteboard_testing {

class RealDocsLibrary {
  public:
    static constexpr uint32_t kAppId = 20261230;

    RealDocsLibrary()
        : tls_("wb_docs_tls"), data_("wb_docs_data"), cache_("wb_docs_cache"),
          logs_("wb_docs_logs") {
        fake_ = std::make_unique<kivo::testing::DocService>(
            docs_testing::HttpsFakeOptions(tls_.path()));
        if (!fake_->running()) {
            error_ = "document fake: " + fake_->error();
            return;
        }
        const std::string sign = "0123456789abcdef0123456789abcdef";
        docs_testing::RouteApplication(*fake_, kAppId, sign);
        if (!kivo_docs_set_custom_config("preference_url", fake_->Url("/pref").c_str()) ||
            !kivo_docs_set_custom_config("root_certificate",
                                         readAll(tls_.path() + "/ca.pem").c_str())) {
            error_ = "the library refused its configuration";
            return;
        }
        kivo_docs_set_device_id("device-wb");

        auto* service = KIVOWHITEBOARDVIEW::KivoDocsService::instance();
        QObject receiver;
        int code = 1;
        bool done = false;
        QObject::connect(service, &KIVOWHITEBOARDVIEW::KivoDocsService::initFinished, &receiver,
                         [&](int result) {
                             code = result;
                             done = true;
                         });
        KIVOWHITEBOARDVIEW::InitParam param;
        param.appID = kAppId;
        param.appSign = QString::fromStdString(hex(sign, 32));
        param.dataFolder = QString::fromStdString(data_.path());
        param.cacheFolder = QString::fromStdString(cache_.path());
        param.logFolder = QString::fromStdString(logs_.path());
        if (!service->initialize(param)) {
            error_ = "the bridge refused to initialise";
            return;
        }
        initialised_ = true;
        if (!kivo_testing::waitUntil([&] { return done; }, kivo_testing::kPhaseDeadlineMs) ||
            code != 0) {
            error_ = "the library's init answered " + std::to_string(code);
        }
    }

    ~RealDocsLibrary() {
        if (initialised_)
            KIVOWHITEBOARDVIEW::KivoDocsService::instance()->uninitialize();
    }

    RealDocsLibrary(const RealDocsLibrary&) = delete;
    RealDocsLibrary& operator=(const RealDocsLibrary&) = delete;

    // Empty when ready.
    const std::string& error() const { return error_; }
    kivo::testing::DocService& fake() { return *fake_; }
    std::string cacheFolder() const { return cache_.path(); }

    // A converted document of one sub-file: `pdf` split in no parts, its
    // pages of the given sizes in points.
    void serve(const std::string& fileId, const std::string& fileName, const std::string& pdf,
               const std::vector<QSize>& pages) {
        const std::string path = "/files/" + fileId + ".pdf";
        fake_->Call("{\"cmd\":\"static\",\"path\":\"" + path + "\",\"b64\":\"" +
                    KIVO::UTILS::KivoBase64Encode(pdf.data(), static_cast<unsigned>(pdf.size())) +
                    "\",\"content_size\":16,\"behaviours\":[]}");
        // [width, height, rotation, how many pages of that size in a row]
        std::string pageData;
        for (size_t i = 0; i < pages.size(); ++i) {
            pageData += (i ? "," : "") + std::string("[") + std::to_string(pages[i].width()) +
                        "," + std::to_string(pages[i].height()) + ",0,1]";
        }
        fake_->Call("{\"cmd\":\"access\",\"file_id\":\"" + fileId +
                    "\",\"reply\":{\"file_type\":8,\"expect_file_type\":8,"
                    "\"file_hash\":\"00112233445566778899aabbccddeef0\",\"file_name\":\"" +
                    fileName + "\",\"split_file_list\":[{\"file_name\":\"" + fileName +
                    "\",\"file_size\":" + std::to_string(pdf.size()) +
                    ",\"page_count\":" + std::to_string(pages.size()) +
                    ",\"split_data\":[{\"page_data\":[" + pageData +
                    "],\"encrypt_data\":{\"content_size\":16,\"method\":1},"
                    "\"file_urls\":[\"{base}" + path + "?auth_key=" +
                    std::to_string(std::time(nullptr)) + "-0-0-md5\"]}]}]}}");
    }

    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string hex(const std::string& bytes, unsigned length) {
        return KIVO::UTILS::KivoBinToHexString(bytes.data(), length).c_str();
    }

  private:
    kivo::testing::TempDirectory tls_;
    kivo::testing::TempDirectory data_;
    kivo::testing::TempDirectory cache_;
    kivo::testing::TempDirectory logs_;
    std::unique_ptr<kivo::testing::DocService> fake_;
    std::string error_;
    bool initialised_ = false;
};

}  // namespace kivo_whiteboard_testing
