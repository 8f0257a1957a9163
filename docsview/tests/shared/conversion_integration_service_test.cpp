// The document-service client inside the shared library, through its C
// interface: the real task manager and HTTP client against the document fake
// over HTTPS. An upload converts (status 16), a load fills its sub-files and
// page 1 of the fake's page file renders in its colour after one download,
// a page file of at most 1024 bytes too.
#include <pthread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "testing/doc_service.h"
#include "testing/temp_directory.h"

namespace {

struct Answer {
    int slot;
    uint32_t seq;
    int code;
    int status;
    std::string text;
    int count;
    std::vector<uint32_t> pixel;  // the reply's middle pixel bytes
    std::string thread;
};
std::mutex g_mutex;
std::vector<Answer> g_answers;

void Record(Answer answer) {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    answer.thread = name;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers.push_back(std::move(answer));
}

// The first answer of `slot` and `seq` with `status` (any when negative);
// with `or_failure`, a failed answer ends the wait as well.
bool WaitFor(int slot, uint32_t seq, int status, Answer* out, bool or_failure = false) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            for (const Answer& a : g_answers) {
                if (a.slot == slot && a.seq == seq &&
                    (status < 0 || a.status == status || (or_failure && a.code != 0))) {
                    *out = a;
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One page of 200 x 100 points filled with rgb(0, 153, 0); a comment of
// `padding` bytes sets the file's size.
std::string SolidPdf(size_t padding) {
    const std::string content = "0 0.6 0 rg 0 0 200 100 re f\n";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    std::string pdf = "%PDF-1.4\n%" + std::string(padding, 'k') + "\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Uploads, loads and asks for page 1 of a document whose page file is `pdf`;
// the page must render in its green after exactly one download of the file.
void UploadLoadAndRender(const std::string& pdf) {
    kivo::testing::TempDirectory tls("docs_cit_tls");
    kivo::testing::TempDirectory data("docs_cit_data");
    kivo::testing::TempDirectory cache("docs_cit_cache");
    const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
    kivo::testing::DocService::Options options;
    options.key = docs.body_key_head + docs.body_key_tail;
    options.iv = docs.body_iv_head + docs.body_iv_tail;
    options.tls_folder = tls.path();
    kivo::testing::DocService fake(options);
    ASSERT_TRUE(fake.running()) << fake.error();

    const uint32_t app_id = 20261229;
    const std::string sign = "fedcba9876543210fedcba9876543210";
    const std::string sign_hex = KIVO::UTILS::KivoBinToHexString(sign.data(), 32).c_str();
    docs_testing::RoutePreference(fake, app_id, sign_hex);
    fake.Call("{\"cmd\":\"docs_sign\",\"sign_hex\":\"" +
              std::string(KIVO::UTILS::KivoBinToHexString(sign.data(), 16).c_str()) + "\"}");
    fake.Call("{\"cmd\":\"file_key\",\"key_hex\":\"" +
              std::string(KIVO::UTILS::KivoBinToHexString(docs.file_key.data(), 16).c_str()) +
              "\",\"iv_hex\":\"" +
              std::string(KIVO::UTILS::KivoBinToHexString(docs.file_iv.data(), 16).c_str()) +
              "\"}");
    fake.Sfs("/sfs/upload", 200);
    fake.Call("{\"cmd\":\"conversion\",\"hash_status\":1,\"upload\":\"sfs\",\"sfs_api\":\"" +
              fake.Url("/sfs/upload") + "\",\"cvt_status\":16,\"file_id\":\"f-it\"}");
    fake.Call("{\"cmd\":\"static\",\"path\":\"/files/doc_1.pdf\",\"b64\":\"" +
              KIVO::UTILS::KivoBase64Encode(pdf.data(), static_cast<unsigned>(pdf.size())) +
              "\",\"content_size\":16}");
    const std::string hash = "00112233445566778899aabbccddeeff";
    fake.Call("{\"cmd\":\"access\",\"file_id\":\"f-it\",\"reply\":{\"file_type\":8,"
              "\"expect_file_type\":8,\"file_hash\":\"" + hash +
              "\",\"file_name\":\"one.pdf\",\"split_file_list\":[{\"file_name\":\"one.pdf\","
              "\"file_size\":" + std::to_string(pdf.size()) +
              ",\"page_count\":1,\"split_data\":[{\"page_data\":[[200,100,0,1]],"
              "\"encrypt_data\":{\"content_size\":16,\"method\":1},"
              "\"file_urls\":[\"{base}/files/doc_1.pdf?auth_key=" +
              std::to_string(std::time(nullptr)) + "-0-0-md5\"]}]}]}}");

    kivo_docs_reg_init_notify([](uint32_t seq, KivoDocsErrorCode code, void*) {
        Record({0, seq, code, 0, "", 0, {}, ""});
    }, nullptr);
    kivo_docs_reg_convert_status_notify(
        [](uint32_t seq, KivoDocsErrorCode code, const KivoDocsConvertInfo* info, void*) {
            Record({2, seq, code, info ? static_cast<int>(info->status) : -1,
                    info ? info->file_id : "", 0, {}, ""});
        },
        nullptr);
    kivo_docs_reg_load_notify([](uint32_t seq, KivoDocsErrorCode code, KivoDocsType,
                                 const char* name, const KivoDocsSubFile* files, int32_t count,
                                 void*) {
        Record({4, seq, code, files && count > 0 ? static_cast<int>(files[0].page_count) : -1,
                name ? name : "", count, {}, ""});
    }, nullptr);
    kivo_docs_reg_get_page_image_notify([](uint32_t seq, KivoDocsErrorCode code,
                                           KivoDocsStatus status, KivoDocsImageSource,
                                           const KivoDocsPageReply* reply, void*) {
        std::vector<uint32_t> pixel;
        if (reply && reply->pixels && reply->width > 0 && reply->height > 0) {
            const unsigned char* p =
                reply->pixels + 4 * (reply->width * (reply->height / 2) + reply->width / 2);
            pixel.assign(p, p + 4);
        }
        Record({5, seq, code, static_cast<int>(status), "", 0, pixel, ""});
    }, nullptr);

    ASSERT_TRUE(kivo_docs_set_custom_config("preference_url", fake.Url("/pref").c_str()));
    ASSERT_TRUE(kivo_docs_set_custom_config("root_certificate",
                                            ReadAll(tls.path() + "/ca.pem").c_str()));
    kivo_docs_set_device_id("device-it");
    ASSERT_EQ(kivo_docs_set_cache_directory(cache.path().c_str()), 0);
    const uint32_t init = kivo_docs_init(app_id, reinterpret_cast<const uint8_t*>(sign.data()),
                                         static_cast<uint32_t>(sign.size()), data.path().c_str());
    Answer answer{};
    ASSERT_TRUE(WaitFor(0, init, -1, &answer));
    ASSERT_EQ(answer.code, 0);

    const std::string document = cache.path() + "/slides.pdf";
    std::ofstream(document, std::ios::binary) << pdf;
    const uint32_t upload = kivo_docs_upload(document.c_str(), 1, "");
    ASSERT_TRUE(WaitFor(2, upload, 16, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.text, "f-it");
    EXPECT_EQ(answer.thread, "docs_mt");

    const uint32_t load = kivo_docs_load("f-it", "");
    ASSERT_TRUE(WaitFor(4, load, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.status, 1);  // page records of the sub-file
    EXPECT_EQ(answer.thread, "docs_mt");

    const KivoDocsPageRequest request{1, 1.0f, 0};
    const uint32_t first = kivo_docs_get_page_image("f-it", &request);
    ASSERT_TRUE(WaitFor(5, first, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.status, 0);  // the page file is on its way
    const bool rendered = WaitFor(5, first, 1, &answer, true) && answer.status == 1;
    if (!rendered) {
        KIVO::UTILS::KivoJsonParser requests(fake.Requests().c_str());
        for (unsigned i = 0; i < requests["requests"].GetSize(); ++i)
            ADD_FAILURE() << std::string(requests["requests"][i]["target"]);
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Answer& a : g_answers)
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
    ASSERT_TRUE(WaitFor(5, again, 1, &answer, true));
    EXPECT_EQ(answer.code, 0);
    ASSERT_EQ(answer.pixel.size(), 4u);
    EXPECT_GE(answer.pixel[1], 148u);
    EXPECT_LE(answer.pixel[1], 158u);
    KIVO::UTILS::KivoJsonParser requests(fake.Requests().c_str());
    int fetches = 0;
    for (unsigned i = 0; i < requests["requests"].GetSize(); ++i)
        fetches += std::string(requests["requests"][i]["target"]).find("/files/doc_1.pdf") == 0;
    EXPECT_EQ(fetches, 1);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Answer& a : g_answers)
            EXPECT_FALSE(a.slot == 5 && a.code != 0) << a.seq << " " << a.code;
    }
    kivo_docs_uninit();
}

TEST(DocsConversionIntegration, AnUploadConvertsALoadFillsItsSubFilesAndPageOneRenders) {
    const std::string pdf = SolidPdf(1200);
    ASSERT_GT(pdf.size(), 1024u);
    UploadLoadAndRender(pdf);
}

// A page file this small would count as cut off had it not arrived in this
// process; once it has, it renders rather than being fetched over and over.
TEST(DocsConversionIntegration, APageFileOfAtMost1024BytesDownloadedOnceRenders) {
    const std::string pdf = SolidPdf(0);
    ASSERT_LE(pdf.size(), 1024u);
    UploadLoadAndRender(pdf);
}

}  // namespace
