// The room token and the document token of a room login, checked against
// OpenSSL as the independent reference.
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/rsa/toolkit_types.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dcs_openssl.h"

namespace {

using KIVO::EncryptRoomToken;

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The plain text of a room token made under key_text and iv_text.
std::string OpenRoomToken(const std::string& token,
                          const std::string& key_text,
                          const std::string& iv_text) {
    const std::string key = dcs_test::Hex(dcs_test::EvpMd5(key_text));
    const std::string iv = dcs_test::Hex(dcs_test::EvpMd5(iv_text)).substr(0, 16);
    return dcs_test::EvpCbc(false, FromHex(token.substr(0, token.size() - 2)), key, iv);
}

TEST(RoomToken, IsHexOfAes256CbcThenAt1) {
    const struct {
        size_t length;
        size_t hex_digits;
    } cases[] = {{0, 32}, {15, 32}, {16, 64}, {17, 64}, {40, 96}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'a');
        std::string token;
        ASSERT_EQ(EncryptRoomToken("test", text, "1.2.3", "4.5.6", token), 0);
        ASSERT_EQ(token.size(), c.hex_digits + 2) << c.length;
        EXPECT_EQ(token.substr(token.size() - 2), "@1");
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), c.hex_digits);
        EXPECT_EQ(OpenRoomToken(token, "1.2.3", "4.5.6"), text);
    }
}

TEST(RoomToken, EmptyKeyOrIvTextLeavesTheTokenAlone) {
    std::string token = "kept";
    EXPECT_EQ(EncryptRoomToken("test", "{}", "", "4.5.6", token), -3);
    EXPECT_EQ(EncryptRoomToken("test", "{}", "1.2.3", "", token), -3);
    EXPECT_EQ(token, "kept");
}

TEST(RoomToken, ModuleBuildersReadTheirVersions) {
    auto settings = KIVO::KivoHallaDCImpl::Instance().GetSettings();
    KIVO::KivoHallaConference room;
    const std::string info = "{\"app_id\":7,\"app_signature\":\"sig\"}";

    settings->SetExternVersion("gw-9.1");
    std::string token;
    ASSERT_EQ(room.GenerateRoomToken2(info, token), 0);
    EXPECT_EQ(OpenRoomToken(token, KIVO::KivoHallaDCImpl::GetSDKVersion(), "gw-9.1"), info);

    // Before the gateway has set its version.
    settings->SetExternVersion("");
    std::string untouched = "x";
    EXPECT_EQ(room.GenerateRoomToken2(info, untouched), -3);
    EXPECT_EQ(untouched, "x");

    settings->SetRoomSDKVersion("sdk-2");
    settings->SetRoomEngineVersion("engine-3");
    ASSERT_EQ(room.GenerateRoomToken(info, token), 0);
    EXPECT_EQ(OpenRoomToken(token, "sdk-2", "engine-3"), info);
    settings->SetRoomEngineVersion("");
    EXPECT_EQ(room.GenerateRoomToken(info, untouched), -3);
    settings->SetExternVersion("unknown");
    settings->SetRoomEngineVersion("unknown");
    settings->SetRoomSDKVersion("unknown");
}

// A throw-away key pair whose public half is installed as the built-in key.
class DocumentToken : public ::testing::Test {
  protected:
    void SetUp() override {
        key_ = EVP_RSA_gen(1024);
        ASSERT_NE(key_, nullptr);
        BIGNUM* n = nullptr;
        BIGNUM* e = nullptr;
        ASSERT_EQ(EVP_PKEY_get_bn_param(key_, "n", &n), 1);
        ASSERT_EQ(EVP_PKEY_get_bn_param(key_, "e", &e), 1);
        R_PublicKey record;
        std::memset(&record, 0, sizeof(record));
        record.bits = 1024;
        BN_bn2binpad(n, record.modulus, sizeof(record.modulus));
        BN_bn2binpad(e, record.publicExponent, sizeof(record.publicExponent));
        BN_free(n);
        BN_free(e);
        Install(std::string(reinterpret_cast<const char*>(&record), sizeof(record)), "Zq9!");
    }
    void TearDown() override {
        KIVO::SetRoomAttendBuiltins(KIVO::DefaultRoomAttendBuiltins());
        EVP_PKEY_free(key_);
    }
    static void Install(const std::string& record, const std::string& mask) {
        KIVO::RoomAttendBuiltins b = KIVO::DefaultRoomAttendBuiltins();
        b.document_key_scrambled = record;
        for (size_t i = 0; i < record.size(); ++i)
            b.document_key_scrambled[i] = static_cast<char>(record[i] ^ mask[i % 4]);
        b.document_key_scramble_text = mask;
        KIVO::SetRoomAttendBuiltins(b);
    }
    // Each 128-byte block decrypted with the private half, concatenated.
    std::string Open(const std::string& token) {
        std::string out;
        for (size_t at = 0; at < token.size(); at += 128) {
            EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
            EVP_PKEY_decrypt_init(ctx);
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
            unsigned char plain[128];
            size_t length = sizeof(plain);
            const int ok =
                EVP_PKEY_decrypt(ctx, plain, &length,
                                 reinterpret_cast<const unsigned char*>(token.data() + at), 128);
            EVP_PKEY_CTX_free(ctx);
            if (ok != 1)
                return "<bad block>";
            out.append(reinterpret_cast<const char*>(plain), length);
        }
        return out;
    }

    EVP_PKEY* key_ = nullptr;
};

TEST_F(DocumentToken, ChunksOf112BytesEachGive128) {
    const struct {
        size_t length;
        size_t token_bytes;
    } cases[] = {{1, 128}, {112, 128}, {113, 256}, {224, 256}, {225, 384}};
    for (const auto& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const std::string token = KIVO::BuildDocumentToken(text);
        ASSERT_EQ(token.size(), c.token_bytes) << c.length;
        EXPECT_EQ(Open(token), text) << c.length;
    }
}

TEST_F(DocumentToken, RandomPaddingMakesEveryTokenDifferent) {
    const std::string text = "{\"app_id\":7,\"app_signature\":\"sig\"}";
    EXPECT_NE(KIVO::BuildDocumentToken(text), KIVO::BuildDocumentToken(text));
}

TEST_F(DocumentToken, EmptyTextOrUnusableKeyGivesNothing) {
    EXPECT_EQ(KIVO::BuildDocumentToken(""), "");
    // A stored form of the wrong length is not loaded.
    Install(std::string(257, '\x01'), "Zq9!");
    std::string record;
    EXPECT_FALSE(KIVO::LoadDocumentTokenKey(record));
    EXPECT_EQ(KIVO::BuildDocumentToken("abc"), "");
}

TEST(DocumentTokenBuiltin, ShippedKeyIsA1024BitRecord) {
    std::string record;
    ASSERT_TRUE(KIVO::LoadDocumentTokenKey(record));
    R_PublicKey key;
    std::memcpy(&key, record.data(), sizeof(key));
    EXPECT_EQ(key.bits, 1024);
    EXPECT_EQ(key.publicExponent[127], 0x01);  // 65537
    EXPECT_EQ(KIVO::BuildDocumentToken(std::string(200, 'x')).size(), 256u);
}

}  // namespace
