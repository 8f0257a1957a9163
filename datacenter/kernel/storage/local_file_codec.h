// The encrypted local-file format: keys, IVs, the raw-mode merged content and
// the "ovik" ... "kivo" frame. Immutable once built; safe on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace KIVO {

class LocalFileCodec {
  public:
    LocalFileCodec(std::string storageKey,
                   uint32_t rawKeyNumber,
                   const std::array<unsigned char, 32>& rawIvTable,
                   std::string hexIv);

    // Hex mode: the 32 MD5-hex characters of the key text (AES-256). Raw
    // mode: the 16-byte MD5 digest of the decimal key number (AES-128), or
    // of keyText in the keyed form.
    std::string Key(bool hex) const;
    std::string KeyFromText(const std::string& keyText, bool hex) const;
    std::string IV(bool hex) const;

    // The file form of content; empty only when encryption fails.
    std::string Encrypt(const std::string& content, bool hex) const;
    // False (out untouched) for a frame, length, padding or marker error.
    bool Decrypt(const std::string& in, std::string& out, const std::string& key, bool hex) const;

    std::string Merge(const std::string& content) const;
    bool Unmerge(const std::string& merged, std::string& out) const;

  private:
    std::string storage_key_;
    uint32_t raw_key_number_;
    std::array<unsigned char, 32> raw_iv_table_;
    std::string hex_iv_;
};

}  // namespace KIVO
