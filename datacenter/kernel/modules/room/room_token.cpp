#include "datacenter/kernel/modules/room/room_token.h"

#include <algorithm>
#include <cstring>

#include "base/crypto/kivo_crypto.h"
#include "base/crypto/kivo_hex.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/rsa/toolkit_types.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

namespace KIVO {
namespace {

kivo::strutf8 Bytes(const std::string& text) {
    return text.empty() ? kivo::strutf8() : kivo::strutf8(text.data(), text.size());
}

}  // namespace

int EncryptRoomToken(const char* builder,
                     const std::string& text,
                     const std::string& key_text,
                     const std::string& iv_text,
                     std::string& token) {
    if (key_text.empty() || iv_text.empty())
        return -3;
    kivo::strutf8 key;
    kivo::strutf8 iv;
    KivoHallaLocalStorage::CalculateMD5(Bytes(key_text), key);
    KivoHallaLocalStorage::CalculateMD5(Bytes(iv_text), iv);
    iv = kivo::strutf8(iv.c_str(), 16);
    UTILS::CKivoCrypto crypto;
    crypto.EnableStandardPadding(true);
    const kivo::strutf8 cipher = crypto.AESEnc(Bytes(text), key, iv);
    if (cipher.empty()) {
        HALLADC_ERROR("%s, failed to encrypt the room token", builder);
        return -4;
    }
    token = std::string(UTILS::KivoBinToHexString(cipher.data(), cipher.size()).c_str()) + "@1";
    return 0;
}

bool LoadDocumentTokenKey(std::string& record) {
    auto builtins = GetRoomAttendBuiltins();
    const std::string& scrambled = builtins->document_key_scrambled;
    const std::string& mask = builtins->document_key_scramble_text;
    record.assign(scrambled.size(), '\0');
    for (size_t i = 0; i < scrambled.size(); ++i)
        record[i] =
            mask.empty() ? scrambled[i] : static_cast<char>(scrambled[i] ^ mask[i % mask.size()]);
    return record.size() == sizeof(R_PublicKey);
}

std::string BuildDocumentToken(const std::string& text) {
    R_RandomPool pool;
    R_RandomCreate(&pool);
    R_PublicKey key;
    std::memset(&key, 0, sizeof(key));
    std::string record;
    const bool loaded = LoadDocumentTokenKey(record);
    if (loaded)
        std::memcpy(&key, record.data(), sizeof(key));
    std::string token;
    if (loaded) {
        for (size_t at = 0; at < text.size(); at += kDocumentTokenChunkBytes) {
            const size_t length = std::min(kDocumentTokenChunkBytes, text.size() - at);
            unsigned char output[256] = {};
            unsigned int written = 0;
            const int rc = RSAPublicEncrypt(
                output, &written, reinterpret_cast<const unsigned char*>(text.data() + at),
                static_cast<unsigned int>(length), &key, &pool);
            if (rc != 0 || written > sizeof(output)) {
                HALLADC_ERROR("%s, chunk at %zu failed: %d", __func__, at, rc);
                token.clear();
                break;
            }
            token.append(reinterpret_cast<const char*>(output), written);
        }
    }
    R_RandomFinal(&pool);
    return token;
}

}  // namespace KIVO
