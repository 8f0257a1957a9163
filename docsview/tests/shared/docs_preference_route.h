// The preference document as the service publishes it, served by the
// document fake at "/pref": the local store's file form under the
// application's key (decimal ID + sign hex), naming the fake as the main
// host. The data centre's copy of the store is made to use the document
// library's store keys. For tests that link the shared library.
#pragma once

#include <cstdint>
#include <string>

#include "base/crypto/kivo_base64.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "testing/doc_service.h"

namespace docs_testing {

inline void RoutePreference(kivo::testing::DocService& fake, uint32_t app_id,
                            const std::string& sign_hex) {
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
    fake.Call(R"({"cmd": "route", "path": "/pref", "behaviour": {"body_b64": ")" + body + "\"}}");
}

}  // namespace docs_testing
