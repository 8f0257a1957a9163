// One parsed certificate store per trust setting (a bundle file and extra
// PEM roots), shared by every TLS connection that trusts the same: a
// connection kept for reuse then holds no bundle of its own (about 0.7 MB
// each). Thread-safe; the stores live until the process ends.
#pragma once

#include <openssl/x509_vfy.h>

#include <string>

namespace KIVO {
namespace CONNECTION {

// The store trusting the certificates of `bundle_path` and of `extra_pem`
// (either may be empty), with one more reference that the caller owns
// (SSL_CTX_set_cert_store takes it). Null when no store could be made.
X509_STORE* SharedTrustStore(const std::string& bundle_path, const std::string& extra_pem);

}  // namespace CONNECTION
}  // namespace KIVO
