// The conversion token: the signature of a "/doc/get_token" request and the
// cache of the last token received. A cached token is used only while more
// than 600 s of its 1800 s remain. Not thread-safe: the client keeps its
// cache on "docs_mt".
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

class KivoSettings;

constexpr int64_t kDocTokenLifetimeS = 1800;
constexpr int64_t kDocTokenReserveS = 600;

// md5hex(hex(first 16 sign bytes, fewer when the sign is shorter) +
// device ID + platform + "1" + timestamp).
std::string BuildTokenSignature(KivoSettings& settings, int64_t timestamp);

class KivoDocTokenCache {
  public:
    void Store(const std::string& token, int64_t now);
    void Clear();
    // True when not empty and more than kDocTokenReserveS seconds remain.
    bool IsValid(int64_t now) const;
    const std::string& token() const { return token_; }
    int64_t expiry() const { return expiry_; }

  private:
    std::string token_;
    int64_t expiry_ = 0;
};

}  // namespace KIVO
