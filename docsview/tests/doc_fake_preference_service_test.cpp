// The document fake's preference answer reads back through the library's own
// local store, as the settings read it.
#include <future>

#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/tests/transfer_fixture.h"

namespace {

class DocFakePreferenceTest : public transfer_test::TransferTest {
  protected:
    std::shared_ptr<KIVO::CONNECTION::HttpContext> Get(const std::string& url) {
        auto http = KIVO::CONNECTION::KivoConnectionHttp::GetInstance();
        auto done = std::make_shared<std::promise<std::shared_ptr<KIVO::CONNECTION::HttpContext>>>();
        auto answer = done->get_future();
        KIVO::CONNECTION::HttpRequestConfig config;
        http->StartRequest(
            [http, url](unsigned, std::shared_ptr<KIVO::CONNECTION::HttpClient> client) {
                return static_cast<unsigned>(http->HttpClientGet(client, url));
            },
            [done](std::shared_ptr<KIVO::CONNECTION::HttpContext> context) {
                done->set_value(context);
            },
            config);
        if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            return nullptr;
        return answer.get();
    }
};

TEST_F(DocFakePreferenceTest, ThePreferenceAnswerOpensWithTheStoreKey) {
    const std::string json = R"({"host":{"main":"https://docs.example"},"max_virtual_page_size":4})";
    fake_->Preference("/preference", json, "store key text", KIVO::DocsBuiltins()->storage_hex_iv);
    auto answer = Get(Url("/preference?kivotoken=12345"));
    ASSERT_TRUE(answer);
    ASSERT_EQ(0u, answer->error);
    ASSERT_TRUE(answer->body);
    KIVO::KivoHallaLocalStorage storage("store key text");
    kivo::strutf8 out;
    storage.DecryptContent(
        kivo::strutf8(answer->body->c_str(), static_cast<unsigned>(answer->body->size())), out, true);
    EXPECT_EQ(json, std::string(out.c_str(), out.size()));

    auto refused = Get(Url("/preference"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(400, refused->status);
}

}  // namespace
