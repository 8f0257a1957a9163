/*
 * Decides whether a server's certificate chain leads to one of the given authorities and names the
 * expected host. chainsToAuthority converts Qt's certificates to OpenSSL's through DER, then
 * verifies the server against one authority after another until one succeeds. Failures along the
 * way count as a refusal.
 */
#include "runtime/kivo_qcef_certificate_trust.h"

#include <memory>

#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace KivoQCefCertificateTrust {

namespace {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
// Frees the certificates along with the stack, since the stack owns what was pushed onto it.
struct StackFree {
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// d2i_X509 advances the pointer it is given, so it gets a local one. The result is null when the
// bytes do not parse.
X509Ptr fromDer(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

bool expectHost(X509_VERIFY_PARAM* parameters, const QString& host) {
    const QByteArray text = host.toLatin1();
    if (QHostAddress().setAddress(host))
        return X509_VERIFY_PARAM_set1_ip_asc(parameters, text.constData()) == 1;
    // A wildcard stands for a whole label ("*.example.com", never "f*.example.com"),
    // as browsers read names.
    X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return X509_VERIFY_PARAM_set1_host(parameters, text.constData(),
                                       static_cast<size_t>(text.size())) == 1;
}

// One store per authority: a store looks issuers up by name and tries only
// the first that matches, and throw-away authorities often share a name.
bool verifiesUnder(X509* authority, X509* server, STACK_OF(X509) * sentAlong, const QString& host) {
    // The store is declared first so that it outlives the context using it. Adding the authority
    // takes a reference of its own; the caller keeps its pointer.
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!store || !context || X509_STORE_add_cert(store.get(), authority) != 1 ||
        X509_STORE_CTX_init(context.get(), store.get(), server, sentAlong) != 1)
        return false;
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    if (X509_VERIFY_PARAM_set_purpose(parameters, X509_PURPOSE_SSL_SERVER) != 1 ||
        !expectHost(parameters, host))
        return false;
    return X509_verify_cert(context.get()) == 1;
}

}  // namespace

bool chainsToAuthority(const QList<QSslCertificate>& chain,
                       const QList<QSslCertificate>& authorities,
                       const QString& host) {
    // The host must not be empty: OpenSSL skips the name check for an empty name.
    if (chain.isEmpty() || authorities.isEmpty() || host.isEmpty())
        return false;
    const X509Ptr server = fromDer(chain.first());
    std::unique_ptr<STACK_OF(X509), StackFree> sentAlong(sk_X509_new_null());
    if (!server || !sentAlong)
        return false;
    // Starts at 1 because the first certificate is the server's. The others only help to build the
    // path and are never added to the store.
    for (int i = 1; i < chain.size(); ++i) {
        X509Ptr certificate = fromDer(chain.at(i));
        if (!certificate || sk_X509_push(sentAlong.get(), certificate.get()) == 0)
            return false;
        certificate.release();  // the stack owns it now
    }
    // An authority that cannot be converted is passed over, while a bad certificate in the chain
    // ends the check above.
    for (const QSslCertificate& authority : authorities) {
        const X509Ptr certificate = fromDer(authority);
        if (certificate && verifiesUnder(certificate.get(), server.get(), sentAlong.get(), host))
            return true;
    }
    return false;
}

}  // namespace KivoQCefCertificateTrust
