// The document library's settings: the preference file's name, HTTPS-only
// hosts, upload limits, the stored preference and room tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/rsa/key_pair.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_settings.h"
#include "testing/temp_directory.h"

namespace {

using KIVO::KivoSettings;

// Exactly 32 bytes, the length Init is given for a signature. A 31-byte one leaves the signature
// empty, as the first test shows.
const std::string kSign(32, 's');

// Gives two lower-case digits a byte, high half first, so 0x0f becomes "0f". The loop variable is
// unsigned because a plain char may be signed, and a byte such as 0xff would then give a negative
// index into the digits.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// Turns the log file back into plain text, one line at a time. The function that scrambles a line
// is applied again to restore it, so the tests depend on it being its own inverse. A file that
// can't be opened gives an empty string, which makes the LoggedAt checks fail but lets checks that
// some text is absent pass.
std::string ReadLog(const std::string& folder) {
    std::ifstream in(folder + "/kivodocslog1.txt", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string plain;
    size_t start = 0;
    // Each pass takes the text before one newline and steps over it. The newline is added back
    // outside the scrambling, and a last line without one is left out.
    for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1)
        plain += KIVO::LOGGER::ScrambleLogText(raw.substr(start, end - start)) + "\n";
    return plain;
}

// Lines of the log read by ReadLog at that level ("notice", "error") whose
// message is the text.
int LoggedAt(const std::string& log, const std::string& level, const std::string& text) {
    // The message starts right after the first "]:" of a line and must match to the end of that
    // line, so a longer message that merely begins with the text isn't counted.
    int n = 0;
    size_t start = 0;
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = log.substr(start, end - start);
        const size_t message = line.find("]:");
        // The npos test has to stand before the compare: npos + 2 wraps round to 1, and the
        // compare would then start inside the line's prefix, or throw on an empty line.
        n += line.find("[" + level + "]") != std::string::npos && message != std::string::npos &&
             line.compare(message + 2, std::string::npos, text) == 0;
    }
    return n;
}

class SettingsTest : public ::testing::Test {
  protected:
    // The folder is passed with a trailing slash on purpose. The tests expect GetDataFolder
    // without it and a single slash before the preference file's name.
    void InitWith(KivoSettings& settings, uint32_t app_id) {
        settings.Init(app_id, reinterpret_cast<const uint8_t*>(kSign.data()), 32, dir_.path() + "/");
    }
    // GoogleTest builds a new fixture for each test, so each has its own folder and no stored
    // preference reaches another test.
    kivo::testing::TempDirectory dir_{"docs_settings"};
};

TEST_F(SettingsTest, ThePreferenceFileIsNamedByTheAppIDOutsideTheTestEnvironment) {
    KivoSettings release;
    InitWith(release, 1234);
    // The name is compared as a literal because it has to stay the same between runs: under a
    // changed name, a preference saved earlier would no longer be found.
    EXPECT_EQ(release.GetPreferencePath(), dir_.path() + "/9b63372e8e491369f2b295bc1bce4826");
    KivoSettings test;
    // The environment is chosen before Init. With the same app ID and folder, the file name then
    // differs from the one above.
    test.SetTestEnv(true);
    InitWith(test, 1234);
    EXPECT_EQ(test.GetPreferencePath(), dir_.path() + "/fcd6d88ac8abd53b780ec5842f8d5f45");
    // With false the call gives the ID in effect, here the built-in test one; with true it gives
    // the ID handed to Init.
    EXPECT_EQ(test.GetAppID(false), KIVO::DocsBuiltins()->test_app_id);
    EXPECT_EQ(test.GetAppID(true), 1234u);

    KivoSettings short_sign;
    short_sign.Init(1, reinterpret_cast<const uint8_t*>(kSign.data()), 31, "");
    EXPECT_EQ(short_sign.GetAppSign(true), "");
    EXPECT_EQ(short_sign.GetPreferencePath(), "");
}

TEST_F(SettingsTest, OnlyHttpsAddressesAreTakenFromAPreference) {
    struct Case {
        const char* preference;
        std::string main;  // the document-service host afterwards
        std::string root;
    };
    const auto b = KIVO::DocsBuiltins();
    // An https address is taken whole, and an http one leaves the built-in value. A bare name such
    // as "cn.example.org" is put behind the built-in prefix, while "httpsfake.example" is neither
    // an address nor accepted as a bare name. Broken JSON, members of the wrong type and a
    // top-level array also leave the built-in values.
    const std::vector<Case> cases = {
        {R"({"host":{"main":"https://docs.example.org"},"ca_root":"https://ca.example.org/r"})",
         "https://docs.example.org", "https://ca.example.org/r"},
        {R"({"host":{"main":"http://docs.example.org"},"ca_root":"http://ca.example.org/r"})",
         b->main_host_release, b->root_cert_url},
        {R"({"host":{"main":"cn.example.org"}})", b->main_host_prefix_release + "cn.example.org",
         b->root_cert_url},
        {R"({"host":{"main":"httpsfake.example"}})", b->main_host_release, b->root_cert_url},
        {R"(not json)", b->main_host_release, b->root_cert_url},
        {R"({"host":"docs.example.org","ca_root":5,"file_type_size_limit":{"4":1}})",
         b->main_host_release, b->root_cert_url},
        {R"([{"host":{"main":"https://docs.example.org"}}])", b->main_host_release,
         b->root_cert_url},
    };
    // Each case gets new settings, so a host taken in one can't show up in the next. The
    // preference is parsed before Init, which must keep what was parsed.
    for (const Case& c : cases) {
        KivoSettings settings;
        settings.ParsePreference(c.preference);
        InitWith(settings, 7);
        // A slash is put between host and path even if the path starts with one, hence the double
        // slash in the expected text.
        EXPECT_EQ(settings.GetDocDomainHost("/doc/get_token"), c.main + "//doc/get_token")
            << c.preference;
        EXPECT_EQ(settings.GetRootCertHost(), c.root) << c.preference;
        EXPECT_EQ(settings.GetPreferenceHost().compare(0, 8, "https://"), 0);
    }
}

// "{appid}" is filled only after the start of the template: a template that
// begins with it is no address and stays as it is.
TEST_F(SettingsTest, UrlTemplatesFillTheAppIDOnlyAfterTheirStart) {
    KivoSettings settings;
    InitWith(settings, 4321);
    // An empty id_text means the ID from Init, 4321, and any other text replaces it. Only the
    // first placeholder is filled, so a second one stays as written. Length counts too: the four
    // characters of "abcd" give an empty string, while the five of "abcde" come back unchanged.
    const struct {
        const char* templ;
        const char* id_text;
        std::string filled;
    } cases[] = {
        {"https://p.example/{appid}/doc_init.html", "", "https://p.example/4321/doc_init.html"},
        {"https://p.example/{appid}/doc_init.html", "77", "https://p.example/77/doc_init.html"},
        {"x{appid}", "", "x4321"},
        {"{appid}/doc_init.html", "", "{appid}/doc_init.html"},
        {"{appid}", "77", "{appid}"},
        {"https://p.example/{appid}/{appid}", "", "https://p.example/4321/{appid}"},
        {"https://p.example/plain", "", "https://p.example/plain"},
        {"abcde", "", "abcde"},
        {"abcd", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings.ConvertUrlFromTemplate(c.templ, c.id_text), c.filled) << c.templ;
}

// Uninit forgets the application and its hosts and marks the network type
// unknown (32); what the device, the user and the folder are stays.
TEST_F(SettingsTest, UninitClearsTheApplicationAndItsHostsAndKeepsTheRest) {
    KivoSettings settings;
    EXPECT_EQ(settings.GetNetworkType(), 0);
    // The setter returns whether the type changed, not whether the value was acceptable.
    EXPECT_FALSE(settings.SetNetworkType(0)) << "already the type";
    EXPECT_TRUE(settings.SetNetworkType(2));
    InitWith(settings, 99);
    settings.SetDeviceID("dev-1");
    settings.SetUserID("user-1");
    settings.SetRGBARevert(false);
    ASSERT_TRUE(settings.SetCustomConfig("dynamicPPT_HD", "true"));
    ASSERT_TRUE(settings.ParsePreference(
        R"({"host":{"main":"https://docs.example.org"},"file_type_size_limit":[[4,5000]]})"));

    settings.Uninit();
    EXPECT_EQ(settings.GetAppID(true), 0u);
    EXPECT_EQ(settings.GetAppSign(true), "");
    EXPECT_EQ(settings.GetCustomConfig("dynamicPPT_HD"), "");
    // With the host empty, only the joining slash and the path are left.
    EXPECT_EQ(settings.GetDocDomainHost("x"), "/x");
    EXPECT_EQ(settings.GetDocStorageHost(), "");
    EXPECT_EQ(settings.GetRootCertHost(), "");
    EXPECT_EQ(settings.GetPreferenceHost(), "");
    EXPECT_EQ(settings.GetNetworkType(), 32);
    // Uninit has already stored 32, so setting it again is no change.
    EXPECT_FALSE(settings.SetNetworkType(32));
    EXPECT_EQ(settings.GetDeviceID(), "dev-1");
    EXPECT_EQ(settings.GetUserID(), "user-1");
    EXPECT_EQ(settings.GetDataFolder(), dir_.path());
    EXPECT_FALSE(settings.GetRGBARevert());
    // The limit from the preference outlives Uninit; the built-in one for type 4 would be
    // 10485760.
    EXPECT_EQ(settings.GetFileUploadSizeLimit(4), 5000u);
}

// The service's document reaches the log by its length and the hosts it set:
// its text, enciphered on the wire and on disk, never.
TEST_F(SettingsTest, APreferenceIsLoggedByItsLengthAndItsHostsNotItsText) {
    KIVO::KivoLogInit(dir_.path(), 4);
    const std::string good =
        R"({"host":{"main":"https://docs.example.org"},"secret_marker":"sm-1"})";
    // The missing closing brace makes this invalid JSON. The real newline matters as well: if the
    // text were logged as it is, what follows would start a line of its own that looks like a log
    // entry.
    const std::string bad = "{\"secret_marker\":\"sm-2\"\n[0] forged line";
    KivoSettings settings;
    EXPECT_TRUE(settings.ParsePreference(good));
    EXPECT_FALSE(settings.ParsePreference(bad));
    // The log is closed before it is read back, and both parses must come before this.
    KIVO::KivoLogUnInit();
    const std::string log = ReadLog(dir_.path());
    const struct {
        const char* level;
        std::string text;
    } lines[] = {
        {"notice", "pref content is valid, length: " + std::to_string(good.size())},
        {"error", "pref content is invalid, length: " + std::to_string(bad.size())},
        {"notice", "main domain: https://docs.example.org"},
    };
    for (const auto& line : lines)
        EXPECT_EQ(LoggedAt(log, line.level, line.text), 1) << line.text << "\n" << log;
    // The prefix "sm-" covers the markers of both documents, the accepted and the refused.
    EXPECT_EQ(log.find("sm-"), std::string::npos);
    EXPECT_EQ(log.find("forged"), std::string::npos);
}

TEST_F(SettingsTest, UploadLimitsComeFromThePreferenceOrTheBuiltInTable) {
    KivoSettings settings;
    // The built-in limits are 10, 100 and 2 MiB for types 4, 8 and 32. A type without an entry,
    // including a negative one, gives 0.
    EXPECT_EQ(settings.GetFileUploadSizeLimit(4), 10485760u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(8), 104857600u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(32), 2097152u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(64), 0u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(-1), 0u);
    // A limit may be a number or digits in a string, so "77" is read as 77. The entry [8] has no
    // limit and is passed over, which keeps the built-in 100 MiB for that type.
    ASSERT_TRUE(settings.ParsePreference(
        R"({"file_type_size_limit":[[4,5000],[64,"77"],[8]],"max_virtual_page_size":1048576})"));
    EXPECT_EQ(settings.GetFileUploadSizeLimit(4), 5000u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(64), 77u);
    EXPECT_EQ(settings.GetFileUploadSizeLimit(8), 104857600u);
    EXPECT_EQ(settings.GetMaxVirtualPageSize(), 1048576u);
}

TEST_F(SettingsTest, AStoredPreferenceIsReadAtTheNextInit) {
    const std::string doc = R"({"host":{"main":"https://stored.example.org"}})";
    {
        KivoSettings settings;
        InitWith(settings, 55);
        EXPECT_FALSE(settings.SavePreference(std::make_shared<std::string>("not a file form")));
        // The service publishes the local store's file form under the
        // application key.
        KIVO::KivoHallaLocalStorage store(KivoSettings::StorageKeyText(55, kSign).c_str());
        kivo::strutf8 framed;
        store.EncryptContent(doc.c_str(), framed, true);
        // The size is passed explicitly because enciphered content may hold zero bytes, at which a
        // plain C string would end.
        ASSERT_TRUE(settings.SavePreference(
            std::make_shared<std::string>(framed.c_str(), framed.size())));
    }
    // New settings under the same ID, signature and folder. Nothing is parsed by hand here, so the
    // host can only come from the stored file.
    KivoSettings next;
    InitWith(next, 55);
    EXPECT_TRUE(next.IsPreferenceLoaded());
    EXPECT_EQ(next.GetDocDomainHost("x"), "https://stored.example.org/x");
}

// Makes a key pair for each test, installs the private half as the built-in token key and seals
// tokens with the public half, so tests can build tokens with any content. The built-ins are
// shared by the whole program; TearDown must put the defaults back, or later tests would run with
// this key.
class TokenTest : public SettingsTest {
  protected:
    void SetUp() override {
        R_RandomPool pool;
        R_RandomCreate(&pool);
        // A 1024-bit key gives 128-byte blocks. PKCS #1 encryption padding takes at least 11 of
        // them, leaving 117, so the 112-byte chunks of Token fit.
        R_KeyPairRequest request{1024, 1};
        ASSERT_EQ(R_GeneratePEMKeys(&public_, &private_, &request, &pool), 0);
        R_RandomFinal(&pool);
        KIVO::KivoDocsBuiltins b = KIVO::DefaultDocsBuiltins();
        // The key is stored as the raw bytes of the structure, so its length and layout are those
        // of R_PrivateKey.
        b.token_private_key.assign(reinterpret_cast<const char*>(&private_), sizeof(private_));
        KIVO::SetDocsBuiltins(b);
    }
    void TearDown() override { KIVO::SetDocsBuiltins(KIVO::DefaultDocsBuiltins()); }

    // The room service's form: 112-byte chunks, each one RSA block, in hex.
    std::string Token(const std::string& text) {
        R_RandomPool pool;
        R_RandomCreate(&pool);
        std::string bytes;
        // The last chunk may be shorter, since substr stops at the end of the text. Empty text
        // gives no block and so an empty token.
        for (size_t at = 0; at < text.size(); at += 112) {
            unsigned char out[256];
            unsigned int written = 0;
            const std::string chunk = text.substr(at, 112);
            EXPECT_EQ(RSAPublicEncrypt(out, &written,
                                       reinterpret_cast<const unsigned char*>(chunk.data()),
                                       static_cast<unsigned>(chunk.size()), &public_, &pool),
                      0);
            bytes.append(reinterpret_cast<const char*>(out), written);
        }
        R_RandomFinal(&pool);
        return Hex(bytes);
    }

    R_PublicKey public_{};
    R_PrivateKey private_{};
};

TEST_F(TokenTest, ATokenOpensToTheAppIDAndSignAndBadTokensFail) {
    KIVO::KivoLogInit(dir_.path(), 4);
    KivoSettings settings;
    const std::string sign_hex = Hex("0123456789abcdef0123456789abcdef");
    // The padding makes the token span several blocks: the text is 261 bytes, cut into 112, 112
    // and 37, which gives three blocks of 128 bytes, or 768 hex digits.
    const std::string good = Token(R"({"app_id":4321,"app_signature":")" + sign_hex +
                                   R"(","padding":")" + std::string(150, 'p') + "\"}");
    uint32_t id = 0;
    std::string sign;
    ASSERT_TRUE(settings.DecryptAppInfo(good, id, sign));
    EXPECT_EQ(id, 4321u);
    EXPECT_EQ(sign, "0123456789abcdef0123456789abcdef");

    std::string tampered = good;
    // Changes one digit of the first block but not the length, so the token passes the length
    // check and is refused at decryption.
    tampered[10] = tampered[10] == '0' ? '1' : '0';
    // Each refusal logs its reason once, at the notice level.
    const struct {
        const char* name;
        std::string token;
        std::string logged;
    } bad[] = {
        {"cut", good.substr(0, good.size() - 2),
         "token length " + std::to_string(good.size() / 2 - 1) + " is not a whole number of blocks"},
        {"empty", "", "token length 0 is not a whole number of blocks"},
        {"tampered", tampered, "a token block does not decrypt"},
        {"not json", Token("app_id=4321"), "decrypted token is not valid JSON"},
        {"no app_id", Token(R"({"app_signature":")" + sign_hex + "\"}"),
         "decrypted token has no app_id, current app id: 0"},
        {"empty sign", Token(R"({"app_id":4321,"app_signature":""})"), "lost sign, size: 0"},
        {"no sign", Token(R"({"app_id":4321})"), "lost sign, size: 0"},
    };
    for (const auto& c : bad) {
        // Both outputs start with marker values: a refused token must leave them alone, even when
        // its app ID could already be read.
        uint32_t bad_id = 99;
        std::string bad_sign = "kept";
        EXPECT_FALSE(settings.DecryptAppInfo(c.token, bad_id, bad_sign)) << c.name;
        EXPECT_EQ(bad_id, 99u) << c.name;
        EXPECT_EQ(bad_sign, "kept") << c.name;
    }
    // Init has to follow the refused tokens, because the expected message for a missing app_id
    // quotes the current ID as 0. It runs while the log is still open, so the search for secrets
    // below covers it too.
    settings.Init(id, reinterpret_cast<const uint8_t*>(sign.data()), 32, dir_.path());
    KIVO::KivoLogUnInit();

    const std::string log = ReadLog(dir_.path());
    // The two tokens without a sign name their app ID too before they fail.
    EXPECT_EQ(LoggedAt(log, "notice", "force app id : 4321 from room token"), 3) << log;
    for (const auto& c : bad) {
        // Two cases share the message "lost sign, size: 0", so that line is expected twice; the
        // other messages are expected once.
        const int expected = static_cast<int>(std::count_if(
            std::begin(bad), std::end(bad), [&](const auto& o) { return o.logged == c.logged; }));
        EXPECT_EQ(LoggedAt(log, "notice", c.logged), expected) << c.name << "\n" << log;
    }
    // Looks for the signature as raw bytes and as hex, and for the start of the accepted token.
    for (const std::string& secret : {sign, sign_hex, good.substr(0, 64)})
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret in the log";
}

TEST_F(SettingsTest, TheBuiltInKeyOpensTokensSealedWithItsPublicHalf) {
    // The public half the room service seals with: the modulus and exponent
    // of the built-in record.
    R_PrivateKey builtin{};
    const std::string record = KIVO::DocsBuiltins()->token_private_key;
    // The size is checked before the copy, which would otherwise read past the end of a shorter
    // record.
    ASSERT_EQ(record.size(), sizeof(builtin));
    std::memcpy(&builtin, record.data(), sizeof(builtin));
    R_PublicKey half{};
    half.bits = builtin.bits;
    std::memcpy(half.modulus, builtin.modulus, sizeof(half.modulus));
    std::memcpy(half.publicExponent, builtin.publicExponent, sizeof(half.publicExponent));
    R_RandomPool pool;
    R_RandomCreate(&pool);
    // This is 36 bytes, so a single block is enough and no chunking is needed.
    const std::string text = R"({"app_id":77,"app_signature":"00ff"})";
    unsigned char out[256];
    unsigned int written = 0;
    ASSERT_EQ(RSAPublicEncrypt(out, &written, reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<unsigned>(text.size()), &half, &pool),
              0);
    R_RandomFinal(&pool);
    KivoSettings settings;
    uint32_t id = 0;
    std::string sign;
    ASSERT_TRUE(settings.DecryptAppInfo(Hex(std::string(reinterpret_cast<char*>(out), written)),
                                        id, sign));
    EXPECT_EQ(id, 77u);
    // The length is given because the first byte is zero and a C string would end there. It also
    // shows that opening a token accepts a signature of 2 bytes; the 32-byte rule belongs to Init.
    EXPECT_EQ(sign, std::string("\x00\xff", 2));
}

}  // namespace
