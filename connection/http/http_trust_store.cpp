/*
 * Builds OpenSSL trust stores from a bundle file and PEM text and keeps them in a map keyed by
 * that pair. The first request for a pair builds its store under the lock, so two threads cannot
 * parse one bundle twice; later requests only add a reference.
 */
#include "connection/http/http_trust_store.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>
#include <utility>

#include "base/log/kivo_log.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "HttpTrustStore";

X509_STORE* BuildStore(const std::string& bundle_path, const std::string& extra_pem) {
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr)
        return nullptr;
    if (!bundle_path.empty() && X509_STORE_load_file(store, bundle_path.c_str()) != 1) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[BuildStore] bundle %s not loaded",
                  bundle_path.c_str());
    }
    if (extra_pem.empty())
        return store;
    BIO* bio = BIO_new_mem_buf(extra_pem.data(), static_cast<int>(extra_pem.size()));
    int added = 0;
    // Ends at the first block that does not parse or at the end of the text; a null bio gives no
    // pass at all.
    while (X509* cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr) {
        added += X509_STORE_add_cert(store, cert) == 1 ? 1 : 0;
        // X509_STORE_add_cert took a reference of its own, so this one is dropped.
        X509_free(cert);
    }
    BIO_free(bio);
    if (added == 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[BuildStore] root certificate text holds no usable certificate");
    }
    return store;
}

}  // namespace

X509_STORE* SharedTrustStore(const std::string& bundle_path, const std::string& extra_pem) {
    static std::mutex mutex;
    // One entry per trust setting in use: the settings' few roots.
    static auto* stores = new std::map<std::pair<std::string, std::string>, X509_STORE*>();
    std::lock_guard<std::mutex> lock(mutex);
    X509_STORE*& store = (*stores)[{bundle_path, extra_pem}];
    if (store == nullptr)
        store = BuildStore(bundle_path, extra_pem);
    // The map keeps one reference and the caller gets another. A failed build leaves null in the
    // map, so the next call tries again.
    if (store == nullptr || X509_STORE_up_ref(store) != 1)
        return nullptr;
    return store;
}

}  // namespace CONNECTION
}  // namespace KIVO
