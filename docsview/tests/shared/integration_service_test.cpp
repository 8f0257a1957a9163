// The shared library through its C interface as the room client uses it:
// the data centre's login gives "docs_init_token", the library opens it with
// its own key, fetches the preference from the fake document service over
// HTTPS with the real HTTP client, and answers 0. The library is linked as
// the host links it; the data centre's token builder and local store come
// from the data centre's own library.
#include <gtest/gtest.h>

#include <string>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/shared/docs_answers.h"
#include "docsview/tests/shared/docs_preference_route.h"
#include "testing/doc_service.h"
#include "testing/temp_directory.h"

namespace {

std::string ReadAll(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    std::string out;
    if (!file)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.append(buffer, n);
    fclose(file);
    return out;
}

TEST(DocsIntegration, ARoomTokenInitFetchesThePreferenceOverHttpsAndAnswers0) {
    kivo::testing::TempDirectory tls("docs_it_tls");
    kivo::testing::TempDirectory data("docs_it_data");
    kivo::testing::DocService::Options options;
    options.key = "0123456789abcdef";
    options.iv = "0123456789abcdef";
    options.tls_folder = tls.path();
    kivo::testing::DocService fake(options);
    ASSERT_TRUE(fake.running()) << fake.error();

    // What the room service's attend reply carries.
    const uint32_t app_id = 20261228;
    const std::string sign = "0123456789abcdef0123456789abcdef";
    const std::string sign_hex = KIVO::UTILS::KivoBinToHexString(sign.data(), 32).c_str();
    const std::string raw = KIVO::BuildDocumentToken(R"({"app_id":)" + std::to_string(app_id) +
                                                     R"(,"app_signature":")" + sign_hex + "\"}");
    ASSERT_FALSE(raw.empty());
    const std::string token =
        KIVO::UTILS::KivoBinToHexString(raw.data(), static_cast<unsigned>(raw.size())).c_str();

    // The deployment's address names the application as the built-in one does.
    docs_testing::RoutePreference(fake, app_id, sign_hex, "/pref/20261228");

    docs_testing::Answers answers;
    answers.Listen();
    ASSERT_TRUE(kivo_docs_set_custom_config("preference_url", fake.Url("/pref/{appid}").c_str()));
    ASSERT_TRUE(
        kivo_docs_set_custom_config("root_certificate", ReadAll(tls.path() + "/ca.pem").c_str()));
    const uint32_t seq = kivo_docs_init_with_token(token.c_str(), data.path().c_str());
    docs_testing::Answer answer{};
    ASSERT_TRUE(answers.Wait(docs_testing::kInitAnswer, seq, -1, &answer));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.thread, "docs_mt");
    KIVO::UTILS::KivoJsonParser requests(fake.Requests().c_str());
    ASSERT_EQ(requests["requests"].GetSize(), 1u);
    EXPECT_EQ(std::string(requests["requests"][0u]["path"]), "/pref/20261228");
    kivo_docs_uninit();
}

}  // namespace
