// The exported functions' own log lines, read back from the library's log:
// tag, function and line of each call, the default text of calls without a
// message, and no sign, token or password in the clear.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>

#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/tests/docs_log_lines.h"
#include "docsview/tests/sdk_fixture.h"

namespace {

using kivo_docs_testing::Log;

std::atomic<int> g_init_code{1};
void OnInit(uint32_t, KivoDocsErrorCode code, void*) { g_init_code = code; }

TEST(ExportsLog, EachCallLogsItsFunctionAndLineAndNoSecret) {
    // Nothing leaves loopback: port 1 refuses at once.
    KIVO::SetDocsBuiltins(sdk_test::LoopbackBuiltins("https://127.0.0.1:1"));
    Log().Clear();
    const std::string sign = "SIGNSECRET" + std::string(22, 'x');
    const std::string token = "0a1b2c3d4e5f" + std::string(244, 'e');
    kivo_docs_reg_init_notify(&OnInit, nullptr);
    kivo_docs_init_with_token(token.c_str(), "/nonexistent/data");
    ASSERT_TRUE(transfer_test::Eventually([] { return g_init_code.load() == -122; }));
    g_init_code = 1;
    kivo_docs_set_test_env(1);
    kivo::testing::TempDirectory data("docs_exports_data");
    kivo_docs_init(77, reinterpret_cast<const uint8_t*>(sign.data()),
                   static_cast<uint32_t>(sign.size()), data.path().c_str());
    ASSERT_TRUE(transfer_test::Eventually([] { return g_init_code.load() != 1; }));
    kivo_docs_load("file-7", "AUTHKEYSECRET");
    kivo_docs_upload("/tmp/deck.pptx", 3, "PASSWORDSECRET");
    KivoDocsPageRequest request{4, 1.5f, 1};
    kivo_docs_get_page_image("file-7", &request);
    kivo_docs_get_page_image("file-8", nullptr);
    kivo_docs_cancel_download_file(7);
    kivo_docs_set_display_type(1);

    const auto records = Log().Drain();
    auto has = [&](const std::string& pattern) {
        const std::regex re(pattern);
        for (const std::string& r : records)
            if (std::regex_search(r, re))
                return true;
        return false;
    };
    EXPECT_TRUE(has(R"(\[KEY_DOCAPI\]\[kivo_docs_init_with_token\]\[\d+\]:api default notic)"));
    EXPECT_TRUE(has(R"(\[KEY_DOCAPI\]\[kivo_docs_init\]\[\d+\]:api default notic)"));
    EXPECT_TRUE(has(R"(\[KEY_DOCAPI\]\[kivo_docs_load\]\[\d+\]:fileid=file-7$)"));
    EXPECT_TRUE(has(R"(\[KEY_DOCAPI\]\[kivo_docs_get_page_image\]\[\d+\]:fid=file-7,vnum=4,rate=1\.5\d*,rot=90)"));
    EXPECT_TRUE(has(R"(\[kivo_docs_get_page_image\]\[\d+\]:fid=file-8,vnum=0,rate=0\.0+,rot=0)"));
    EXPECT_TRUE(has(R"(\[KEY_DOCAPI\]\[kivo_docs_cancel_download_file\]\[\d+\]:seq=7)"));
    EXPECT_TRUE(has(R"(\[kivo_docs_set_display_type\]\[\d+\]:type=Origin)"));
    EXPECT_TRUE(has(R"(\[kivo_docs_set_test_env\]\[\d+\]:isTest=true)"));
    EXPECT_TRUE(has(R"(\[KEY_DOCCB\].*Init_Callback)"));
    for (const std::string& secret : {std::string("SIGNSECRET"), token.substr(0, 40),
                                      std::string("PASSWORDSECRET"), std::string("AUTHKEYSECRET")}) {
        for (const std::string& r : records)
            EXPECT_EQ(r.find(secret), std::string::npos) << r;
    }
    KIVO::SetDocsBuiltins(KIVO::DefaultDocsBuiltins());
}

}  // namespace
