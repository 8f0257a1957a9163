// The document-service client inside the shared library, through its C
// interface: the real task manager and HTTP client against the document fake
// over HTTPS. An upload converts (status 16), a load fills its sub-files and
// page 1 of the fake's page file renders in its colour after one download,
// a page file of at most 1024 bytes too.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_answers.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "docsview/tests/shared/generated_pdf.h"
#include "testing/doc_service.h"
#include "testing/temp_directory.h"

// The object store's bucket host, which this machine's resolver may not know:
// the library's own name lookup (it never falls back to the transfer's) finds
// it on loopback, as a hosts entry would.
constexpr char kBucketHost[] = "bucket.localhost";

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
    using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::strcmp(node, kBucketHost) == 0)
        node = "127.0.0.1";
    return real(node, service, hints, res);
}

namespace {

using docs_testing::Answer;
using docs_testing::kConvertAnswer;
using docs_testing::kInitAnswer;
using docs_testing::kLoadAnswer;
using docs_testing::kPageAnswer;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Route {
    bool object_store = false;       // upload to the object store, else the file store
    std::string behaviours = "[]";  // the page file's answers, one per request
    int fetches = 1;                // requests of the page file
};

// Uploads, loads and asks for page 1 of a document whose page file is `pdf`;
// the page must render in its green after `route.fetches` requests of it.
void UploadLoadAndRender(const std::string& pdf, const Route& route = Route()) {
    kivo::testing::TempDirectory tls("docs_cit_tls");
    kivo::testing::TempDirectory data("docs_cit_data");
    kivo::testing::TempDirectory cache("docs_cit_cache");
    kivo::testing::DocService::Options options = docs_testing::HttpsFakeOptions(tls.path());
    // Object-store requests go to the bucket's host under the end point.
    options.tls_hosts = {kBucketHost};
    kivo::testing::DocService fake(options);
    ASSERT_TRUE(fake.running()) << fake.error();

    const uint32_t app_id = 20261229;
    const std::string sign = "fedcba9876543210fedcba9876543210";
    docs_testing::RouteApplication(fake, app_id, sign);
    fake.Sfs("/sfs/upload", 200);
    fake.Oss("bucket", "docs/slides.pdf", "AKIDEXAMPLE", "store-secret", "sts-token",
             "localhost:" + std::to_string(fake.port()));
    fake.Call(std::string("{\"cmd\":\"conversion\",\"hash_status\":1,\"upload\":\"") +
              (route.object_store ? "oss" : "sfs") + "\",\"sfs_api\":\"" +
              fake.Url("/sfs/upload") + "\",\"cvt_status\":16,\"file_id\":\"f-it\"}");
    fake.Call("{\"cmd\":\"static\",\"path\":\"/files/doc_1.pdf\",\"b64\":\"" +
              KIVO::UTILS::KivoBase64Encode(pdf.data(), static_cast<unsigned>(pdf.size())) +
              "\",\"content_size\":16,\"behaviours\":" + route.behaviours + "}");
    const std::string hash = "00112233445566778899aabbccddeeff";
    fake.Call("{\"cmd\":\"access\",\"file_id\":\"f-it\",\"reply\":{\"file_type\":8,"
              "\"expect_file_type\":8,\"file_hash\":\"" + hash +
              "\",\"file_name\":\"one.pdf\",\"split_file_list\":[{\"file_name\":\"one.pdf\","
              "\"file_size\":" + std::to_string(pdf.size()) +
              ",\"page_count\":1,\"split_data\":[{\"page_data\":[[200,100,0,1]],"
              "\"encrypt_data\":{\"content_size\":16,\"method\":1},"
              "\"file_urls\":[\"{base}/files/doc_1.pdf?auth_key=" +
              std::to_string(std::time(nullptr)) + "-0-0-md5\"]}]}]}}");

    docs_testing::Answers answers;
    answers.Listen();

    ASSERT_TRUE(kivo_docs_set_custom_config("preference_url", fake.Url("/pref").c_str()));
    ASSERT_TRUE(kivo_docs_set_custom_config("root_certificate",
                                            ReadAll(tls.path() + "/ca.pem").c_str()));
    kivo_docs_set_device_id("device-it");
    ASSERT_EQ(kivo_docs_set_cache_directory(cache.path().c_str()), 0);
    const uint32_t init = kivo_docs_init(app_id, reinterpret_cast<const uint8_t*>(sign.data()),
                                         static_cast<uint32_t>(sign.size()), data.path().c_str());
    Answer answer{};
    ASSERT_TRUE(answers.Wait(kInitAnswer, init, -1, &answer));
    ASSERT_EQ(answer.code, 0);

    const std::string document = cache.path() + "/slides.pdf";
    std::ofstream(document, std::ios::binary) << pdf;
    const uint32_t upload = kivo_docs_upload(document.c_str(), 1, "");
    if (!answers.Wait(kConvertAnswer, upload, 16, &answer)) {
        for (const Answer& a : answers.All())
            ADD_FAILURE() << a.slot << " " << a.seq << " " << a.code << " " << a.status;
        ADD_FAILURE() << fake.Puts() << fake.Requests();
        FAIL();
    }
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.text, "f-it");
    EXPECT_EQ(answer.thread, "docs_mt");
    // The document went to the store asked for, the object store's PUT
    // carrying a signature the fake recomputed.
    KIVO::UTILS::KivoJsonParser puts(fake.Puts().c_str());
    KIVO::UTILS::KivoJsonParser uploads(fake.Uploads().c_str());
    ASSERT_EQ(puts["puts"].GetSize(), route.object_store ? 1u : 0u) << fake.Puts();
    EXPECT_EQ(uploads["uploads"].GetSize(), route.object_store ? 0u : 1u) << fake.Uploads();
    if (route.object_store) {
        EXPECT_TRUE(static_cast<bool>(puts["puts"][0]["ok"])) << fake.Puts();
        EXPECT_EQ(std::string(puts["puts"][0]["path"]), "/docs/slides.pdf");
        EXPECT_EQ(static_cast<int>(puts["puts"][0]["size"]), static_cast<int>(pdf.size()));
    }

    const uint32_t load = kivo_docs_load("f-it", "");
    ASSERT_TRUE(answers.Wait(kLoadAnswer, load, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.status, 1);  // page records of the sub-file
    EXPECT_EQ(answer.thread, "docs_mt");

    const KivoDocsPageRequest request{1, 1.0f, 0};
    const uint32_t first = kivo_docs_get_page_image("f-it", &request);
    ASSERT_TRUE(answers.Wait(kPageAnswer, first, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.status, 0);  // the page file is on its way
    const bool rendered =
        answers.Wait(kPageAnswer, first, 1, &answer, true) && answer.status == 1;
    if (!rendered) {
        KIVO::UTILS::KivoJsonParser requests(fake.Requests().c_str());
        for (unsigned i = 0; i < requests["requests"].GetSize(); ++i)
            ADD_FAILURE() << std::string(requests["requests"][i]["target"]);
        for (const Answer& a : answers.All())
            ADD_FAILURE() << a.slot << " " << a.seq << " " << a.code << " " << a.status;
    }
    ASSERT_TRUE(rendered);
    EXPECT_EQ(answer.code, 0);
    ASSERT_EQ(answer.pixel.size(), 4u);
    int greens = 0, others = 0;
    for (uint32_t byte : answer.pixel) {
        greens += byte >= 148 && byte <= 158;
        others += byte <= 5 || byte >= 250;
    }
    EXPECT_EQ(greens, 1) << answer.pixel[0] << " " << answer.pixel[1] << " " << answer.pixel[2]
                         << " " << answer.pixel[3];
    EXPECT_EQ(others, 3);

    // A second request is served from what arrived: no new transfer.
    const uint32_t again = kivo_docs_get_page_image("f-it", &request);
    ASSERT_TRUE(answers.Wait(kPageAnswer, again, 1, &answer, true));
    EXPECT_EQ(answer.code, 0);
    ASSERT_EQ(answer.pixel.size(), 4u);
    EXPECT_GE(answer.pixel[1], 148u);
    EXPECT_LE(answer.pixel[1], 158u);
    KIVO::UTILS::KivoJsonParser requests(fake.Requests().c_str());
    int fetches = 0;
    for (unsigned i = 0; i < requests["requests"].GetSize(); ++i) {
        auto request = requests["requests"][i];
        if (std::string(request["target"]).find("/files/doc_1.pdf") != 0)
            continue;
        std::string range;
        for (unsigned h = 0; h < request["headers"].GetSize(); ++h) {
            if (std::string(request["headers"][h][0]) == "Range")
                range = std::string(request["headers"][h][1]);
        }
        // A try after the first resumes where the cut left off.
        if (fetches++ > 0) {
            EXPECT_TRUE(range.find("bytes=") == 0 && range != "bytes=0-") << range;
        }
    }
    EXPECT_EQ(fetches, route.fetches);
    for (const Answer& a : answers.All())
        EXPECT_FALSE(a.slot == kPageAnswer && a.code != 0) << a.seq << " " << a.code;
    kivo_docs_uninit();
}

// One page filled with rgb(0, 153, 0).
const docs_testing::PageColour kGreen{0, 0.6, 0};

TEST(DocsConversionIntegration, AnUploadConvertsALoadFillsItsSubFilesAndPageOneRenders) {
    const std::string pdf = docs_testing::FilledPagesPdf({kGreen});
    ASSERT_GT(pdf.size(), 1024u);
    UploadLoadAndRender(pdf);
}

// A page file this small would count as cut off had it not arrived in this
// process; once it has, it renders rather than being fetched over and over.
TEST(DocsConversionIntegration, APageFileOfAtMost1024BytesDownloadedOnceRenders) {
    const std::string pdf = docs_testing::FilledPagesPdf({kGreen}, 0);
    ASSERT_LE(pdf.size(), 1024u);
    UploadLoadAndRender(pdf);
}

// The first answer of the page file is cut mid-body: the next try asks for
// the rest with a Range and the page renders as if nothing had happened.
TEST(DocsConversionIntegration, APageFileCutMidBodyResumesAndRenders) {
    const std::string pdf = docs_testing::FilledPagesPdf({kGreen});
    Route route;
    route.behaviours = "[{\"close_mid_body\":true},{}]";
    route.fetches = 2;
    UploadLoadAndRender(pdf, route);
}

TEST(DocsConversionIntegration, AnUploadToTheObjectStoreIsSignedConvertsAndRenders) {
    Route route;
    route.object_store = true;
    UploadLoadAndRender(docs_testing::FilledPagesPdf({kGreen}), route);
}

}  // namespace
