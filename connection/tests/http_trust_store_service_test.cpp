// TLS connections trust through one shared store per trust setting: kept
// connections hold no bundle of their own, and a root given to later
// clients is trusted by their connections whatever came before.
#include <curl/curl.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "connection/http/http_trust_store.h"
#include "connection/http/kivo_http_client.h"
#include "http_test_support.h"
#include "testing/temp_directory.h"

namespace {

using KIVO::CONNECTION::HttpClient;
using KIVO::CONNECTION::SharedTrustStore;

struct Transfer {
    CURL* easy = nullptr;
    X509_STORE* store = nullptr;  // the store of the transfer's connection
};

// Notes the connection's store while the body arrives.
size_t NoteStore(char*, size_t size, size_t count, void* data) {
    auto* transfer = static_cast<Transfer*>(data);
    curl_tlssessioninfo* info = nullptr;
    if (curl_easy_getinfo(transfer->easy, CURLINFO_TLS_SSL_PTR, &info) == CURLE_OK && info &&
        info->backend == CURLSSLBACKEND_OPENSSL && info->internals)
        transfer->store =
            SSL_CTX_get_cert_store(SSL_get_SSL_CTX(static_cast<SSL*>(info->internals)));
    return size * count;
}

// Runs the transfer on `multi` to its end; its result code.
CURLcode RunOn(CURLM* multi, CURL* easy) {
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clients one after another on one multi handle, each on a connection of
// its own (the earlier ones kept), with the fake's root or without.
TEST(HttpTrustStoreTest, EachConnectionTrustsItsClientsRootsThroughTheSharedStore) {
    const std::string folder = kivo::testing::MakeTempDirectory("kivo_trust_store");
    kivo_http_test::FakeHttp tls({"--tls", folder});
    ASSERT_TRUE(tls.running()) << tls.error();
    tls.Route("/secure", R"({"status":200,"body":"ok"})");
    const std::string root = ReadFile(folder + "/ca.pem");
    ASSERT_FALSE(root.empty());
    const std::string port = std::to_string(tls.port());
    const std::string url = "https://localhost:" + port + "/secure";
    curl_slist* resolve = curl_slist_append(nullptr, ("localhost:" + port + ":127.0.0.1").c_str());

    const struct {
        bool root;
        CURLcode result;
    } kClients[] = {{false, CURLE_PEER_FAILED_VERIFICATION},
                    {true, CURLE_OK},
                    {true, CURLE_OK},
                    {false, CURLE_PEER_FAILED_VERIFICATION}};
    CURLM* multi = curl_multi_init();
    std::vector<X509_STORE*> stores;
    for (const auto& c : kClients) {
        HttpClient client(true);
        if (c.root)
            client.SetExtraRootCertificate(root);
        Transfer transfer;
        transfer.easy = client.easy();
        curl_easy_setopt(transfer.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(transfer.easy, CURLOPT_RESOLVE, resolve);
        curl_easy_setopt(transfer.easy, CURLOPT_WRITEFUNCTION, &NoteStore);
        curl_easy_setopt(transfer.easy, CURLOPT_WRITEDATA, &transfer);
        EXPECT_EQ(c.result, RunOn(multi, transfer.easy)) << "root " << c.root;
        if (c.result == CURLE_OK)
            stores.push_back(transfer.store);
    }
    curl_multi_cleanup(multi);
    curl_slist_free_all(resolve);

    ASSERT_EQ(2u, stores.size());
    EXPECT_NE(nullptr, stores[0]);
    EXPECT_EQ(stores[0], stores[1]);
}

TEST(HttpTrustStoreTest, OneStorePerTrustSetting) {
    char* bundle = nullptr;
    CURL* easy = curl_easy_init();
    ASSERT_EQ(CURLE_OK, curl_easy_getinfo(easy, CURLINFO_CAINFO, &bundle));
    const std::string path = bundle ? bundle : "";
    curl_easy_cleanup(easy);
    const std::string folder = kivo::testing::MakeTempDirectory("kivo_trust_store");
    kivo_http_test::FakeHttp tls({"--tls", folder});
    ASSERT_TRUE(tls.running()) << tls.error();
    const std::string root = ReadFile(folder + "/ca.pem");

    X509_STORE* plain = SharedTrustStore(path, "");
    X509_STORE* again = SharedTrustStore(path, "");
    X509_STORE* rooted = SharedTrustStore(path, root);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(plain, again);
    EXPECT_NE(plain, rooted);
    // The bundle's certificates are in both, the root in its own only.
    const int bundled = sk_X509_OBJECT_num(X509_STORE_get0_objects(plain));
    EXPECT_GT(bundled, 0);
    EXPECT_EQ(bundled + 1, sk_X509_OBJECT_num(X509_STORE_get0_objects(rooted)));
    for (X509_STORE* store : {plain, again, rooted})
        X509_STORE_free(store);
}

}  // namespace
