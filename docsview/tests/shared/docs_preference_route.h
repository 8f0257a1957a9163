// The preference document as the service publishes it, served by the
// document fake at "/pref" (or `path`): the local store's file form under the
// application's key (decimal ID + sign hex), naming the fake as the main
// host. The data centre's copy of the store is made to use the document
// library's store keys. For tests that link the shared library.
#pragma once

#include <cstdint>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_hex.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "testing/doc_service.h"

namespace docs_testing {

inline void RoutePreference(kivo::testing::DocService& fake, uint32_t app_id,
                            const std::string& sign_hex, const std::string& path = "/pref") {
    const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
    KIVO::KivoHallaBuiltins dc = KIVO::DefaultBuiltins();
    dc.storage_raw_key_number = docs.storage_raw_key_number;
    dc.storage_raw_iv_table = docs.storage_raw_iv_table;
    dc.storage_hex_iv = docs.storage_hex_iv;
    KIVO::SetBuiltins(dc);
    KIVO::KivoHallaLocalStorage store((std::to_string(app_id) + sign_hex).c_str());
    kivo::strutf8 framed;
    store.EncryptContent(("{\"host\":{\"main\":\"" + fake.Url("") + "\"}}").c_str(), framed, true);
    const std::string body = KIVO::UTILS::KivoBase64Encode(framed.c_str(), framed.size());
    fake.Call(R"({"cmd": "route", "path": ")" + path + R"(", "behaviour": {"body_b64": ")" + body +
              "\"}}");
}

// The fake's options: HTTPS with its certificates in `tls_folder`, request
// bodies under the library's body key.
inline kivo::testing::DocService::Options HttpsFakeOptions(const std::string& tls_folder) {
    const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
    kivo::testing::DocService::Options options;
    options.key = docs.body_key_head + docs.body_key_tail;
    options.iv = docs.body_iv_head + docs.body_iv_tail;
    options.tls_folder = tls_folder;
    return options;
}

// An application of `app_id` whose sign is the 32 bytes `sign`: its
// preference route, the conversion sign the fake checks (the first 16
// bytes) and the library's document-file key.
inline void RouteApplication(kivo::testing::DocService& fake, uint32_t app_id,
                             const std::string& sign) {
    const auto hex = [](const char* bytes, unsigned length) {
        return std::string(KIVO::UTILS::KivoBinToHexString(bytes, length).c_str());
    };
    const KIVO::KivoDocsBuiltins docs = KIVO::DefaultDocsBuiltins();
    RoutePreference(fake, app_id, hex(sign.data(), 32));
    fake.Call("{\"cmd\":\"docs_sign\",\"sign_hex\":\"" + hex(sign.data(), 16) + "\"}");
    fake.Call("{\"cmd\":\"file_key\",\"key_hex\":\"" + hex(docs.file_key.data(), 16) +
              "\",\"iv_hex\":\"" + hex(docs.file_iv.data(), 16) + "\"}");
}

}  // namespace docs_testing
