#include "base/crypto/kivo_sign.h"

#include <cstring>

#include "base/crypto/kivo_tea.h"

namespace {

template <typename Record>
bool encode_record(const char* key, const Record& info, char* out, int* out_len) {
    const int sealed = align8b_tea_encrypt_len(static_cast<int>(sizeof(Record)));
    if (!key || !out || !out_len || *out_len < sealed)
        return false;
    align8b_tea_encrypt(info.bytes, static_cast<int>(sizeof(Record)),
                        reinterpret_cast<const unsigned char*>(key),
                        reinterpret_cast<unsigned char*>(out), out_len);
    return true;
}

template <typename Record>
bool decode_record(const char* key, const char* envelope, int length, Record* info) {
    if (!info || !key || !envelope)
        return false;
    Record opened;
    int opened_len = static_cast<int>(sizeof(Record));
    if (!align8b_tea_decrypt(reinterpret_cast<const unsigned char*>(envelope), length,
                             reinterpret_cast<const unsigned char*>(key), opened.bytes,
                             &opened_len) ||
        opened_len != static_cast<int>(sizeof(Record)))
        return false;
    std::memcpy(info->bytes, opened.bytes, sizeof(Record));
    return true;
}

}  // namespace

bool encode_handshake_sign(const char* key,
                           const handshake_sign_info& info,
                           char* out,
                           int* out_len) {
    return encode_record(key, info, out, out_len);
}

bool decode_handshake_sign(const char* key,
                           const char* envelope,
                           int length,
                           handshake_sign_info* info) {
    return decode_record(key, envelope, length, info);
}

bool encode_login_sign(const char* key, const login_sign_info_v2& info, char* out, int* out_len) {
    return encode_record(key, info, out, out_len);
}

bool decode_login_sign(const char* key,
                       const char* envelope,
                       int length,
                       login_sign_info_v2* info) {
    return decode_record(key, envelope, length, info);
}

void encode_sign(const unsigned char* data,
                 int length,
                 const unsigned char* key,
                 std::vector<unsigned char>& result) {
    if (!data || length <= 0 || !key)
        return;
    std::vector<unsigned char> sealed(align8b_tea_encrypt_len(length));
    int sealed_len = 0;
    align8b_tea_encrypt(data, length, key, sealed.data(), &sealed_len);
    sealed.resize(sealed_len);
    result.swap(sealed);
}

void decode_sign(const unsigned char* envelope,
                 int length,
                 const unsigned char* key,
                 std::vector<unsigned char>& result) {
    if (!envelope || !key || length <= 0)
        return;
    std::vector<unsigned char> opened(length);
    int opened_len = length;
    if (!align8b_tea_decrypt(envelope, length, key, opened.data(), &opened_len) || opened_len <= 0)
        return;
    opened.resize(opened_len);
    result.swap(opened);
}
