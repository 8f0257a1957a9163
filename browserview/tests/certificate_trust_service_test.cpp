// Which server certificates count as issued under a configured authority: the
// HTTP fake's throw-away authorities make real ones (testing/fakes/fakelib/tls.py).
#include <gtest/gtest.h>

#include <QSslCertificate>

#include "runtime/kivo_qcef_certificate_trust.h"
#include "testing/fake_service.h"
#include "testing/temp_directory.h"

namespace {

using KivoQCefCertificateTrust::chainsToAuthority;

// The authority and server certificate one HTTPS fake made.
struct Deployment {
    // The fake lives only inside this constructor, so both certificates are read before it ends;
    // the test needs the certificates, not the server. A missing or unreadable file leaves a null
    // certificate, since value(0) on an empty list gives a default one.
    explicit Deployment(const char* name) : folder(name) {
        kivo::testing::FakeService fake("http_fake", {"--tls", folder.path()});
        ok = fake.running();
        const QString path = QString::fromStdString(folder.path());
        authority = QSslCertificate::fromPath(path + "/ca.pem").value(0);
        server = QSslCertificate::fromPath(path + "/server.pem").value(0);
    }
    kivo::testing::TempDirectory folder;
    bool ok = false;
    QSslCertificate authority;
    QSslCertificate server;
};

TEST(CertificateTrustTest, OnlyAChainUpToAConfiguredAuthorityForTheNamedHostIsTaken) {
    const Deployment ours("trust_ours");
    const Deployment other("trust_other");
    ASSERT_TRUE(ours.ok && other.ok);
    // A null certificate here would let the refusing rows pass for the wrong reason. other.server
    // is not checked because no row uses it.
    ASSERT_FALSE(ours.authority.isNull() || ours.server.isNull() || other.authority.isNull());
    using Chain = QList<QSslCertificate>;
    // One question to chainsToAuthority: the chain as a server sends it, the authorities
    // configured, the host asked for, and the answer expected.
    struct Case {
        const char* what;
        Chain chain;
        Chain authorities;
        QString host;
        bool taken;
    };
    // An authority that comes along in the chain gains nothing by it: with other.authority both
    // sent and configured, ours.server is still refused, because that authority did not issue it.
    // Null certificates and empty lists are refused as well, wherever they stand.
    const Case cases[] = {
        {"an address it names", {ours.server}, {ours.authority}, "127.0.0.1", true},
        {"an IPv6 address it names", {ours.server}, {ours.authority}, "::1", true},
        {"a host name it names", {ours.server}, {ours.authority}, "localhost", true},
        {"with the authority sent along", {ours.server, ours.authority}, {ours.authority},
         "localhost", true},
        {"among other authorities", {ours.server}, {other.authority, ours.authority}, "::1", true},
        {"a host it does not name", {ours.server}, {ours.authority}, "kivo.test", false},
        {"below a name it names", {ours.server}, {ours.authority}, "a.localhost", false},
        {"an address it does not name", {ours.server}, {ours.authority}, "127.0.0.2", false},
        {"another authority", {ours.server}, {other.authority}, "127.0.0.1", false},
        {"the other authority sent along", {ours.server, other.authority}, {other.authority},
         "127.0.0.1", false},
        {"no authority", {ours.server}, {}, "127.0.0.1", false},
        {"no certificate", {}, {ours.authority}, "127.0.0.1", false},
        {"an unreadable certificate", {QSslCertificate()}, {ours.authority}, "127.0.0.1", false},
        {"an unreadable one sent along", {ours.server, QSslCertificate()}, {ours.authority},
         "127.0.0.1", false},
        {"no host", {ours.server}, {ours.authority}, "", false},
        // The authority is no server certificate of its own.
        {"the authority itself", {ours.authority}, {ours.authority}, "127.0.0.1", false},
    };
    // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it; the text
    // in what names the row.
    for (const Case& c : cases)
        EXPECT_EQ(chainsToAuthority(c.chain, c.authorities, c.host), c.taken) << c.what;
}

}  // namespace
